/*
 * Table-driven test of ParseWholeNumber. It accepts decimal with an optional sign, or hex after
 * "$" or "0x", and leading zeros never count toward length. Up to eight hex digits wrap to a
 * 32-bit int, so "$FFFFFFFF" gives -1 and nine digits are refused. Decimal outside the int range,
 * blanks, fractions and a bare sign or prefix all give nullopt.
 */
#include "sysmenu/whole_number.h"

#include <gtest/gtest.h>

#include <optional>

namespace ledsign {
namespace {

// name becomes the test's suffix through the lambda below, so each name must be unique and use
// only letters and digits.
struct NumberCase {
  const char* name;
  const char* text;
  std::optional<int> value;
};

class WholeNumbers : public ::testing::TestWithParam<NumberCase> {};

TEST_P(WholeNumbers, Parse) {
  EXPECT_EQ(ParseWholeNumber(GetParam().text), GetParam().value);
}

// "Smallest" is written as -2147483647 - 1 because the literal 2147483648 does not fit an int
// before negation.
INSTANTIATE_TEST_SUITE_P(
    Table, WholeNumbers,
    ::testing::Values(
        NumberCase{"Zero", "0", 0}, NumberCase{"Decimal", "223", 223},
        NumberCase{"Plus", "+12", 12}, NumberCase{"Minus", "-12", -12},
        NumberCase{"LeadingZeros", "007", 7},
        NumberCase{"MoreZerosThanAnIntHasDigits", "000000000042", 42},
        NumberCase{"ZeroPaddedHex", "$000000000001F", 31},
        NumberCase{"ZeroPaddedEightHexDigits", "0x0FFFFFFFF", -1}, NumberCase{"Dollar", "$1F", 31},
        NumberCase{"ZeroX", "0x1f", 31}, NumberCase{"ZeroXUpper", "0X10", 16},
        NumberCase{"NegativeHex", "-$10", -16}, NumberCase{"EightHexDigitsWrap", "$FFFFFFFF", -1},
        NumberCase{"Largest", "2147483647", 2147483647},
        NumberCase{"Smallest", "-2147483648", -2147483647 - 1},
        NumberCase{"TooLarge", "2147483648", std::nullopt},
        NumberCase{"NineHexDigits", "$100000000", std::nullopt},
        NumberCase{"Empty", "", std::nullopt}, NumberCase{"SignOnly", "-", std::nullopt},
        NumberCase{"PrefixOnly", "$", std::nullopt}, NumberCase{"ZeroXOnly", "0x", std::nullopt},
        NumberCase{"Blank", " 1", std::nullopt}, NumberCase{"TrailingBlank", "1 ", std::nullopt},
        NumberCase{"Letters", "12a", std::nullopt},
        NumberCase{"HexWithoutPrefix", "1F", std::nullopt},
        NumberCase{"Fraction", "1.5", std::nullopt}),
    [](const ::testing::TestParamInfo<NumberCase>& row) { return row.param.name; });

}  // namespace
}  // namespace ledsign
