#pragma once
// The widgets of the main window, one per control of the form model and named after it, placed in
// the layout tree the controls' parents describe.

#include <QString>
#include <map>
#include <string>
#include <vector>

#include "form/control.h"

class QAction;
class QLabel;
class QMainWindow;
class QMenu;
class QProgressBar;
class QScrollArea;
class QStackedLayout;
class QWidget;

namespace ledsign {

struct MainWindowWidgets {
  std::map<std::string, QWidget*, std::less<>> widgets;  // every control shown as a widget
  std::map<std::string, QAction*, std::less<>> actions;  // the menu items
  std::map<std::string, QMenu*, std::less<>> menus;      // the menu bar's menus
  // Caption and unit labels that come and go with the control they belong to.
  std::map<std::string, std::vector<QWidget*>, std::less<>> companions;
  // Where the mouse counts as being over the window's background.
  std::vector<QWidget*> background;
  QStackedLayout* panes = nullptr;  // grpNormal, GroupBox1 and groupAES on one rectangle
  QProgressBar* progress = nullptr;
  QLabel* activity = nullptr;  // status panel 1
  // The form inside the window: scrolls when the window is smaller than the form, centres it when
  // the window is larger.
  QScrollArea* scroll = nullptr;
  QLabel* frequency_mhz = nullptr;  // edtFreq's value in MHz, beside the box
};

// Creates every widget on `window` (central widget, menu bar, status bar). The covered panes stay
// visible underneath the front one, so their inputs remain in the Tab order.
MainWindowWidgets BuildMainWindowWidgets(QMainWindow& window, const std::vector<Control>& controls);

// A caption as a widget with mnemonics shows it: the form's "&&" is already Qt's escaped "&".
QString MnemonicCaption(const std::string& caption);
// A menu's or menu item's caption with its keyboard mnemonic ("&File" for Alt+F), the text as the
// form holds it.
QString MenuCaption(const Control& item);

// What the widgets show beside the controls' own values: the frequency in MHz and the mark of a
// box whose text was refused.
void ShowInputHelp(const MainWindowWidgets& widgets, const std::vector<Control>& controls);

// The dynamic property that marks a refused box (true while marked).
inline constexpr const char* kRefusedProperty = "refused";
// A caption as plain text: "&&" shows as "&".
QString PlainCaption(const std::string& caption);

}  // namespace ledsign
