/*
 * Tests UnpackProfile and PackProfile on the four function-bit slots of one capcode, slots 4c to
 * 4c + 3. Unpacking shows each slot's header, trailer and timeout bytes, as far as their counts
 * go, and its four function codes as "XX;" hex fields, plus a flag for int_fun_cmd. Packing parses
 * those texts back into the image and normalises that capcode's counts and flags. If any piece is
 * not hex, it returns a message and changes nothing. Unpacking and then packing an already
 * normalised profile leaves every byte the same.
 */
#include "image/profile.h"

#include <gtest/gtest.h>

#include "common/text.h"

namespace ledsign {
namespace {

// Fills each byte with the low byte of n * 7 + 3, so neighbouring bytes differ and counts hold
// arbitrary values. For example, byte 40 becomes 283 & 0xFF = 27.
ConfigImage PatternImage() {
  ConfigImage image;
  for (std::size_t n = 0; n < 4096; ++n)
    image.SetByte(n, static_cast<std::uint8_t>(n * 7 + 3));
  return image;
}

// Slot 9 is bit B of capcode #3, so it is entry 1 of the texts for capcode index 2. Each counted
// byte becomes two uppercase hex digits and a ';', a zero count gives an empty text, and flag 5
// reads as true.
TEST(UnpackProfile, ShowsCountedBytesAsHexFields) {
  ConfigImage image;
  const int s = 4 * 2 + 1;  // capcode #3, bit B
  image.set_header_len(s, 3);
  image.set_header(s, 0, 0x0A);
  image.set_header(s, 1, 0xFF);
  image.set_header(s, 2, 0x00);
  image.set_trailer_len(s, 0);
  image.set_timeout_len(s, 1);
  image.set_timeout_chars(s, 0, 0x7E);
  image.set_fun_code(s, 0, 0x78);
  image.set_fun_code(s, 1, 0x11);
  image.set_fun_code(s, 2, 0x00);
  image.set_fun_code(s, 3, 0xC3);
  image.set_int_fun_cmd(s, 5);

  const auto texts = UnpackProfile(image, 2);
  EXPECT_EQ(texts[1].header, "0A;FF;00;");
  EXPECT_EQ(texts[1].trailer, "");
  EXPECT_EQ(texts[1].timeout, "7E;");
  EXPECT_EQ(texts[1].fc, "78;11;00;C3;");
  EXPECT_TRUE(texts[1].int_fun_cmd);
}

// A count of 200 shows only the slot's 30 bytes: 30 fields of 3 characters, 90 in all.
TEST(UnpackProfile, CountAboveThirtyShowsTheSlotsThirtyBytes) {
  ConfigImage image = PatternImage();
  image.set_header_len(0, 200);
  const auto texts = UnpackProfile(image, 0);
  ASSERT_EQ(texts[0].header.size(), 30u * 3);
  EXPECT_EQ(texts[0].header.substr(0, 3), Format("%02X;", image.header(0, 0)));
  EXPECT_EQ(texts[0].header.substr(87), Format("%02X;", image.header(0, 29)));
}

// Counts 0 to 23 and exactly 30 and flags 0 or 1 are already normalised, so packing back what was
// unpacked must leave every byte alone.
TEST(PackProfile, UnpackedTextsPackBackWithoutChange) {
  for (int c = 0; c < 6; ++c) {
    ConfigImage image = PatternImage();
    for (int s = 0; s < 24; ++s) {
      image.set_header_len(s, static_cast<std::uint8_t>(s));
      image.set_trailer_len(s, 30);
      image.set_timeout_len(s, 0);
      image.set_int_fun_cmd(s, static_cast<std::uint8_t>(s % 2));
    }
    const auto before = image.Dump();
    ASSERT_FALSE(PackProfile(image, c, UnpackProfile(image, c)).has_value());
    EXPECT_EQ(image.Dump(), before) << "capcode #" << c + 1;
  }
}

// Only slots 4 to 7, those of capcode #2, change: count 31 becomes 30 and flag 0x80 becomes 1. The
// header bytes at 431 to 1150 stay the same because the 30 bytes shown are written back unchanged.
TEST(PackProfile, NormalisesCountsAboveThirtyAndNonzeroCommandFlagsOfItsProfileOnly) {
  ConfigImage image = PatternImage();
  for (int s = 0; s < 24; ++s) {
    image.set_header_len(s, 31);
    image.set_int_fun_cmd(s, 0x80);
  }
  auto before = image.Dump();
  ASSERT_FALSE(PackProfile(image, 1, UnpackProfile(image, 1)).has_value());
  for (int s = 0; s < 24; ++s) {
    const bool mine = s / 4 == 1;
    EXPECT_EQ(image.header_len(s), mine ? 30 : 31) << "slot " << s;
    EXPECT_EQ(image.int_fun_cmd(s), mine ? 1 : 0x80) << "slot " << s;
  }
  for (std::size_t n = 431; n < 1151; ++n)
    ASSERT_EQ(image.Byte(n), before[n]) << n;
}

struct PackCase {
  const char* name;
  const char* text;
  std::vector<std::uint8_t> bytes;
};

class PackSlotText : public ::testing::TestWithParam<PackCase> {};

// The trailer of slot 23 is replaced. Parsing ends at the first blank field, and slot bytes past
// the new count keep their old values. Apart from the trailer data, only the count at 1151 + 23
// may differ anywhere from 1175 + 720 to the end.
TEST_P(PackSlotText, StoresPiecesUpToTheFirstBlankOne) {
  const auto& param = GetParam();
  ConfigImage image = PatternImage();
  const int s = 4 * 5 + 3;  // the last slot: capcode #6, bit D
  auto texts = UnpackProfile(image, 5);
  // The pattern's counts are above 30, so this first pack normalises them before the reference
  // bytes are taken.
  ASSERT_FALSE(PackProfile(image, 5, texts).has_value());  // counts above 30 become 30
  const auto before = image.Dump();
  texts[3].trailer = param.text;
  ASSERT_FALSE(PackProfile(image, 5, texts).has_value());
  ASSERT_EQ(image.trailer_len(s), param.bytes.size());
  for (std::size_t j = 0; j < param.bytes.size(); ++j) {
    EXPECT_EQ(image.trailer(s, static_cast<int>(j)), param.bytes[j]) << "byte " << j;
  }
  for (std::size_t j = param.bytes.size(); j < 30; ++j) {  // the rest of the slot is kept
    EXPECT_EQ(image.trailer(s, static_cast<int>(j)), before[1175 + 30 * 23 + j]);
  }
  for (std::size_t n = 1175 + 30 * 24; n < 4096; ++n) {
    if (n != 1151 + 23) {
      ASSERT_EQ(image.Byte(n), before[n]) << n;
    }
  }
}

// Blanks around a field are trimmed. A single digit gives 0x07, "1FF" keeps its low byte 0xFF, and
// 32 fields are cut to the first 30.
INSTANTIATE_TEST_SUITE_P(
    Cases, PackSlotText,
    ::testing::Values(
        PackCase{"Empty", "", {}}, PackCase{"TwoFields", "0D;0A;", {0x0D, 0x0A}},
        PackCase{"SingleDigit", "A;7;", {0x0A, 0x07}},
        PackCase{"BlanksTrimmed", " 1B ;2c;  ;33;", {0x1B, 0x2C}},
        PackCase{"StopsAtBlankField", "01;  ;02;", {0x01}},
        PackCase{"NoTrailingSeparator", "41;42", {0x41, 0x42}},
        PackCase{"LowByteOfLongNumber", "1FF;", {0xFF}},
        PackCase{"AtMostThirtyFields",
                 "01;02;03;04;05;06;07;08;09;0A;0B;0C;0D;0E;0F;10;11;12;13;14;15;16;17;18;19;"
                 "1A;1B;1C;1D;1E;1F;20;",
                 {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A,
                  0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10, 0x11, 0x12, 0x13, 0x14,
                  0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E}}),
    [](const auto& row) { return std::string(row.param.name); });

// Function codes always take four bytes. Unlike the counted texts, a blank or missing field stores
// zero, and parsing carries on past it.
TEST(PackProfile, FunctionCodeBlankFieldsCountAsZero) {
  ConfigImage image = PatternImage();
  auto texts = UnpackProfile(image, 0);
  texts[2].fc = "7A;  ;5;";
  texts[3].fc = "";
  ASSERT_FALSE(PackProfile(image, 0, texts).has_value());
  EXPECT_EQ(image.fun_code(2, 0), 0x7A);
  EXPECT_EQ(image.fun_code(2, 1), 0x00);
  EXPECT_EQ(image.fun_code(2, 2), 0x05);
  EXPECT_EQ(image.fun_code(2, 3), 0x00);
  for (int j = 0; j < 4; ++j)
    EXPECT_EQ(image.fun_code(3, j), 0x00);
}

// A bad piece in slot 3 also cancels the earlier edits to slot 0's header and slot 1's flag.
// Nothing is written unless every text parses.
TEST(PackProfile, APieceThatIsNotHexChangesNothing) {
  ConfigImage image = PatternImage();
  auto texts = UnpackProfile(image, 4);
  texts[0].header = "41;42;";
  texts[1].int_fun_cmd = !texts[1].int_fun_cmd;
  texts[3].fc = "77;G1;00;00;";
  const auto before = image.Dump();
  const auto message = PackProfile(image, 4, texts);
  ASSERT_TRUE(message.has_value());
  EXPECT_EQ(message->text, "'0xG1' is not a valid integer value");
  EXPECT_EQ(image.Dump(), before);
}

}  // namespace
}  // namespace ledsign
