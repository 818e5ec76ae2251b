// The System menu from the main window: the access codes, the sign command window and the pager
// message sender, created on first use and kept, sending through the main window's device context
// to a virtual module served in-process on a pseudo-terminal. Every dialog is driven while it runs
// modally, as the user would.

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>
#include <algorithm>
#include <fstream>
#include <sstream>

#include "fakes.h"
#include "main_window_fixture.h"
#include "sim/pty_module_server.h"
#include "ui/system_menu_windows.h"

using namespace ledsign;
using ledsign::testing::Fixture;
using ledsign::testing::WhenModal;

namespace {

constexpr const char* kDeviceEntries[] = {"Read1",          "Write1",     "Verify1",
                                          "CheckFirmware1", "AdminMode2", "LEDSignCommand1",
                                          "Open1",          "Save1",      "SaveAs1"};

// Types the code into the access dialog once it runs, then presses Enter (its default button).
void AnswerCode(PasswordDialog& dialog, const QString& typed) {
  WhenModal(&dialog, [&dialog, typed] {
    if (!typed.isNull()) {
      dialog.Password->clear();
      QTest::keyClicks(dialog.Password, typed);
    }
    QTest::keyClick(dialog.Password, Qt::Key_Return);
  });
}

std::vector<std::string> PageTexts(const sim::PtyModuleServer& module) {
  std::vector<std::string> texts;
  for (const sim::PageRecord& page : module.Pages())
    texts.emplace_back(page.text.begin(), page.text.end());
  return texts;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// What the user sees and tries while a send runs: which device entries of the main window are
// still enabled, and whether a second send or a Read gets through. Looked at when the link moves
// the progress bar, that is, right after it has written to the module.
struct DuringSend {
  DuringSend(Fixture& f, std::function<void()> try_again) {
    auto* bar = f.Find<QProgressBar>("PB1");
    connection = QObject::connect(
        bar, &QProgressBar::valueChanged, [&f, bar, this, again = std::move(try_again)] {
          if (!f.window->OperationRunning())
            return;
          // The form's own figures: the bar itself clamps a position beyond its maximum.
          const MainForm& form = f.window->form();
          if (form.progress_max() > 1 && form.progress_position() == form.progress_max())
            ++full_bar_seen;
          if (seen)
            return;
          seen = true;
          for (const char* item : kDeviceEntries) {
            if (f.Action(item)->isEnabled())
              enabled.push_back(item);
          }
          again();
          f.window->Read1Click();
        });
  }
  ~DuringSend() { QObject::disconnect(connection); }

  QMetaObject::Connection connection;
  bool seen = false;
  int full_bar_seen = 0;  // times the bar stood exactly full while the operation ran
  std::vector<std::string> enabled;
};

}  // namespace

class SystemMenuTest : public QObject {
  Q_OBJECT

 private slots:
  void LedSignCommandSendsResetMessageDateAndTime() {
    sim::PtyModuleServer module(sim::DemoSetup());
    module.Start();
    Fixture f({module.device_path()});
    SystemMenuWindows& tools = f.window->tool_windows();
    TfrmCommand& sign = tools.frmCommand();

    std::unique_ptr<DuringSend> during;
    AnswerCode(tools.fmLEDCmdPWD(), "QZ741");
    WhenModal(&sign, [&] {
      during = std::make_unique<DuringSend>(f, [&] { sign.Button2Click(); });
      QTest::mouseClick(sign.Button2, Qt::LeftButton);
      sign.close();
    });
    f.Action("LEDSignCommand1")->trigger();

    const std::vector<std::string> expected = {"TXLEDDEFAULT",
                                               "TXLEDMESG=Tarvex Wireless LED Moving Sign...",
                                               "TXLEDDATE=261207", "TXLEDTIME=012205"};
    QCOMPARE(PageTexts(module), expected);
    for (const sim::PageRecord& page : module.Pages()) {
      QCOMPARE(page.id, 0);
      QCOMPARE(page.type, 'a');
    }
    QCOMPARE(f.prompter.shown, std::vector<Message>{PlainMessage("Send Success!")});

    // During the send nothing could start a second device operation.
    QVERIFY(during && during->seen);
    QCOMPARE(during->enabled, std::vector<std::string>{});
    // Afterwards the entries are back and the lock is free, though the port stays open.
    QVERIFY(!f.window->OperationRunning());
    QVERIFY(!f.window->device().busy());
    QVERIFY(f.port.IsOpen());
    for (const char* item : kDeviceEntries)
      QVERIFY2(f.Action(item)->isEnabled(), item);
    QCOMPARE(f.Find<QProgressBar>("PB1")->value(), 0);
    module.Stop();
    QCOMPARE(module.Error(), std::string());
  }

  // None of the windows is made at start; each comes when first needed, as a child of the main
  // window, and a wrong code makes nothing behind it.
  void ToolWindowsAreMadeOnFirstUseOnly() {
    Fixture f;
    SystemMenuWindows& tools = f.window->tool_windows();
    QCOMPARE(tools.CreatedCount(), 0);
    QCOMPARE(f.window->findChildren<QDialog*>().size(), 0);

    AnswerCode(tools.PasswordDlg1(), "wrong");
    f.Action("AdminMode2")->trigger();
    QCOMPARE(f.prompter.shown.size(), std::size_t{1});
    QCOMPARE(tools.CreatedCount(), 1);
    QCOMPARE(f.window->findChildren<QDialog*>(), QList<QDialog*>{&tools.PasswordDlg1()});

    TfrmSpager* first = &tools.frmSpager();
    QCOMPARE(first->parent(), f.window.get());
    QCOMPARE(&tools.frmSpager(), first);
    QCOMPARE(tools.CreatedCount(), 2);
  }

  void SignCommandsSurviveBetweenOpeningsAndGoThroughIniFiles() {
    Fixture f;
    SystemMenuWindows& tools = f.window->tool_windows();
    TfrmCommand& sign = tools.frmCommand();
    auto* hold = sign.findChild<QLineEdit*>("Edit5");
    const std::string ini = f.Path("sign.ini");
    f.dialogs.save_answer = ini;
    f.dialogs.open_answer = ini;

    AnswerCode(tools.fmLEDCmdPWD(), "qz741");
    WhenModal(&sign, [&] {
      QTest::mouseClick(sign.Button1, Qt::LeftButton);  // Save INI File
      hold->selectAll();
      QTest::keyClicks(hold, "9");
      sign.close();
    });
    f.Action("LEDSignCommand1")->trigger();

    QCOMPARE(f.dialogs.requests.size(), std::size_t{1});
    QCOMPARE(f.dialogs.requests[0].filter, std::string("Table files (*.ini)"));
    QCOMPARE(f.dialogs.requests[0].directory, f.dir.path().toStdString());
    const std::string bytes = ReadFile(ini);
    QVERIFY(bytes.starts_with("[LED Sign]\r\n"));
    QCOMPARE(std::count(bytes.begin(), bytes.end(), '='), std::ptrdiff_t{34});
    QVERIFY(bytes.find("TXLEDSHTM=003\r\n") != std::string::npos);
    QVERIFY(bytes.find("TXLEDDATE=261207\r\n") != std::string::npos);

    // The box kept the code: a bare Enter opens the window again, which kept the typed value;
    // Open INI File brings the saved one back.
    QString kept_at_opening;
    AnswerCode(tools.fmLEDCmdPWD(), QString());
    WhenModal(&sign, [&] {
      kept_at_opening = hold->text();
      QTest::mouseClick(sign.Button3, Qt::LeftButton);  // Open INI File
      sign.close();
    });
    f.Action("LEDSignCommand1")->trigger();
    QCOMPARE(kept_at_opening, QStringLiteral("9"));
    QCOMPARE(hold->text(), QStringLiteral("003"));
    QCOMPARE(sign.Commands().Value(7), "003");
    QVERIFY(f.prompter.shown.empty());
  }

  void MixedCaseLedCodeOpensNothing() {
    Fixture f;
    SystemMenuWindows& tools = f.window->tool_windows();
    bool opened = false;
    AnswerCode(tools.fmLEDCmdPWD(), "Qz741");
    WhenModal(&tools.frmCommand(), [&] {
      opened = true;
      tools.frmCommand().close();
    });
    f.Action("LEDSignCommand1")->trigger();
    QCOMPARE(f.prompter.shown, std::vector<Message>{PlainMessage("Password Error!")});
    QTest::qWait(50);
    QVERIFY(!opened);
    QCOMPARE(tools.fmLEDCmdPWD().Password->text(), QStringLiteral("Qz741"));
  }

  void AdminDirectSendDeliversAlphaToIdZero() {
    sim::PtyModuleServer module(sim::DemoSetup());
    module.Start();
    Fixture f({module.device_path()});
    SystemMenuWindows& tools = f.window->tool_windows();
    TfrmSpager& pager = tools.frmSpager();
    auto* bar = f.Find<QProgressBar>("PB1");

    std::unique_ptr<DuringSend> during;
    AnswerCode(tools.PasswordDlg1(), "Mirt_Qos");
    WhenModal(&pager, [&] {
      QCOMPARE(pager.windowTitle(), QStringLiteral("Alpha Data"));
      during = std::make_unique<DuringSend>(f, [&] { pager.Button6Click(); });
      QTest::mouseClick(pager.Button6, Qt::LeftButton);
      pager.close();
    });
    f.Action("AdminMode2")->trigger();

    const std::vector<sim::PageRecord> pages = module.Pages();
    QCOMPARE(pages.size(), std::size_t{1});
    QCOMPARE(pages[0].id, 0);
    QCOMPARE(pages[0].type, 'a');
    QCOMPARE(std::string(pages[0].text.begin(), pages[0].text.end()), std::string("Alpha"));
    QCOMPARE(f.prompter.shown, std::vector<Message>{PlainMessage("Send Success!")});
    QVERIFY(during && during->seen);
    QCOMPARE(during->enabled, std::vector<std::string>{});
    // Scaled to the page's frame: writing the frame fills the bar exactly.
    QVERIFY(during->full_bar_seen > 0);
    QCOMPARE(bar->value(), 0);
    QVERIFY(!f.window->device().busy());
    QVERIFY(!tools.PasswordDlg1().isVisible());
    QCOMPARE(tools.PasswordDlg1().Password->text(), QStringLiteral("Mirt_Qos"));
    module.Stop();
  }

  void DirectSendReportsARefusedPageAndAMissingModule() {
    sim::ModuleSetup refusing = sim::DemoSetup();
    refusing.faults = {sim::Fault{sim::FaultKind::kRefuse, 0, 0x16, 1}};
    sim::PtyModuleServer module(refusing);
    module.Start();
    struct Row {
      const char* name;
      std::string port;
      std::string message_start;
    };
    const Row rows[] = {
        {"refused", module.device_path(), "Send Error!"},
        {"no module", "/dev/null/none", "The target board is not found !"},
    };
    for (const Row& row : rows) {
      Fixture f({row.port});
      TfrmSpager& pager = f.window->tool_windows().frmSpager();
      AnswerCode(f.window->tool_windows().PasswordDlg1(), "Mirt_Qos");
      WhenModal(&pager, [&] {
        QTest::mouseClick(pager.Button6, Qt::LeftButton);
        pager.close();
      });
      f.Action("AdminMode2")->trigger();
      QCOMPARE(f.prompter.shown.size(), std::size_t{1});
      QVERIFY2(f.prompter.shown[0].text.starts_with(row.message_start), row.name);
      QCOMPARE(f.Find<QProgressBar>("PB1")->value(), 0);
      QVERIFY(!f.window->device().busy());
    }
    module.Stop();
  }

  void WrongAdminCodeGivesPasswordErrorAndEmptiesTheBox() {
    Fixture f;
    SystemMenuWindows& tools = f.window->tool_windows();
    bool opened = false;
    AnswerCode(tools.PasswordDlg1(), "mirt_Qos");
    WhenModal(&tools.frmSpager(), [&] {
      opened = true;
      tools.frmSpager().close();
    });
    f.Action("AdminMode2")->trigger();
    QCOMPARE(f.prompter.shown.size(), std::size_t{1});
    QCOMPARE(f.prompter.shown[0].text, std::string("Password Error!"));
    QCOMPARE(f.prompter.shown[0].caption, std::string("Password"));
    QCOMPARE(f.prompter.shown[0].icon, Icon::Exclamation);
    QTest::qWait(50);
    QVERIFY(!opened);
    QVERIFY(!tools.PasswordDlg1().isVisible());
    QCOMPARE(tools.PasswordDlg1().Password->text(), QString());
  }
};

QTEST_MAIN(SystemMenuTest)
#include "system_menu_test.moc"
