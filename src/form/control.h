#pragma once
// One control of the main window as the form model holds it. The window creates one widget per
// control, with the control's name as its object name, and mirrors these values into it.

#include <string>
#include <vector>

namespace ledsign {

enum class ControlKind {
  Tab,       // a tab-like label above the panes
  Pane,      // one of the stacked panes
  Group,     // a group box with a caption
  Panel,     // a plain panel
  Label,     // a read-out: `caption` is the fixed text before it, `text` what it shows
  Edit,      // an edit box
  MaskEdit,  // an edit box of two-character hex fields separated by ";"
  ComboBox,  // a drop-down list
  CheckBox,
  MenuItem,
  StatusBar,
};

struct Control {
  std::string name;
  ControlKind kind = ControlKind::Label;
  std::string parent;  // empty: placed on the window itself (or the menu bar)
  int tag = 0;
  std::string caption;  // as the window holds it; "&&" shows as one "&"
  std::vector<std::string> items;
  std::string text;
  int index = -1;  // selected item; -1 for none
  bool checked = false;
  bool enabled = true;
  bool visible = true;
  int max_length = 0;     // characters an edit box takes; 0 for no limit
  std::string unit;       // the fixed text after an edit box ("Sec", "00Hz")
  std::string shortcut;   // menu items
  std::string hint;       // tooltip
  bool password = false;  // shown as "*"
  // The box's rule refused the text it was last given; cleared once the rule accepts one or the
  // window shows a new image.
  bool refused = false;
  // Edit boxes: where typing goes in. The selection of `selected` characters starts at `cursor`;
  // a cursor of -1 stands after the last character.
  int cursor = -1;
  int selected = 0;
};

const char* KindName(ControlKind kind);
// Edit boxes, lists and check boxes: the controls that take the user's input.
bool IsInputKind(ControlKind kind);

// The text a caption shows: "&&" becomes "&".
std::string ShownCaption(const std::string& caption);

}  // namespace ledsign
