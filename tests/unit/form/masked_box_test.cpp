// The function-bit boxes as masked boxes: what typing does to their fields, and what the fields
// pack into.

#include <gtest/gtest.h>

#include "form/main_form.h"
#include "form/masked_field.h"
#include "support/hex.h"
#include "support/recording_prompter.h"

namespace ledsign {
namespace {

using testing::Hex;
using testing::RecordingPrompter;

// count_at is the offset of the slot's length byte and data_at the first of its data bytes. Slot n
// sits at count base + n and data base + 30 × n, or 2685 + 4 × n for FC boxes.
struct TypedRow {
  const char* name;
  const char* box;
  const char* typed;
  std::size_t count_at;  // 0: an FC box, which has no count
  std::size_t data_at;
  const char* count_and_bytes;
};

class TypingIntoAMaskedBox : public ::testing::TestWithParam<TypedRow> {};

TEST_P(TypingIntoAMaskedBox, FillsItsFieldsAndPacksThem) {
  const TypedRow& row = GetParam();
  RecordingPrompter prompter;
  MainForm form(prompter, "/nonexistent-folder");
  form.Refresh();
  // Four fields are preset so that a row typing into edtTrailer1 can show that typing replaces all
  // of them, not just the start.
  form.SetText("edtTrailer1", "0D;0A;0D;0A");  // typing after tabbing in replaces all of it
  form.Focus(row.box);
  for (const char ch : std::string(row.typed))
    form.Type(ch);
  form.Focus(kInputSink);
  // Packing writes the box fields into the image. An empty result means it found nothing to object
  // to.
  ASSERT_FALSE(form.PackSelectedProfile().has_value());
  const auto expected = Hex(row.count_and_bytes);
  const auto bytes = form.image().Dump();
  std::vector<std::uint8_t> got;
  if (row.count_at != 0)
    got.push_back(bytes[row.count_at]);
  // Takes as many data bytes as the expected hex holds, minus the count byte already taken.
  got.insert(got.end(), bytes.begin() + static_cast<long>(row.data_at),
             bytes.begin() + static_cast<long>(row.data_at + expected.size() - got.size()));
  EXPECT_EQ(got, expected) << form.control(row.box).text;
  EXPECT_TRUE(prompter.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, TypingIntoAMaskedBox,
    ::testing::Values(
        TypedRow{"DigitsRunOnIntoTheNextFields", "edtHeader0", "0d0a41", 407, 431, "03 0D 0A 41"},
        TypedRow{"SeparatorAfterAFullFieldIsTheMasks", "edtHeader0", "0d0a;41", 407, 431,
                 "03 0D 0A 41"},
        TypedRow{"SeparatorEndsAShortField", "edtTimeout2", "7;41", 1895 + 2, 1919 + 60,
                 "02 07 41"},
        TypedRow{"TypingReplacesTheWholeText", "edtTrailer1", "ab", 1151 + 1, 1175 + 30, "01 AB"},
        TypedRow{"NoFieldBeyondTheThirtieth", "edtHeader3",
                 "000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F", 407 + 3,
                 431 + 90,
                 "1E 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 11 12 13 14 15 16 "
                 "17 18 19 1A 1B 1C 1D"},
        TypedRow{"FunctionCodeIsOverwritten", "edtFC0", "0d0a41", 0, 2685, "0D 0A 41 00"},
        TypedRow{"FunctionCodeFieldsBySeparators", "edtFC3", "1;2;3;4", 0, 2685 + 12,
                 "01 02 03 04"}),
    [](const ::testing::TestParamInfo<TypedRow>& row) { return std::string(row.param.name); });

TEST(MaskedBox, KeepsItsShapeUnderDeleteSelectionAndTheCursor) {
  RecordingPrompter prompter;
  MainForm form(prompter, "/nonexistent-folder");
  form.Refresh();
  // The start image shows FC slot 1 as four two-digit fields separated by ";", eleven characters
  // in all.
  EXPECT_EQ(form.control("edtFC1").text, "77;11;00;00");
  form.Focus("edtFC1");
  // Position 4 is the second digit of the second field (positions 3 and 4), so '5' replaces the
  // '1'.
  form.SetCursor("edtFC1", 4, 0);  // inside the second field
  form.Type('5');
  EXPECT_EQ(form.control("edtFC1").text, "77;15;00;00");
  // Position 5 is a separator, so the cursor moves past it to 6, the first digit of the third
  // field.
  EXPECT_EQ(form.control("edtFC1").cursor, 6);  // stepped over the separator
  form.Type('\b');                              // Backspace is no key of a masked box
  // Selecting positions 1 to 4 and deleting blanks the digits but keeps the ";" between them.
  form.SetCursor("edtFC1", 1, 4);
  form.DeleteKey();
  EXPECT_EQ(form.control("edtFC1").text, "7 ;  ;00;00");
  // Position 10 is the last digit of the fourth field: '1' replaces its 0, and '2' finds no field
  // left.
  form.SetCursor("edtFC1", 10, 0);
  form.Type('1');
  form.Type('2');  // no field left: dropped
  EXPECT_EQ(form.control("edtFC1").text, "7 ;  ;00;01");
  form.Focus(kInputSink);
  ASSERT_FALSE(form.PackSelectedProfile().has_value());
  // The half-blank "7 " packs as 0x07, and the wholly blank second field packs as 0x00.
  EXPECT_EQ(form.image().fun_code(1, 0), 0x07);
  EXPECT_EQ(form.image().fun_code(1, 1), 0x00);
  EXPECT_EQ(form.image().fun_code(1, 3), 0x01);
}

TEST(MaskedBox, ShowsEveryFieldOfItsSlot) {
  RecordingPrompter prompter;
  MainForm form(prompter, "/nonexistent-folder");
  form.image().set_header_len(0, 2);
  form.image().set_header(0, 0, 0x0D);
  form.image().set_header(0, 1, 0x0A);
  form.Refresh();
  const std::string& shown = form.control("edtHeader0").text;
  // All 30 fields are shown, even for a two-byte header: 30 × 2 digits + 29 separators = 89
  // characters.
  ASSERT_EQ(shown.size(), 89u);
  EXPECT_EQ(shown.substr(0, 12), "0D;0A;  ;  ;");
  EXPECT_EQ(shown, MaskedText("0D0A", 30));
}

}  // namespace
}  // namespace ledsign
