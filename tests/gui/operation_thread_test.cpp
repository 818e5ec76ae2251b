// The window's device operations on their worker thread: what they ask is asked on the GUI thread
// and the operation goes on with the answer; the form takes no edits while one runs and closing
// waits for its end; an unexpected error of an operation is shown, not thrown through the event
// loop.

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QtTest>
#include <thread>

#include "image/image_layout.h"
#include "main_window_fixture.h"
#include "sim/pty_module_server.h"

using namespace ledsign;
using ledsign::testing::Fixture;

namespace {

// Every message and question of the prompter came on this (the GUI) thread.
bool AllAskedHere(const testing::FakePrompter& prompter) {
  for (const std::thread::id caller : prompter.callers) {
    if (caller != std::this_thread::get_id())
      return false;
  }
  return true;
}

template <typename W>
W* FirstVisible(QWidget& window) {
  for (W* widget : window.findChildren<W*>()) {
    if (widget->isVisible() && widget->isEnabled())
      return widget;
  }
  return nullptr;
}

}  // namespace

class OperationThreadTest : public QObject {
  Q_OBJECT

 private slots:
  void QuestionsAreAskedOnTheGuiThreadAndTheOperationGoesOn() {
    ConfigImage locked;
    locked.Load(sim::DefaultConfiguration());
    locked.SetText(layout::kReadPassword, 10, "Secret");
    sim::ModuleSetup protected_module;
    protected_module.banks = {sim::SealedBank(locked.Dump()), sim::SealedBank(locked.Dump())};
    const sim::ModuleSetup erased_module;  // no valid bank
    struct Row {
      const char* name;
      sim::ModuleSetup setup;
      const char* action;
      std::string question;
      std::string outcome;
    };
    const Row rows[] = {
        {"read password", protected_module, "Read1", "Please Input Read Password", "Read Sucess!"},
        {"overwrite", erased_module, "Write1",
         "The program data is wrong ! Are you sure to overwrite ?", "Transmit Success!"},
    };
    for (const Row& row : rows) {
      sim::PtyModuleServer module(row.setup);
      module.Start();
      Fixture f({module.device_path()});
      f.prompter.inputs = {"Secret"};
      f.prompter.answers = {true};
      f.Trigger(row.action);
      QVERIFY2(!f.prompter.asked.empty(), row.name);
      QCOMPARE(f.prompter.asked.front().text, row.question);
      QVERIFY2(!f.prompter.shown.empty(), row.name);
      QCOMPARE(f.prompter.shown.back().text, row.outcome);
      QVERIFY2(AllAskedHere(f.prompter), row.name);
      module.Stop();
    }
  }

  void TheFormTakesNoEditsAndClosingWaitsWhileAnOperationRuns() {
    // Paced like a real line, a Verify takes seconds: long enough to type into the window.
    sim::PtyModuleServer module(sim::DemoSetup(), sim::ServeOptions{.pace = true});
    module.Start();
    Fixture f({module.device_path()});
    auto* freq = f.Find<QLineEdit>("edtFreq");
    auto* check = FirstVisible<QCheckBox>(*f.window);
    auto* list = FirstVisible<QComboBox>(*f.window);
    QVERIFY(check != nullptr && list != nullptr);
    const QString freq_text = freq->text();
    const bool checked = check->isChecked();
    const int selected = list->currentIndex();
    const ImageBytes image = f.window->form().EditedBytes();
    const std::string focused = f.window->form().focused();

    f.Action("Verify1")->trigger();
    QVERIFY(f.window->OperationRunning());
    freq->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(freq, "99");
    QTest::keyClick(freq, Qt::Key_Backspace);
    QTest::keyClick(freq, Qt::Key_Return);
    QTest::mouseClick(check, Qt::LeftButton);
    QTest::keyClick(check, Qt::Key_Space);
    QTest::keyClick(list, Qt::Key_Down);
    f.window->close();
    QVERIFY(f.window->OperationRunning());  // all of it arrived while the operation ran
    QVERIFY(f.window->isVisible());
    QVERIFY(freq->isReadOnly());
    QCOMPARE(freq->text(), freq_text);
    QCOMPARE(check->isChecked(), checked);
    QCOMPARE(list->currentIndex(), selected);
    QVERIFY(f.window->form().EditedBytes() == image);
    QCOMPARE(f.window->form().focused(), focused);

    // The close asked for meanwhile happens at the end, after the operation's own message.
    f.WaitForOperation();
    QVERIFY(!f.prompter.shown.empty());
    QVERIFY(f.prompter.shown.back().text.starts_with("Verify"));
    QTRY_VERIFY(!f.window->isVisible());

    f.window->show();
    f.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    QVERIFY(!freq->isReadOnly());
    freq->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(freq, "1");
    QCOMPARE(f.window->form().control("edtFreq").text, freq->text().toStdString());
    QVERIFY(freq->text() != freq_text);
    module.Stop();
  }

  void AnUnexpectedErrorIsShownOnTheGuiThreadAndTheWindowGoesOn() {
    Fixture f;
    f.enumerator.failure = "the serial ports cannot be listed";
    f.Trigger("Write1");  // the error comes after Write has turned its entry off
    QCOMPARE(f.prompter.shown,
             std::vector<Message>{PlainMessage("the serial ports cannot be listed")});
    QVERIFY(AllAskedHere(f.prompter));
    QVERIFY(!f.port.IsOpen());
    QVERIFY(f.Action("Write1")->isEnabled());
    QCOMPARE(f.window->form().control("StatusBar1").text, std::string(kStatusReady));

    f.enumerator.failure.clear();
    f.Trigger("CheckFirmware1");
    QCOMPARE(f.prompter.shown.size(), 2u);
    QVERIFY(f.prompter.shown.back().text.starts_with("The target board is not found !"));
  }
};

QTEST_MAIN(OperationThreadTest)
#include "operation_thread_test.moc"
