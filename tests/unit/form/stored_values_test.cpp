// Edits that must leave the rest of what is stored alone: passing through a box, a refused entry,
// a refresh that a rule asks for and a data rate change nothing the user did not change.

#include <gtest/gtest.h>

#include <functional>

#include "form/main_form.h"
#include "form/masked_field.h"
#include "support/recording_prompter.h"

namespace ledsign {
namespace {

using testing::RecordingPrompter;

class StoredValuesTest : public ::testing::Test {
 protected:
  StoredValuesTest() : form(prompter, "/nonexistent-folder") {
    form.Refresh();
    form.SelectItem("cboDft", 4);
  }

  // Enters the box and types the keys ('\b' is Backspace); the caller decides how it is left.
  void TypeKeys(const std::string& name, const std::string& keys) {
    form.Focus(name);
    for (const char ch : keys)
      form.Type(ch);
  }

  RecordingPrompter prompter;
  MainForm form;
};

TEST_F(StoredValuesTest, ReadPasswordChangesOnlyWhenTypedIn) {
  struct Row {
    const char* keys;
    const char* stored;
  };
  const Row rows[] = {{"", "1234"},    // passed through with Tab: kept
                      {"56", "56"},    // typed: stored
                      {"1\b", ""},     // typed and erased: no read password
                      {"x", "1234"}};  // a refused key types nothing
  for (const Row& row : rows) {
    form.image().SetText(layout::kReadPassword, 10, "1234");
    form.image().SetByte(layout::kReadPassword + 4, 0);
    form.Refresh();
    TypeKeys("edtReadPass", row.keys);
    form.Focus("edtORC");  // Tab to the next box of the focus order
    EXPECT_EQ(form.image().GetText(layout::kReadPassword, 10), row.stored) << row.keys;
    EXPECT_EQ(form.control("edtReadPass").text, row.stored) << row.keys;
    form.Focus("edtNull");
  }
}

TEST_F(StoredValuesTest, ARefusedCapcodePutsBackTheWordOfTheEntry) {
  struct Row {
    const char* keys;
    const char* message;
  };
  const Row rows[] = {{"7654321", "Please insert a number between 0000007 to 2097151"},
                      {"12a", "Please insert a numeric!"}};
  for (const Row& row : rows) {
    prompter.shown.clear();
    form.image().SetByte(106, static_cast<std::uint8_t>((form.image().Byte(106) & 0xF8) | 0x05));
    const auto before = form.image().Dump();
    TypeKeys("Edit1", row.keys);
    ASSERT_EQ(prompter.shown.size(), 1u) << row.keys;
    EXPECT_EQ(prompter.shown[0], PlainMessage(row.message));
    EXPECT_EQ(form.image().Dump(), before) << row.keys;  // capcode and the module's low bits
    EXPECT_EQ(form.focused(), "Edit1");
    EXPECT_EQ(form.control("Edit1").text, "1234567");
    form.Focus("edtNull");
    EXPECT_EQ(form.image().capcode(0), 1234567u) << row.keys;
  }
}

TEST_F(StoredValuesTest, ARefusalAfterTheImageWasReplacedPutsBackTheNewCapcode) {
  TypeKeys("Edit1", "5");
  ConfigImage loaded = form.image();
  loaded.set_capcode(0, 1000000);
  form.image() = loaded;  // a module read while the box is being typed in
  form.Refresh();
  form.KeyUp("9999999");
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(form.image().capcode(0), 1000000u);
  EXPECT_EQ(form.control("Edit1").text, "1000000");
}

TEST_F(StoredValuesTest, ADataRateLeavesCapcodeOneOff) {
  form.SetChecked("CheckBox1", false);
  form.SelectItem("cboBaud", 2);
  EXPECT_EQ(form.image().Byte(124), 0x75);
  EXPECT_FALSE(form.control("CheckBox1").checked);
  form.Refresh();
  EXPECT_FALSE(form.control("CheckBox1").checked);
  form.SetChecked("CheckBox1", true);
  form.SelectItem("cboBaud", 0);
  EXPECT_EQ(form.image().Byte(124), 0x24);
}

// Every way a rule refreshes the features selects capcode #1 again; what was typed into the
// function-bit groups of the selected capcode is packed before.
TEST_F(StoredValuesTest, TypedFunctionBitTextsSurviveARefreshOfTheFeatures) {
  struct Row {
    const char* name;
    std::function<void()> refresh;
  };
  const Row rows[] = {
      {"edtMDly left empty", [this] { TypeKeys("edtMDly", "\r"); }},
      {"edtSLC refused", [this] { TypeKeys("edtSLC", "256\r"); }},
      {"edtORC not a number", [this] { TypeKeys("edtORC", "x\r"); }},
      {"period refused",
       [this] {
         form.SetText("edtPlsPer3", "99");
         form.edtPlsPer0Exit(3);
       }},
      {"period accepted",
       [this] {
         form.SetText("edtPlsPer3", "2");
         form.edtPlsPer0Exit(3);
       }},
      {"pre-scaler chosen", [this] { form.SelectItem("cboScaler", 1); }},
  };
  const ConfigImage start = form.image();
  for (const Row& row : rows) {
    form.image() = start;
    form.Refresh();
    form.SelectItem("ComboBox1", 2);
    form.SetText("edtHeader1", "41;42;");
    form.SetText("edtFC1", "0A;0B;0C;0D;");
    form.SetChecked("chkOpCmd1", true);
    prompter.shown.clear();
    row.refresh();
    EXPECT_EQ(form.control("ComboBox1").index, 0) << row.name;
    EXPECT_EQ(form.image().header_len(9), 2) << row.name;
    EXPECT_EQ(form.image().header(9, 1), 0x42) << row.name;
    EXPECT_EQ(form.image().fun_code(9, 3), 0x0D) << row.name;
    EXPECT_EQ(form.image().int_fun_cmd(9), 1) << row.name;
    form.SelectItem("ComboBox1", 2);
    EXPECT_EQ(form.control("edtHeader1").text, MaskedText("41;42", 30)) << row.name;
    form.Focus("edtNull");
  }
}

TEST_F(StoredValuesTest, TextsThatCannotBePackedStayWithTheirCapcode) {
  form.SelectItem("ComboBox1", 1);
  form.SetText("edtTrailer0", "4G;");
  const auto before = form.image().Dump();
  TypeKeys("edtSLC", "\r");
  EXPECT_TRUE(prompter.shown.empty());
  EXPECT_EQ(form.image().Dump(), before);
  EXPECT_EQ(form.selected_profile(), 1);
  EXPECT_EQ(form.control("ComboBox1").index, 1);
  EXPECT_EQ(form.control("edtTrailer0").text, MaskedText("4G", 30));
}

TEST_F(StoredValuesTest, AReplacedImageDoesNotTakeTheOldTexts) {
  form.SetText("edtHeader0", "41;42;");
  ConfigImage loaded = form.image();
  form.image() = loaded;  // as a table file or a module read replaces the image
  form.Refresh();
  EXPECT_EQ(form.image().header_len(0), 0);
  EXPECT_EQ(form.control("edtHeader0").text, MaskedText("", 30));
}

}  // namespace
}  // namespace ledsign
