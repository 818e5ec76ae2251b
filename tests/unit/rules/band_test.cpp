/*
 * Tests the band frequency rules. SelectBand prepares a FrequencyState for a band.
 * ConfirmFrequency checks the typed frequency text and writes a reference word from byte 12 and an
 * N word at bytes 16-19. RefreshFrequency decodes those words back into readout strings and a
 * spacing. Every test builds a fresh ConfigImage and FrequencyState and calls SelectBand before
 * ConfirmFrequency. The tests then compare raw bytes against hex worked examples for each band and
 * firmware flag.
 */
#include "rules/band.h"

#include <gtest/gtest.h>

#include "common/text.h"
#include "support/hex.h"

namespace ledsign {
namespace {

using testing::Hex;

// Copies count bytes, starting at offset from, out of the image dump so they can be compared with
// a Hex byte vector; from + count must stay within the dump.
std::vector<std::uint8_t> Bytes(const ConfigImage& image, std::size_t from, std::size_t count) {
  return {image.Dump().begin() + static_cast<long>(from),
          image.Dump().begin() + static_cast<long>(from + count)};
}

// One worked example: a band index, which firmware encoding to use, the frequency text, and the
// expected hex of both words.
struct WordsCase {
  const char* name;
  int band;
  // Chooses the encoding: the new format fills bytes 12-15 of the reference word, while the old
  // one fills only 12-14.
  bool new_firmware;
  const char* text;
  const char* ref;  // bytes 12-14 (old format) or 12-15 (new format)
  const char* n;    // bytes 16-19
};

class FrequencyWords : public ::testing::TestWithParam<WordsCase> {};

// The reference comparison takes its length from the row's hex, so an old-format row checks three
// bytes and leaves byte 15 alone.
TEST_P(FrequencyWords, SelectBandThenConfirmWritesBothWordsAndReadsBack) {
  const WordsCase& row = GetParam();
  ConfigImage image;
  FrequencyState state;
  state.new_firmware = row.new_firmware;
  // SelectBand runs before ConfirmFrequency here and in every other test.
  SelectBand(image, state, row.band);
  const RuleResult result = ConfirmFrequency(image, state, row.band, row.text);
  ASSERT_FALSE(result.rejected()) << result.message->text;
  const auto ref = Hex(row.ref);
  EXPECT_EQ(Bytes(image, 12, ref.size()), ref);
  EXPECT_EQ(Bytes(image, 16, 4), Hex(row.n));
  // The decoded frequency must match the typed text exactly, so the words must round-trip without
  // loss.
  const auto readout = RefreshFrequency(image, state);
  ASSERT_TRUE(readout.has_value());
  EXPECT_EQ(readout->freq, row.text);
}

// The lambda names each instance after the row. For example, band 5 at 9310125 stores 00 00 20 03
// / 00 04 71 04 in the new format and 00 05 00 / 00 8E 20 80 in the old.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, FrequencyWords,
    ::testing::Values(WordsCase{"Band0New", 0, true, "1590000", "00 00 28 03", "00 01 AE 00"},
                      WordsCase{"Band0Old", 0, false, "1590000", "00 05 00", "00 35 C0 00"},
                      WordsCase{"Band5New", 5, true, "9310125", "00 00 20 03", "00 04 71 04"},
                      WordsCase{"Band5Old", 5, false, "9310125", "00 05 00", "00 8E 20 80"},
                      WordsCase{"Band6Old", 6, false, "859550", "00 0F 00", "00 19 37 80"},
                      WordsCase{"Band4New", 4, true, "4620000", "00 00 10 03", "00 02 26 C0"},
                      WordsCase{"Band3Grid", 3, true, "2780250", "00 00 20 03", "00 02 81 90"}),
    [](const ::testing::TestParamInfo<WordsCase>& row) { return std::string(row.param.name); });

// Words stored for one firmware generation, then confirmed again after a module of the other
// generation was identified (the flag changes, k and the words stay): both words must come out in
// the new format, as the worked examples give them. Bytes 12-15 include the old format's byte 15,
// which keeps the new format's 03 on the fixed bands.
class FrequencyWordsForTheOtherFirmware : public ::testing::TestWithParam<WordsCase> {};

// Confirms once under the opposite flag, then flips the flag and confirms the same text again, so
// the second write must replace words laid down in the other format.
TEST_P(FrequencyWordsForTheOtherFirmware, ConfirmReencodesBothWords) {
  const WordsCase& row = GetParam();
  ConfigImage image;
  FrequencyState state;
  state.new_firmware = !row.new_firmware;
  SelectBand(image, state, row.band);
  ASSERT_FALSE(ConfirmFrequency(image, state, row.band, row.text).rejected());
  state.new_firmware = row.new_firmware;
  const RuleResult result = ConfirmFrequency(image, state, row.band, row.text);
  ASSERT_FALSE(result.rejected()) << result.message->text;
  // Always compares four bytes, so the old rows also pin byte 15.
  EXPECT_EQ(Bytes(image, 12, 4), Hex(row.ref));
  EXPECT_EQ(Bytes(image, 16, 4), Hex(row.n));
  const auto readout = RefreshFrequency(image, state);
  ASSERT_TRUE(readout.has_value());
  EXPECT_EQ(readout->freq, row.text);
}

// Band4ToOld expects 11 in byte 15 instead of 03, the same value the auto path writes in
// ByteFifteenOfTheOldFormatIsSetOnlyByTheAutoPath.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, FrequencyWordsForTheOtherFirmware,
    ::testing::Values(WordsCase{"Band0ToOld", 0, false, "1590000", "00 05 00 03", "00 35 C0 00"},
                      WordsCase{"Band0ToNew", 0, true, "1590000", "00 00 28 03", "00 01 AE 00"},
                      WordsCase{"Band5ToOld", 5, false, "9310125", "00 05 00 03", "00 8E 20 80"},
                      WordsCase{"Band5ToNew", 5, true, "9310125", "00 00 20 03", "00 04 71 04"},
                      WordsCase{"Band6ToOld", 6, false, "859550", "00 0F 00 03", "00 19 37 80"},
                      WordsCase{"Band4ToOld", 4, false, "4620000", "00 03 00 11", "00 44 D8 00"},
                      WordsCase{"Band4ToNew", 4, true, "4620000", "00 00 10 03", "00 02 26 C0"}),
    [](const ::testing::TestParamInfo<WordsCase>& row) { return std::string(row.param.name); });

// On band 2 the chosen spacing drops from 12500 to 2500 as the text moves off the coarser grids:
// 1590000 takes 12500, but 1590100 only fits 10000. RefreshFrequency must then recover the same
// spacing from the stored words.
TEST(ConfirmFrequency, AutoSearchTakesTheFirstSpacingThatDividesTheOffset) {
  struct Row {
    const char* text;
    std::uint32_t spacing;
  };
  for (const Row row :
       {Row{"1590000", 12500}, Row{"1590100", 10000}, Row{"1590050", 5000}, Row{"1590025", 2500}}) {
    ConfigImage image;
    FrequencyState state;
    SelectBand(image, state, 2);
    ASSERT_FALSE(ConfirmFrequency(image, state, 2, row.text).rejected()) << row.text;
    EXPECT_EQ(state.spacing, row.spacing) << row.text;
    ASSERT_TRUE(RefreshFrequency(image, state).has_value());
    EXPECT_EQ(state.spacing, row.spacing) << row.text;
  }
}

// Band 0 refuses 1590125 even though band 1 accepts it (see ShowsTheReadouts), so the grid depends
// on the band.
TEST(ConfirmFrequency, OffTheGridIsRefusedAndLeavesTheImage) {
  struct Row {
    int band;
    const char* text;
  };
  for (const Row row : {Row{2, "1590010"}, Row{3, "2780100"}, Row{0, "1590125"}}) {
    ConfigImage image;
    FrequencyState state;
    SelectBand(image, state, row.band);
    // The snapshot is taken after SelectBand, so only ConfirmFrequency's writes are compared.
    const auto before = image.Dump();
    const RuleResult result = ConfirmFrequency(image, state, row.band, row.text);
    ASSERT_TRUE(result.rejected()) << row.text;
    EXPECT_EQ(*result.message, (Message{"Channel Spacing Error!", "RXM", Icon::Exclamation}));
    EXPECT_TRUE(result.focus_back);
    EXPECT_EQ(image.Dump(), before);
  }
}

// The first ten characters of each item are the stored limits padded to three digits, e.g. low 80
// and high 90 give 080-090MHz.
TEST(Bands, EachItemNamesItsStoredLimits) {
  for (const Band& band : Bands()) {
    EXPECT_EQ(std::string(band.item).substr(0, 10),
              Format("%03d-%03dMHz", band.low_mhz, band.high_mhz))
        << band.item;
    EXPECT_LT(band.low_mhz, band.high_mhz) << band.item;
  }
}

// Both ends of the range are accepted and one step past either end is refused, e.g. band 4 takes
// 4000000 and 4990000 but not 3999999 or 4990001.
TEST(ConfirmFrequency, RangeBoundsComeFromTheBandTable) {
  struct Row {
    int band;
    const char* text;
    bool accepted;
  };
  const Row rows[] = {{4, "4000000", true},  {4, "4990000", true}, {4, "3999999", false},
                      {4, "4990001", false}, {6, "800000", true},  {6, "900000", true},
                      {6, "799995", false},  {5, "9290000", true}, {5, "9320125", false}};
  for (const Row& row : rows) {
    ConfigImage image;
    FrequencyState state;
    SelectBand(image, state, row.band);
    EXPECT_EQ(!ConfirmFrequency(image, state, row.band, row.text).rejected(), row.accepted)
        << row.band << " " << row.text;
  }
  // One image is reused across two bands. The message pads the limits to seven digits, so band 6
  // shows 0800000.
  ConfigImage image;
  FrequencyState state;
  SelectBand(image, state, 4);
  EXPECT_EQ(ConfirmFrequency(image, state, 4, "3999999").message->text,
            "Frequency setting error( 4000000 < = Frequency < = 4990000 )");
  SelectBand(image, state, 6);
  EXPECT_EQ(ConfirmFrequency(image, state, 6, "1").message->text,
            "Frequency setting error( 0800000 < = Frequency < = 0900000 )");
}

// The 0x5A preset survives band 0's confirm but is replaced by 0x11 when band 4 is confirmed.
TEST(ConfirmFrequency, ByteFifteenOfTheOldFormatIsSetOnlyByTheAutoPath) {
  ConfigImage image;
  FrequencyState state;
  state.new_firmware = false;
  image.SetByte(15, 0x5A);
  SelectBand(image, state, 0);
  ASSERT_FALSE(ConfirmFrequency(image, state, 0, "1590000").rejected());
  EXPECT_EQ(image.Byte(15), 0x5A);
  SelectBand(image, state, 4);
  ASSERT_FALSE(ConfirmFrequency(image, state, 4, "4620000").rejected());
  EXPECT_EQ(image.Byte(15), 0x11);
}

// Empty text only asks for the stored frequency to be shown again. Text with a dot fails integer
// conversion, and neither case changes the image.
TEST(ConfirmFrequency, EmptyTextOnlyShowsTheStoredFrequencyAndNonNumbersAreConversionErrors) {
  ConfigImage image;
  FrequencyState state;
  SelectBand(image, state, 4);
  const auto before = image.Dump();
  EXPECT_EQ(ConfirmFrequency(image, state, 4, "").redisplay, Redisplay::Frequency);
  const RuleResult dot = ConfirmFrequency(image, state, 4, "462.5");
  ASSERT_TRUE(dot.rejected());
  EXPECT_EQ(dot.message->text, "'462.5' is not a valid integer value");
  EXPECT_EQ(image.Dump(), before);
}

// For both firmware flags, two different undecodable reference words give no readout and keep the
// spacing at 6250.
TEST(RefreshFrequency, UndecodableWordsLeaveTheSpacing) {
  for (const bool new_firmware : {true, false}) {
    ConfigImage image;
    FrequencyState state;
    state.new_firmware = new_firmware;
    state.spacing = 6250;
    image.set_synth_ref(new_firmware ? 6 : 0x000000FF);  // old format reads bytes 12-14 = 0
    EXPECT_FALSE(RefreshFrequency(image, state).has_value());
    image.set_synth_ref(0xFFFFFFFF);  // erased: decodes to a zero spacing
    EXPECT_FALSE(RefreshFrequency(image, state).has_value());
    EXPECT_EQ(state.spacing, 6250u);
  }
}

// Band 1 at 1590125 decodes to the readouts pllr 002003, plln 00015808, mult 1, channel 6.25KHz.
TEST(RefreshFrequency, ShowsTheReadouts) {
  ConfigImage image;
  FrequencyState state;
  SelectBand(image, state, 1);
  ASSERT_FALSE(ConfirmFrequency(image, state, 1, "1590125").rejected());
  const auto readout = RefreshFrequency(image, state);
  ASSERT_TRUE(readout.has_value());
  EXPECT_EQ(readout->pllr, "002003");
  EXPECT_EQ(readout->plln, "00015808");
  EXPECT_EQ(readout->mult, "1");
  EXPECT_EQ(readout->channel, "6.25KHz");
}

// Data rate item 0 turns byte 97 from 0xFF into 0xE7, sets POCSAG code 1, writes 0x25 into byte
// 124 while capcode #1 is off, and writes 0x1F into byte 128. It keeps the off flag. With the
// capcode on, item 2 writes 0x74 instead. Codes 0, 3 and 6 all read back as item 2.
TEST(DataRate, WritesAllFourFieldsAndShowsUnknownCodesAs2400) {
  ConfigImage image;
  image.set_capcode_off(0, true);
  image.SetByte(97, 0xFF);
  WriteDataRate(image, 0);
  EXPECT_EQ(image.Byte(97), 0xE7);
  EXPECT_EQ(image.pocsag_baud_code(), 1u);
  EXPECT_EQ(image.Byte(124), 0x25);  // the register value with capcode #1 still off
  EXPECT_EQ(image.Byte(128), 0x1F);
  EXPECT_TRUE(image.capcode_off(0));
  EXPECT_EQ(DataRateIndex(image), 0);
  image.set_capcode_off(0, false);
  WriteDataRate(image, 2);
  EXPECT_EQ(image.Byte(124), 0x74);
  for (const unsigned code : {0u, 3u, 6u}) {
    image.set_pocsag_baud_code(code);
    EXPECT_EQ(DataRateIndex(image), 2) << code;
  }
}

}  // namespace
}  // namespace ledsign
