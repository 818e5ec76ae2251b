/*
 * Tests the capcode rules. EnterCapcode runs on each keystroke with the capcode word captured when
 * the box was entered: it stores every valid prefix and puts the entry word back on refusal.
 * Further tests cover the capcode-on bits, fun types and switch times, which are stored in tenths.
 */
#include "rules/capcodes.h"

#include <gtest/gtest.h>

namespace ledsign {
namespace {

// Types the text one character at a time into a box just entered, as the key-up rule sees it.
RuleResult TypeCapcode(ConfigImage& image, int c, const std::string& text) {
  // The word is captured once, before the first key, so a refused later key can restore it.
  const CapcodeWord at_entry = CapcodeWordOf(image, c);
  RuleResult last;
  // Feeds the prefixes "2", "20", … and stops at the first refusal, so last holds either the
  // refusal or the full text's result.
  for (std::size_t i = 1; i <= text.size(); ++i) {
    last = EnterCapcode(image, c, text.substr(0, i), at_entry);
    if (last.rejected())
      break;
  }
  return last;
}

// 2097151 is 2^21-1; with 0x07 already in byte 106, bytes 104-106 all read 0xFF. Short entries
// show padded to seven digits, and the low three bits of byte 106 survive every write.
TEST(EnterCapcode, StoresEveryValidPrefixAndKeepsTheModuleBits) {
  ConfigImage image;
  image.SetByte(106, 0x07);
  ASSERT_FALSE(TypeCapcode(image, 0, "2097151").rejected());
  EXPECT_EQ(image.Byte(104), 0xFF);
  EXPECT_EQ(image.Byte(105), 0xFF);
  EXPECT_EQ(image.Byte(106), 0xFF);
  ASSERT_FALSE(TypeCapcode(image, 0, "5").rejected());
  EXPECT_EQ(CapcodeText(image, 0), "0000005");
  EXPECT_EQ(image.Byte(106) & 0x07, 0x07);
  ASSERT_FALSE(TypeCapcode(image, 0, "0").rejected());
  EXPECT_EQ(image.Byte(104), 0x00);
  EXPECT_EQ(image.Byte(106), 0x07);
}

// "-5" gets the range message but "-1" gets the numeric one. Every refusal restores the entry
// word, including the 0x06 bits preset in byte 112, and asks for the group to be shown again.
TEST(EnterCapcode, RejectsWithPlainMessagesAndRedisplaysTheGroup) {
  struct Row {
    const char* text;
    const char* message;
  };
  const Row rows[] = {{"2097152", "Please insert a number between 0000007 to 2097151"},
                      {"-5", "Please insert a number between 0000007 to 2097151"},
                      {"-1", "Please insert a numeric!"},
                      {"12a", "Please insert a numeric!"}};
  for (const Row& row : rows) {
    ConfigImage image;
    image.SetByte(112, static_cast<std::uint8_t>(image.Byte(112) | 0x06));
    const CapcodeWord at_entry = CapcodeWordOf(image, 2);
    image.set_capcode(2, 12);  // a valid prefix stored while typing
    const RuleResult result = EnterCapcode(image, 2, row.text, at_entry);
    ASSERT_TRUE(result.rejected()) << row.text;
    EXPECT_EQ(*result.message, PlainMessage(row.message)) << row.text;
    EXPECT_TRUE(result.focus_back);
    EXPECT_EQ(result.redisplay, Redisplay::CapcodeGroup);
    EXPECT_EQ(CapcodeWordOf(image, 2), at_entry) << row.text;
  }
  // Typed key by key, the refused last key does not leave the prefix before it stored.
  ConfigImage image;
  // A fresh image holds 1234567 in capcode 0, the value at entry. The refused 7654321 therefore
  // also undoes the 765432 stored one key earlier.
  ASSERT_TRUE(TypeCapcode(image, 0, "7654321").rejected());
  EXPECT_EQ(image.capcode(0), 1234567u);
}

// Writing capcode 2 off sets bit 3 of byte 123, turning 0x40 into 0x48. Capcode 0 uses bit 0 of
// byte 124 instead, and a set bit there means off.
TEST(CapcodeOn, UsesBitFiveMinusCOfByte123AndBitZeroOf124) {
  ConfigImage image;
  image.SetByte(123, 0x40);
  WriteCapcodeOn(image, 2, false);
  EXPECT_EQ(image.Byte(123), 0x48);
  WriteCapcodeOn(image, 0, false);
  EXPECT_EQ(image.Byte(124) & 1, 1);
  WriteCapcodeOn(image, 0, true);
  EXPECT_EQ(image.Byte(124) & 1, 0);
  EXPECT_TRUE(CapcodeOn(image, 0));
}

// A stored type of 7 matches no item, shows -1 and stays untouched until an item is written.
TEST(FunType, AboveThreeShowsNoItemAndIsKept) {
  ConfigImage image;
  image.set_fun_type(5, 7);
  EXPECT_EQ(FunTypeIndex(image, 5), -1);
  EXPECT_EQ(image.fun_type(5), 7);
  WriteFunType(image, 5, 2);
  EXPECT_EQ(FunTypeIndex(image, 5), 2);
}

// Seconds are stored as tenths, so "25" becomes 250. Refused text keeps the old 30 and no
// redisplay, so the typed text stays visible.
TEST(SwitchTime, StoresTenthsAndShowsModulo255) {
  struct Row {
    const char* text;
    bool accepted;
    int stored;
  };
  for (const Row row :
       {Row{"25", true, 250}, Row{"0", true, 0}, Row{"26", false, 30}, Row{"-1", false, 30}}) {
    ConfigImage image;
    image.set_switch_time(1, 30);
    const RuleResult result = ConfirmSwitchTime(image, 1, row.text);
    EXPECT_EQ(!result.rejected(), row.accepted) << row.text;
    EXPECT_EQ(image.switch_time(1), row.stored) << row.text;
    if (row.accepted) {
      EXPECT_EQ(result.redisplay, Redisplay::Field) << row.text;
    } else {
      EXPECT_EQ(*result.message,
                (Message{"Please input numeric between 0 - 25", "VRXM.S", Icon::Exclamation}));
      EXPECT_EQ(result.redisplay, Redisplay::None);  // the typed text stays
    }
  }
  ConfigImage image;
  // Blank text redisplays all switch times, while non-numeric text gets the Error icon instead of
  // Exclamation.
  EXPECT_EQ(ConfirmSwitchTime(image, 0, "  ").redisplay, Redisplay::SwitchTimes);
  EXPECT_EQ(ConfirmSwitchTime(image, 0, "x").message->icon, Icon::Error);
  // The display takes the stored byte modulo 255, so 255 shows "0" and 250 shows "25".
  image.set_switch_time(0, 255);
  EXPECT_EQ(SwitchTimeText(image, 0), "0");
  image.set_switch_time(0, 250);
  EXPECT_EQ(SwitchTimeText(image, 0), "25");
}

}  // namespace
}  // namespace ledsign
