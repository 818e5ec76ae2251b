// ledsign-cli controls: what `edit --set` can reach, with captions and accepted values.

#include <map>

#include "app/command.h"
#include "common/text.h"
#include "form/main_form.h"

namespace ledsign::cli {

namespace {

// What an edit box takes, by the rule behind it.
std::string AcceptedText(const Control& c) {
  // Exact names are looked up before the prefix rules below, so Edit7 reads as two hex digits
  // rather than as a capcode.
  static const std::map<std::string, std::string> by_name = {
      {"edtFreq", "frequency in units of 100 Hz within the band of cboDft, on its channel grid"},
      {"edtSLC", "0..255 seconds"},
      {"edtORC", "0..255 minutes"},
      {"edtReadPass", "up to 10 digits or '.' (empty: no read password)"},
      {"edtMDly", "0..65000 seconds"},
      {"Edit7", "two hexadecimal digits"},
  };
  if (const auto it = by_name.find(c.name); it != by_name.end())
    return it->second;
  if (c.name.rfind("edtSWTM", 0) == 0)
    return "0..25 seconds";
  if (c.name.rfind("Edit", 0) == 0)
    return "capcode 0..2097151";
  if (c.kind == ControlKind::MaskEdit) {
    // Each byte takes two digits and a separator, but the last byte has no separator. For
    // max_length 11, that is (11+1)/3 = 4 bytes.
    return Format("up to %d bytes as two hex digits each (0D0A, or 0D;0A: ';' ends a field)",
                  (c.max_length + 1) / 3);
  }
  return "text";
}

// When a control is reachable only in some states.
std::string Condition(const MainForm& form, const Control& c) {
  if (c.name == "cboBandWidth")
    return "  [new firmware only]";
  if (c.parent == "Panel2")
    return "  [while CheckBox8 is off]";
  // Walks up the parent chain through Find until a parent name is empty or not found. Any ancestor
  // named grpPara, or starting with grpFun, gives the chkCtl5 condition.
  for (const Control* p = &c; p != nullptr;
       p = p->parent.empty() ? nullptr : form.Find(p->parent)) {
    if (p->name == "grpPara" || p->name.rfind("grpFun", 0) == 0)
      return "  [while chkCtl5 is on]";
  }
  return "";
}

}  // namespace

int RunControls(CommandContext& context) {
  if (!context.args.empty())
    return UsageError(context, "usage: controls");
  // A fresh form, started without a table, so that visibility and focusability are those of a
  // newly started window.
  MainForm form(context.prompter, context.working_directory);
  form.Refresh();
  form.StartWithoutTable();
  form.SetChecked("CheckBox8", false);  // shows the line settings, so that they are listed too
  for (const Control& c : form.controls()) {
    // Only controls that can take focus in that state are listed; the input sink is left out.
    if (!form.CanFocus(c.name) || c.name == kInputSink)
      continue;
    std::string accepted;
    switch (c.kind) {
      case ControlKind::ComboBox:
        for (const auto& item : c.items)
          accepted += (accepted.empty() ? "" : " | ") + item;
        // Besides its text, an item can be given by its position, counted from 0.
        accepted += Format("  (or #0..#%zu)", c.items.size() - 1);
        break;
      case ControlKind::CheckBox:
        accepted = "on | off";
        break;
      default:
        accepted = AcceptedText(c);
    }
    // Name and caption are padded to 14 and 28 columns, so the accepted values line up.
    std::fprintf(context.out, "%-14s %-28s %s%s\n", c.name.c_str(), ShownCaption(c.caption).c_str(),
                 accepted.c_str(), Condition(form, c).c_str());
  }
  return kExitOk;
}

}  // namespace ledsign::cli
