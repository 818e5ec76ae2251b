/*
 * Checks typed capcodes and switch times and stores them at once. Formats the stored values back
 * into the boxes' text. Each capcode occupies a three-byte word, and a refused entry restores the
 * word saved when the box was entered. It is not enough to store the old number again, because the
 * word also carries other bits.
 */
#include "rules/capcodes.h"

#include "common/text.h"
#include "rules/number.h"

namespace ledsign {

CapcodeWord CapcodeWordOf(const ConfigImage& image, int c) {
  // Capcode c's word starts 3*c bytes after the first capcode's.
  const std::size_t at = layout::kCapcode + 3 * static_cast<std::size_t>(c);
  return {image.Byte(at), image.Byte(at + 1), image.Byte(at + 2)};
}

namespace {

RuleResult Refuse(ConfigImage& image, int c, const CapcodeWord& at_entry, const char* message) {
  const std::size_t at = layout::kCapcode + 3 * static_cast<std::size_t>(c);
  // All three bytes are put back, so the low bits shared with the capcode return to their state at
  // entry.
  for (std::size_t i = 0; i < at_entry.size(); ++i)
    image.SetByte(at + i, at_entry[i]);
  return RuleResult::Rejected(PlainMessage(message), true, Redisplay::CapcodeGroup);
}

}  // namespace

RuleResult EnterCapcode(ConfigImage& image, int c, std::string_view text,
                        const CapcodeWord& at_entry) {
  if (text.empty())
    return RuleResult::Done();
  const auto value = ParseInteger(text);
  // A parsed -1 gets the same "numeric" message as text that does not parse.
  if (!value || *value == -1)
    return Refuse(image, c, at_entry, "Please insert a numeric!");
  // The lower limit is 0, not the 7 the message names: every first digit must pass while typing.
  if (*value < 0 || static_cast<std::uint32_t>(*value) > kMaxCapcode)
    return Refuse(image, c, at_entry, "Please insert a number between 0000007 to 2097151");
  image.set_capcode(c, static_cast<std::uint32_t>(*value));
  return RuleResult::Done();
}

std::string CapcodeText(const ConfigImage& image, int c) {
  return Format("%07lu", static_cast<unsigned long>(image.capcode(c)));
}

void WriteFunType(ConfigImage& image, int s, int index) {
  if (index >= 0 && index <= 3)
    image.set_fun_type(s, static_cast<std::uint8_t>(index));
}

int FunTypeIndex(const ConfigImage& image, int s) {
  const int value = image.fun_type(s);
  // The stored byte may be any value; only 0 to 3 map to an item.
  return value <= 3 ? value : -1;
}

RuleResult ConfirmSwitchTime(ConfigImage& image, int c, std::string_view text) {
  if (Trim(text).empty())
    return RuleResult::Done(Redisplay::SwitchTimes);
  const auto value = ParseInteger(text);
  if (!value)
    return RuleResult::Rejected(IntegerConversionError(text), false);
  if (*value < 0 || *value > kMaxSwitchTime) {
    return RuleResult::Rejected(
        Message{"Please input numeric between 0 - 25", "VRXM.S", Icon::Exclamation}, true);
  }
  // Tenths of a second in one byte: 25 seconds is stored as 250, which fits.
  image.set_switch_time(c, static_cast<std::uint8_t>(*value * 10));
  return RuleResult::Done(Redisplay::Field);
}

std::string SwitchTimeText(const ConfigImage& image, int c) {
  // 250 shows as 25; an erased 0xFF becomes 0 through the modulo.
  return Format("%d", (image.switch_time(c) % 255) / 10);
}

}  // namespace ledsign
