#include "ui/main_window_widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QScrollArea>
#include <QStackedLayout>
#include <QStatusBar>
#include <QVBoxLayout>

#include "common/text.h"
#include "form/input_help.h"
#include "ui/form_line_edit.h"

namespace ledsign {

QString MnemonicCaption(const std::string& caption) {
  return QString::fromStdString(caption);
}

QString PlainCaption(const std::string& caption) {
  return QString::fromStdString(ShownCaption(caption));
}

namespace {

// The letter of each menu and menu item that Alt (in the menu bar) or the letter alone (in an open
// menu) chooses; each is unique within its menu.
const std::map<std::string, char, std::less<>> kMenuMnemonics = {
    {"File1", 'F'},           {"Open1", 'O'},   {"Save1", 'S'},          {"SaveAs1", 'A'},
    {"Exit1", 'x'},           {"Pager1", 'P'},  {"Read1", 'R'},          {"Write1", 'W'},
    {"Verify1", 'V'},         {"System1", 'S'}, {"CheckFirmware1", 'C'}, {"AdminMode2", 'A'},
    {"LEDSignCommand1", 'L'},
};

// How a box whose text was refused stands out until it holds an accepted value.
constexpr const char* kRefusedStyle =
    "QLineEdit { border: 2px solid #d32f2f; background: #fff0f0; }";

// Wide enough for the form it holds: the window opens showing all of it where the screen allows.
class FormScrollArea : public QScrollArea {
 public:
  QSize sizeHint() const override {
    if (widget() == nullptr)
      return QScrollArea::sizeHint();
    const int frame = 2 * frameWidth();
    return widget()->sizeHint() + QSize(frame, frame);
  }

 protected:
  // The form asks for another size (a group shown or hidden), also while the window is still
  // hidden: the window's layout must not keep the size the area asked for before.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == widget() && event->type() == QEvent::LayoutRequest) {
      updateGeometry();
      QEvent fit(QEvent::LayoutRequest);  // the form takes its new size in the viewport now
      QScrollArea::event(&fit);
    }
    return QScrollArea::eventFilter(watched, event);
  }
};

}  // namespace

QString MenuCaption(const Control& item) {
  std::string caption = item.caption;
  if (const auto it = kMenuMnemonics.find(item.name); it != kMenuMnemonics.end()) {
    if (const auto at = caption.find(it->second); at != std::string::npos)
      caption.insert(at, 1, '&');
  }
  return MnemonicCaption(caption);
}

void ShowInputHelp(const MainWindowWidgets& widgets, const std::vector<Control>& controls) {
  for (const Control& c : controls) {
    if (c.kind != ControlKind::Edit && c.kind != ControlKind::MaskEdit)
      continue;
    const auto it = widgets.widgets.find(c.name);
    if (it == widgets.widgets.end())
      continue;
    QWidget* box = it->second;
    if (box->property(kRefusedProperty).toBool() != c.refused) {
      box->setProperty(kRefusedProperty, c.refused);
      box->setStyleSheet(c.refused ? kRefusedStyle : "");
    }
    if (c.name == "edtFreq" && widgets.frequency_mhz != nullptr)
      widgets.frequency_mhz->setText(QString::fromStdString(FrequencyInMegahertz(c.text)));
  }
}

namespace {

constexpr int kProgressPanelWidth = 370;
constexpr int kActivityPanelWidth = 100;
// The smallest window: below it the scrolled form would show too little to work with.
constexpr int kMinimumWindowWidth = 640;
constexpr int kMinimumWindowHeight = 480;

// A read-out that serves as the caption of the list after it (shown and hidden together).
const std::map<std::string, std::string, std::less<>> kCaptionReadOuts = {
    {"cboBandWidth", "Label92"}};

class Builder {
 public:
  Builder(QMainWindow& window, const std::vector<Control>& controls)
      : window_(window), controls_(controls) {
    for (const Control& c : controls_)
      children_[c.parent].push_back(&c);
  }

  MainWindowWidgets Build() {
    for (const Control& c : controls_) {
      if (c.kind == ControlKind::MenuItem || c.kind == ControlKind::StatusBar || c.name == "PB1")
        continue;
      out_.widgets[c.name] = Create(c);
    }
    BuildMenu();
    BuildStatusBar();
    BuildCentral();
    SetTabOrder();
    return std::move(out_);
  }

 private:
  QWidget* W(const std::string& name) { return out_.widgets.at(name); }

  QWidget* Create(const Control& c) {
    QWidget* w = nullptr;
    switch (c.kind) {
      case ControlKind::Tab: {
        auto* tab = new QLabel(PlainCaption(c.caption));
        tab->setFrameStyle(QFrame::Panel | QFrame::Raised);
        tab->setMargin(4);
        w = tab;
        break;
      }
      case ControlKind::Pane:
      case ControlKind::Group:
        w = new QGroupBox(MnemonicCaption(c.caption));
        break;
      case ControlKind::Panel:
        w = new QFrame;
        break;
      case ControlKind::Label:
        w = new QLabel(PlainCaption(c.caption));
        break;
      case ControlKind::Edit:
      case ControlKind::MaskEdit: {
        auto* edit = new FormLineEdit(c.kind == ControlKind::MaskEdit);
        // The fields of a masked box line up under each other in a fixed-pitch font.
        if (c.kind == ControlKind::MaskEdit)
          edit->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        if (c.max_length > 0)
          edit->setMaxLength(c.max_length);
        if (c.password)
          edit->setEchoMode(QLineEdit::Password);
        // Wide enough for what the box takes, never wider than a column.
        const int chars = c.max_length > 0 ? std::min(c.max_length, 24) + 2 : 0;
        if (chars > 0) {
          const int width = edit->fontMetrics().horizontalAdvance(QString(chars, '0')) + 12;
          edit->setMinimumWidth(width);
          if (c.max_length <= 16)
            edit->setMaximumWidth(width);
        }
        w = edit;
        break;
      }
      case ControlKind::ComboBox: {
        auto* combo = new QComboBox;
        for (const std::string& item : c.items)
          combo->addItem(QString::fromStdString(item));
        combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        w = combo;
        break;
      }
      case ControlKind::CheckBox:
        w = new QCheckBox(MnemonicCaption(c.caption));
        break;
      case ControlKind::MenuItem:
      case ControlKind::StatusBar:
        break;
    }
    w->setObjectName(QString::fromStdString(c.name));
    if (!c.hint.empty())
      w->setToolTip(QString::fromStdString(c.hint));
    return w;
  }

  QLabel* Companion(const std::string& owner, const QString& text) {
    auto* label = new QLabel(text);
    out_.companions[owner].push_back(label);
    return label;
  }

  // One control in a caption | input | unit grid.
  void AddRow(QGridLayout* grid, const Control& c) {
    const int row = grid->rowCount();
    QWidget* w = W(c.name);
    switch (c.kind) {
      case ControlKind::Edit:
      case ControlKind::MaskEdit:
      case ControlKind::ComboBox: {
        if (const auto it = kCaptionReadOuts.find(c.name); it != kCaptionReadOuts.end()) {
          grid->addWidget(W(it->second), row, 0);
        } else if (!c.caption.empty()) {
          grid->addWidget(Companion(c.name, PlainCaption(c.caption)), row, 0);
        }
        if (c.unit.empty()) {
          grid->addWidget(w, row, 1);
        } else {
          // The unit follows the box directly, however wide the column is.
          auto* box_and_unit = new QHBoxLayout;
          box_and_unit->addWidget(w);
          box_and_unit->addWidget(Companion(c.name, QString::fromStdString(c.unit)));
          if (c.name == "edtFreq")
            AddFrequencyReadout(box_and_unit);
          box_and_unit->addStretch(1);
          grid->addLayout(box_and_unit, row, 1);
        }
        break;
      }
      case ControlKind::Group:
      case ControlKind::Panel:
      case ControlKind::Pane:
        LayOut(c.name);
        grid->addWidget(w, row, 0, 1, 3);
        break;
      default:
        grid->addWidget(w, row, 0, 1, 3);
        break;
    }
  }

  // The frequency in MHz beside its box, so that nobody has to count the digits.
  void AddFrequencyReadout(QHBoxLayout* row) {
    QLabel* readout = Companion("edtFreq", "");
    readout->setObjectName("lblFreqMHz");
    readout->setToolTip("The frequency in the box, in MHz");
    readout->setMinimumWidth(readout->fontMetrics().horizontalAdvance("0000.0000 MHz"));
    row->addSpacing(8);
    row->addWidget(readout);
    out_.frequency_mhz = readout;
  }

  bool IsCaptionReadOut(const std::string& name) const {
    for (const auto& [list, label] : kCaptionReadOuts) {
      if (label == name)
        return true;
    }
    return false;
  }

  QGridLayout* Grid(QWidget* container) {
    auto* grid = new QGridLayout(container);
    grid->setColumnStretch(3, 1);  // an empty column takes the spare width
    grid->setVerticalSpacing(4);
    return grid;
  }

  void LayOut(const std::string& name) {
    if (name == "grpNormal")
      return LayOutNormalPane();
    if (name == "GroupBox3")
      return LayOutCapcodes();
    if (name == "grpSerial")
      return LayOutFeatures();
    if (name == "Panel3")
      return LayOutReadOuts();
    QGridLayout* grid = Grid(W(name));
    for (const Control* c : children_[name]) {
      if (!IsCaptionReadOut(c->name))
        AddRow(grid, *c);
    }
    grid->setRowStretch(grid->rowCount(), 1);
  }

  // The front pane: Frequency and Features side by side, the capcodes below.
  void LayOutNormalPane() {
    auto* pane = W("grpNormal");
    auto* grid = new QGridLayout(pane);
    for (const char* group : {"GroupBox2", "grpSerial", "GroupBox3", "GroupBox7"})
      LayOut(group);
    grid->addWidget(W("GroupBox2"), 0, 0);
    grid->addWidget(W("grpSerial"), 0, 1);
    grid->addWidget(W("GroupBox3"), 1, 0, 1, 2);
    grid->addWidget(W("GroupBox7"), 2, 0, 1, 2);
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(3, 1);  // an empty column takes the spare width
    out_.background.push_back(pane);
    for (const char* group : {"GroupBox2", "grpSerial", "GroupBox3"})
      out_.background.push_back(W(group));
  }

  // One row per capcode: its box, "ON", the four message types and the switch time.
  void LayOutCapcodes() {
    auto* grid = new QGridLayout(W("GroupBox3"));
    grid->setVerticalSpacing(4);
    for (int f = 0; f < 4; ++f) {
      const Control& first = *Find(Format("cboFun%d", f + 1));
      grid->addWidget(new QLabel(PlainCaption(first.caption)), 0, 3 + f);
    }
    grid->addWidget(new QLabel(PlainCaption(Find("edtSWTM0")->caption)), 0, 7);
    for (int c = 0; c < 6; ++c) {
      const int row = c + 1;
      const std::string edit = Format("Edit%d", c + 1);
      grid->addWidget(Companion(edit, PlainCaption(Find(edit)->caption)), row, 0);
      grid->addWidget(W(edit), row, 1);
      grid->addWidget(W(Format("CheckBox%d", c + 1)), row, 2);
      for (int f = 0; f < 4; ++f)
        grid->addWidget(W(Format("cboFun%d", 4 * c + f + 1)), row, 3 + f);
      grid->addWidget(W(Format("edtSWTM%d", c)), row, 7);
    }
    grid->setColumnStretch(8, 1);
  }

  // The language panel lies over the time-out and read-password boxes: they keep their place in
  // the Tab order but cannot be seen.
  void LayOutFeatures() {
    QGridLayout* grid = Grid(W("grpSerial"));
    auto* covered = new QWidget;
    QGridLayout* covered_grid = Grid(covered);
    covered_grid->setContentsMargins(0, 0, 0, 0);
    for (const Control* c : children_["grpSerial"]) {
      if (c->name == "edtSLC")
        AddRow(grid, *c);
      else if (c->name != "panLang")
        AddRow(covered_grid, *c);
    }
    LayOut("panLang");
    auto* lang = W("panLang");
    lang->setAutoFillBackground(true);
    auto* area = new QWidget;
    auto* stack = new QStackedLayout(area);
    stack->setStackingMode(QStackedLayout::StackAll);
    stack->addWidget(covered);
    stack->addWidget(lang);
    stack->setCurrentWidget(lang);
    grid->addWidget(area, grid->rowCount(), 0, 1, 3);
    grid->setRowStretch(grid->rowCount(), 1);
  }

  void LayOutReadOuts() {
    auto* row = new QHBoxLayout(W("Panel3"));
    for (const Control* c : children_["Panel3"]) {
      W(c->name)->setMinimumWidth(110);
      row->addWidget(W(c->name));
    }
    row->addStretch(1);
  }

  void BuildCentral() {
    auto* central = new QWidget;
    central->setObjectName("TfrmAirClient");
    auto* column = new QVBoxLayout(central);
    column->setSpacing(2);

    auto* tabs = new QHBoxLayout;
    tabs->setSpacing(0);
    for (const char* tab : {"stcCode", "stcFeatures", "stcAES"})
      tabs->addWidget(W(tab));
    tabs->addStretch(1);
    W(kSink)->setFixedSize(0, 0);
    tabs->addWidget(W(kSink));
    column->addLayout(tabs);

    auto* pane_area = new QWidget;
    out_.panes = new QStackedLayout(pane_area);
    out_.panes->setStackingMode(QStackedLayout::StackAll);
    for (const char* pane : {"grpNormal", "GroupBox1", "groupAES"}) {
      LayOut(pane);
      out_.panes->addWidget(W(pane));
      W(pane)->setAutoFillBackground(true);
    }
    // Only the front pane decides the window's size.
    for (const char* pane : {"GroupBox1", "groupAES"})
      W(pane)->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    out_.panes->setCurrentWidget(W("grpNormal"));
    column->addWidget(pane_area, 1);

    LayOut("Panel3");
    column->addWidget(W("Panel3"));
    column->addWidget(W("CheckBox7"));
    out_.background.push_back(central);
    out_.background.push_back(pane_area);

    // The form keeps the size it asks for, centred in a larger window; a smaller window scrolls
    // it instead of squeezing its rows into each other.
    central->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    auto* holder = new QWidget;
    holder->setObjectName("FormHolder");
    auto* centring = new QGridLayout(holder);
    centring->setContentsMargins(0, 0, 0, 0);
    centring->addWidget(central, 0, 0, Qt::AlignCenter);
    out_.scroll = new FormScrollArea;
    out_.scroll->setObjectName("FormScrollArea");
    out_.scroll->setFrameShape(QFrame::NoFrame);
    out_.scroll->setWidgetResizable(true);
    out_.scroll->setWidget(holder);
    out_.background.push_back(holder);
    window_.setCentralWidget(out_.scroll);
    window_.setMinimumSize(kMinimumWindowWidth, kMinimumWindowHeight);
  }

  void BuildMenu() {
    for (const Control* top : children_[""]) {
      if (top->kind != ControlKind::MenuItem)
        continue;
      QMenu* menu = window_.menuBar()->addMenu(MenuCaption(*top));
      menu->setObjectName(QString::fromStdString(top->name));
      menu->menuAction()->setObjectName(QString::fromStdString(top->name));
      out_.menus[top->name] = menu;
      out_.actions[top->name] = menu->menuAction();
      for (const Control* item : children_[top->name]) {
        QAction* action =
            item->caption == "-" ? menu->addSeparator() : menu->addAction(MenuCaption(*item));
        action->setObjectName(QString::fromStdString(item->name));
        if (!item->shortcut.empty())
          action->setShortcut(QKeySequence(QString::fromStdString(item->shortcut)));
        out_.actions[item->name] = action;
      }
    }
  }

  void BuildStatusBar() {
    auto* bar = new QStatusBar;
    bar->setObjectName("StatusBar1");
    bar->setSizeGripEnabled(false);
    out_.progress = new QProgressBar;
    out_.progress->setObjectName("PB1");
    out_.progress->setTextVisible(false);
    out_.progress->setFixedWidth(kProgressPanelWidth);
    out_.progress->setMaximumHeight(16);
    out_.activity = new QLabel;
    out_.activity->setObjectName("StatusText");
    out_.activity->setMinimumWidth(kActivityPanelWidth);
    bar->addWidget(out_.progress);
    bar->addWidget(out_.activity, 1);
    window_.setStatusBar(bar);
  }

  // The Tab order follows the window's control list, covered pane included.
  void SetTabOrder() {
    QWidget* previous = nullptr;
    for (const Control& c : controls_) {
      const auto it = out_.widgets.find(c.name);
      if (it == out_.widgets.end() || it->second->focusPolicy() == Qt::NoFocus)
        continue;
      if (previous != nullptr)
        QWidget::setTabOrder(previous, it->second);
      previous = it->second;
    }
  }

  const Control* Find(const std::string& name) const {
    for (const Control& c : controls_) {
      if (c.name == name)
        return &c;
    }
    return nullptr;
  }

  static constexpr const char* kSink = "edtNull";

  QMainWindow& window_;
  const std::vector<Control>& controls_;
  std::map<std::string, std::vector<const Control*>, std::less<>> children_;
  MainWindowWidgets out_;
};

}  // namespace

MainWindowWidgets BuildMainWindowWidgets(QMainWindow& window,
                                         const std::vector<Control>& controls) {
  return Builder(window, controls).Build();
}

}  // namespace ledsign
