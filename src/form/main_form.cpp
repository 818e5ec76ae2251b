/*
 * Runs the main window's controls and events without a window: the designed controls are indexed
 * by name, and each name can be bound to enter, exit, key-up and click handlers and a key filter.
 * Focus moves run the old box's exit rule before the new box's enter rule. Typing, pasting and
 * Delete pass through the key filter, the cursor-aware insertion and then the key-up rule. Rule
 * results come back through Apply, which shows messages, redisplays fields and can pull the focus
 * back. The name index and the event table are built first in the constructor, because every later
 * step looks controls and handlers up by name.
 */
#include "form/main_form.h"

#include <algorithm>
#include <stdexcept>

#include "common/text.h"
#include "form/main_window_controls.h"
#include "form/masked_field.h"
#include "rules/key_filters.h"

namespace ledsign {

MainForm::MainForm(Prompter& prompter, std::string working_directory)
    : prompter_(prompter), working_directory_(std::move(working_directory)) {
  // by_name_ stores indices into controls_, so it can only be filled once the vector holds every
  // control; Find hands out pointers into that vector.
  controls_ = DesignedMainWindowControls();
  for (std::size_t i = 0; i < controls_.size(); ++i)
    by_name_.emplace(controls_[i].name, i);
  // The table must exist before the check boxes below are set, since SetCheckedByProgram runs
  // their click rules through events_.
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
  // Only a real change of state runs the click rule, so this runs chkCtl5's rule only if the
  // designed state was unchecked.
  SetCheckedByProgram("chkCtl5", true);
  SetCheckedByProgram("CheckBox8", true);

  // With the default progress_max_ of 100, PB1 starts as "0/100".
  SetProgress(progress_max_, 0);
  image_.StartupStamp();
  // Taken after the start-up stamping, so the stamp itself does not count as an unsaved change.
  MarkUnmodified();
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
  // An unknown name gives nullptr, not an exception; control() is the throwing variant.
  return it == by_name_.end() ? nullptr : &controls_[it->second];
}

const Control& MainForm::control(std::string_view name) const {
  const Control* c = Find(name);
  if (c == nullptr)
    throw std::out_of_range("no control named " + std::string(name));
  return *c;
}

Control& MainForm::Mutable(std::string_view name) {
  // control() adds the const; controls_ itself is a non-const member, and an unknown name throws
  // std::out_of_range here too.
  return const_cast<Control&>(control(name));
}

bool MainForm::IsInput(std::string_view name) const {
  const Control* c = Find(name);
  return c != nullptr && IsInputKind(c->kind);
}

bool MainForm::CanFocus(std::string_view name) const {
  if (!IsInput(name))
    return false;
  // Walks up the parent names until a control with no parent, or an unknown parent name, ends the
  // chain; any hidden or disabled container on the way refuses focus.
  for (const Control* c = Find(name); c != nullptr;
       c = c->parent.empty() ? nullptr : Find(c->parent)) {
    if (!c->visible || !c->enabled)
      return false;
  }
  return true;
}

// --- Input -----------------------------------------------------------------------------------

void MainForm::Focus(std::string_view name) {
  // Refocusing the focused control does nothing, so neither rule runs twice.
  if (name == focused_ || Find(name) == nullptr)
    return;
  // focused_ changes before the exit rule runs, so that rule can set it again, as Apply does with
  // focus_back; `old` keeps the name whose exit rule must run.
  const std::string old = focused_;
  const std::string target(name);
  focused_ = target;
  RunExit(old);
  // The exit rule kept or moved the focus: the target's enter rule is skipped and
  // typed_since_entered_ stays as it was.
  if (focused_ != target)
    return;
  typed_since_entered_ = false;
  RunEnter(target);
  // Entering a box by the keyboard selects a masked box's whole text, so that typing fills it
  // afresh; the other boxes take typing after their text.
  Control& box = Mutable(target);
  const bool masked = box.kind == ControlKind::MaskEdit;
  // A cursor of -1 means after the text, as InsertTyped reads it; for an 8-character masked text,
  // cursor 0 with 8 selected covers everything.
  box.cursor = masked ? 0 : -1;
  box.selected = masked ? static_cast<int>(box.text.size()) : 0;
}

bool MainForm::CommitTyping() {
  const int shown_before = prompter_.shown();
  Focus(kInputSink);
  // Any message the exit rule showed raises the prompter's count, so a rule that complains without
  // keeping the focus still returns false.
  return focused_ == kInputSink && prompter_.shown() == shown_before;
}

KeyVerdict MainForm::KeyPress(char ch) {
  const auto it = events_.find(focused_);
  // A box without a filter takes every character but Enter, which a one-line box ignores.
  KeyVerdict verdict = ch == kEnterKey ? KeyVerdict::Discard() : KeyVerdict::Keep(ch);
  // A filter replaces the default verdict entirely, so the filter alone decides whether Enter is
  // kept.
  if (it != events_.end() && it->second.filter != nullptr)
    verdict = it->second.filter(ch);
  if (verdict.message)
    prompter_.Show(*verdict.message);
  if (verdict.to_input_sink)
    Focus(kInputSink);
  return verdict;
}

void MainForm::KeyUp(std::string_view text) {
  Control& box = Mutable(focused_);
  // The window's text replaces the box's as a whole, and the cursor goes to its end.
  box.text = std::string(text);
  box.cursor = -1;
  box.selected = 0;
  RunKeyUp(box.name);
}

void MainForm::RunKeyUp(const std::string& name) {
  typed_since_entered_ = true;  // typed, pasted or deleted: the box holds what the user made
  const auto it = events_.find(name);
  if (it != events_.end() && it->second.key_up)
    it->second.key_up();
}

void MainForm::InsertTyped(Control& box, std::string_view typed) {
  const int length = static_cast<int>(box.text.size());
  // A negative cursor means the end, and a larger one is clamped to it; with "1234", cursor 1 and
  // selected 5, from is 1 and selected is clamped to 3.
  const int from = box.cursor < 0 ? length : std::min(box.cursor, length);
  const int selected = std::clamp(box.selected, 0, length - from);
  if (box.kind == ControlKind::MaskEdit) {
    MaskedEdit edit{box.text, from};
    int blank = selected;
    for (const char ch : typed) {
      edit = TypeIntoMask(edit.text, edit.cursor, blank, ch);
      // Only the first typed character replaces the selection; later ones go into the fields after
      // it.
      blank = 0;
    }
    box.text = edit.text;
    box.cursor = edit.cursor;
    box.selected = 0;
    return;
  }
  std::string text = box.text;
  std::size_t at = static_cast<std::size_t>(from);
  if (typed == std::string_view(&kBackspaceKey, 1)) {
    // Without a selection Backspace removes the character before the cursor; at position 0 the
    // erase below removes nothing.
    if (selected == 0 && at > 0)
      text.erase(--at, 1);
    else
      text.erase(at, static_cast<std::size_t>(selected));
  } else {
    const std::size_t kept = text.size() - static_cast<std::size_t>(selected);
    std::size_t room = typed.size();
    // With max_length 6 and "12345" holding 2 selected characters, kept is 3 and room is 3; with
    // six characters and nothing selected, room is 0 and nothing goes in.
    if (box.max_length > 0)
      room = kept < static_cast<std::size_t>(box.max_length)
                 ? static_cast<std::size_t>(box.max_length) - kept
                 : 0;
    const std::string_view put = typed.substr(0, std::min(room, typed.size()));
    // This only happens when the text without its selection already fills max_length or more.
    if (put.empty() && selected > 0 && room == 0)
      return;  // a full box keeps its selection when nothing can go in
    text.replace(at, static_cast<std::size_t>(selected), put);
    at += put.size();
  }
  box.text = text;
  box.cursor = static_cast<int>(at);
  box.selected = 0;
}

KeyVerdict MainForm::Type(char ch) {
  const std::string name = focused_;
  const Control* box = Find(name);
  // ";" belongs to a masked box itself: it moves on to the next field.
  if (box != nullptr && box->kind == ControlKind::MaskEdit && ch == kMaskSeparator) {
    InsertTyped(Mutable(name), std::string_view(&ch, 1));
    RunKeyUp(name);
    return KeyVerdict::Keep(ch);
  }
  const KeyVerdict verdict = KeyPress(ch);
  // Nothing is put in when the filter dropped the character or moved the focus, for example Enter
  // to the input sink.
  if (!verdict.keep || focused_ != name)
    return verdict;
  // A masked box takes no Backspace: it would pull the fields out of their places.
  if (box->kind != ControlKind::MaskEdit || *verdict.keep != kBackspaceKey) {
    const char typed = *verdict.keep;
    InsertTyped(Mutable(name), std::string_view(&typed, 1));
  }
  RunKeyUp(name);
  return verdict;
}

void MainForm::Paste(std::string_view text) {
  const std::string name = focused_;
  const Control& box = control(name);
  if (box.kind != ControlKind::Edit && box.kind != ControlKind::MaskEdit)
    return;
  const auto it = events_.find(name);
  // The filter runs here without KeyPress, so a verdict's to_input_sink does not move the focus
  // during a paste.
  const auto filter = it != events_.end() ? it->second.filter : nullptr;
  std::vector<Message> told;
  std::string typed;
  for (const char ch : text) {
    if (ch == '\r' || ch == '\n')
      continue;  // a pasted line break is no Enter
    if (box.kind == ControlKind::MaskEdit && ch == kMaskSeparator) {
      typed.push_back(ch);
      continue;
    }
    const KeyVerdict verdict = filter != nullptr ? filter(ch) : KeyVerdict::Keep(ch);
    if (verdict.message && std::find(told.begin(), told.end(), *verdict.message) == told.end()) {
      told.push_back(*verdict.message);
      prompter_.Show(*verdict.message);
    }
    // A Backspace from the filter is left out rather than erasing pasted text.
    if (verdict.keep && *verdict.keep != kBackspaceKey)
      typed.push_back(*verdict.keep);
  }
  if (typed.empty() || focused_ != name)
    return;
  // The whole accepted text goes in as one insertion, so the key-up rule runs once per paste.
  InsertTyped(Mutable(name), typed);
  RunKeyUp(name);
}

void MainForm::DeleteKey() {
  Control& box = Mutable(focused_);
  if (box.kind != ControlKind::Edit && box.kind != ControlKind::MaskEdit)
    return;
  const int length = static_cast<int>(box.text.size());
  const int from = box.cursor < 0 ? length : std::min(box.cursor, length);
  const int selected = std::clamp(box.selected, 0, length - from);
  if (box.kind == ControlKind::MaskEdit) {
    // EraseInMask blanks the range instead of removing it, keeping the fields in their places.
    const MaskedEdit edit = EraseInMask(box.text, from, selected);
    box.text = edit.text;
  } else {
    // With nothing selected one character at the cursor goes; at the end of the text nothing is
    // erased.
    box.text.erase(static_cast<std::size_t>(from),
                   static_cast<std::size_t>(selected > 0 ? selected : 1));
  }
  box.cursor = from;
  box.selected = 0;
  RunKeyUp(box.name);
}

void MainForm::SetCursor(std::string_view name, int cursor, int selected) {
  Control& box = Mutable(name);
  box.cursor = cursor;
  box.selected = selected;
}

void MainForm::SetText(std::string_view name, std::string_view text) {
  Control& box = Mutable(name);
  // A masked box lays the text into the fields its max_length gives, not the raw string.
  box.text = box.kind == ControlKind::MaskEdit ? MaskedText(text, MaskedFields(box.max_length))
                                               : std::string(text);
  box.cursor = -1;
  box.selected = 0;
}

void MainForm::SelectItem(std::string_view name, int index) {
  Control& c = Mutable(name);
  // An index outside the list becomes -1, no item, and the click rule still runs.
  c.index = (index >= 0 && index < static_cast<int>(c.items.size())) ? index : -1;
  RunClick(c.name);
}

void MainForm::SetChecked(std::string_view name, bool checked) {
  // A user's click follows the same path as the program's, so the rule also runs only on a real
  // change.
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
  // The box's refused mark follows every result, so a later accepted value clears it.
  Mutable(name).refused = result.rejected();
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
  // The brace order is enter, exit, key_up, click, filter.
  e["edtFreq"] = {[this] { edtFreqEnter("edtFreq"); }, [this] { edtFreqExit(); }, nullptr, nullptr,
                  NumericKeyFilter};
  e["cboBaud"].click = [this] { cboBaudClick(); };
  e["cboPolarity"].click = [this] { cboPolarityClick(); };
  e["cboBandWidth"].click = [this] { cboBandWidthClick(); };
  for (int c = 0; c < 6; ++c) {
    // Edit and CheckBox names count from 1 and edtSWTM names from 0, while every handler gets c
    // from 0: c = 0 binds Edit1, CheckBox1 and edtSWTM0.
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
  // The sixteen boxes edtHeader0 to edtFC3 get a key filter only, with no enter or exit rule.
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
  // Edit9 and Edit10 have no enter rule, so entering them only runs the previous box's exit rule.
  e["Edit9"] = {nullptr, [this] { Edit9Exit(); }, nullptr, nullptr, AddressKeyFilter};
  e["Edit10"] = {nullptr, [this] { Edit10Exit(); }, nullptr, nullptr, AddressKeyFilter};
  e["cboScaler"].click = [this] { cboScalerClick(); };
  // The bound is inclusive: chkCtl0 to chkCtl5, six boxes, each handler getting its own number as
  // tag.
  for (int t = 0; t <= 5; ++t)
    e[Format("chkCtl%d", t)].click = [this, t] { chkCtl0Click(t); };
  e["ComboBox5"].click = [this] { ComboBox5Click(); };
  e["ComboBox2"].click = [this] { ComboBox2Click(); };
  // ComboBox3 and ComboBox4 share one handler, told apart by the tags 1 and 2.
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
