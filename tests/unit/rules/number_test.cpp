/*
 * Checks the number helpers. ParseInteger reads decimal or "$"/"0x" hex into a signed 32-bit
 * value. ParseDecimal accepts only plain decimal text. ShortestDecimal prints a double without
 * trailing zeros.
 */
#include "rules/number.h"

#include <gtest/gtest.h>

namespace ledsign {
namespace {

TEST(ParseInteger, ReadsDecimalAndPrefixedHex) {
  // Hex text is read as 32 bits and then taken as signed, so "$FFFFFFFF" gives -1. Decimal one
  // past INT32_MAX is refused instead. A leading blank is allowed but a trailing one is not, and a
  // bare sign or prefix with no digits is refused.
  const std::pair<const char*, std::optional<std::int32_t>> rows[] = {{"42", 42},
                                                                      {" -7", -7},
                                                                      {"+3", 3},
                                                                      {"$1F", 31},
                                                                      {"0x10", 16},
                                                                      {"$FFFFFFFF", -1},
                                                                      {"2147483647", INT32_MAX},
                                                                      {"2147483648", {}},
                                                                      {"", {}},
                                                                      {"1 ", {}},
                                                                      {"1.5", {}},
                                                                      {"0x", {}},
                                                                      {"-", {}},
                                                                      {"12a", {}}};
  for (const auto& [text, expected] : rows)
    EXPECT_EQ(ParseInteger(text), expected) << text;
}

TEST(ParseDecimal, PlainDecimalsOnly) {
  EXPECT_EQ(ParseDecimal("25.5"), 25.5);
  EXPECT_EQ(ParseDecimal(" .5 "), 0.5);
  // Only digits with an optional dot and surrounding blanks pass; the special words and hex-float
  // forms that strtod-style parsers accept are refused.
  for (const char* text : {"", ".", "inf", "nan", "0x1p3", "1..2"})
    EXPECT_FALSE(ParseDecimal(text).has_value()) << text;
}

TEST(ShortestDecimal, DropsTrailingZeros) {
  EXPECT_EQ(ShortestDecimal(25.5), "25.5");
  // Values scaled by decimal steps print in their shortest form: 255 * 0.1 shows as "25.5" and
  // 6250 * 0.001 as "6.25".
  EXPECT_EQ(ShortestDecimal(255 * 0.1), "25.5");
  EXPECT_EQ(ShortestDecimal(6250 * 0.001), "6.25");
  EXPECT_EQ(ShortestDecimal(6375), "6375");
}

}  // namespace
}  // namespace ledsign
