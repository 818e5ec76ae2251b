/*
 * Tests how the main form starts and how it handles table files. Each test builds a MainForm on a
 * temporary folder, with a RecordingPrompter that records every message shown, and calls FormShow
 * before anything else. At start-up the form looks for default.tbl in that folder: it loads the
 * file if it is accepted, or falls back to the built-in image with band preset 4 if it is missing
 * or refused. Save, SaveAs and OpenFile then write and read 4096-byte tables, and only a
 * successful call changes the current file and the file name in the caption.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "form/main_form.h"
#include "form/masked_field.h"
#include "support/files.h"
#include "support/hex.h"
#include "support/recording_prompter.h"
#include "support/special_files.h"

namespace ledsign {
namespace {

using testing::Hex;
using testing::ReadFileBytes;
using testing::RecordingPrompter;
using testing::TempDir;
using testing::WriteFileBytes;

// Copies count bytes starting at index from. The caller must keep from + count within the vector.
// The casts convert the indexes to the signed difference type that iterator arithmetic uses.
std::vector<std::uint8_t> Slice(const std::vector<std::uint8_t>& bytes, std::size_t from,
                                std::size_t count) {
  return {bytes.begin() + static_cast<long>(from), bytes.begin() + static_cast<long>(from + count)};
}

// With no default.tbl, nothing is shown and preset 4 fills the form. Only capcodes #1 and #6 are
// ticked, which matches capcode_off being false for indexes 0 and 5 in the built-in image. The
// current file already names default.tbl, but the caption shows no file until the first save.
TEST(StartUp, WithoutDefaultTableAppliesBandPresetFourAndSaveWritesDefaultTbl) {
  TempDir dir;
  RecordingPrompter prompter;
  MainForm form(prompter, dir.path().string());
  form.FormShow();
  EXPECT_TRUE(prompter.shown.empty());
  EXPECT_EQ(form.control("cboDft").index, 4);
  EXPECT_EQ(form.control("edtFreq").text, "4620000");
  EXPECT_EQ(form.control("lblCHANNEL").text, "12.5KHz");
  const char* capcodes[] = {"1234567", "1234561", "1234562", "1234563", "1234564", "2097151"};
  for (int c = 0; c < 6; ++c) {
    EXPECT_EQ(form.control("Edit" + std::to_string(c + 1)).text, capcodes[c]);
    EXPECT_EQ(form.control("CheckBox" + std::to_string(c + 1)).checked, c == 0 || c == 5);
  }
  EXPECT_EQ(form.current_file(), dir.File("default.tbl"));
  EXPECT_EQ(form.caption(), "Tarvex LED Sign Programmer Version 1.4");

  // Save writes to the current file, so this creates default.tbl.
  ASSERT_TRUE(form.Save());
  const auto bytes = ReadFileBytes(dir.File("default.tbl"));
  ASSERT_EQ(bytes.size(), 4096u);
  // Byte 11 stores the band preset: 4 here, and 6 after cboDft index 6 is chosen in a later test.
  EXPECT_EQ(bytes[11], 4);
  // Preset 4 rewrites bytes 12 to 19. This range includes synth_n at 16 to 19, stored with the
  // most significant byte first.
  EXPECT_EQ(Slice(bytes, 12, 8), Hex("00 00 10 03 00 02 26 C0"));
  EXPECT_EQ(bytes[3], 52);     // the start-up stamp comes after the creation's 19200
  EXPECT_EQ(bytes[25], 0x00);  // sign output on
  EXPECT_EQ(bytes[2794], 1);   // serial output on
  // Thirteen bytes: the signature text plus its terminating zero, as StampSignature writes it.
  EXPECT_EQ(Slice(bytes, 2809, 13), Hex("50 4F 43 53 41 47 56 30 32 2E 34 33 00"));
  // Erased after the signature, except old_firmware, which the start without a file clears.
  EXPECT_EQ(Slice(bytes, 2825, 19), std::vector<std::uint8_t>(19, 0xFF));
  // 2825 + 19 = 2844, so the erased run stops exactly at this one cleared byte.
  EXPECT_EQ(bytes[2844], 0x00);
  // 2845 + 1251 = 4096, so the erased run reaches the last byte. Save therefore leaves bytes 4094
  // and 4095, the checksum position, as 0xFF.
  EXPECT_EQ(Slice(bytes, 2845, 1251), std::vector<std::uint8_t>(1251, 0xFF));
  EXPECT_EQ(form.caption(),
            "Tarvex LED Sign Programmer Version 1.4 - [" + dir.File("default.tbl") + "]");
}

// The first form sits in its own block so that it is gone before the second form reads the table
// it saved. The second form takes preset 6 and its frequency from the file, shows nothing, and
// names the file in the caption at once.
TEST(StartUp, WithDefaultTableLoadsItAndShowsItsName) {
  TempDir dir;
  {
    RecordingPrompter prompter;
    MainForm first(prompter, dir.path().string());
    first.FormShow();
    first.SelectItem("cboDft", 6);
    ASSERT_TRUE(first.Save());
  }
  RecordingPrompter prompter;
  MainForm form(prompter, dir.path().string());
  form.FormShow();
  EXPECT_TRUE(prompter.shown.empty());
  EXPECT_EQ(form.control("cboDft").index, 6);
  EXPECT_EQ(form.control("edtFreq").text, "859550");
  EXPECT_EQ(form.caption(),
            "Tarvex LED Sign Programmer Version 1.4 - [" + dir.File("default.tbl") + "]");
}

// The file has the right length of 4096 bytes, but it fails the signature check at byte 2809. It
// is refused with a plain message, and the start then continues as if no file were there.
TEST(StartUp, ARefusedDefaultTableIsToldAndTheStartGoesOnAsWithoutOne) {
  TempDir dir;
  WriteFileBytes(dir.File("default.tbl"), std::vector<std::uint8_t>(4096, 0x41));
  RecordingPrompter prompter;
  MainForm form(prompter, dir.path().string());
  form.FormShow();
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0], PlainMessage("The [" + dir.File("default.tbl") +
                                            "] is not correct format, the file will discard !"));

  // A form started in an empty folder is the reference: the image and the text of every control
  // must match it. The refused file's path remains the current file, but the caption leaves it
  // out.
  TempDir empty;
  RecordingPrompter quiet;
  MainForm without(quiet, empty.path().string());
  without.FormShow();
  EXPECT_EQ(form.image().Dump(), without.image().Dump());
  for (const Control& c : without.controls())
    EXPECT_EQ(form.control(c.name).text, c.text) << c.name;
  EXPECT_EQ(form.control("lblCHANNEL").text, "12.5KHz");
  EXPECT_EQ(form.current_file(), dir.File("default.tbl"));
  EXPECT_EQ(form.caption(), "Tarvex LED Sign Programmer Version 1.4");
}

// A named pipe would block on read until something writes to it. The form must report an open
// error instead, keep preset 4, and let Save fail with the matching save error.
TEST(StartUp, DefaultTableThatIsANamedPipeIsAnOpenErrorNotAWait) {
  TempDir dir;
  ASSERT_TRUE(testing::MakeSpecialFile(dir.File("default.tbl")));
  RecordingPrompter prompter;
  MainForm form(prompter, dir.path().string());
  form.FormShow();
  const Message open_error{"Open Error!", "Qird", Icon::Exclamation};
  EXPECT_EQ(prompter.shown, std::vector<Message>{open_error});
  EXPECT_EQ(form.image().band_preset(), 4);
  // Save refuses it too: nothing is written into a pipe.
  EXPECT_FALSE(form.Save());
  EXPECT_EQ(prompter.shown.back(), (Message{"Save Error!", "Qird", Icon::Exclamation}));
}

// Opening a second file moves the caption to that file. A failed open shows the open error and
// keeps a.tbl as the current file.
TEST(Files, OpeningASecondFileReplacesTheNameInTheCaption) {
  TempDir dir;
  RecordingPrompter prompter;
  MainForm form(prompter, dir.path().string());
  form.FormShow();
  ASSERT_TRUE(form.SaveAs(dir.File("a.tbl")));
  ASSERT_TRUE(form.SaveAs(dir.File("b.tbl")));
  ASSERT_TRUE(form.OpenFile(dir.File("a.tbl")));
  EXPECT_EQ(form.caption(), "Tarvex LED Sign Programmer Version 1.4 - [" + dir.File("a.tbl") + "]");
  EXPECT_FALSE(form.OpenFile(dir.File("missing.tbl")));
  EXPECT_EQ(prompter.shown.back(), (Message{"Open Error!", "Qird", Icon::Exclamation}));
  EXPECT_EQ(form.current_file(), dir.File("a.tbl"));
}

// The foreign file is refused because Load accepts only exactly 4096 bytes, and the SaveAs fails
// because its folder is missing. The later Save proves that the current file stayed a.tbl and that
// foreign.tbl was never written.
TEST(Files, ARefusedOpenOrAFailedSaveLeavesTheCurrentFileAndCaption) {
  TempDir dir;
  RecordingPrompter prompter;
  MainForm form(prompter, dir.path().string());
  form.FormShow();
  ASSERT_TRUE(form.SaveAs(dir.File("a.tbl")));
  const std::string caption = form.caption();
  const std::vector<std::uint8_t> foreign(5000, 0x41);
  WriteFileBytes(dir.File("foreign.tbl"), foreign);
  EXPECT_FALSE(form.OpenFile(dir.File("foreign.tbl")));
  EXPECT_FALSE(form.SaveAs(dir.File("missing-folder/b.tbl")));
  EXPECT_EQ(form.current_file(), dir.File("a.tbl"));
  EXPECT_EQ(form.caption(), caption);
  form.SelectItem("cboDft", 6);
  ASSERT_TRUE(form.Save());
  EXPECT_EQ(ReadFileBytes(dir.File("foreign.tbl")), foreign);
  EXPECT_EQ(ReadFileBytes(dir.File("a.tbl"))[11], 6);
}

// Packing normalises header count 0xFF to 30 and command flag 5 to 1, and turns the typed trailer
// into bytes. The test checks that a save which cannot open its file leaves all of this unpacked,
// then that a successful SaveAs packs it.
TEST(Files, ASaveThatCannotOpenItsFileLeavesTheImageUnpacked) {
  TempDir dir;
  RecordingPrompter prompter;
  MainForm form(prompter, dir.path().string());
  form.FormShow();
  form.image().set_header_len(2, 0xFF);  // shown as 30 fields; packing would store 30
  form.image().set_int_fun_cmd(1, 5);    // checked; packing would store 1
  form.Refresh();
  form.SetText("edtTrailer0", "0D;0A;");
  const auto before = form.image().Dump();
  const std::string path = dir.File("missing-folder/a.tbl");
  EXPECT_FALSE(form.SaveAs(path));
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0], (Message{"Save Error!", "Qird", Icon::Exclamation}));
  EXPECT_EQ(form.image().Dump(), before);
  EXPECT_EQ(form.current_file(), dir.File("default.tbl"));
  ASSERT_TRUE(form.SaveAs(dir.File("a.tbl")));
  const auto saved = ReadFileBytes(dir.File("a.tbl"));
  // Header counts start at 407, one byte per slot: 407 + 2 is slot 2.
  EXPECT_EQ(saved[407 + 2], 30);
  // Command flags start at 2661, one byte per slot.
  EXPECT_EQ(saved[2661 + 1], 1);
  // Trailer counts start at 1151: slot 0 holds 2 for "0D;0A;".
  EXPECT_EQ(Slice(saved, 1151, 1), Hex("02"));
  EXPECT_EQ(form.image().trailer_len(0), 2);
}

// Packing stops at the blank field, so "41" is dropped and slot 1 stores two bytes at 431 + 30.
// Opening that file and saving again must give the same bytes, except the baud stamp at byte 3.
TEST(Files, SaveAndOpenGiveBackTheSameBytes) {
  TempDir dir;
  RecordingPrompter prompter;
  MainForm form(prompter, dir.path().string());
  form.FormShow();
  form.Focus("edtHeader1");
  form.SetText("edtHeader1", "20;3A;  ;41;");
  ASSERT_TRUE(form.SaveAs(dir.File("a.tbl")));
  const auto saved = ReadFileBytes(dir.File("a.tbl"));
  EXPECT_EQ(saved[407 + 1], 2);
  EXPECT_EQ(Slice(saved, 431 + 30, 2), Hex("20 3A"));
  ASSERT_TRUE(form.OpenFile(dir.File("a.tbl")));
  ASSERT_TRUE(form.SaveAs(dir.File("b.tbl")));
  auto expected = saved;
  expected[3] = 25;  // opening a file sets 19200 baud
  EXPECT_EQ(ReadFileBytes(dir.File("b.tbl")), expected);
  EXPECT_EQ(form.control("edtHeader1").text, MaskedText("20;3A", 30));
}

}  // namespace
}  // namespace ledsign
