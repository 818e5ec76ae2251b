/*
 * Checks three string helpers. ParseHex accepts one to eight hex digits in either case and returns
 * an empty optional for anything else. Format has no fixed size limit, and Trim strips blanks,
 * tabs and line ends from both sides.
 */
#include "common/text.h"
#include "common/integer_text.h"

#include <gtest/gtest.h>

namespace ledsign {
namespace {

TEST(ParseHex, AcceptsOneToEightDigitsOnly) {
  EXPECT_EQ(ParseHex("0"), 0u);
  EXPECT_EQ(ParseHex("fF"), 0xFFu);
  EXPECT_EQ(ParseHex("FFFFFFFF"), 0xFFFFFFFFu);
  EXPECT_FALSE(ParseHex(""));
  EXPECT_FALSE(ParseHex("100000000"));
  EXPECT_FALSE(ParseHex("0x1"));
  EXPECT_FALSE(ParseHex("-1"));
  EXPECT_FALSE(ParseHex("1 2"));
}

TEST(Format, GrowsBeyondAnyFixedBuffer) {
  const std::string long_text(5000, 'x');
  // 5000 characters plus the two brackets give 5002.
  EXPECT_EQ(Format("[%s]", long_text.c_str()).size(), 5002u);
  EXPECT_EQ(Format("%07lu", 42ul), "0000042");
}

TEST(Trim, RemovesBlanksAtBothEnds) {
  EXPECT_EQ(Trim("  a b \t\r\n"), "a b");
  EXPECT_EQ(Trim("   "), "");
}

}  // namespace
}  // namespace ledsign
