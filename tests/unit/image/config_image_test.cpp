/*
 * Tests ConfigImage, a 4096-byte configuration image read and written through typed accessors. It
 * checks the built-in default bytes, the start-up stamp, and 21-bit capcodes that share their
 * third byte with three other bits. It also covers bit fields packed beside each other in one
 * byte, active-low and check-state flags, multi-byte fields in both byte orders, and text limits.
 * Further tests cover range-checked indexes, the signature field, the 16-bit checksum, the
 * transfer block with its two check words, and Load and Reset.
 */
#include "image/config_image.h"

#include <gtest/gtest.h>

#include <cstring>

#include "support/hex.h"

namespace ledsign {
namespace {

using testing::Hex;

// The built-in image's first 416 bytes as the documentation lists them, with the air password
// "0007318426" spelled out as bytes (30 30 30 37 33 31 38 34 32 36).
const char* const kDefaultHead =
    "FF 03 00 19 81 FF 05 FF FF 00 FF 04 00 03 00 11"
    "00 44 D8 00 FF FF FF FF FF FF 04 FF FF FF 5A 96"
    "00 00 00 00 01 01 01 01 02 02 02 02 03 03 03 03"
    "04 04 04 04 05 05 05 05 02 02 02 02 02 02 02 02"
    "02 02 02 02 02 02 02 02 02 02 02 02 03 03 03 03"
    "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
    "00 00 00 00 00 00 00 00 96 B4 3F 96 B4 09 96 B4"
    "10 96 B4 1F 96 B4 24 FF FF FA 83 5E 44 00 00 1F"
    "47 30 30 30 37 33 31 38 34 32 36 01 02 03 04 05"
    "06 07 08 09 00 0A 02 0C 1E 28 FF 01 00 00 00 00"
    "00 00 00 00 00 0A 01 02 03 04 05 06 07 08 09 00"
    "0A 01 02 03 04 05 06 07 08 09 00 0A 01 02 03 04"
    "05 06 07 08 09 00 0A 01 02 03 04 05 06 07 08 09"
    "00 0A 01 02 03 04 05 06 07 08 09 00 0A 01 02 03"
    "04 05 06 07 08 09 00 0A 01 02 03 04 05 06 07 08"
    "09 00 0A 01 02 03 04 05 06 07 08 09 00 0A 01 02"
    "03 04 05 06 07 08 09 00 0A 01 02 03 04 05 06 07"
    "08 09 00 0A 00 01 02 03 04 05 06 07 08 09 0A 00"
    "01 02 03 04 05 06 07 08 09 0A 00 01 02 03 04 05"
    "06 07 08 09 0A 00 01 02 03 04 05 06 07 08 09 0A"
    "00 01 02 03 04 05 06 07 08 09 0A 00 01 02 03 04"
    "05 06 07 08 09 0A 00 01 02 03 04 05 06 07 08 09"
    "0A 00 01 02 03 04 05 06 07 08 09 0A 00 01 02 03"
    "04 05 06 07 08 09 0A 00 01 02 03 04 05 06 07 08"
    "09 00 00 00 00 00 00 00 00 00 00 01 01 01 01 01"
    "01 01 01 01 00 00 01 00 00 00 00 00 00 00 00 00";

// Puts the listed 416 bytes first. The remaining bytes stay zero because the array is
// value-initialised.
ImageBytes ExpectedDefault() {
  ImageBytes image{};
  const auto head = Hex(kDefaultHead);
  EXPECT_EQ(head.size(), 416u);
  std::copy(head.begin(), head.end(), image.begin());
  return image;
}

// ASSERT inside a helper returns only from the helper, so the test reports just the first
// differing byte.
void ExpectSameBytes(const ImageBytes& actual, const ImageBytes& expected) {
  for (std::size_t n = 0; n < expected.size(); ++n) {
    ASSERT_EQ(actual[n], expected[n]) << "first difference at byte " << n;
  }
}

TEST(BuiltInImage, MatchesTheListedBytesExactly) {
  ExpectSameBytes(ConfigImage().Dump(), ExpectedDefault());
}

// fun_type is a table of 24 entries indexed 4 * capcode + bit. Capcode #6 uses type 3 and the
// others type 2.
TEST(BuiltInImage, ReadsAsTheDocumentedConfiguration) {
  const ConfigImage image;
  const std::uint32_t capcodes[] = {1234567, 1234561, 1234562, 1234563, 1234564, 2097151};
  for (int c = 0; c < 6; ++c) {
    EXPECT_EQ(image.capcode(c), capcodes[c]) << "capcode #" << c + 1;
    EXPECT_EQ(image.capcode_off(c), c != 0 && c != 5) << "capcode #" << c + 1;
    for (int f = 0; f < 4; ++f)
      EXPECT_EQ(image.fun_type(4 * c + f), c == 5 ? 3 : 2);
  }
  EXPECT_EQ(image.pocsag_baud_code(), 2u);  // 1200 bps
  EXPECT_EQ(image.polarity(), 0u);
  EXPECT_EQ(image.air_password(), "0007318426");
  for (int n = 0; n < 9; ++n)
    EXPECT_EQ(image.output_period(n), 0);
  EXPECT_EQ(image.period_scaler(), 1);
  EXPECT_EQ(image.band_preset(), 4);
}

// Builds the expected stamped image from the default. Each function-code slot holds 4 bytes at
// 2685 + 4 * slot. The stamp sets their first two bytes, and also sets bytes 3 and 27 to 29, 2807
// and 2808, the signature at 2809, and the erased tail from 2825 onward.
TEST(StartupStamp, GivesTheStartupImageExactly) {
  ImageBytes expected = ExpectedDefault();
  for (int c = 0; c < 6; ++c) {
    for (int f = 0; f < 4; ++f) {
      const std::size_t at = 2685 + 4 * (4 * c + f);
      // c % 3 repeats 0x77, 0x78, 0x79 across the capcodes. So capcode #4 (c = 3) starts again at
      // 0x77, and its bit B (f = 1) gets 0x11.
      expected[at] = static_cast<std::uint8_t>(0x77 + c % 3);
      expected[at + 1] = static_cast<std::uint8_t>(0x10 + f);
    }
  }
  expected[3] = 52;
  expected[27] = 'N';
  expected[28] = 1;
  expected[29] = 8;
  expected[2807] = 0xFF;
  expected[2808] = 0xFF;
  std::memcpy(expected.data() + 2809, "POCSAGV02.43", 13);
  for (std::size_t n = 2825; n < 4096; ++n)
    expected[n] = 0xFF;

  ConfigImage image;
  image.StartupStamp();
  ExpectSameBytes(image.Dump(), expected);
  EXPECT_EQ(image.fun_code(13, 0), 0x77);  // capcode #4 starts again at 0x77
  EXPECT_EQ(image.fun_code(13, 1), 0x11);
}

// One capcode encoding case. old_third_byte is written before the capcode, to show which of its
// bits survive, and bytes is the expected three bytes as hex.
struct CapcodeCase {
  const char* name;
  std::uint32_t capcode;
  std::uint8_t old_third_byte;
  const char* bytes;
};

class CapcodeCodec : public ::testing::TestWithParam<CapcodeCase> {};

// Capcode c sits at 104 + 3c as the value shifted left by 3. The low three bits of the third byte
// are kept. Example: 1234567 = 0x12D687, and 0x12D687 << 3 = 0x96B438.
TEST_P(CapcodeCodec, StoresTheWordAndKeepsTheLowThreeBits) {
  const auto& param = GetParam();
  for (int c = 0; c < 6; ++c) {
    ConfigImage image;
    const auto before = image.Dump();
    const std::size_t at = 104 + 3 * static_cast<std::size_t>(c);
    image.SetByte(at + 2, param.old_third_byte);
    image.set_capcode(c, param.capcode);
    const auto want = Hex(param.bytes);
    EXPECT_EQ(image.Byte(at), want[0]);
    EXPECT_EQ(image.Byte(at + 1), want[1]);
    EXPECT_EQ(image.Byte(at + 2), want[2]);
    EXPECT_EQ(image.capcode(c), param.capcode);
    // Every byte outside the three capcode bytes must stay as it was.
    for (std::size_t n = 0; n < 4096; ++n) {
      if (n < at || n > at + 2) {
        ASSERT_EQ(image.Byte(n), before[n]) << "byte " << n;
      }
    }
  }
}

// The name lambda gives each instance its case name instead of a number. In MaxKeepsLowBits,
// 0x1FFFFF << 3 = 0xFFFFF8, and the kept low bits 5 give FD.
INSTANTIATE_TEST_SUITE_P(
    Cases, CapcodeCodec,
    ::testing::Values(CapcodeCase{"Zero", 0, 0x07, "00 00 07"},
                      CapcodeCase{"Max", 2097151, 0x00, "FF FF F8"},
                      CapcodeCase{"MaxKeepsLowBits", 2097151, 0x05, "FF FF FD"},
                      CapcodeCase{"Default1", 1234567, 0x00, "96 B4 38"},
                      CapcodeCase{"HighBitsOfOldByteDropped", 1, 0xFF, "00 00 0F"}),
    [](const auto& row) { return std::string(row.param.name); });

// The baud code takes bits 7 to 5 of byte 123. Setting 7 on 0x1F gives 0xFF. The value 0b1010
// keeps only 0b010, which gives 0x5F, and GetBits(123, 5, 3) reads that back as 2. Polarity is bit
// 4 of byte 122, the baud index clears bits 4 and 3 of byte 97, and output 9's power-up bit is bit
// 4 of byte 2793.
TEST(BitFields, ReplaceOnlyTheirBits) {
  ConfigImage image;
  image.SetByte(123, 0b0001'1111);
  image.set_pocsag_baud_code(7);
  EXPECT_EQ(image.Byte(123), 0b1111'1111);
  image.set_pocsag_baud_code(0b1010);  // masked to three bits
  EXPECT_EQ(image.Byte(123), 0b0101'1111);
  EXPECT_EQ(image.GetBits(123, 5, 3), 2u);

  image.SetByte(122, 0xEF);
  image.set_polarity(1);
  EXPECT_EQ(image.Byte(122), 0xFF);
  image.set_polarity(0);
  EXPECT_EQ(image.Byte(122), 0xEF);

  image.SetByte(97, 0xFF);
  image.set_pocsag_baud_index(0);
  EXPECT_EQ(image.Byte(97), 0xE7);

  image.SetByte(2793, 0x00);
  image.set_power_up_output9(1);
  EXPECT_EQ(image.Byte(2793), 0x10);
}

// Starting from 0xE0, setting every off bit fills bits 4 to 0 of byte 123 to give 0xFF, without
// touching the baud code above them. Clearing capcode #2 takes bit 4 away (0xEF), and clearing
// capcode #6 takes bit 0 away (0xEE).
TEST(BitFields, CapcodeOffBitsSitBesideTheBaudCode) {
  ConfigImage image;
  image.SetByte(123, 0xE0);
  image.SetByte(124, 0x44);
  for (int c = 0; c < 6; ++c)
    image.set_capcode_off(c, true);
  EXPECT_EQ(image.Byte(123), 0xFF);  // capcodes #2..#6 on bits 4..0
  EXPECT_EQ(image.Byte(124), 0x45);  // capcode #1 on bit 0
  image.set_capcode_off(1, false);
  EXPECT_EQ(image.Byte(123), 0xEF);
  image.set_capcode_off(5, false);
  EXPECT_EQ(image.Byte(123), 0xEE);
  EXPECT_TRUE(image.capcode_off(0));
  EXPECT_FALSE(image.capcode_off(5));
}

// An active-low flag reads as on only at 0x00 and is written as 0x00 or 0xFF. A check state reads
// 0x80 as checked and writes 1 when set.
TEST(FlagEncodings, ActiveLowAndCheckStates) {
  ConfigImage image;
  image.SetByte(23, 0x01);
  EXPECT_FALSE(image.ActiveLowOn(23));  // only 0x00 counts as on
  image.SetActiveLow(23, true);
  EXPECT_EQ(image.Byte(23), 0x00);
  image.SetActiveLow(23, false);
  EXPECT_EQ(image.Byte(23), 0xFF);
  image.SetByte(2783, 0x80);
  EXPECT_TRUE(image.CheckState(2783));
  image.SetCheckState(2783, true);
  EXPECT_EQ(image.Byte(2783), 1);
}

// msg_delay 65000 = 0xFDE8 is stored low byte first at 2788. synth_n is stored high byte first at
// 16 to 19. The fc_password1 text at 2640 is cut to its stored length, but never to more than its
// 10 bytes, and read_password also stops at ten characters.
TEST(MultiByteFields, EndiannessAndTextLimits) {
  ConfigImage image;
  image.set_msg_delay(65000);
  EXPECT_EQ(image.Byte(2788), 0xE8);  // little-endian
  EXPECT_EQ(image.Byte(2789), 0xFD);
  image.set_synth_n(0x000226C0);
  EXPECT_EQ(image.Byte(16), 0x00);
  EXPECT_EQ(image.Byte(17), 0x02);
  EXPECT_EQ(image.Byte(18), 0x26);
  EXPECT_EQ(image.Byte(19), 0xC0);

  image.SetText(2640, 10, "ABCDEFGHIJ");
  image.set_fc_password1_len(200);  // a foreign length never reads past the field
  EXPECT_EQ(image.fc_password1(), "ABCDEFGHIJ");
  image.set_fc_password1_len(3);
  EXPECT_EQ(image.fc_password1(), "ABC");

  image.SetText(2796, 10, "0123456789");
  image.SetByte(2806, 'X');  // no terminator: still at most ten characters
  EXPECT_EQ(image.read_password(), "0123456789");
}

// Each table index is checked against its own table size (6 capcodes, 24 slots, 30 bytes per slot,
// 4096 image bytes) and throws std::out_of_range outside it, negative indexes included.
TEST(FieldIndexes, OutsideTheirTableAreRefused) {
  ConfigImage image;
  EXPECT_THROW(image.capcode(6), std::out_of_range);
  EXPECT_THROW(image.fun_type(24), std::out_of_range);
  EXPECT_THROW(image.header(0, 30), std::out_of_range);
  EXPECT_THROW(image.Byte(4096), std::out_of_range);
  EXPECT_THROW(image.set_switch_time(-1, 0), std::out_of_range);
}

// The stamp writes 12 characters and a zero at 2821. It leaves 2822 to 2824 untouched, and byte
// 2825 lies past the field, still zero from the default.
TEST(Signature, StampKeepsTheFieldsLastBytes) {
  ConfigImage image;
  for (std::size_t n = 2809; n < 2825; ++n)
    image.SetByte(n, 0xAB);
  image.StampSignature();
  EXPECT_EQ(image.signature(), "POCSAGV02.43");
  EXPECT_EQ(image.Byte(2821), 0x00);
  EXPECT_EQ(image.Byte(2822), 0xAB);
  EXPECT_EQ(image.Byte(2824), 0xAB);
  EXPECT_EQ(image.Byte(2825), 0x00);
}

// Only the bytes at 2809 are compared, case-sensitively, so the prefixes are accepted while a
// shifted or shortened tag is refused. The 6-byte span is refused because it is too short to reach
// offset 2809.
TEST(Signature, AcceptsOnlyTheTwoExactTags) {
  struct Case {
    const char* tag;
    bool accepted;
  };
  const Case cases[] = {{"POCSAGV02.43", true},  {"SIGN_Pxyz", true}, {"POCSAG", true},
                        {"pocsagV02.43", false}, {"sign_p", false},   {"POCSA", false},
                        {"XPOCSAG", false}};
  for (const auto& c : cases) {
    ImageBytes data{};
    std::memcpy(data.data() + 2809, c.tag, std::strlen(c.tag));
    EXPECT_EQ(ConfigImage::SignatureAccepted(data), c.accepted) << c.tag;
  }
  EXPECT_FALSE(ConfigImage::SignatureAccepted(
      std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>("POCSAG"), 6)));
}

// The checksum is the sum of bytes 0 to 4093 mod 65536, so the two stored bytes 4094 and 4095
// never feed into it. Intact holds only once StampChecksum has stored that sum.
TEST(Checksum, CoversBytesUpTo4093Only) {
  ConfigImage image;
  image.StartupStamp();
  unsigned sum = 0;
  for (std::size_t n = 0; n < 4094; ++n)
    sum += image.Byte(n);
  EXPECT_EQ(image.ComputeChecksum(), sum % 65536);
  image.SetByte(4094, 0x12);
  image.SetByte(4095, 0x34);
  EXPECT_EQ(image.ComputeChecksum(), sum % 65536);
  EXPECT_FALSE(ConfigImage::Intact(image.Dump()));
  image.StampChecksum();
  EXPECT_EQ(image.checksum(), sum % 65536);
  EXPECT_TRUE(ConfigImage::Intact(image.Dump()));
}

TEST(Checksum, WrapsModulo65536) {
  ConfigImage image;
  for (std::size_t n = 0; n < 4096; ++n)
    image.SetByte(n, 0xFF);
  // 4094 * 255 = 1043970 = 15 * 65536 + 60930
  EXPECT_EQ(image.ComputeChecksum(), 60930);
}

// The block has 4100 bytes: image bytes 0 to 4093, then the sum, then sum ^ 0x5555, then sum ^
// 0xAAAA, each high byte first. Building the block also stamps the sum into the image.
TEST(TransferBlock, HoldsTheImageTheChecksumAndBothCheckWords) {
  ConfigImage image;
  image.StartupStamp();
  image.SetByte(4094, 0);
  image.SetByte(4095, 0);
  const std::uint16_t sum = image.ComputeChecksum();
  const auto block = image.MakeTransferBlock();
  for (std::size_t n = 0; n < 4094; ++n)
    ASSERT_EQ(block[n], image.Byte(n)) << n;
  EXPECT_EQ(block[4094], sum >> 8);
  EXPECT_EQ(block[4095], sum & 0xFF);
  EXPECT_EQ(block[4096], (sum ^ 0x5555) >> 8);
  EXPECT_EQ(block[4097], (sum ^ 0x5555) & 0xFF);
  EXPECT_EQ(block[4098], (sum ^ 0xAAAA) >> 8);
  EXPECT_EQ(block[4099], (sum ^ 0xAAAA) & 0xFF);
  EXPECT_EQ(image.checksum(), sum);  // stamped into the image as well
  EXPECT_TRUE(ConfigImage::BankValid(std::span(block).subspan(4094, 6)));
}

TEST(TransferBlock, KnownChecksumGivesKnownCheckWords) {
  // S = 0x1234: 0x1234 ^ 0x5555 = 0x4761, 0x1234 ^ 0xAAAA = 0xB89E
  EXPECT_TRUE(ConfigImage::BankValid(Hex("12 34 47 61 B8 9E")));
  EXPECT_FALSE(ConfigImage::BankValid(Hex("12 34 47 61 B8 9F")));
  EXPECT_FALSE(ConfigImage::BankValid(Hex("12 34 47 60 B8 9E")));
  // 0xFFFF ^ 0x5555 = 0xAAAA and 0xFFFF ^ 0xAAAA = 0x5555. An all-0xFF bank therefore fails, while
  // FF FF AA AA 55 55 passes, and five bytes are too few.
  EXPECT_FALSE(ConfigImage::BankValid(Hex("FF FF FF FF FF FF")));  // erased flash
  EXPECT_TRUE(ConfigImage::BankValid(Hex("FF FF AA AA 55 55")));
  EXPECT_FALSE(ConfigImage::BankValid(Hex("12 34 47 61 B8")));
}

// Any length other than 4096 is refused and leaves the image as it was. Reset brings back the
// built-in bytes after a load.
TEST(WholeImage, LoadRefusesAnythingButExactly4096Bytes) {
  ConfigImage image;
  const auto before = image.Dump();
  std::vector<std::uint8_t> short_data(4095, 0xAA);
  EXPECT_FALSE(image.Load(short_data));
  EXPECT_EQ(image.Dump(), before);
  std::vector<std::uint8_t> data(4096, 0x5A);
  EXPECT_TRUE(image.Load(data));
  EXPECT_EQ(image.Byte(0), 0x5A);
  EXPECT_EQ(image.Byte(4095), 0x5A);
  image.Reset();
  EXPECT_EQ(image.Dump(), before);
}

}  // namespace
}  // namespace ledsign
