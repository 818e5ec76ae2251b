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
};

// Creates every widget on `window` (central widget, menu bar, status bar). The covered panes stay
// visible underneath the front one, so their inputs remain in the Tab order.
MainWindowWidgets BuildMainWindowWidgets(QMainWindow& window, const std::vector<Control>& controls);

// A caption as a widget with mnemonics shows it: the form's "&&" is already Qt's escaped "&".
QString MnemonicCaption(const std::string& caption);
// A caption as plain text: "&&" shows as "&".
QString PlainCaption(const std::string& caption);

}  // namespace ledsign
