/*
 * Checks the per-key filters for the input fields. Every filter hands Enter to the input sink
 * without keeping it. The numeric filter keeps digits, the dot and backspace, and warns on
 * anything else. The hex filters upper-case hex digits and drop every other key without a message.
 */
#include "rules/key_filters.h"

#include <gtest/gtest.h>

namespace ledsign {
namespace {

TEST(KeyFilters, EnterAlwaysGoesToTheInputSink) {
  for (const auto filter :
       {NumericKeyFilter, AddressKeyFilter, HexFieldKeyFilter, EndCodeKeyFilter}) {
    const KeyVerdict verdict = filter(kEnterKey);
    EXPECT_TRUE(verdict.to_input_sink);
    EXPECT_FALSE(verdict.keep.has_value());
  }
}

TEST(KeyFilters, NumericKeepsDigitsDotAndBackspaceOnly) {
  for (const char ch : std::string("0123456789.\b"))
    EXPECT_EQ(NumericKeyFilter(ch).keep, ch);
  const KeyVerdict refused = NumericKeyFilter('a');
  EXPECT_FALSE(refused.keep.has_value());
  EXPECT_EQ(refused.message, (Message{"Please insert a numeric !", "RXM", Icon::Exclamation}));
  EXPECT_TRUE(NumericKeyFilter('-').message.has_value());
}

TEST(KeyFilters, HexFieldsUpperCaseAndSilentlyDropTheRest) {
  EXPECT_EQ(HexFieldKeyFilter('f').keep, 'F');
  EXPECT_EQ(HexFieldKeyFilter('9').keep, '9');
  // Backspace and space are dropped here as well, so a hex field gets no backspace through this
  // filter, unlike the numeric one.
  for (const char ch : std::string("g;\b ")) {
    const KeyVerdict verdict = HexFieldKeyFilter(ch);
    EXPECT_FALSE(verdict.keep.has_value());
    EXPECT_FALSE(verdict.message.has_value());
  }
  EXPECT_EQ(EndCodeKeyFilter('g').keep, 'G');
  // The address filter keeps letters as typed, with no upper-casing.
  EXPECT_EQ(AddressKeyFilter('x').keep, 'x');
}

}  // namespace
}  // namespace ledsign
