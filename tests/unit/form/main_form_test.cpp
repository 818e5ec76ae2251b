/*
 * Drives MainForm through its key, paste, focus, selection and refresh calls, with a
 * RecordingPrompter capturing every message. Each test then checks what the boxes show, what the
 * configuration image holds and which messages appeared. The fixture starts from a refreshed image
 * with the fifth cboDft item selected. A box's exit rule runs on Enter or when it loses the focus,
 * while capcodes and pasted text are also checked key by key. Refresh rewrites every control from
 * the image and runs the rules that a changed check box triggers.
 */
#include "form/main_form.h"
#include "form/masked_field.h"

#include <gtest/gtest.h>

#include <type_traits>

#include "support/recording_prompter.h"

namespace ledsign {
namespace {

// Its event table's handlers hold `this`, so a copied or moved form would act on the old one.
static_assert(!std::is_copy_constructible_v<MainForm> && !std::is_copy_assignable_v<MainForm>);
static_assert(!std::is_move_constructible_v<MainForm> && !std::is_move_assignable_v<MainForm>);

using testing::RecordingPrompter;

class MainFormTest : public ::testing::Test {
 protected:
  // Refresh fills every control from the image before any typing, so the tests start from the
  // stored values.
  MainFormTest() : form(prompter, "/nonexistent-folder") {
    form.Refresh();
    form.SelectItem("cboDft", 4);
  }

  // Enters the box, types the text key by key and leaves it with Enter.
  void TypeInto(const std::string& name, const std::string& text) {
    // Entering a numeric box empties it, so the typed keys form the whole text without selecting
    // anything first.
    form.Focus(name);
    for (const char ch : text)
      form.Type(ch);
    form.Type('\r');
  }

  RecordingPrompter prompter;
  MainForm form;
};

TEST_F(MainFormTest, EnterInANumericBoxCommitsThroughTheExitRule) {
  TypeInto("edtFreq", "4625125");
  // Enter commits the text and moves the focus to edtNull; with no message, the value was
  // accepted.
  EXPECT_EQ(form.focused(), "edtNull");
  EXPECT_TRUE(prompter.shown.empty());
  EXPECT_EQ(form.control("edtFreq").text, "4625125");
  // The channel label is derived from the committed frequency, here a 12.5 kHz channel.
  EXPECT_EQ(form.control("lblCHANNEL").text, "12.5KHz");
  form.Focus("edtFreq");
  EXPECT_EQ(form.control("edtFreq").text, "");  // entering empties the box
  form.Focus("edtNull");
  EXPECT_EQ(form.control("edtFreq").text, "4625125");  // left empty: the stored value again
}

TEST_F(MainFormTest, ARejectedFrequencyKeepsTheFocusAndTheImage) {
  const auto before = form.image().Dump();
  TypeInto("edtFreq", "3999999");
  // Exactly one message, giving the band's limits; the unchanged Dump shows that no byte of the
  // image was written.
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].text, "Frequency setting error( 4000000 < = Frequency < = 4990000 )");
  EXPECT_EQ(form.focused(), "edtFreq");
  EXPECT_EQ(form.image().Dump(), before);
}

// What a menu command does with the box being typed in before Save, Write and Verify: any message
// from its exit rule stops the command, also one that lets the focus go (a conversion error).
struct CommitCase {
  const char* name;
  const char* box;
  const char* typed;
  bool committed;
};

class CommitTyping : public MainFormTest, public ::testing::WithParamInterface<CommitCase> {};

TEST_P(CommitTyping, GoesOnOnlyWithoutAMessage) {
  form.Focus(GetParam().box);
  for (const char* ch = GetParam().typed; *ch != 0; ++ch)
    form.Type(*ch);
  // Counting messages before the call lets the last check require that a commit succeeds exactly
  // when it adds no message.
  const std::size_t shown_before = prompter.shown.size();
  EXPECT_EQ(form.CommitTyping(), GetParam().committed);
  EXPECT_EQ(prompter.shown.size() == shown_before, GetParam().committed);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, CommitTyping,
    ::testing::Values(CommitCase{"FrequencyTaken", "edtFreq", "4625125", true},
                      CommitCase{"FrequencyWithAFullStop", "edtFreq", "462.125", false},
                      CommitCase{"FrequencyOutOfTheBand", "edtFreq", "3999999", false},
                      CommitCase{"SwitchTimeTooLong", "edtSWTM0", "26", false},
                      CommitCase{"NothingTyped", "edtNull", "", true}),
    [](const ::testing::TestParamInfo<CommitCase>& row) { return std::string(row.param.name); });

TEST_F(MainFormTest, ARefusedKeyShowsItsMessageAndNeverReachesTheBox) {
  form.Focus("edtFreq");
  const KeyVerdict verdict = form.Type('x');
  // No kept key means the key was swallowed: the message appears and the box stays empty.
  EXPECT_FALSE(verdict.keep.has_value());
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].text, "Please insert a numeric !");
  EXPECT_EQ(form.control("edtFreq").text, "");
}

TEST_F(MainFormTest, PastedTextPassesTheKeyFilterAndTheTypingLimit) {
  form.Focus("edtReadPass");
  // The letters and the line break are filtered key by key, with one message for the paste,
  // leaving "12".
  form.Paste("ab\r12");
  ASSERT_EQ(prompter.shown.size(), 1u);  // one message for the whole paste
  EXPECT_EQ(prompter.shown[0].text, "Please insert a numeric !");
  EXPECT_EQ(form.focused(), "edtReadPass");  // a pasted line break is no Enter
  EXPECT_EQ(form.control("edtReadPass").text, "12");
  form.Paste("34567890123");
  // The typing limit of ten characters cuts the second paste: "12" plus the first eight pasted
  // digits gives "1234567890".
  EXPECT_EQ(form.control("edtReadPass").text, "1234567890");
  form.Focus("Edit1");
  // Moving the focus to Edit1 runs the password box's exit rule, which stores the text in the
  // image.
  EXPECT_EQ(form.image().read_password(), "1234567890");
  form.SetCursor("Edit1", 0, 0);
  form.Paste("1x7");  // the capcode's key-up rule sees the pasted text at once
  // The capcode's own rule reports the letter, and its message text differs from the key filter's
  // ("numeric!" without the space).
  EXPECT_EQ(prompter.shown.back(), PlainMessage("Please insert a numeric!"));
  EXPECT_EQ(form.control("Edit1").text, "1234567");
}

TEST_F(MainFormTest, CapcodesAreStoredWhileTyping) {
  form.Focus("Edit3");
  for (const char ch : std::string("42"))
    form.Type(ch);
  // The capcode reaches the image while keys are typed, before the box is left.
  EXPECT_EQ(form.image().capcode(2), 42u);
  form.Focus("Edit4");
  // On leaving, the stored capcode is shown zero-padded to seven digits.
  EXPECT_EQ(form.control("Edit3").text, "0000042");
  for (const char ch : std::string("2097152"))
    form.Type(ch);
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0], PlainMessage("Please insert a number between 0000007 to 2097151"));
  // 2097152 exceeds 2097151, so the capcode and its box keep the value held before the refused
  // entry.
  EXPECT_EQ(form.image().capcode(3), 1234563u);  // as before the refused entry
  EXPECT_EQ(form.control("Edit4").text, "1234563");
}

TEST_F(MainFormTest, RefreshRunsTheClickRuleOfACheckBoxWhoseStateChanges) {
  // Unchecking CheckBox8 shows Panel2. Item 0 of ComboBox5 then sets the UART divisor to 208.
  form.SetChecked("CheckBox8", false);
  ASSERT_TRUE(form.control("Panel2").visible);
  form.SelectItem("ComboBox5", 0);
  EXPECT_EQ(form.image().uart_divisor(), 208);
  ConfigImage loaded = form.image();
  loaded.set_sign_output_off(0x00);
  loaded.set_uart_divisor(208);
  form.image() = loaded;  // as a module read replaces the image
  // The loaded image checks CheckBox8 again. Refresh runs its click rule, which resets the divisor
  // from 208 to 25, selects item 3 and hides Panel2.
  form.Refresh();
  EXPECT_TRUE(form.control("CheckBox8").checked);
  EXPECT_EQ(form.image().uart_divisor(), 25);
  EXPECT_EQ(form.control("ComboBox5").index, 3);
  EXPECT_FALSE(form.control("Panel2").visible);
}

TEST_F(MainFormTest, RefreshWithAScalerMatchingNoItemConvertsThePeriods) {
  form.image().set_period_scaler(20);
  form.image().set_output_period(0, 5);
  form.image().set_output_period(1, 200);
  // Scaler 20 matches no item, so the periods are multiplied by 20 and clipped: 5 becomes 100, 200
  // × 20 = 4000 becomes 255. The scaler becomes 1, and 100 tenths show as "10".
  form.Refresh();
  EXPECT_EQ(form.control("cboScaler").index, 0);  // stays on "0.1 sec"
  EXPECT_EQ(form.image().period_scaler(), 1);
  EXPECT_EQ(form.image().output_period(0), 100);
  EXPECT_EQ(form.image().output_period(1), 255);
  EXPECT_EQ(form.control("edtPlsPer0").text, "10");
  // The maximum follows from the clip: 255 × 0.1 s = 25.5 s.
  EXPECT_EQ(form.control("lblScaler").text, "Max.=25.5 sec");
}

TEST_F(MainFormTest, SerialOutputOffDisablesTheFunctionBitGroups) {
  EXPECT_TRUE(form.CanFocus("edtHeader0"));
  EXPECT_TRUE(form.CanFocus("edtFC0"));
  // Unchecking chkCtl5 clears the serial output bit. The header and delay boxes can then take no
  // focus, and the FC boxes are disabled.
  form.SetChecked("chkCtl5", false);
  EXPECT_EQ(form.image().serial_output_on(), 0);
  EXPECT_FALSE(form.CanFocus("edtHeader0"));
  EXPECT_FALSE(form.CanFocus("edtMDly"));
  EXPECT_FALSE(form.control("edtFC0").enabled);
  form.SetChecked("chkCtl5", true);
  EXPECT_TRUE(form.CanFocus("edtMDly"));
  // chkCtl1 cannot be seen, but setting it still runs its rule and disables chkOpCmd2.
  form.SetChecked("chkCtl1", true);  // hidden, but the rule holds
  EXPECT_FALSE(form.control("chkOpCmd2").enabled);
  EXPECT_TRUE(form.CanFocus("edtHeader0"));
}

TEST_F(MainFormTest, HiddenControlsCannotTakeTheFocusButCoveredOnesCan) {
  EXPECT_FALSE(form.CanFocus("edtPlsPer0"));
  EXPECT_FALSE(form.CanFocus("edtPassword"));
  EXPECT_FALSE(form.CanFocus("chkAESEN"));
  // These two are covered by other controls yet are not hidden, so they can still take the focus.
  EXPECT_TRUE(form.CanFocus("edtReadPass"));
  EXPECT_TRUE(form.CanFocus("ComboBox1"));
  EXPECT_FALSE(form.CanFocus("ComboBox5"));  // Panel2 hides while the sign output is on
  EXPECT_FALSE(form.CanFocus("lblPLLR"));
}

TEST_F(MainFormTest, ChangingTheProfilePacksTheOneBeingLeft) {
  // The trailer text is only in the box until the profile changes. Selecting profile 1 packs
  // profile 0 first, storing two bytes, 0D and 0A, in trailer slot 2.
  form.SetText("edtTrailer2", "0D;0A;");
  form.SelectItem("ComboBox1", 1);
  EXPECT_EQ(form.selected_profile(), 1);
  EXPECT_EQ(form.image().trailer_len(2), 2);
  EXPECT_EQ(form.image().trailer(2, 1), 0x0A);
  form.SelectItem("ComboBox1", 0);
  // Back on profile 0, the stored bytes are shown again as masked text with 30 fields.
  EXPECT_EQ(form.control("edtTrailer2").text, MaskedText("0D;0A", 30));
  form.Refresh();
  EXPECT_EQ(form.control("ComboBox1").index, 0);
}

TEST_F(MainFormTest, AnAcceptedValueIsShownAgainAsStored) {
  struct Row {
    const char* box;
    const char* typed;
    const char* shown;
    std::size_t offset;
    int stored;
  };
  // Each row gives box, typed text, text shown afterwards, image offset and stored byte. "$FF" is
  // read as hex 255. The 300 of edtMDly leaves 0x2C (300 − 256 = 44) at its offset. A switch time
  // of 7 seconds is stored as 70.
  const Row rows[] = {{"edtSLC", "$FF", "255", 404, 255},
                      {"edtORC", "007", "7", 6, 7},
                      {"edtMDly", "+0300", "300", 2788, 0x2C},
                      {"edtSWTM3", "07", "7", 3159, 70}};
  for (const Row& row : rows) {
    TypeInto(row.box, row.typed);
    EXPECT_TRUE(prompter.shown.empty()) << row.box;
    EXPECT_EQ(form.image().Byte(row.offset), row.stored) << row.box;
    EXPECT_EQ(form.control(row.box).text, row.shown) << row.box;
  }
}

TEST_F(MainFormTest, SwitchTimeKeepsTheTypedTextWhenRefused) {
  TypeInto("edtSWTM2", "26");
  ASSERT_EQ(prompter.shown.size(), 1u);
  // The refusal message carries its own caption. The box keeps "26" and the focus so that it can
  // be corrected.
  EXPECT_EQ(prompter.shown[0].caption, "VRXM.S");
  EXPECT_EQ(form.focused(), "edtSWTM2");
  EXPECT_EQ(form.control("edtSWTM2").text, "26");
}

TEST_F(MainFormTest, FirmwareGenerationShowsOrHidesTheBandwidth) {
  // With the old firmware, the bandwidth combo and its label are hidden.
  form.SetNewFirmware(false);
  EXPECT_FALSE(form.control("cboBandWidth").visible);
  EXPECT_FALSE(form.control("Label92").visible);
  // Calling the exit rule directly re-encodes the frequency into the old format's synthesizer
  // words while the box text stays 4620000.
  form.edtFreqExit();  // re-encodes the words for the old format, as Write does
  EXPECT_EQ(form.image().synth_ref(), 0x00030011u);
  EXPECT_EQ(form.image().synth_n(), 0x0044D800u);
  EXPECT_EQ(form.control("edtFreq").text, "4620000");
  form.SetNewFirmware(true);
  EXPECT_TRUE(form.CanFocus("cboBandWidth"));
}

}  // namespace
}  // namespace ledsign
