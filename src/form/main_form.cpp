#include "form/main_form.h"

#include <stdexcept>

#include "common/text.h"
#include "form/main_window_controls.h"
#include "rules/key_filters.h"

namespace ledsign {

MainForm::MainForm(Prompter& prompter, std::string working_directory)
    : prompter_(prompter), working_directory_(std::move(working_directory)) {
  controls_ = DesignedMainWindowControls();
  for (std::size_t i = 0; i < controls_.size(); ++i)
    by_name_.emplace(controls_[i].name, i);
  BuildEventTable();

  Mutable("stcFeatures").visible = false;
  Mutable("GroupBox7").visible = false;
  for (const char* item : {"S29Mode1", "AdminMode1", "NormalMode1", "File2", "OpenDB1", "CloseDB1"})
    Mutable(item).visible = false;
  caption_ = kMainCaption;
  Mutable("stcAES").visible = false;
  Mutable("groupAES").visible = false;
  Mutable("edtPassword").visible = false;
  Mutable("CheckBox7").visible = false;
  Mutable("StatusBar1").text = " Ready";
  SetCheckedByProgram("chkCtl5", true);
  SetCheckedByProgram("CheckBox8", true);

  SetProgress(progress_max_, 0);
  image_.StartupStamp();
}

void MainForm::SetNewFirmware(bool new_firmware) {
  frequency_.new_firmware = new_firmware;
  Mutable("cboBandWidth").visible = new_firmware;
  Mutable("Label92").visible = new_firmware;
}

void MainForm::SetStatusText(const std::string& text) {
  Mutable("StatusBar1").text = text;
}

void MainForm::SetProgress(int maximum, int position) {
  progress_max_ = maximum;
  progress_position_ = position;
  Mutable("PB1").text = Format("%d/%d", position, maximum);
}

const Control* MainForm::Find(std::string_view name) const {
  const auto it = by_name_.find(name);
  return it == by_name_.end() ? nullptr : &controls_[it->second];
}

const Control& MainForm::control(std::string_view name) const {
  const Control* c = Find(name);
  if (c == nullptr)
    throw std::out_of_range("no control named " + std::string(name));
  return *c;
}

Control& MainForm::Mutable(std::string_view name) {
  return const_cast<Control&>(control(name));
}

bool MainForm::IsInput(std::string_view name) const {
  const Control* c = Find(name);
  if (c == nullptr)
    return false;
  switch (c->kind) {
    case ControlKind::Edit:
    case ControlKind::MaskEdit:
    case ControlKind::ComboBox:
    case ControlKind::CheckBox:
      return true;
    default:
      return false;
  }
}

bool MainForm::CanFocus(std::string_view name) const {
  if (!IsInput(name))
    return false;
  for (const Control* c = Find(name); c != nullptr;
       c = c->parent.empty() ? nullptr : Find(c->parent)) {
    if (!c->visible || !c->enabled)
      return false;
  }
  return true;
}

// --- Input -----------------------------------------------------------------------------------

void MainForm::Focus(std::string_view name) {
  if (name == focused_ || Find(name) == nullptr)
    return;
  const std::string old = focused_;
  const std::string target(name);
  focused_ = target;
  RunExit(old);
  if (focused_ == target) {
    typed_since_entered_ = false;
    RunEnter(target);
  }
}

bool MainForm::CommitTyping() {
  const int shown_before = prompter_.shown();
  Focus(kInputSink);
  return focused_ == kInputSink && prompter_.shown() == shown_before;
}

KeyVerdict MainForm::KeyPress(char ch) {
  const auto it = events_.find(focused_);
  // A box without a filter takes every character but Enter, which a one-line box ignores.
  KeyVerdict verdict = ch == kEnterKey ? KeyVerdict::Discard() : KeyVerdict::Keep(ch);
  if (it != events_.end() && it->second.filter != nullptr)
    verdict = it->second.filter(ch);
  if (verdict.message)
    prompter_.Show(*verdict.message);
  if (verdict.to_input_sink)
    Focus(kInputSink);
  return verdict;
}

void MainForm::KeyUp(std::string_view text) {
  Mutable(focused_).text = std::string(text);
  typed_since_entered_ = true;
  const auto it = events_.find(focused_);
  if (it != events_.end() && it->second.key_up)
    it->second.key_up();
}

KeyVerdict MainForm::Type(char ch) {
  const std::string name = focused_;
  const KeyVerdict verdict = KeyPress(ch);
  if (!verdict.keep || focused_ != name)
    return verdict;
  std::string text = control(name).text;
  if (*verdict.keep == kBackspaceKey) {
    if (!text.empty())
      text.pop_back();
  } else if (control(name).max_length == 0 ||
             static_cast<int>(text.size()) < control(name).max_length) {
    text.push_back(*verdict.keep);
  }
  KeyUp(text);
  return verdict;
}

void MainForm::SetText(std::string_view name, std::string_view text) {
  Mutable(name).text = std::string(text);
}

void MainForm::SelectItem(std::string_view name, int index) {
  Control& c = Mutable(name);
  c.index = (index >= 0 && index < static_cast<int>(c.items.size())) ? index : -1;
  RunClick(c.name);
}

void MainForm::SetChecked(std::string_view name, bool checked) {
  SetCheckedByProgram(name, checked);
}

void MainForm::SetCheckedByProgram(std::string_view name, bool checked) {
  Control& c = Mutable(name);
  if (c.checked == checked)
    return;
  c.checked = checked;
  RunClick(c.name);
}

void MainForm::RunExit(const std::string& name) {
  const auto it = events_.find(name);
  if (it != events_.end() && it->second.exit)
    it->second.exit();
}

void MainForm::RunEnter(const std::string& name) {
  const auto it = events_.find(name);
  if (it != events_.end() && it->second.enter)
    it->second.enter();
}

void MainForm::RunClick(const std::string& name) {
  const auto it = events_.find(name);
  if (it != events_.end() && it->second.click)
    it->second.click();
}

void MainForm::Apply(const RuleResult& result, const std::string& name) {
  if (result.message)
    prompter_.Show(*result.message);
  switch (result.redisplay) {
    case Redisplay::None:
      break;
    case Redisplay::Field:
      ShowStored(name);
      break;
    case Redisplay::Frequency:
      ShowFrequency();
      break;
    case Redisplay::CapcodeGroup:
      ShowCapcodeGroup();
      break;
    case Redisplay::SwitchTimes:
      ShowSwitchTimes();
      break;
    case Redisplay::Features:
      RefreshFeatures();
      break;
  }
  if (result.focus_back)
    focused_ = name;  // back into the box, without its enter rule: the typed text stays
}

void MainForm::BuildEventTable() {
  auto& e = events_;
  e["cboDft"].click = [this] { cboDftClick(); };
  e["edtFreq"] = {[this] { edtFreqEnter("edtFreq"); }, [this] { edtFreqExit(); }, nullptr, nullptr,
                  NumericKeyFilter};
  e["cboBaud"].click = [this] { cboBaudClick(); };
  e["cboPolarity"].click = [this] { cboPolarityClick(); };
  e["cboBandWidth"].click = [this] { cboBandWidthClick(); };
  for (int c = 0; c < 6; ++c) {
    const std::string edit = Format("Edit%d", c + 1);
    e[edit] = {[this, edit] { edtAddrEnter(edit); }, [this] { edtAddrExit(); },
               [this, c] { Edit1KeyUp(c); }, nullptr, AddressKeyFilter};
    e[Format("CheckBox%d", c + 1)].click = [this, c] { CheckBox1Click(c); };
    const std::string swtm = Format("edtSWTM%d", c);
    // A time box: Enter commits it like the other numeric boxes.
    e[swtm] = {[this, swtm] { edtSWTM0Enter(swtm); }, [this, c] { edtSWTM0Exit(c); }, nullptr,
               nullptr, AddressKeyFilter};
  }
  for (int s = 0; s < layout::kSlots; ++s)
    e[Format("cboFun%d", s + 1)].click = [this, s] { cboFunClick(s); };
  e["ComboBox1"].click = [this] { ComboBox1Click(); };
  for (int f = 0; f < 4; ++f) {
    for (const char* box : {"edtHeader", "edtTrailer", "edtTimeout", "edtFC"})
      e[Format("%s%d", box, f)].filter = HexFieldKeyFilter;
  }
  e["Edit7"] = {[this] { Edit7Enter(); }, [this] { Edit7Exit(); }, nullptr, nullptr,
                EndCodeKeyFilter};
  e["edtMDly"] = {[this] { edtFreqEnter("edtMDly"); }, [this] { edtMDlyExit(); }, nullptr, nullptr,
                  AddressKeyFilter};
  e["edtSLC"] = {[this] { edtFreqEnter("edtSLC"); }, [this] { edtSLCExit(0); }, nullptr, nullptr,
                 AddressKeyFilter};
  e["edtORC"] = {[this] { edtFreqEnter("edtORC"); }, [this] { edtSLCExit(1); }, nullptr, nullptr,
                 AddressKeyFilter};
  for (int n = 0; n < layout::kOutputs; ++n) {
    const std::string period = Format("edtPlsPer%d", n);
    e[period] = {[this, period] { edtFreqEnter(period); }, [this, n] { edtPlsPer0Exit(n); },
                 nullptr, nullptr, NumericKeyFilter};
    e[Format("chkOutput%d", n)].click = [this, n] { chkOutput0Click(n); };
  }
  e["edtPassword"] = {[this] { edtFreqEnter("edtPassword"); }, [this] { edtPasswordExit(0); },
                      nullptr, nullptr, NumericKeyFilter};
  e["edtReadPass"] = {[this] { edtFreqEnter("edtReadPass"); }, [this] { edtPasswordExit(1); },
                      nullptr, nullptr, NumericKeyFilter};
  e["Edit9"] = {nullptr, [this] { Edit9Exit(); }, nullptr, nullptr, AddressKeyFilter};
  e["Edit10"] = {nullptr, [this] { Edit10Exit(); }, nullptr, nullptr, AddressKeyFilter};
  e["cboScaler"].click = [this] { cboScalerClick(); };
  for (int t = 0; t <= 5; ++t)
    e[Format("chkCtl%d", t)].click = [this, t] { chkCtl0Click(t); };
  e["ComboBox5"].click = [this] { ComboBox5Click(); };
  e["ComboBox2"].click = [this] { ComboBox2Click(); };
  e["ComboBox3"].click = [this] { ComboBox3Click(1); };
  e["ComboBox4"].click = [this] { ComboBox3Click(2); };
  e["CheckBox8"].click = [this] { CheckBox8Click(); };
  e["CheckBox9"].click = [this] { CheckBox9Click(); };
  e["chkFunPass"].click = [this] { chkFunPassClick(); };
  e["chkPower"].click = [this] { chkPowerClick(); };
  e["chkROE"].click = [this] { chkROEClick(); };
  e["chkORC"].click = [this] { chkORCClick(); };
  e["CheckBox7"].click = [this] { CheckBox7Click(); };
  e["chkAESEN"].click = [this] { chkAESENClick(); };
  e["chkOTAEN"].click = [this] { chkOTAENClick(); };
  e["cboLng"].click = [this] { cboLngClick(); };
}

}  // namespace ledsign
