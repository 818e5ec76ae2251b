/*
 * Drives ParseIntegerText through one table of texts. Each text is read under an IntegerSyntax and
 * paired with the value expected, or with nullopt where the text must be refused. The syntaxes
 * differ in whether they allow a sign, decimal digits, a $ or 0x prefix, bare hex digits or
 * leading blanks. They also differ in how many digits count and in the range the value must fall
 * in, and the table sets these rules side by side.
 */
#include "common/integer_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace ledsign {
namespace {

// A caller's own syntax: an optional sign, at most three decimal digits with leading zeros
// counted, and a range of -500 to 500. So 0499 fails on width although its value is within the
// range.
constexpr IntegerSyntax kThreeDigits{.sign = true, .decimal_width = 3, .min = -500, .max = 500};
// Hex is read only after a prefix, and plain decimal is refused. The maximum is UINT32_MAX, so
// $FFFFFFFF is taken as 0xFFFFFFFF, not as a wrapped -1.
constexpr IntegerSyntax kPrefixedHexOnly{
    .decimal = false, .prefixed_hex = true, .min = 0, .max = UINT32_MAX};

// syntax points at a shared constant so that one row can name it; a value of nullopt means the
// text must be refused.
struct NumberCase {
  const char* name;
  const IntegerSyntax* syntax;
  const char* text;
  std::optional<std::int64_t> value;
};

// The table shows that leading zeros differ by syntax: kWholeNumber and kCountFromOne take twelve
// digits with padding, kTypedInteger allows ten digits in all, and kHexDigits refuses nine padded
// hex digits while kPaddedHexDigits accepts them.
class IntegerText : public ::testing::TestWithParam<NumberCase> {};

// Under kWholeNumber and kTypedInteger a prefixed hex text is a 32-bit pattern. $FFFFFFFF reads as
// -1, -$80000000 as INT32_MIN, and -$FFFFFFFF negates -1 to give 1. Nine significant hex digits
// are refused.
TEST_P(IntegerText, Parse) {
  EXPECT_EQ(ParseIntegerText(GetParam().text, *GetParam().syntax), GetParam().value);
}

// Where the syntaxes differ, the same text appears under each of them.
INSTANTIATE_TEST_SUITE_P(
    Table, IntegerText,
    ::testing::Values(
        // The pager's receiver ID.
        NumberCase{"WholeZero", &kWholeNumber, "0", 0},
        NumberCase{"WholeDecimal", &kWholeNumber, "223", 223},
        NumberCase{"WholePlus", &kWholeNumber, "+12", 12},
        NumberCase{"WholeMinus", &kWholeNumber, "-12", -12},
        NumberCase{"WholeMoreZerosThanAnIntHasDigits", &kWholeNumber, "000000000042", 42},
        NumberCase{"WholeZeroPaddedHex", &kWholeNumber, "$000000000001F", 31},
        NumberCase{"WholeZeroPaddedEightHexDigits", &kWholeNumber, "0x0FFFFFFFF", -1},
        NumberCase{"WholeDollar", &kWholeNumber, "$1F", 31},
        NumberCase{"WholeZeroXUpper", &kWholeNumber, "0X10", 16},
        NumberCase{"WholeNegativeHex", &kWholeNumber, "-$10", -16},
        NumberCase{"WholeMinusSmallestPattern", &kWholeNumber, "-$80000000", INT32_MIN},
        NumberCase{"WholeLargest", &kWholeNumber, "2147483647", INT32_MAX},
        NumberCase{"WholeSmallest", &kWholeNumber, "-2147483648", INT32_MIN},
        NumberCase{"WholeTooLarge", &kWholeNumber, "2147483648", std::nullopt},
        NumberCase{"WholeNineHexDigits", &kWholeNumber, "$100000000", std::nullopt},
        NumberCase{"WholeEmpty", &kWholeNumber, "", std::nullopt},
        NumberCase{"WholeSignOnly", &kWholeNumber, "-", std::nullopt},
        NumberCase{"WholePrefixOnly", &kWholeNumber, "$", std::nullopt},
        NumberCase{"WholeZeroXOnly", &kWholeNumber, "0x", std::nullopt},
        NumberCase{"WholeBlank", &kWholeNumber, " 1", std::nullopt},
        NumberCase{"WholeTrailingBlank", &kWholeNumber, "1 ", std::nullopt},
        NumberCase{"WholeLetters", &kWholeNumber, "12a", std::nullopt},
        NumberCase{"WholeHexWithoutPrefix", &kWholeNumber, "1F", std::nullopt},
        NumberCase{"WholeFraction", &kWholeNumber, "1.5", std::nullopt},
        NumberCase{"WholeSignAfterPrefix", &kWholeNumber, "$-1", std::nullopt},
        NumberCase{"WholeTwoSigns", &kWholeNumber, "--1", std::nullopt},
        // The main window's boxes: blanks in front, zeros count towards the width.
        NumberCase{"TypedBlanks", &kTypedInteger, " \t-7", -7},
        NumberCase{"TypedHex", &kTypedInteger, "0x10", 16},
        NumberCase{"TypedHexWraps", &kTypedInteger, "$FFFFFFFF", -1},
        NumberCase{"TypedMinusHex", &kTypedInteger, "-$FFFFFFFF", 1},
        NumberCase{"TypedTenDigits", &kTypedInteger, "0000000042", 42},
        NumberCase{"TypedElevenDigits", &kTypedInteger, "00000000042", std::nullopt},
        NumberCase{"TypedNinePaddedHexDigits", &kTypedInteger, "$00000001F", std::nullopt},
        NumberCase{"TypedTrailingBlank", &kTypedInteger, "1 ", std::nullopt},
        NumberCase{"TypedBlankAfterSign", &kTypedInteger, "- 1", std::nullopt},
        NumberCase{"TypedTooSmall", &kTypedInteger, "-2147483649", std::nullopt},
        // Hexadecimal digits without a prefix.
        NumberCase{"HexLowerAndUpper", &kHexDigits, "fF", 0xFF},
        NumberCase{"HexEightDigits", &kHexDigits, "FFFFFFFF", 0xFFFFFFFF},
        NumberCase{"HexNinePaddedDigits", &kHexDigits, "0000000FF", std::nullopt},
        NumberCase{"HexPrefix", &kHexDigits, "0x1", std::nullopt},
        NumberCase{"HexSign", &kHexDigits, "-1", std::nullopt},
        NumberCase{"HexNotADigit", &kHexDigits, "1G", std::nullopt},
        NumberCase{"PaddedHexNinePaddedDigits", &kPaddedHexDigits, "0000000FF", 0xFF},
        NumberCase{"PaddedHexNineDigits", &kPaddedHexDigits, "1000000FF", std::nullopt},
        NumberCase{"PrefixedHexOnlyRefusesDecimal", &kPrefixedHexOnly, "10", std::nullopt},
        NumberCase{"PrefixedHexOnlyReadsHex", &kPrefixedHexOnly, "$FFFFFFFF", 0xFFFFFFFF},
        // Counts from one and process IDs: plain digits, a range from 1 or 0.
        NumberCase{"CountOne", &kCountFromOne, "1", 1},
        NumberCase{"CountPadded", &kCountFromOne, "000000000003", 3},
        NumberCase{"CountZero", &kCountFromOne, "0", std::nullopt},
        NumberCase{"CountSign", &kCountFromOne, "+1", std::nullopt},
        NumberCase{"CountHex", &kCountFromOne, "0x1", std::nullopt},
        NumberCase{"ProcessIdBeyondAnInt", &kProcessId, "99999999999", std::nullopt},
        NumberCase{"ProcessIdNineteenDigits", &kProcessId, "9999999999999999999", std::nullopt},
        // A width and range of the caller's own.
        NumberCase{"WidthThreeDigits", &kThreeDigits, "-499", -499},
        NumberCase{"WidthFourDigits", &kThreeDigits, "0499", std::nullopt},
        NumberCase{"RangeAbove", &kThreeDigits, "501", std::nullopt},
        NumberCase{"RangeBelow", &kThreeDigits, "-501", std::nullopt}),
    [](const ::testing::TestParamInfo<NumberCase>& row) { return row.param.name; });

}  // namespace
}  // namespace ledsign
