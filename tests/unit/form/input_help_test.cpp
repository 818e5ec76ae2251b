/*
 * Tests the input help of the main window. It checks that every input control carries a hint and
 * that InputHint names the unit and range for numbered boxes. It checks that a control's own hint
 * stays as designed and that names matching no rule get an empty hint. FrequencyInMegahertz is
 * checked against valid and malformed texts. The fixture tests then type into a live MainForm and
 * watch a box's refused mark appear, persist and clear.
 */
#include "form/input_help.h"

#include <gtest/gtest.h>

#include "form/main_form.h"
#include "form/main_window_controls.h"
#include "support/recording_prompter.h"

namespace ledsign {
namespace {

using testing::RecordingPrompter;

TEST(InputHintTest, EveryInputTellsWhatItTakes) {
  for (const Control& c : DesignedMainWindowControls()) {
    // The input sink is excluded from the check. It is the box that takes the focus when typing
    // ends, not one the user fills in.
    if (IsInputKind(c.kind) && c.name != kInputSink) {
      EXPECT_FALSE(c.hint.empty()) << c.name;
    }
  }
}

struct HintCase {
  const char* name;
  const char* control;
  const char* expected;  // a part of the hint
};

class InputHintTextTest : public ::testing::TestWithParam<HintCase> {};

TEST_P(InputHintTextTest, NamesUnitAndRange) {
  const std::string hint = InputHint(GetParam().control);
  // Only a part of the hint is checked, so wording around the unit and range may change without
  // failing the row.
  EXPECT_NE(hint.find(GetParam().expected), std::string::npos) << hint;
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, InputHintTextTest,
    ::testing::Values(
        HintCase{"Frequency", "edtFreq",
                 "in units of 100 Hz: 4620000 = 462.0000 MHz, on the band's channel grid"},
        HintCase{"FirstCapcode", "Edit1",
                 "Capcode #1, the receiver's decimal address: 0 to 2097151"},
        HintCase{"LastCapcode", "Edit6", "Capcode #6"},
        HintCase{"LastFunctionBit", "cboFun24", "capcode #6 with function bit D"},
        HintCase{"SwitchTime", "edtSWTM5", "capcode #6 in whole seconds: 0 to 25"},
        HintCase{"Period", "edtPlsPer8", "output 9 stays switched, in seconds"},
        HintCase{"SequentialLock", "edtSLC", "in seconds: 0 to 255"},
        HintCase{"TimeOut", "edtORC", "in minutes: 0 to 255"},
        HintCase{"EndCode", "Edit7", "two hexadecimal digits"}),
    [](const ::testing::TestParamInfo<HintCase>& row) { return std::string(row.param.name); });

TEST(InputHintTest, OwnHintsStayAndUnknownNamesGetNone) {
  for (const Control& c : DesignedMainWindowControls()) {
    if (c.name == "chkROE") {
      EXPECT_EQ(c.hint,
                "If \"Power & Receiving Output\" is enabled then Output 7 will be unavailable");
    }
  }
  // A name must match a rule's whole shape: a bare "Edit" with no number, or "Edit1x" with a
  // trailing letter, gets no hint.
  EXPECT_EQ(InputHint("edtNull"), "");
  EXPECT_EQ(InputHint("Edit"), "");
  EXPECT_EQ(InputHint("Edit1x"), "");
}

TEST(FrequencyInMegahertzTest, ReadsUnitsOf100Hz) {
  // The text is read as a count of 100 Hz and shown with four decimals: 859550 / 10000 = 85.9550
  // MHz. Empty, non-digit, signed, space-led and the ten-digit text are all shown as a dash.
  const std::pair<const char*, const char*> cases[] = {{"4620000", "462.0000 MHz"},
                                                       {"4625125", "462.5125 MHz"},
                                                       {"859550", "85.9550 MHz"},
                                                       {"0", "0.0000 MHz"},
                                                       {"", "\u2014"},
                                                       {"46x", "\u2014"},
                                                       {"-4620000", "\u2014"},
                                                       {" 462", "\u2014"},
                                                       {"1234567890", "\u2014"}};
  for (const auto& [text, shown] : cases)
    EXPECT_EQ(FrequencyInMegahertz(text), shown) << text;
}

// A box whose text its rule refused is marked until it holds an accepted value again.
class RefusedMarkTest : public ::testing::Test {
 protected:
  RefusedMarkTest() : form(prompter, "/nonexistent-folder") {
    form.Refresh();
    // The same start as the main form tests: a refreshed image, then the fifth item of cboDft
    // selected.
    form.SelectItem("cboDft", 4);
  }
  // Enters the box (or stays in it when a refusal kept the focus there), replaces its whole text
  // and presses Enter.
  void TypeInto(const std::string& name, const std::string& text) {
    form.Focus(name);
    // Selecting the whole text lets the typed keys replace it. This matters when a refusal kept
    // the focus, because the box then still holds the refused text.
    form.SetCursor(name, 0, static_cast<int>(form.control(name).text.size()));
    for (const char ch : text)
      form.Type(ch);
    // Enter runs the box's exit rule, which either accepts the text or refuses it and sets the
    // mark.
    form.Type('\r');
  }
  bool Refused(const char* name) const { return form.control(name).refused; }

  RecordingPrompter prompter;
  MainForm form;
};

TEST_F(RefusedMarkTest, FrequencyMarkedUntilAccepted) {
  // 3999999 is below the band's lower limit, so the exit rule refuses it.
  TypeInto("edtFreq", "3999999");
  EXPECT_TRUE(Refused("edtFreq"));
  // The mark is per box: an untouched box stays unmarked.
  EXPECT_FALSE(Refused("edtSLC"));
  EXPECT_EQ(form.focused(), "edtFreq");
  form.Type('\r');  // still the refused text: still marked
  EXPECT_TRUE(Refused("edtFreq"));
  TypeInto("edtFreq", "4630000");
  EXPECT_FALSE(Refused("edtFreq"));
}

TEST_F(RefusedMarkTest, MarksOfOtherRulesAndTheirEnd) {
  // 26 is one above the 25-second limit of a switch time.
  TypeInto("edtSWTM2", "26");
  EXPECT_TRUE(Refused("edtSWTM2"));
  TypeInto("edtSWTM2", "25");
  EXPECT_FALSE(Refused("edtSWTM2"));

  // No Enter here: the capcode's rule refuses 2097152, one above 2097151, while the keys are being
  // typed.
  form.Focus("Edit3");
  for (const char ch : std::string("2097152"))
    form.Type(ch);
  EXPECT_TRUE(Refused("Edit3"));
  form.Focus("edtNull");  // the capcode was put back: the box shows an accepted one
  EXPECT_FALSE(Refused("Edit3"));

  // 256 is one above the 255 limit of edtSLC.
  TypeInto("edtSLC", "256");
  EXPECT_TRUE(Refused("edtSLC"));
  form.Refresh();  // a new image: every box shows its stored value
  EXPECT_FALSE(Refused("edtSLC"));
}

}  // namespace
}  // namespace ledsign
