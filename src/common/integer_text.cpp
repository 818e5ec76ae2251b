/*
 * Reads a whole number under a caller-chosen syntax. ParseIntegerText strips skipped characters, a
 * sign and a hex prefix. Digits then checks the width and builds the value with DigitValue. The
 * result gets its sign, is read as a 32-bit pattern if asked, and is checked against the range.
 */
#include "common/integer_text.h"

#include <algorithm>

namespace ledsign {
namespace {

// These caps bound the caller's width, so the unsigned sum in Digits never wraps.
constexpr std::size_t kMostDecimalDigits = 18;  // any 18 of them fit an int64
constexpr std::size_t kMostHexDigits = 8;

int DigitValue(char ch, int radix) {
  // Starting at radix makes any non-digit fail the final test; in radix 10, 'a' gives 10 and is
  // rejected too.
  int value = radix;
  if (ch >= '0' && ch <= '9')
    value = ch - '0';
  else if (ch >= 'a' && ch <= 'f')
    value = ch - 'a' + 10;
  else if (ch >= 'A' && ch <= 'F')
    value = ch - 'A' + 10;
  return value < radix ? value : -1;
}

// The digits' value; nullopt for an empty text, a character that is no digit or too many digits.
std::optional<std::uint64_t> Digits(std::string_view digits, int radix, std::size_t width,
                                    bool zeros_in_width) {
  if (digits.empty())
    return std::nullopt;
  std::string_view counted = digits;
  if (!zeros_in_width) {
    // Leading zeros are dropped only for counting, and one digit is always kept: under
    // kPaddedHexDigits, "000000000A" counts as one hex digit.
    while (counted.size() > 1 && counted.front() == '0')
      counted.remove_prefix(1);
  }
  const std::size_t most = std::min(width, radix == 16 ? kMostHexDigits : kMostDecimalDigits);
  if (counted.size() > most)
    return std::nullopt;
  std::uint64_t value = 0;
  // The loop reads the full text, zeros included; a leading zero adds nothing to the value.
  for (const char ch : digits) {
    const int digit = DigitValue(ch, radix);
    if (digit < 0)
      return std::nullopt;
    value = value * static_cast<std::uint64_t>(radix) + static_cast<std::uint64_t>(digit);
  }
  return value;
}

}  // namespace

std::optional<std::int64_t> ParseIntegerText(std::string_view text, const IntegerSyntax& syntax) {
  while (!text.empty() && syntax.skipped_before.find(text.front()) != std::string_view::npos)
    text.remove_prefix(1);
  bool negative = false;
  if (syntax.sign && !text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // bare_hex reads every number as hex; a "$" or "0x" prefix turns hex on without it.
  bool hex = syntax.bare_hex;
  if (syntax.prefixed_hex) {
    if (text.starts_with('$')) {
      hex = true;
      text.remove_prefix(1);
    } else if (text.starts_with("0x") || text.starts_with("0X")) {
      hex = true;
      text.remove_prefix(2);
    }
  }
  if (!hex && !syntax.decimal)
    return std::nullopt;
  const auto digits = hex ? Digits(text, 16, syntax.hex_width, syntax.zeros_in_width)
                          : Digits(text, 10, syntax.decimal_width, syntax.zeros_in_width);
  if (!digits)
    return std::nullopt;
  std::int64_t value;
  if (hex && syntax.hex_as_int32) {
    // The digits are the 32 bits of a signed number; a minus takes its two's complement.
    const auto bits = static_cast<std::uint32_t>(*digits);
    // Example: "-$1" gives 0u - 1 = 0xFFFFFFFF, which is -1 as an int32.
    value = static_cast<std::int32_t>(negative ? 0u - bits : bits);
  } else {
    value = static_cast<std::int64_t>(*digits);
    if (negative)
      value = -value;
  }
  if (value < syntax.min || value > syntax.max)
    return std::nullopt;
  return value;
}

}  // namespace ledsign
