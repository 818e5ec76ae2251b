// The main window's binding to its form model: what it shows at start, typed values committed by
// Enter, by leaving the box and by the mouse over the background, messages through the Prompter,
// the File commands with scripted file dialogs, and Read/Write/Verify against a virtual module
// served in-process on a pseudo-terminal.

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <filesystem>
#include <memory>

#include "fakes.h"
#include "main_window_fixture.h"
#include "sim/pty_module_server.h"
#include "support/files.h"

using namespace ledsign;
using ledsign::testing::FakeFileDialogs;
using ledsign::testing::FakePrompter;
using ledsign::testing::Fixture;
using ledsign::testing::NoPorts;
using ledsign::testing::QuickPauseClock;

namespace {

void Enter(QWidget* box) {
  box->setFocus(Qt::TabFocusReason);
}

}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void StartsWithTheBuiltInConfigurationAndItsControls() {
    Fixture f;
    QCOMPARE(f.window->windowTitle(), QString("Tarvex LED Sign Programmer Version 1.4"));
    QCOMPARE(f.Find<QComboBox>("cboDft")->currentText(), QString("400-499MHz(Auto)"));
    QCOMPARE(f.Find<QLineEdit>("edtFreq")->text(), QString("4620000"));
    const char* capcodes[] = {"1234567", "1234561", "1234562", "1234563", "1234564", "2097151"};
    for (int c = 0; c < 6; ++c) {
      const QString n = QString::number(c + 1);
      QCOMPARE(f.Find<QLineEdit>(("Edit" + n).toLatin1())->text(), QString(capcodes[c]));
      QCOMPARE(f.Find<QCheckBox>(("CheckBox" + n).toLatin1())->isChecked(), c == 0 || c == 5);
    }
    QCOMPARE(f.Find<QLabel>("StatusText")->text(), QString(" Ready"));
    QVERIFY(f.Find<QWidget>("PB1")->isVisible());
    QVERIFY(f.Find<QLabel>("lblPLLR")->text().startsWith("PLLR:"));

    // Panes: the front one shown, the covered one still reachable by Tab, the hidden ones not.
    QVERIFY(f.Find<QWidget>("grpNormal")->isVisible());
    QVERIFY(f.Find<QWidget>("edtMDly")->isVisible());
    QVERIFY(f.Find<QWidget>("edtORC")->isVisible());
    QVERIFY(!f.Find<QWidget>("groupAES")->isVisible());
    QVERIFY(!f.Find<QWidget>("GroupBox7")->isVisible());
    QVERIFY(!f.Find<QWidget>("stcAES")->isVisible());
    QVERIFY(!f.Find<QWidget>("edtPassword")->isVisible());

    const std::pair<const char*, const char*> shortcuts[] = {
        {"Open1", "Ctrl+O"}, {"Save1", "Ctrl+S"}, {"SaveAs1", "Ctrl+A"},
        {"Read1", "F3"},     {"Write1", "F4"},    {"Verify1", "F9"}};
    for (const auto& [item, keys] : shortcuts)
      QCOMPARE(f.Action(item)->shortcut(), QKeySequence(keys));
    QVERIFY(f.Action("CheckFirmware1")->isVisible());
    QVERIFY(!f.Action("S29Mode1")->isVisible());

    // Every visible control fits a 1024x768 screen.
    QVERIFY(f.window->minimumSizeHint().width() <= 1024);
    QVERIFY(f.window->sizeHint().height() <= 768 - 40);
  }

  void TypedFrequencyIsCommittedByEnter() {
    Fixture f;
    auto* freq = f.Find<QLineEdit>("edtFreq");
    const QString plln = f.Find<QLabel>("lblPLLN")->text();
    Enter(freq);
    QCOMPARE(freq->text(), QString());  // entering empties the box for a fresh value
    QTest::keyClicks(freq, "4630000");
    QTest::keyClick(freq, Qt::Key_Return);
    QCOMPARE(f.Focused(), f.Find<QWidget>("edtNull"));
    QCOMPARE(freq->text(), QString("4630000"));
    QVERIFY(f.Find<QLabel>("lblPLLN")->text() != plln);
    QVERIFY(f.prompter.shown.empty());
  }

  void CapcodeIsCommittedByLeavingTheBox() {
    Fixture f;
    auto* edit = f.Find<QLineEdit>("Edit2");
    Enter(edit);
    QTest::keyClicks(edit, "1765432");
    f.Find<QWidget>("Edit3")->setFocus(Qt::TabFocusReason);
    QCOMPARE(f.window->form().image().capcode(1), 1765432u);
    QCOMPARE(edit->text(), QString("1765432"));
  }

  void MouseOverTheBackgroundCommitsTheBox() {
    Fixture f;
    auto* freq = f.Find<QLineEdit>("edtFreq");
    Enter(freq);
    QTest::keyClicks(freq, "4640000");
    QWidget* pane = f.Find<QWidget>("grpNormal");
    const QPoint blank(pane->width() - 3, pane->height() - 3);
    QMouseEvent move(QEvent::MouseMove, blank, pane->mapToGlobal(blank), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(pane, &move);
    QCOMPARE(f.Focused(), f.Find<QWidget>("edtNull"));
    QCOMPARE(freq->text(), QString("4640000"));
  }

  void RefusedKeyShowsItsMessageAndStaysOut() {
    Fixture f;
    auto* freq = f.Find<QLineEdit>("edtFreq");
    Enter(freq);
    QTest::keyClicks(freq, "46x");
    QCOMPARE(freq->text(), QString("46"));
    QCOMPARE(f.prompter.shown.size(), 1u);
    QCOMPARE(f.prompter.shown[0].text, std::string("Please insert a numeric !"));
    QCOMPARE(f.prompter.shown[0].caption, std::string("RXM"));
    QCOMPARE(f.prompter.shown[0].icon, Icon::Exclamation);
  }

  void MaskedBoxesFillTheirFieldsFromTypedDigits() {
    Fixture f;
    auto* header = f.Find<QLineEdit>("edtHeader0");
    auto* fc = f.Find<QLineEdit>("edtFC0");
    QCOMPARE(fc->text(), QString("77;10;00;00"));
    Enter(header);
    QTest::keyClicks(header, "0d0a;41");
    QVERIFY(header->text().startsWith("0D;0A;41;  ;"));
    QCOMPARE(header->text().size(), 89);
    Enter(fc);
    QTest::keyClicks(fc, "0d0a41");
    QCOMPARE(fc->text(), QString("0D;0A;41;  "));
    // Delete blanks the field under the cursor; nothing moves.
    fc->setCursorPosition(3);
    QTest::keyClick(fc, Qt::Key_Delete);
    QTest::keyClick(fc, Qt::Key_Backspace);
    QCOMPARE(fc->text(), QString("0D; A;41;  "));
    QTest::keyClick(fc, Qt::Key_Left);
    QTest::keyClicks(fc, "e");
    QCOMPARE(fc->text(), QString("0D;EA;41;  "));
    QCOMPARE(fc->cursorPosition(), 4);

    f.dialogs.save_answer = f.Path("fields.tbl");
    f.Action("SaveAs1")->trigger();
    const auto& image = f.window->form().image();
    QCOMPARE(image.header_len(0), 3);
    QCOMPARE(image.header(0, 2), 0x41);
    QCOMPARE(image.fun_code(0, 0), 0x0D);
    QCOMPARE(image.fun_code(0, 1), 0xEA);
    QCOMPARE(image.fun_code(0, 3), 0x00);
  }

  void PasteAndDropGoThroughTheKeyFiltersAndLimits() {
    Fixture f;
    auto* read_pass = f.Find<QLineEdit>("edtReadPass");
    Enter(read_pass);
    QGuiApplication::clipboard()->setText("ab12");
    QTest::keySequence(read_pass, QKeySequence::Paste);
    QCOMPARE(read_pass->text(), QString("12"));
    QCOMPARE(f.prompter.shown.size(), 1u);  // one message for the paste
    QCOMPARE(f.prompter.shown[0].text, std::string("Please insert a numeric !"));

    auto* capcode = f.Find<QLineEdit>("Edit2");
    Enter(capcode);
    QCOMPARE(f.window->form().image().read_password(), std::string("12"));
    QGuiApplication::clipboard()->setText("17654321");
    QTest::keySequence(capcode, QKeySequence::Paste);
    QCOMPARE(capcode->text(), QString("1765432"));  // the box takes seven characters

    // A drop onto a box enters it and goes in as typed.
    auto* trailer = f.Find<QLineEdit>("edtTrailer1");
    QMimeData dropped;
    dropped.setText("0d x0a");
    QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(trailer, &enter);
    QDropEvent drop(QPointF(2, 2), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(trailer, &drop);
    QCOMPARE(f.window->form().focused(), std::string("edtTrailer1"));
    QVERIFY(trailer->text().startsWith("0D;0A;  ;"));
    QCOMPARE(f.window->form().image().capcode(1), 1765432u);
  }

  void SaveAsThenOpenGoThroughTheFileDialogs() {
    Fixture f;
    const std::string saved = f.Path("site.tbl");
    f.dialogs.save_answer = saved;
    f.Action("SaveAs1")->trigger();
    QCOMPARE(f.dialogs.requests.size(), 1u);
    QCOMPARE(f.dialogs.requests[0].filter, std::string("Text files (*.tbl);;All files (*)"));
    QCOMPARE(f.dialogs.requests[0].default_suffix, std::string("tbl"));
    QCOMPARE(f.dialogs.requests[0].directory, f.dir.path().toStdString());
    QCOMPARE(std::filesystem::file_size(saved), 4096u);
    QVERIFY(f.window->windowTitle().endsWith(" - [" + QString::fromStdString(saved) + "]"));

    // Changed in the window, then the saved file opened again: the window shows the file.
    auto* edit = f.Find<QLineEdit>("Edit1");
    Enter(edit);
    QTest::keyClicks(edit, "1111111");
    QTest::keyClick(edit, Qt::Key_Return);
    QVERIFY(f.window->windowTitle().endsWith(" - *[" + QString::fromStdString(saved) + "]"));
    f.dialogs.open_answer = saved;
    f.prompter.save_choices = {SaveChoice::Discard};
    f.Action("Open1")->trigger();
    QCOMPARE(f.prompter.asked.size(), 1u);
    QCOMPARE(edit->text(), QString("1234567"));
    QVERIFY(!f.window->windowTitle().contains('*'));

    // Save writes the current file without asking.
    std::filesystem::remove(saved);
    f.Action("Save1")->trigger();
    QCOMPARE(f.dialogs.requests.size(), 2u);
    QVERIFY(std::filesystem::exists(saved));
  }

  void UnsavedChangesAreAskedAboutBeforeTheyWouldBeLost() {
    Fixture f;
    QVERIFY(!f.window->windowTitle().contains('*'));
    auto* slc = f.Find<QLineEdit>("edtSLC");
    Enter(slc);
    QTest::keyClicks(slc, "12");  // not yet committed: the question commits it first
    f.prompter.save_choices = {SaveChoice::Cancel, SaveChoice::Cancel, SaveChoice::Cancel};
    f.Trigger("Read1");
    QVERIFY(f.prompter.shown.empty());  // no module search: it would have told of no module
    QCOMPARE(f.prompter.asked.size(), 1u);
    QCOMPARE(f.prompter.asked[0].text, std::string("Save changes?"));
    QVERIFY(f.window->windowTitle().endsWith(" *"));
    f.Action("Open1")->trigger();
    QVERIFY(f.dialogs.requests.empty());
    f.window->close();
    QVERIFY(f.window->isVisible());
    QCOMPARE(f.prompter.asked.size(), 3u);

    f.prompter.save_choices = {SaveChoice::Save};
    f.window->close();
    QVERIFY(!f.window->isVisible());
    QCOMPARE(ledsign::testing::ReadFileBytes(f.Path("default.tbl"))[404], 12);
  }

  void DefaultTableIsLoadedAtStart() {
    std::string saved_dir;
    {
      Fixture first;
      first.window->form().SaveAs(first.Path("default.tbl"));
      saved_dir = first.dir.path().toStdString();
      first.dir.setAutoRemove(false);
    }
    FakePrompter prompter;
    FakeFileDialogs dialogs;
    PosixSerialDevice device;
    TCommPort port(device);
    QuickPauseClock clock;
    NoPorts ports;
    TfrmAir window(prompter, dialogs, DeviceAccess{port, clock, ports, {}}, saved_dir);
    window.show();
    QVERIFY(window.windowTitle().endsWith("default.tbl]"));
    std::filesystem::remove_all(saved_dir);
  }

  void WriteReadVerifyAgainstTheVirtualModule() {
    sim::PtyModuleServer module(sim::DemoSetup());
    module.Start();
    Fixture f({module.device_path()});
    auto* edit = f.Find<QLineEdit>("Edit2");
    Enter(edit);
    QTest::keyClicks(edit, "1765432");

    // During the transfer every entry that could disturb it is off, and closing waits.
    std::vector<std::string> enabled_during;
    bool running_seen = false;
    QTimer probe;
    connect(&probe, &QTimer::timeout, [&] {
      if (!f.window->OperationRunning() || running_seen)
        return;
      running_seen = true;
      for (const char* item : {"Read1", "Write1", "Verify1", "CheckFirmware1", "AdminMode2",
                               "LEDSignCommand1", "Open1", "Save1", "SaveAs1"}) {
        if (f.Action(item)->isEnabled())
          enabled_during.push_back(item);
      }
      f.window->close();
      QVERIFY(f.window->isVisible());
    });
    // A zero-interval timer fires at every pass of the event processing the operation does while
    // it waits, however quickly the module answers.
    probe.start(0);
    // The close asked for during the transfer, and the Read below, go over the typed capcodes.
    f.prompter.save_choices = {SaveChoice::Discard, SaveChoice::Discard};
    // Write through its menu entry (the entry F4 triggers; a key event would depend on which
    // window the platform has made active), committing the typed capcode first.
    f.Trigger("Write1");
    probe.stop();
    QVERIFY(!f.prompter.shown.empty());
    QCOMPARE(f.prompter.shown.back().text, std::string("Transmit Success!"));
    QVERIFY(running_seen);
    QVERIFY(enabled_during.empty());
    // The close asked for during the transfer happens once it has ended.
    QTRY_VERIFY(!f.window->isVisible());
    f.window->show();

    Enter(edit);
    QTest::keyClicks(edit, "1111111");
    QTest::keyClick(edit, Qt::Key_Return);
    f.Trigger("Read1");
    QCOMPARE(edit->text(), QString("1765432"));
    QCOMPARE(f.Find<QLabel>("StatusText")->text(), QString(" Ready"));
    QCOMPARE(f.prompter.asked.size(), 2u);
    QVERIFY(!f.window->windowTitle().contains('*'));  // the image is the module's
    f.Trigger("Write1");
    QCOMPARE(f.prompter.shown.back().text, std::string("Transmit Success!"));
    QVERIFY(!f.window->windowTitle().contains('*'));  // what Write stamps is no change

    f.Trigger("Verify1");
    QCOMPARE(f.prompter.shown.back().text, std::string("Verify Success!"));
    QVERIFY(f.Action("Write1")->isEnabled());
    module.Stop();
  }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
