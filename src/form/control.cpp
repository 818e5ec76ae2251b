/*
 * Names of control kinds, the test for kinds that take input, and the rule for how captions are
 * shown.
 */
#include "form/control.h"

namespace ledsign {

const char* KindName(ControlKind kind) {
  switch (kind) {
    case ControlKind::Tab:
      return "tab";
    case ControlKind::Pane:
      return "pane";
    case ControlKind::Group:
      return "group";
    case ControlKind::Panel:
      return "panel";
    case ControlKind::Label:
      return "label";
    case ControlKind::Edit:
      return "edit";
    case ControlKind::MaskEdit:
      return "maskedit";
    case ControlKind::ComboBox:
      return "list";
    case ControlKind::CheckBox:
      return "checkbox";
    case ControlKind::MenuItem:
      return "menuitem";
    case ControlKind::StatusBar:
      return "statusbar";
  }
  // Reached only for a value outside the enumerators, since each kind returns above.
  return "control";
}

bool IsInputKind(ControlKind kind) {
  switch (kind) {
    case ControlKind::Edit:
    case ControlKind::MaskEdit:
    case ControlKind::ComboBox:
    case ControlKind::CheckBox:
      return true;
    // All other kinds, labels and menu items among them, take no input.
    default:
      return false;
  }
}

std::string ShownCaption(const std::string& caption) {
  std::string shown;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    shown.push_back(caption[i]);
    // After an '&' is copied, a second '&' right behind it is skipped, so "A&&B" shows as "A&B"; a
    // single '&' is kept as it is.
    if (caption[i] == '&' && i + 1 < caption.size() && caption[i + 1] == '&')
      ++i;
  }
  return shown;
}

}  // namespace ledsign
