// The refresh: the one way back from the image to the window.

#include "common/text.h"
#include "form/main_form.h"
#include "rules/capcodes.h"
#include "rules/features.h"

namespace ledsign {

using namespace layout;

namespace {

// A list shows no item for an index it does not have.
int ItemOrNone(const Control& c, int index) {
  return index >= 0 && index < static_cast<int>(c.items.size()) ? index : -1;
}

}  // namespace

void MainForm::Refresh() {
  // Every box shows the new image's value: none holds a refused text any more.
  for (Control& c : controls_)
    c.refused = false;
  Control& dft = Mutable("cboDft");
  dft.index = ItemOrNone(dft, image_.band_preset());
  if (const auto k = BandMultiplier(image_.band_preset(), frequency_.new_firmware))
    frequency_.k = *k;
  ShowCapcodeGroup();
  // A Read or Open can replace the image while a capcode box is being typed in: a refusal then
  // puts back what the new image holds.
  if (capcode_entered_ >= 0)
    capcode_at_entry_ = CapcodeWordOf(image_, capcode_entered_);
  ShowFrequency();
  Mutable("cboBaud").index = DataRateIndex(image_);
  Mutable("cboPolarity").index = PolarityIndex(image_);
  ShowStored("edtPassword");
  ShowStored("edtReadPass");
  ShowStored("edtMDly");
  ShowStored("Edit9");
  ShowStored("Edit10");
  // The scaler rule runs even when the stored byte names no item: it converts the periods.
  if (const int scaler = ScalerIndex(image_.period_scaler()); scaler >= 0)
    Mutable("cboScaler").index = scaler;
  // The scaler rule as cboScalerClick runs it, but the function-bit texts still belong to the
  // image this refresh replaces: they are not packed into it.
  ShowScaler();
  ShowFeatures(true);
  ShowSwitchTimes();
  for (int k = 0; k < kAesKeys; ++k)
    Mutable(Format("edtAESKey%d", k)).text = image_.aes_key(k);
  for (int s = 0; s < kSlots; ++s) {
    const int select = image_.aes_key_select(s);
    Mutable(Format("cboAESKey%d", s)).index = select <= 16 ? select : 0;
  }
  SetCheckedByProgram("chkAESEN", image_.aes_off() == kFlagOn);
  SetCheckedByProgram("chkOTAEN", image_.ota_off() == kFlagOn);
  Mutable("chkOTAEN").enabled = control("chkAESEN").checked;
  image_.StampSignature();
  Mutable("cboBandWidth").index = BandwidthIndex(image_);
  // The stored language is shown too, so that a refreshed window tells the whole configuration.
  if (const int language = LanguageIndex(image_); language >= 0)
    Mutable("cboLng").index = language;
}

void MainForm::RefreshFeatures() {
  // Showing the features selects capcode #1 again, which would drop what was typed into the
  // function-bit groups. Texts that cannot be packed stay where they are, with their profile still
  // selected, so that Save, Write or the capcode selector reports them.
  const bool packed = !PackSelectedProfile();
  ShowFeatures(packed);
}

void MainForm::ShowFeatures(bool reset_profile) {
  for (int t = 0; t <= 5; ++t)
    SetCheckedByProgram(Format("chkCtl%d", t), ControlSwitchChecked(image_, t));
  SetCheckedByProgram("chkOutput8", PowerUpOutputOn(image_, 8));
  for (int n = 0; n < 8; ++n)
    SetCheckedByProgram(Format("chkOutput%d", n), PowerUpOutputOn(image_, n));
  // A byte that names no item leaves the line setting as it was.
  if (const int parity = ParityIndex(image_); parity >= 0)
    Mutable("ComboBox2").index = parity;
  Mutable("ComboBox3").index = StopBitsIndex(image_);
  Mutable("ComboBox4").index = DataBitsIndex(image_);
  if (const int baud = UartBaudIndex(image_); baud >= 0)
    Mutable("ComboBox5").index = baud;
  ShowStored("edtSLC");
  ShowStored("edtORC");
  SetCheckedByProgram("CheckBox8", image_.sign_output_off() == kFlagOn);
  SetCheckedByProgram("chkORC", image_.orc_off() == kFlagOn);
  SetCheckedByProgram("chkROE", image_.roe_off() == kFlagOn);
  SetCheckedByProgram("chkPower", image_.power_up_off() == kFlagOn);
  SetCheckedByProgram("chkFunPass", image_.fc_as_password_off() == kFlagOn);
  ShowStored("edtMDly");
  for (int n = 0; n < kOutputs; ++n)
    ShowStored(Format("edtPlsPer%d", n));
  if (reset_profile) {
    selected_profile_ = 0;
    Mutable("ComboBox1").index = 0;
    UnpackSelectedProfile();
  }
  ShowStored("Edit7");
  SetCheckedByProgram("CheckBox9", image_.rts_off() == kFlagOn);
}

void MainForm::ShowCapcodeGroup() {
  for (int c = 0; c < kCapcodes; ++c) {
    Mutable(Format("Edit%d", c + 1)).text = CapcodeText(image_, c);
    SetCheckedByProgram(Format("CheckBox%d", c + 1), CapcodeOn(image_, c));
  }
  for (int s = 0; s < kSlots; ++s)
    Mutable(Format("cboFun%d", s + 1)).index = FunTypeIndex(image_, s);
  SetCheckedByProgram("CheckBox7", image_.test_mode_off() == kFlagOn);
}

void MainForm::ShowFrequency() {
  // Words that cannot be decoded leave the read-outs as they were.
  if (const auto readout = RefreshFrequency(image_, frequency_)) {
    Mutable("lblPLLR").text = readout->pllr;
    Mutable("lblPLLN").text = readout->plln;
    Mutable("lblMULT").text = readout->mult;
    Mutable("lblCHANNEL").text = readout->channel;
    Mutable("edtFreq").text = readout->freq;
  }
  Control& dft = Mutable("cboDft");
  dft.index = ItemOrNone(dft, image_.band_preset());
}

void MainForm::ShowSwitchTimes() {
  for (int c = 0; c < kCapcodes; ++c)
    Mutable(Format("edtSWTM%d", c)).text = SwitchTimeText(image_, c);
}

void MainForm::ShowStored(const std::string& name) {
  Control& c = Mutable(name);
  if (name == "edtFreq") {
    ShowFrequency();
  } else if (name == "edtPassword" || name == "edtReadPass") {
    c.text = PasswordText(image_, c.tag);
  } else if (name == "edtMDly") {
    c.text = Format("%u", static_cast<unsigned>(image_.msg_delay()));
  } else if (name == "Edit9" || name == "Edit10") {
    c.text = FcPasswordText(image_, name == "Edit9" ? 1 : 2);
  } else if (name == "edtSLC" || name == "edtORC") {
    c.text = Format("%u", static_cast<unsigned>(ByteFieldValue(image_, c.tag)));
  } else if (name.rfind("edtPlsPer", 0) == 0) {
    c.text = PeriodText(image_, c.tag);
  } else if (name == "Edit7") {
    c.text = EndCodeText(image_);
  } else if (name.rfind("edtSWTM", 0) == 0) {
    c.text = SwitchTimeText(image_, c.tag);
  } else if (name.rfind("Edit", 0) == 0 && name.size() == 5) {
    c.text = CapcodeText(image_, c.tag);
  }
}

void MainForm::UnpackSelectedProfile() {
  const ProfileTexts texts = UnpackProfile(image_, selected_profile_);
  for (int f = 0; f < kFunctionBits; ++f) {
    const FunctionBitTexts& t = texts[static_cast<std::size_t>(f)];
    SetText(Format("edtHeader%d", f), t.header);
    SetText(Format("edtTrailer%d", f), t.trailer);
    SetText(Format("edtTimeout%d", f), t.timeout);
    SetText(Format("edtFC%d", f), t.fc);
    Mutable(Format("chkOpCmd%d", f)).checked = t.int_fun_cmd;  // no click rule: packed later
  }
}

std::optional<Message> MainForm::PackSelectedProfile() {
  return PackProfile(image_, selected_profile_, SelectedProfileTexts());
}

ProfileTexts MainForm::SelectedProfileTexts() const {
  ProfileTexts texts;
  for (int f = 0; f < kFunctionBits; ++f) {
    FunctionBitTexts& t = texts[static_cast<std::size_t>(f)];
    t.header = control(Format("edtHeader%d", f)).text;
    t.trailer = control(Format("edtTrailer%d", f)).text;
    t.timeout = control(Format("edtTimeout%d", f)).text;
    t.fc = control(Format("edtFC%d", f)).text;
    t.int_fun_cmd = control(Format("chkOpCmd%d", f)).checked;
  }
  return texts;
}

}  // namespace ledsign
