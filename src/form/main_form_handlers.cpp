// The handlers of the main window's controls: each fetches its control's text, index or state,
// runs its rule and carries out what the rule asks of the window.

#include "common/text.h"
#include "form/main_form.h"
#include "rules/capcodes.h"
#include "rules/features.h"

namespace ledsign {

using namespace layout;

// Fills the frequency box from the chosen band, then runs the same confirmation as leaving the
// box, so a picked band goes through the rule a typed frequency does. The result of edtFreqExit is
// not looked at here.
void MainForm::cboDftClick() {
  Mutable("edtFreq").text = SelectBand(image_, frequency_, control("cboDft").index);
  edtFreqExit();
}

// The box is emptied on entry, so edtFreqExit confirms only whatever text is typed into it
// afterwards.
void MainForm::edtFreqEnter(std::string_view sender) {
  Mutable(sender).text.clear();
}

// Returns true unless the frequency rule rejected the text. Apply carries the result out on
// edtFreq either way.
bool MainForm::edtFreqExit() {
  const RuleResult result =
      ConfirmFrequency(image_, frequency_, control("cboDft").index, control("edtFreq").text);
  Apply(result, "edtFreq");
  return !result.rejected();
}

void MainForm::cboBaudClick() {
  WriteDataRate(image_, control("cboBaud").index);
}

void MainForm::cboPolarityClick() {
  WritePolarity(image_, control("cboPolarity").index);
}

void MainForm::cboBandWidthClick() {
  WriteBandwidth(image_, control("cboBandWidth").index);
}

// Remembers which capcode box is being typed in (its tag, 0 for Edit1) and the capcode word stored
// at that moment. Edit1KeyUp hands that word to the rule on a refusal, and Refresh renews it if
// the image is replaced.
void MainForm::edtAddrEnter(std::string_view sender) {
  Control& box = Mutable(sender);
  box.text.clear();
  capcode_entered_ = box.tag;
  capcode_at_entry_ = CapcodeWordOf(image_, box.tag);
}

// Box names are one-based while c is zero-based, so c = 2 reads Edit3. The word from entry is used
// only for the box that was entered; any other box is compared with what the image holds now.
void MainForm::Edit1KeyUp(int c) {
  const std::string name = Format("Edit%d", c + 1);
  const CapcodeWord at_entry = capcode_entered_ == c ? capcode_at_entry_ : CapcodeWordOf(image_, c);
  Apply(EnterCapcode(image_, c, control(name).text, at_entry), name);
}

void MainForm::edtAddrExit() {
  // A refused capcode was put back at once: the box left shows a stored, accepted one.
  if (capcode_entered_ >= 0)
    Mutable(Format("Edit%d", capcode_entered_ + 1)).refused = false;
  // -1 marks that no capcode box is being typed in. The group is then redrawn from the image, so
  // every box shows what is stored.
  capcode_entered_ = -1;
  ShowCapcodeGroup();
}

void MainForm::CheckBox1Click(int c) {
  WriteCapcodeOn(image_, c, control(Format("CheckBox%d", c + 1)).checked);
}

// s is a function-bit slot, 4 × capcode + bit, and the list names are one-based: s = 6 reads
// cboFun7.
void MainForm::cboFunClick(int s) {
  WriteFunType(image_, s, control(Format("cboFun%d", s + 1)).index);
}

void MainForm::edtSWTM0Enter(std::string_view sender) {
  Mutable(sender).text.clear();
}

// Switch-time boxes are named from zero (edtSWTM0..edtSWTM5), unlike the one-based capcode boxes.
void MainForm::edtSWTM0Exit(int c) {
  const std::string name = Format("edtSWTM%d", c);
  Apply(ConfirmSwitchTime(image_, c, control(name).text), name);
}

void MainForm::ComboBox1Click() {
  // The groups' texts go back into the profile being left, so no edit is lost.
  if (const auto problem = PackSelectedProfile()) {
    // The selector goes back to the profile still being edited, so its texts stay in the boxes
    // where they can be corrected.
    prompter_.Show(*problem);
    Mutable("ComboBox1").index = selected_profile_;
    return;
  }
  const int index = control("ComboBox1").index;
  // An index of -1 (no item) keeps the previous profile, which is then unpacked again.
  if (index >= 0)
    selected_profile_ = index;
  UnpackSelectedProfile();
}

void MainForm::Edit7Enter() {
  Mutable("Edit7").text.clear();
}

void MainForm::Edit7Exit() {
  Apply(ConfirmEndCode(image_, control("Edit7").text), "Edit7");
}

void MainForm::edtMDlyExit() {
  Apply(ConfirmMessageDelay(image_, control("edtMDly").text), "edtMDly");
}

// Tag 0 is the sequential-lock box and any other tag is the out-of-range box; these are the tags 0
// and 1 the boxes are built with.
void MainForm::edtSLCExit(int tag) {
  const std::string name = tag == 0 ? "edtSLC" : "edtORC";
  Apply(ConfirmByteField(image_, tag, control(name).text), name);
}

void MainForm::edtPlsPer0Exit(int n) {
  const std::string name = Format("edtPlsPer%d", n);
  Apply(ConfirmPeriod(image_, n, prescaler_, control(name).text), name);
}

void MainForm::edtPasswordExit(int tag) {
  const std::string name = tag == 0 ? "edtPassword" : "edtReadPass";
  // Entering the box emptied it: passing through it (Tab reaches the covered read password)
  // is no wish to clear the password. An emptied text counts only once the user typed.
  if (typed_since_entered_)
    WritePassword(image_, tag, control(name).text);
  // The box is redrawn from the image whether or not anything was written, which refills a box
  // that was only passed through.
  ShowStored(name);
}

// Unlike the two passwords above, each function-command password is written on every exit, an
// emptied box included.
void MainForm::Edit9Exit() {
  WriteFcPassword(image_, 1, control("Edit9").text);
  ShowStored("Edit9");
}

void MainForm::Edit10Exit() {
  WriteFcPassword(image_, 2, control("Edit10").text);
  ShowStored("Edit10");
}

// The scaler label is set first. RefreshFeatures then packs the function-bit texts and redraws the
// features, the period boxes among them.
void MainForm::cboScalerClick() {
  ShowScaler();
  RefreshFeatures();
}

void MainForm::ShowScaler() {
  Mutable("lblScaler").text = ChangeScaler(image_, prescaler_, control("cboScaler").index);
}

void MainForm::chkCtl0Click(int tag) {
  const bool checked = control(Format("chkCtl%d", tag)).checked;
  WriteControlSwitch(image_, tag, checked);
  // Tag 5 is Serial Output ON. It enables or disables grpPara with everything under it, but only
  // the four function-bit groups themselves, not the boxes inside them.
  if (tag == 5) {
    EnableTree("grpPara", checked);
    for (const char* group : {"grpFunA", "grpFunB", "grpFunC", "grpFunD"})
      Mutable(group).enabled = checked;
  }
  // This runs for every switch, because chkCtl1 and chkCtl5 together decide whether the
  // function-command boxes are editable.
  UpdateFunctionCommandControls();
}

// Depth first: each level scans the whole control list for controls whose parent is name.
void MainForm::EnableTree(const std::string& name, bool enabled) {
  Mutable(name).enabled = enabled;
  for (const Control& c : controls_) {
    if (c.parent == name)
      EnableTree(c.name, enabled);
  }
}

// Only the Int. Fun. Cmd. checks and the FC boxes follow this rule. The header, trailer and
// timeout boxes keep their state.
void MainForm::UpdateFunctionCommandControls() {
  const bool editable =
      FunctionCommandEditable(control("chkCtl1").checked, control("chkCtl5").checked);
  for (int f = 0; f < kFunctionBits; ++f) {
    Mutable(Format("chkOpCmd%d", f)).enabled = editable;
    Mutable(Format("edtFC%d", f)).enabled = editable;
  }
}

void MainForm::chkOutput0Click(int n) {
  WritePowerUpOutput(image_, n, control(Format("chkOutput%d", n)).checked);
}

void MainForm::ComboBox5Click() {
  WriteUartBaud(image_, control("ComboBox5").index);
}

void MainForm::ComboBox2Click() {
  WriteParity(image_, control("ComboBox2").index);
}

void MainForm::ComboBox3Click(int tag) {
  const Control& c = control(tag == 1 ? "ComboBox3" : "ComboBox4");
  // Tag 1 is the stop-bits list and any other tag the data-bits list. The chosen item's text, not
  // its index, is written, and an empty selection writes nothing.
  if (c.index >= 0)
    WriteLineNumber(image_, tag, c.items[static_cast<std::size_t>(c.index)]);
}

void MainForm::CheckBox8Click() {
  const bool checked = control("CheckBox8").checked;
  image_.set_sign_output_off(checked ? kFlagOn : kFlagOff);
  // Turning this on forces the kUartBaud19200 item and runs its click, so the image gets that rate
  // too. The line-setting panel stays hidden while this box is on.
  if (checked) {
    Mutable("ComboBox5").index = kUartBaud19200;
    ComboBox5Click();
  }
  Mutable("Panel2").visible = !checked;
}

// Stores kFlagOn in the byte at offset when the box is checked, and kFlagOff otherwise.
void MainForm::SetActiveLowFrom(std::string_view name, std::size_t offset) {
  image_.SetActiveLow(offset, control(name).checked);
}

void MainForm::CheckBox9Click() {
  SetActiveLowFrom("CheckBox9", kRtsOff);
}

void MainForm::chkFunPassClick() {
  SetActiveLowFrom("chkFunPass", kFcAsPasswordOff);
}

void MainForm::chkPowerClick() {
  SetActiveLowFrom("chkPower", kPowerUpOff);
}

void MainForm::chkROEClick() {
  SetActiveLowFrom("chkROE", kRoeOff);
}

void MainForm::chkORCClick() {
  SetActiveLowFrom("chkORC", kOrcOff);
}

void MainForm::CheckBox7Click() {
  SetActiveLowFrom("CheckBox7", kTestModeOff);
}

void MainForm::chkAESENClick() {
  SetActiveLowFrom("chkAESEN", kAesOff);
  // The OTA box can be changed only while AES is checked, the same rule Refresh applies.
  Mutable("chkOTAEN").enabled = control("chkAESEN").checked;
}

void MainForm::chkOTAENClick() {
  SetActiveLowFrom("chkOTAEN", kOtaOff);
}

void MainForm::cboLngClick() {
  WriteLanguage(image_, control("cboLng").index);
}

}  // namespace ledsign
