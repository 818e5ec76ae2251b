#pragma once
// The serial-output slots of one capcode (its "profile") as the texts of the four function-bit
// groups: each byte as two upper-case hex digits followed by ';'. A header, trailer or time-out
// box holds 30 such fields, an FC box 4.

#include <array>
#include <optional>
#include <string>

#include "common/message.h"
#include "image/config_image.h"

namespace ledsign {

struct FunctionBitTexts {
  std::string header;
  std::string trailer;
  std::string timeout;
  std::string fc;
  bool int_fun_cmd = false;

  friend bool operator==(const FunctionBitTexts&, const FunctionBitTexts&) = default;
};

using ProfileTexts = std::array<FunctionBitTexts, layout::kFunctionBits>;

inline constexpr int kSlotTextFields = 30;
inline constexpr int kFcTextFields = 4;

// The text form of a run of bytes: "0A;FF;".
std::string HexFieldsText(const std::uint8_t* bytes, std::size_t count);

// Texts of capcode c's four slots. A count above 30 shows the slot's 30 bytes.
ProfileTexts UnpackProfile(const ConfigImage& image, int c);

// Writes the texts back into capcode c's four slots. Every piece is checked first: a piece that is
// not a hexadecimal number leaves the image untouched and returns the conversion message.
std::optional<Message> PackProfile(ConfigImage& image, int c, const ProfileTexts& texts);

}  // namespace ledsign
