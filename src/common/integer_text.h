#pragma once
// Whole numbers written as text. One parser serves every place that reads one; what differs
// between them (decimal or hexadecimal, a prefix, a sign, blanks in front, how many digits, the
// range) is a syntax the caller names, so two places that read numbers alike share the syntax.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace ledsign {

struct IntegerSyntax {
  bool decimal = true;        // decimal digits
  bool prefixed_hex = false;  // hexadecimal digits after "$", "0x" or "0X"
  bool bare_hex = false;      // hexadecimal digits without a prefix, instead of decimal
  bool sign = false;          // an optional '+' or '-' in front (and in front of a prefix)
  std::string_view skipped_before = {};  // characters skipped before the number, e.g. " \t"
  bool zeros_in_width = true;            // zeros in front of the digits count towards the width
  std::size_t decimal_width = 10;        // the most decimal digits (at most 18)
  std::size_t hex_width = 8;             // the most hexadecimal digits (at most 8: 32 bits)
  bool hex_as_int32 = false;             // hex digits are a 32-bit pattern: "$FFFFFFFF" is -1
  std::int64_t min = INT32_MIN;
  std::int64_t max = INT32_MAX;
};

// The number `text` holds in `syntax`, nothing before or after it (except skipped_before);
// nullopt for anything else, a number wider than the width or one outside min..max.
std::optional<std::int64_t> ParseIntegerText(std::string_view text, const IntegerSyntax& syntax);

// 1 to 8 hexadecimal digits, no prefix, no sign: table files, code pages, hex byte pairs.
inline constexpr IntegerSyntax kHexDigits{
    .decimal = false, .bare_hex = true, .min = 0, .max = UINT32_MAX};

// As kHexDigits, but zeros in front do not count towards the eight digits (the sign's codes).
inline constexpr IntegerSyntax kPaddedHexDigits{
    .decimal = false, .bare_hex = true, .zeros_in_width = false, .min = 0, .max = UINT32_MAX};

// What the main window's boxes take: blanks in front, a sign, up to ten decimal digits or up to
// eight hexadecimal digits after "$" or "0x" (a 32-bit pattern), all counted with their zeros.
inline constexpr IntegerSyntax kTypedInteger{
    .prefixed_hex = true, .sign = true, .skipped_before = " \t", .hex_as_int32 = true};

// The pager's receiver ID: as kTypedInteger, but no blanks and zeros in front do not count.
inline constexpr IntegerSyntax kWholeNumber{
    .prefixed_hex = true, .sign = true, .zeros_in_width = false, .hex_as_int32 = true};

// A count from one (the virtual module's fault positions): decimal digits only, 1 and up.
inline constexpr IntegerSyntax kCountFromOne{.zeros_in_width = false, .min = 1};

// A process ID as /proc names its folders.
inline constexpr IntegerSyntax kProcessId{.zeros_in_width = false, .min = 0};

// 1 to 8 hexadecimal digits, no prefix, no sign; nullopt otherwise.
inline std::optional<std::uint32_t> ParseHex(std::string_view text) {
  const auto value = ParseIntegerText(text, kHexDigits);
  return value ? std::optional<std::uint32_t>(static_cast<std::uint32_t>(*value)) : std::nullopt;
}

}  // namespace ledsign
