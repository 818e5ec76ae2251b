// Unsaved changes: the image against the bytes of the file or module it came from, the caption's
// mark and the question before they would be lost.

#include <gtest/gtest.h>

#include "form/main_form.h"
#include "support/files.h"
#include "support/hex.h"
#include "support/recording_prompter.h"

namespace ledsign {
namespace {

using testing::ReadFileBytes;
using testing::RecordingPrompter;
using testing::TempDir;

class UnsavedChanges : public ::testing::Test {
 protected:
  UnsavedChanges() : form(prompter, dir.path().string()) { form.FormShow(); }

  void TypeInto(const std::string& name, const std::string& text) {
    form.Focus(name);
    for (const char ch : text)
      form.Type(ch);
    form.Focus(kInputSink);
  }

  TempDir dir;
  RecordingPrompter prompter;
  MainForm form;
};

TEST_F(UnsavedChanges, TheCaptionMarksADifferenceFromTheFileUntilItIsUndoneOrSaved) {
  EXPECT_FALSE(form.Modified());  // the start's own stamps are no change
  EXPECT_EQ(form.caption(), "Tarvex LED Sign Programmer Version 1.4");
  TypeInto("Edit1", "7654");
  EXPECT_EQ(form.caption(), "Tarvex LED Sign Programmer Version 1.4 *");
  TypeInto("Edit1", "1234567");
  EXPECT_FALSE(form.Modified());

  ASSERT_TRUE(form.SaveAs(dir.File("a.tbl")));
  const std::string saved = "Tarvex LED Sign Programmer Version 1.4 - [" + dir.File("a.tbl") + "]";
  EXPECT_EQ(form.caption(), saved);
  TypeInto("edtHeader2", "0d");  // typed function-bit texts count before they are packed
  EXPECT_EQ(form.caption(),
            "Tarvex LED Sign Programmer Version 1.4 - *[" + dir.File("a.tbl") + "]");
  form.SetText("edtHeader2", "");
  EXPECT_EQ(form.caption(), saved);
  form.image().StampChecksum();  // sealing for the module changes nothing of the configuration
  EXPECT_FALSE(form.Modified());

  TypeInto("edtSLC", "9");
  ASSERT_TRUE(form.OpenFile(dir.File("a.tbl")));
  EXPECT_EQ(form.caption(), saved);
}

TEST_F(UnsavedChanges, WhatADeviceOperationStampsIsNoChangeButEarlierEditsStay) {
  const ImageBytes before_first = form.EditedBytes();
  // As identifying an old-firmware module and re-encoding for it do.
  form.image().set_old_firmware(1);
  form.SetNewFirmware(false);
  form.edtFreqExit();
  form.KeepChangesSince(before_first);
  EXPECT_FALSE(form.Modified());

  TypeInto("Edit2", "42");
  const ImageBytes before_second = form.EditedBytes();
  form.SetNewFirmware(true);
  form.edtFreqExit();
  form.KeepChangesSince(before_second);
  EXPECT_TRUE(form.Modified());
  TypeInto("Edit2", "1234561");
  EXPECT_FALSE(form.Modified());
}

TEST_F(UnsavedChanges, TheQuestionComesOnlyWithChangesAndItsAnswerDecides) {
  EXPECT_TRUE(form.ConfirmDiscardChanges());
  EXPECT_TRUE(prompter.asked.empty());

  struct Row {
    SaveChoice choice;
    bool goes_on;
    bool saved;
  };
  const Row rows[] = {{SaveChoice::Cancel, false, false},
                      {SaveChoice::Discard, true, false},
                      {SaveChoice::Save, true, true}};
  for (const Row& row : rows) {
    TypeInto("edtSLC", "77");
    prompter.save_choices = {row.choice};
    prompter.asked.clear();
    EXPECT_EQ(form.ConfirmDiscardChanges(), row.goes_on);
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_EQ(prompter.asked[0], (Message{"Save changes?", "LED Sign", Icon::Question}));
    EXPECT_EQ(form.Modified(), !row.saved);
    TypeInto("edtSLC", "0");
  }
  EXPECT_EQ(ReadFileBytes(dir.File("default.tbl"))[404], 77);
}

}  // namespace
}  // namespace ledsign
