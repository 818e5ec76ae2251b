#pragma once
// The "Capcode(Decimal Address)" group: six capcodes with their on/off bits, the message type of
// each function bit and a switch time per capcode.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "image/config_image.h"
#include "rules/rule_result.h"

namespace ledsign {

inline constexpr std::uint32_t kMaxCapcode = 2097151;
inline constexpr int kMaxSwitchTime = 25;  // seconds

// The three bytes of capcode c's word (the capcode and the module's low bits).
using CapcodeWord = std::array<std::uint8_t, 3>;
CapcodeWord CapcodeWordOf(const ConfigImage& image, int c);

// Edit1KeyUp: checks the text after every key release and stores a valid capcode at once. An empty
// text does nothing; a rejected one puts back `at_entry`, the word as it was when the box was
// entered (every valid prefix of the refused text has been stored meanwhile), shows the capcode
// group again and keeps the focus.
RuleResult EnterCapcode(ConfigImage& image, int c, std::string_view text,
                        const CapcodeWord& at_entry);

// Seven digits with leading zeros.
std::string CapcodeText(const ConfigImage& image, int c);

// CheckBox1Click: "ON" checked clears the capcode's off bit.
inline void WriteCapcodeOn(ConfigImage& image, int c, bool on) {
  image.set_capcode_off(c, !on);
}
inline bool CapcodeOn(const ConfigImage& image, int c) {
  return !image.capcode_off(c);
}

// cboFunClick: the message type of slot s; FunTypeIndex gives -1 (no item) above 3.
void WriteFunType(ConfigImage& image, int s, int index);
int FunTypeIndex(const ConfigImage& image, int s);

// edtSWTM0Exit: 0..25 seconds stored as tenths; an accepted value is shown again as stored.
RuleResult ConfirmSwitchTime(ConfigImage& image, int c, std::string_view text);
// (byte mod 255) / 10: an erased 0xFF shows 0.
std::string SwitchTimeText(const ConfigImage& image, int c);

}  // namespace ledsign
