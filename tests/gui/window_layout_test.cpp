// The main window at the sizes people give it and the help it gives in place: every visible
// control reachable in a 640x480 window, the form centred in a large one, the menus' mnemonics,
// the tooltips, the frequency in MHz, the mark of a refused box and the file and reason below a
// Save Error.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>
#include <set>

#include "fakes.h"
#include "form/input_help.h"
#include "main_window_fixture.h"
#include "ui/main_window_widgets.h"

using namespace ledsign;
using ledsign::testing::Fixture;

namespace {

// The widgets of the form's controls that a person can see in the window, the containers left out
// (a pane is larger than a small window; what it holds is checked).
std::vector<QWidget*> VisibleControls(Fixture& f) {
  std::vector<QWidget*> shown;
  const std::set<ControlKind> left_out = {ControlKind::MenuItem, ControlKind::StatusBar,
                                          ControlKind::Pane, ControlKind::Group,
                                          ControlKind::Panel};
  for (const Control& c : f.window->form().controls()) {
    if (c.name == kInputSink || left_out.count(c.kind) != 0)
      continue;
    auto* w = f.Find<QWidget>(c.name.c_str());
    if (w != nullptr && w->isVisible() && !w->visibleRegion().isNull())
      shown.push_back(w);
  }
  return shown;
}

void Resize(Fixture& f, int width, int height) {
  f.window->resize(width, height);
  QTRY_COMPARE(f.window->size(), QSize(width, height));
  QCoreApplication::processEvents();
}

// The input sink takes no input of the user's; the status bar's widgets are not the form's.
bool TakesInput(const Control& c) {
  return IsInputKind(c.kind) && c.name != kInputSink;
}

}  // namespace

class WindowLayoutTest : public QObject {
  Q_OBJECT

 private slots:
  void SmallWindowScrollsToEveryVisibleControl() {
    Fixture f;
    Resize(f, 640, 480);
    auto* scroll = f.Find<QScrollArea>("FormScrollArea");
    QVERIFY(scroll);
    // The form does not fit: it scrolls instead of squeezing its rows into each other.
    QVERIFY(scroll->verticalScrollBar()->maximum() > 0 ||
            scroll->horizontalScrollBar()->maximum() > 0);
    const std::vector<QWidget*> controls = VisibleControls(f);
    QVERIFY(controls.size() > 40);
    QWidget* viewport = scroll->viewport();
    for (QWidget* w : controls) {
      if (!scroll->widget()->isAncestorOf(w)) {  // the status bar's, always in view
        QVERIFY(
            f.window->rect().contains(QRect(w->mapTo(f.window.get(), QPoint(0, 0)), w->size())));
        continue;
      }
      // The whole box, not only its text cursor as ensureWidgetVisible() would for an edit box.
      const QPoint centre = w->mapTo(scroll->widget(), w->rect().center());
      scroll->ensureVisible(centre.x(), centre.y(), w->width() / 2 + 1, w->height() / 2 + 1);
      const QRect at(w->mapTo(viewport, QPoint(0, 0)), w->size());
      QVERIFY2(viewport->rect().contains(at), qPrintable(w->objectName()));
    }
    // The capcode rows keep their height: no two overlap.
    for (int c = 1; c < 6; ++c) {
      QWidget* upper = f.Find<QWidget>(qPrintable(QString("Edit%1").arg(c)));
      QWidget* lower = f.Find<QWidget>(qPrintable(QString("Edit%1").arg(c + 1)));
      QVERIFY(upper->geometry().bottom() < lower->geometry().top());
      QCOMPARE(upper->height(), upper->sizeHint().height());
    }
    // Nothing smaller than 640x480.
    QVERIFY(f.window->minimumSize().width() >= 640 && f.window->minimumSize().height() >= 480);
  }

  void LargeWindowCentresTheForm() {
    Fixture f;
    Resize(f, 1920, 1080);
    auto* scroll = f.Find<QScrollArea>("FormScrollArea");
    QCOMPARE(scroll->verticalScrollBar()->maximum(), 0);
    QCOMPARE(scroll->horizontalScrollBar()->maximum(), 0);
    QWidget* form = f.Find<QWidget>("TfrmAirClient");
    const QPoint centre = form->mapTo(scroll->viewport(), form->rect().center());
    const QPoint middle = scroll->viewport()->rect().center();
    QVERIFY2((centre - middle).manhattanLength() <= 4, qPrintable(QString("%1,%2 vs %3,%4")
                                                                      .arg(centre.x())
                                                                      .arg(centre.y())
                                                                      .arg(middle.x())
                                                                      .arg(middle.y())));
    QCOMPARE(form->size(), form->sizeHint());
  }

  void MenusHaveUniqueMnemonics() {
    Fixture f;
    const std::pair<const char*, int> menus[] = {
        {"File1", Qt::Key_F}, {"Pager1", Qt::Key_P}, {"System1", Qt::Key_S}};
    for (const auto& [name, key] : menus) {
      auto* menu = f.Find<QMenu>(name);
      QCOMPARE(QKeySequence::mnemonic(menu->title()), QKeySequence(Qt::ALT | key));
      // The caption's text stays as it was.
      QCOMPARE(menu->title().remove('&'),
               QString::fromStdString(f.window->form().control(name).caption));
      std::set<int> letters;
      for (QAction* item : menu->actions()) {
        if (item->isSeparator() || !item->isVisible())
          continue;
        const QKeySequence mnemonic = QKeySequence::mnemonic(item->text());
        QVERIFY2(!mnemonic.isEmpty(), qPrintable(item->text()));
        QVERIFY2(letters.insert(mnemonic[0].toCombined()).second, qPrintable(item->text()));
      }
    }
  }

  void EveryInputHasItsTooltip() {
    Fixture f;
    int inputs = 0;
    for (const Control& c : f.window->form().controls()) {
      if (!TakesInput(c))
        continue;
      ++inputs;
      auto* w = f.Find<QWidget>(c.name.c_str());
      QVERIFY2(w && !w->toolTip().isEmpty(), c.name.c_str());
    }
    QVERIFY(inputs > 100);
    QVERIFY(f.Find<QWidget>("edtFreq")->toolTip().contains("in units of 100 Hz"));
    QVERIFY(f.Find<QWidget>("Edit1")->toolTip().contains("0 to 2097151"));
  }

  void FrequencyReadoutFollowsTheBox() {
    Fixture f;
    auto* freq = f.Find<QLineEdit>("edtFreq");
    auto* mhz = f.Find<QLabel>("lblFreqMHz");
    QVERIFY(mhz && mhz->isVisible());
    QCOMPARE(mhz->text(), QString("462.0000 MHz"));
    freq->setFocus(Qt::TabFocusReason);
    QCOMPARE(mhz->text(), QString::fromUtf8("\u2014"));  // entering empties the box
    QTest::keyClicks(freq, "46312");
    QCOMPARE(mhz->text(), QString("4.6312 MHz"));
    QTest::keyClicks(freq, "50");
    QCOMPARE(mhz->text(), QString("463.1250 MHz"));
    QTest::keyClick(freq, Qt::Key_Return);
    QCOMPARE(mhz->text(), QString("463.1250 MHz"));
    // Another band puts its own frequency in.
    auto* band = f.Find<QComboBox>("cboDft");
    band->setFocus(Qt::TabFocusReason);
    band->setCurrentIndex(6);
    emit band->activated(6);
    QCOMPARE(mhz->text(), QString("85.9550 MHz"));
  }

  void RefusedBoxIsMarkedUntilItHoldsAnAcceptedValue() {
    Fixture f;
    auto* freq = f.Find<QLineEdit>("edtFreq");
    QVERIFY(!freq->property(kRefusedProperty).toBool());
    freq->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(freq, "5000000");
    QTest::keyClick(freq, Qt::Key_Return);
    QCOMPARE(f.prompter.shown.size(), 1u);
    QVERIFY(freq->property(kRefusedProperty).toBool());
    QVERIFY(!freq->styleSheet().isEmpty());
    QVERIFY(!f.Find<QWidget>("edtSLC")->property(kRefusedProperty).toBool());
    freq->selectAll();
    QTest::keyClicks(freq, "4630000");
    QTest::keyClick(freq, Qt::Key_Return);
    QCOMPARE(f.prompter.shown.size(), 1u);
    QVERIFY(!freq->property(kRefusedProperty).toBool());
    QVERIFY(freq->styleSheet().isEmpty());
  }

  void SaveErrorNamesTheFileAndTheReason() {
    Fixture f;
    const std::string path = f.Path("no-such-folder/x.tbl");
    f.dialogs.save_answer = path;
    f.window->SaveAs1Click();
    QCOMPARE(f.prompter.shown.size(), 1u);
    QCOMPARE(f.prompter.shown[0].text, std::string("Save Error!"));
    QCOMPARE(f.prompter.causes.size(), 1u);
    QCOMPARE(f.prompter.causes[0], path + ": No such file or directory");

    f.dialogs.open_answer = f.Path("missing.tbl");
    f.window->Open1Click();
    QCOMPARE(f.prompter.shown.back().text, std::string("Open Error!"));
    QCOMPARE(f.prompter.causes.back(), f.Path("missing.tbl") + ": No such file or directory");
  }
};

QTEST_MAIN(WindowLayoutTest)
#include "window_layout_test.moc"
