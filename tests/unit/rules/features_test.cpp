/*
 * Tests the feature rules: byte fields, message delay, end code, period scaler and periods,
 * passwords, power-up outputs, serial line settings and language. Each Confirm function parses
 * text and either stores it or returns a RuleResult carrying a message, focus_back and a redisplay
 * choice. Write and Index pairs map list items to stored bytes, with -1 for bytes that match no
 * item.
 */
#include "rules/features.h"

#include <gtest/gtest.h>

namespace ledsign {
namespace {

// "-5" gets the range message while "-1" and letters get the numeric one. Every refusal keeps the
// preset 9 and redisplays the features.
TEST(ByteField, AcceptsZeroTo255) {
  struct Row {
    const char* text;
    const char* message;  // nullptr: stored
    int stored;
  };
  const Row rows[] = {{"255", nullptr, 255},
                      {"0", nullptr, 0},
                      {"256", "Please insert a number between 0 and 255 !", 9},
                      {"-5", "Please insert a number between 0 and 255 !", 9},
                      {"-1", "Please insert a numeric!", 9},
                      {"abc", "Please insert a numeric!", 9}};
  for (const Row& row : rows) {
    for (const int tag : {0, 1}) {
      ConfigImage image;
      // Tag 0 is backed by byte 404 and tag 1 by byte 6.
      image.SetByte(tag == 0 ? 404 : 6, 9);
      const RuleResult result = ConfirmByteField(image, tag, row.text);
      EXPECT_EQ(ByteFieldValue(image, tag), row.stored) << row.text;
      if (row.message) {
        ASSERT_TRUE(result.rejected());
        EXPECT_EQ(result.message->text, row.message);
        EXPECT_TRUE(result.focus_back);
        EXPECT_EQ(result.redisplay, Redisplay::Features);
      } else {
        EXPECT_EQ(result.redisplay, Redisplay::Field) << row.text;
      }
    }
  }
}

// 300 is 0x012C, stored low byte first at 2788-2789. Byte 2781 becomes 1 for a non-zero delay and
// 0 for zero, and 65001 is above the 65000 limit.
TEST(MessageDelay, StoresLittleEndianWithItsOnFlag) {
  ConfigImage image;
  ASSERT_FALSE(ConfirmMessageDelay(image, "300").rejected());
  EXPECT_EQ(image.Byte(2788), 0x2C);
  EXPECT_EQ(image.Byte(2789), 0x01);
  EXPECT_EQ(image.Byte(2781), 1);
  ASSERT_FALSE(ConfirmMessageDelay(image, "0").rejected());
  EXPECT_EQ(image.msg_delay(), 0);
  EXPECT_EQ(image.Byte(2781), 0);
  EXPECT_EQ(ConfirmMessageDelay(image, "65001").message->text,
            "Please insert a number between 0 and 65000 !");
}

// A non-hex digit is refused and the previous 0x7F stays.
TEST(EndCode, ReadsTwoHexDigits) {
  ConfigImage image;
  ASSERT_FALSE(ConfirmEndCode(image, "7F").rejected());
  EXPECT_EQ(image.end_code(), 0x7F);
  EXPECT_EQ(EndCodeText(image), "7F");
  const RuleResult bad = ConfirmEndCode(image, "G1");
  ASSERT_TRUE(bad.rejected());
  EXPECT_EQ(*bad.message, PlainMessage("Please Input Heximal!"));
  EXPECT_EQ(image.end_code(), 0x7F);
}

// Going from scaler 1 to item 1 divides each period by ten, rounding down (1→0, 100→10, 255→25),
// and going back multiplies by ten (10→100, 25→250). prescaler is passed by reference and updated
// with each change.
TEST(Scaler, ConvertsPeriodsSoTheirTimeStays) {
  ConfigImage image;
  image.set_period_scaler(1);
  image.set_output_period(0, 1);
  image.set_output_period(1, 100);
  image.set_output_period(2, 255);
  double prescaler = 1;
  EXPECT_EQ(ChangeScaler(image, prescaler, 1), "Max.=255 sec");
  EXPECT_EQ(image.output_period(0), 0);
  EXPECT_EQ(image.output_period(1), 10);
  EXPECT_EQ(image.output_period(2), 25);
  EXPECT_EQ(ChangeScaler(image, prescaler, 0), "Max.=25.5 sec");
  EXPECT_EQ(image.output_period(1), 100);
  EXPECT_EQ(image.output_period(2), 250);
  EXPECT_EQ(ChangeScaler(image, prescaler, 5), "Max.=6375 sec");
}

// Stored byte 0 matches no item. Changing to -1 writes 1 and turns period 77 into 0. A stored 20
// changed to item 0 turns 200 into 4000, which is capped at 255.
TEST(Scaler, AStoredByteMatchingNoItemConvertsFromThatByte) {
  ConfigImage image;
  image.set_period_scaler(0);
  image.set_output_period(4, 77);
  double prescaler = 1;
  EXPECT_EQ(ScalerIndex(0), -1);
  ChangeScaler(image, prescaler, -1);  // no item selected: the current value stays
  EXPECT_EQ(image.period_scaler(), 1);
  EXPECT_EQ(image.output_period(4), 0);
  image.set_period_scaler(20);
  image.set_output_period(4, 200);
  ChangeScaler(image, prescaler, 0);
  EXPECT_EQ(image.output_period(4), 255);  // 4000 capped
}

// The stored period is the seconds over tenths of the prescaler: 25.5 at prescaler 1 stores 255,
// and 37 at prescaler 10 stores 37. The refused 25.6 leaves 255 in place.
TEST(Period, LargestIsThePreScalerTimes25Point5) {
  ConfigImage image;
  image.set_period_scaler(1);
  ASSERT_FALSE(ConfirmPeriod(image, 3, 1, "25.5").rejected());
  EXPECT_EQ(image.output_period(3), 255);
  EXPECT_EQ(PeriodText(image, 3), "25.5");
  const RuleResult over = ConfirmPeriod(image, 3, 1, "25.6");
  ASSERT_TRUE(over.rejected());
  EXPECT_EQ(*over.message,
            (Message{"Please insert a number between 0 and 25.5", "RXM", Icon::Exclamation}));
  EXPECT_EQ(image.output_period(3), 255);
  ASSERT_FALSE(ConfirmPeriod(image, 3, 10, "37").rejected());
  EXPECT_EQ(image.output_period(3), 37);
  EXPECT_EQ(ConfirmPeriod(image, 3, 1, "1..2").message->text,
            "'1..2' is not a valid floating point value");
}

// Password 1 starts at byte 2796. An empty text writes only the zero there, and ten characters
// fill 2796-2805 with the zero at 2806.
TEST(Passwords, ReadPasswordGetsAZeroAfterItsText) {
  ConfigImage image;
  for (std::size_t i = 2796; i < 2807; ++i)
    image.SetByte(i, 'x');
  WritePassword(image, 1, "");
  EXPECT_EQ(image.Byte(2796), 0);
  EXPECT_EQ(image.Byte(2797), 'x');
  WritePassword(image, 1, "0123456789");
  EXPECT_EQ(image.Byte(2806), 0);
  EXPECT_EQ(PasswordText(image, 1), "0123456789");
}

// The length for password 1 sits in byte 2639, just before its text at 2640. Writing "12345"
// leaves byte 2645 as it was.
TEST(Passwords, FunctionCommandPasswordHasALengthAndNoTerminator) {
  ConfigImage image;
  for (std::size_t i = 2640; i < 2650; ++i)
    image.SetByte(i, 'x');
  WriteFcPassword(image, 1, "12345");
  EXPECT_EQ(image.Byte(2639), 5);
  EXPECT_EQ(image.Byte(2644), '5');
  EXPECT_EQ(image.Byte(2645), 'x');
  EXPECT_EQ(FcPasswordText(image, 1), "12345");
  image.set_fc_password2_len(0xFF);  // erased: shows at most the field's ten bytes
  EXPECT_EQ(FcPasswordText(image, 2).size(), 10u);
}

// Output index 8 is bit 4 of byte 2793, so 0x81 becomes 0x91, while index 3 is bit 3 of byte 2792.
TEST(Outputs, OutputNineIsBitFourOfItsOwnByte) {
  ConfigImage image;
  image.SetByte(2793, 0x81);
  WritePowerUpOutput(image, 8, true);
  EXPECT_EQ(image.Byte(2793), 0x91);
  WritePowerUpOutput(image, 3, true);
  EXPECT_EQ(image.Byte(2792) & 0x08, 0x08);
  EXPECT_TRUE(PowerUpOutputOn(image, 8));
}

// Baud item 0 stores divisor 208 and parity item 2 stores 'E'. Stop and data bits are stored from
// their typed numbers. A divisor of 99 or a parity of 'X' matches no item and reads back as -1.
TEST(LineSettings, ItemsMapToTheirBytes) {
  ConfigImage image;
  WriteUartBaud(image, 0);
  EXPECT_EQ(image.uart_divisor(), 208);
  WriteParity(image, 2);
  EXPECT_EQ(image.uart_parity(), 'E');
  WriteLineNumber(image, 1, "2");
  EXPECT_EQ(image.uart_stop_bits(), 2);
  WriteLineNumber(image, 2, "7");
  EXPECT_EQ(image.uart_data_bits(), 7);
  EXPECT_EQ(StopBitsIndex(image), 1);
  EXPECT_EQ(DataBitsIndex(image), 0);
  image.set_uart_divisor(99);
  image.set_uart_parity('X');
  EXPECT_EQ(UartBaudIndex(image), -1);
  EXPECT_EQ(ParityIndex(image), -1);
}

// Item 0 stores 0xFF and item n stores n-1, e.g. item 10 stores 9.
TEST(Language, EnglishIsFFAndTheOthersCountFromZero) {
  ConfigImage image;
  const std::pair<int, int> rows[] = {{0, 0xFF}, {1, 0}, {10, 9}};
  for (const auto& [index, stored] : rows) {
    WriteLanguage(image, index);
    EXPECT_EQ(image.language(), stored);
    EXPECT_EQ(LanguageIndex(image), index);
  }
}

}  // namespace
}  // namespace ledsign
