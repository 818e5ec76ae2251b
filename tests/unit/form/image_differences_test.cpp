/*
 * Checks that ImageDifferences labels each changed field of a configuration image the way the
 * window labels it, and shows both values as the window would. Each parametrized row starts from
 * the image a freshly shown form holds and copies it. It applies one change through ConfigImage
 * setters or the band and frequency helpers, then compares the whole ordered list of differences
 * with the expected list. A separate test checks that changing only the checksum bytes gives no
 * difference at all.
 */
#include "form/image_differences.h"

#include <gtest/gtest.h>

#include <functional>

#include "form/main_form.h"
#include "rules/band.h"
#include "support/recording_prompter.h"

namespace ledsign {
namespace {

// The configuration a start without default.tbl holds.
ConfigImage StartImage() {
  testing::RecordingPrompter prompter;
  // A folder that does not exist, so showing the form can read no file from it and the image keeps
  // the form's own start values.
  MainForm form(prompter, "/nonexistent-folder");
  form.FormShow();
  return form.image();
}

}  // namespace

// How GoogleTest shows a difference in a failure.
void PrintTo(const FieldDifference& d, std::ostream* out);
// Defined outside the unnamed namespace, beside its declaration, so GoogleTest's failure output
// can find it by argument-dependent lookup.
void PrintTo(const FieldDifference& d, std::ostream* out) {
  *out << d.field << ": " << d.a << " / " << d.b;
}

namespace {

// One row: the name becomes the test's name, change edits the copied image, and expected lists the
// differences in the order ImageDifferences reports them.
struct DiffCase {
  const char* name;
  std::function<void(ConfigImage&)> change;
  std::vector<FieldDifference> expected;
};

// Prints only the row's name, since the lambda and the expected list have no useful printed form.
void PrintTo(const DiffCase& row, std::ostream* out) {
  *out << row.name;
}

class Differences : public ::testing::TestWithParam<DiffCase> {};

TEST_P(Differences, AreNamedAndShownAsTheWindowShowsThem) {
  const ConfigImage a = StartImage();
  // The untouched image is the first argument, so each expected pair reads old value, then new
  // value.
  ConfigImage b = a;
  GetParam().change(b);
  EXPECT_EQ(ImageDifferences(a, b, /*new_firmware=*/true), GetParam().expected);
}

// Selects the band before confirming the text, as the window does, with a new FrequencyState each
// time so that no earlier selection carries over.
void Frequency(ConfigImage& image, int band, const char* text) {
  FrequencyState state;
  SelectBand(image, state, band);
  ConfirmFrequency(image, state, band, text);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, Differences,
    ::testing::Values(DiffCase{"Equal", [](ConfigImage&) {}, {}},
                      DiffCase{"CapcodeAndItsOnBox",
                               [](ConfigImage& i) {
                                 // Index 1 is reported as "Capcode #2" and shown zero-padded to
                                 // seven digits, so 7654 appears as "0007654".
                                 i.set_capcode(1, 7654);
                                 // Setting the off flag of capcode index 0 is reported as its ON
                                 // box going from checked to unchecked. It is listed before the
                                 // capcode #2 difference.
                                 i.set_capcode_off(0, true);
                               },
                               {{"Capcode #1 ON", "checked", "unchecked"},
                                {"Capcode #2", "1234561", "0007654"}}},
                      DiffCase{"MessageTypeAndSwitchTime",
                               [](ConfigImage& i) {
                                 // Message-type index 5 counts four per capcode: 5 / 4 = 1 gives
                                 // capcode #2, and 5 % 4 = 1 gives bit B. The stored switch time
                                 // 90 is shown as "9".
                                 i.set_fun_type(5, 3);
                                 i.set_switch_time(2, 90);
                               },
                               {{"Capcode #2 Fun Bit: B", "Alpha", "Binary"},
                                {"Capcode #3 Switch TM", "0", "9"}}},
                      DiffCase{"FrequencyInTheBandsTerms",
                               [](ConfigImage& i) { Frequency(i, 4, "4625125"); },
                               {{"Freq.", "4620000", "4625125"}}},
                      DiffCase{"AnotherBand",
                               [](ConfigImage& i) { Frequency(i, 0, "1590000"); },
                               {{"Range Of Freq.", "400-499MHz(Auto)", "130-180MHz(5K)"},
                                {"Freq.", "4620000", "1590000"},
                                {"CHANNEL", "12.5KHz", "5KHz"}}},
                      DiffCase{"PasswordsAreMasked",
                               [](ConfigImage& i) { i.SetText(layout::kReadPassword, 10, "4321"); },
                               {{"Read Password", "", "****"}}},
                      DiffCase{"FunctionBitTextsOfEveryCapcode",
                               [](ConfigImage& i) {
                                 // Slot 4 * 2 + 2 = 10 is capcode #3 (10 / 4 = 2, zero-based) with
                                 // bit C (10 % 4 = 2). Its header bytes are shown as hex fields
                                 // each followed by ";".
                                 i.set_header_len(4 * 2 + 2, 2);
                                 i.set_header(4 * 2 + 2, 0, 0x0D);
                                 i.set_header(4 * 2 + 2, 1, 0x0A);
                               },
                               {{"Capcode #3 Function Bit C Header Chars.", "", "0D;0A;"}}},
                      DiffCase{"BytesNoControlShows",
                               [](ConfigImage& i) { i.set_old_firmware(1); },
                               {{"Byte 2844", "00", "01"}}}),
    [](const ::testing::TestParamInfo<DiffCase>& row) { return std::string(row.param.name); });

TEST(Differences, TheChecksumBytesAreNotCompared) {
  const ConfigImage a = StartImage();
  ConfigImage b = a;
  // Writes 0x1234 big-endian over the two checksum bytes; this is the only change, so any reported
  // difference would come from them.
  b.SetBigEndian(layout::kChecksum, 2, 0x1234);
  EXPECT_TRUE(ImageDifferences(a, b, true).empty());
}

}  // namespace
}  // namespace ledsign
