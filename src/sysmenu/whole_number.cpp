#include "sysmenu/whole_number.h"

#include <cstdint>

#include "common/text.h"

namespace ledsign {
namespace {

// Leading zeros add no digits to the value; one zero stays for a text of zeros only.
std::string_view WithoutLeadingZeros(std::string_view digits) {
  while (digits.size() > 1 && digits.front() == '0')
    digits.remove_prefix(1);
  return digits;
}

}  // namespace

std::optional<int> ParseWholeNumber(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  std::int64_t magnitude = 0;
  if (text.starts_with('$') || text.starts_with("0x") || text.starts_with("0X")) {
    const auto hex = ParseHex(WithoutLeadingZeros(text.substr(text.front() == '$' ? 1 : 2)));
    if (!hex)
      return std::nullopt;
    magnitude = static_cast<std::int32_t>(*hex);
  } else {
    text = WithoutLeadingZeros(text);
    if (text.empty() || text.size() > 10)
      return std::nullopt;
    for (const char ch : text) {
      if (ch < '0' || ch > '9')
        return std::nullopt;
      magnitude = magnitude * 10 + (ch - '0');
    }
    if (magnitude > (negative ? 2147483648LL : 2147483647LL))
      return std::nullopt;
  }
  const std::int64_t value = negative ? -magnitude : magnitude;
  // -(-2147483648) from "-$80000000" wraps like the 32-bit number it is.
  return static_cast<int>(static_cast<std::int32_t>(static_cast<std::uint32_t>(value)));
}

}  // namespace ledsign
