// What the main window adds to its own menus and start: a table file named on the command line,
// Help > About, the recent files of the File menu (kept in Qt settings) and the file dialogs'
// "All files" filter.

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <memory>

#include "fakes.h"
#include "image/table_file.h"
#include "main_window_fixture.h"
#include "sim/virtual_module.h"

using namespace ledsign;
using ledsign::testing::FakeFileDialogs;
using ledsign::testing::FakePrompter;
using ledsign::testing::Fixture;
using ledsign::testing::NoPorts;
using ledsign::testing::QuickPauseClock;

namespace {

// A table file whose capcode #1 tells it apart.
void MakeTable(const std::string& path, std::uint32_t capcode) {
  // Each table starts from the simulator's default configuration, so capcode #1 is the only thing
  // that differs between the files made here.
  ConfigImage image;
  image.Load(sim::DefaultConfiguration());
  image.set_capcode(0, capcode);
  // The test expects SaveTableFile's result to be false on success; any other result fails the
  // test.
  QVERIFY(!SaveTableFile(path, image));
}

// A main window that is not shown yet, so that a start file can be given first.
struct UnshownWindow {
  // device is declared before port, so it already exists when port is built from it; the window is
  // created in the body, after every field it is handed.
  explicit UnshownWindow(const std::string& working_directory) : port(device) {
    // The window is left unshown so that a test can call OpenAtStart before show(); the effects of
    // the start file are checked only after show().
    window = std::make_unique<TfrmAir>(prompter, dialogs, DeviceAccess{port, clock, ports, {}},
                                       working_directory);
  }
  // Reads capcode #1 as the window displays it, in the line edit named Edit1.
  QString Capcode1() { return window->findChild<QLineEdit*>("Edit1")->text(); }

  FakePrompter prompter;
  FakeFileDialogs dialogs;
  PosixSerialDevice device;
  TCommPort port;
  QuickPauseClock clock;
  NoPorts ports;
  // Declared last, so it is destroyed first, before the port, clock and fakes it was given.
  std::unique_ptr<TfrmAir> window;
};

// Entry texts carry a numbered mnemonic before the file name, e.g. "&1 a.tbl".
QStringList RecentMenuTexts(TfrmAir& window) {
  QStringList texts;
  for (QAction* action : window.findChild<QMenu*>("RecentFiles1")->actions())
    texts << action->text();
  return texts;
}

}  // namespace

class WindowExtrasTest : public QObject {
  Q_OBJECT

 private slots:
  // The two capcodes differ so that the shown value tells which file ended up loaded: 1999999 is
  // the start file's, 1111111 would be default.tbl's.
  void StartFileIsOpenedAfterTheStartUpSequence() {
    QTemporaryDir dir;
    MakeTable(dir.filePath("default.tbl").toStdString(), 1111111);
    const std::string start = dir.filePath("site.tbl").toStdString();
    MakeTable(start, 1999999);
    UnshownWindow w(dir.path().toStdString());
    w.window->OpenAtStart(start);
    w.window->show();
    QCOMPARE(w.Capcode1(), QString("1999999"));
    QVERIFY(w.window->windowTitle().endsWith("site.tbl]"));
    QVERIFY(w.prompter.shown.empty());
    // Opening the start file also puts it into the recent-files list.
    QCOMPARE(w.window->recent_files().paths(), QStringList{QString::fromStdString(start)});
  }

  void RejectedStartFileShowsTheOpenErrorAndTheWindowStartsAsUsual() {
    QTemporaryDir dir;
    const std::string missing = dir.filePath("missing.tbl").toStdString();
    const std::string short_file = dir.filePath("short.tbl").toStdString();
    std::ofstream(short_file) << "not a table";
    // There are two kinds of refusal, a path that does not exist and a file whose content is not a
    // table; each gets a fresh window.
    for (const std::string& start : {missing, short_file}) {
      UnshownWindow w(dir.path().toStdString());
      w.window->OpenAtStart(start);
      w.window->show();
      QCOMPARE(w.prompter.shown.size(), 1u);
      if (start == missing)
        QCOMPARE(w.prompter.shown[0], (Message{"Open Error!", "Qird", Icon::Exclamation}));
      else
        QVERIFY(w.prompter.shown[0].text.find("is not correct format") != std::string::npos);
      QCOMPARE(w.Capcode1(), QString("1234567"));  // the built-in configuration
      QVERIFY(w.window->isVisible());
      QVERIFY(w.window->recent_files().paths().isEmpty());  // a refused file is not offered
    }
  }

  void AboutShowsVersionBuildAndLicence() {
    Fixture f;
    f.Action("About1")->trigger();
    QCOMPARE(f.prompter.shown.size(), 1u);
    const Message& about = f.prompter.shown[0];
    QCOMPARE(about.caption, std::string("About LED Sign"));
    QCOMPARE(about.icon, Icon::Information);
    const QString text = QString::fromStdString(about.text);
    // Only a prefix and fragments are checked because the build line and the Qt version vary;
    // qPrintable shows the whole text when a check fails.
    QVERIFY2(text.startsWith("LED Sign\n\nVersion 1.4"), qPrintable(text));
    QVERIFY2(text.contains("\nBuild: ") && text.contains(QString("Qt ") + qVersion()),
             qPrintable(text));
    QVERIFY2(text.contains("\nLicence: All rights reserved."), qPrintable(text));
  }

  void TableDialogsOfferAllFiles() {
    Fixture f;
    f.Action("Open1")->trigger();
    f.Action("SaveAs1")->trigger();
    // One request each from Open and Save As, recorded by the fake dialogs even though no answer
    // was set.
    QCOMPARE(f.dialogs.requests.size(), 2u);
    for (const FileDialogRequest& request : f.dialogs.requests)
      QCOMPARE(request.filter, std::string("Text files (*.tbl);;All files (*)"));
  }

  void RecentFilesAreOfferedNewestFirstAndKeptInTheSettings() {
    QTemporaryDir settings_dir;
    // An INI file inside a temporary directory keeps the test away from the user's real settings.
    QSettings settings(settings_dir.filePath("ledsign.conf"), QSettings::IniFormat);
    Fixture f;
    f.window->UseSettings(&settings);
    QVERIFY(!f.window->findChild<QMenu*>("RecentFiles1")->isEnabled());  // nothing yet

    const std::string a = f.Path("a.tbl"), b = f.Path("b.tbl");
    MakeTable(a, 1333333);
    f.dialogs.open_answer = a;
    f.Action("Open1")->trigger();
    f.dialogs.save_answer = b;
    f.Action("SaveAs1")->trigger();
    // open_answer is still a, so a is reopened: the list goes [a], then [b, a] after Save As, then
    // [a, b].
    f.Action("Open1")->trigger();  // a again: moves to the front, listed once
    QCOMPARE(RecentMenuTexts(*f.window), (QStringList{"&1 a.tbl", "&2 b.tbl"}));
    QVERIFY(f.window->findChild<QMenu*>("RecentFiles1")->isEnabled());
    // The settings hold full paths, newest first, while the menu shows only the file names.
    QCOMPARE(settings.value("recentFiles").toStringList(),
             (QStringList{QString::fromStdString(a), QString::fromStdString(b)}));

    // The next run offers them again; choosing one opens it as File > Open does.
    UnshownWindow next(f.dir.path().toStdString());
    // This window is given the same QSettings before show(), so it reads back the list the first
    // window wrote.
    next.window->UseSettings(&settings);
    next.window->show();
    QCOMPARE(RecentMenuTexts(*next.window), (QStringList{"&1 a.tbl", "&2 b.tbl"}));
    // RecentFile1 is the action for the first entry, a.tbl.
    next.window->findChild<QAction*>("RecentFile1")->trigger();
    QCOMPARE(next.Capcode1(), QString("1333333"));
    QVERIFY(next.window->windowTitle().endsWith("a.tbl]"));

    // Over unsaved changes it asks first, as File > Open does; Cancel keeps them.
    next.window->activateWindow();
    // Waits until the window is active, so that the focus change and key clicks below reach the
    // edit box.
    QVERIFY(QTest::qWaitForWindowActive(next.window.get()));
    auto* slc = next.window->findChild<QLineEdit*>("edtSLC");
    slc->setFocus(Qt::TabFocusReason);
    // Typing leaves the form with unsaved changes, and that is what makes the next recent-file
    // choice ask about saving first.
    QTest::keyClicks(slc, "12");
    next.window->findChild<QAction*>("RecentFile1")->trigger();
    QCOMPARE(next.prompter.asked.size(), 1u);
    QCOMPARE(next.prompter.asked[0].text, std::string("Save changes?"));
    QCOMPARE(slc->text(), QString("12"));
    // With Discard queued, the same choice now reopens a.tbl, and the title loses its '*' mark.
    next.prompter.save_choices = {SaveChoice::Discard};
    next.window->findChild<QAction*>("RecentFile1")->trigger();
    QVERIFY(!next.window->windowTitle().contains('*'));

    // A file that has gone shows the Open error and leaves the list.
    std::filesystem::remove(b);
    // b was deleted from disk, so its entry, second in the list, fails to open.
    next.window->findChild<QAction*>("RecentFile2")->trigger();
    QCOMPARE(next.prompter.shown.size(), 1u);
    QCOMPARE(next.prompter.shown[0].text, std::string("Open Error!"));
    QCOMPARE(RecentMenuTexts(*next.window), QStringList{"&1 a.tbl"});
    // The failed entry is removed from the stored settings as well as from the menu.
    QCOMPARE(settings.value("recentFiles").toStringList(), QStringList{QString::fromStdString(a)});
  }

  // Ten Save As calls, f0 to f9: the newest, f9, comes first and the eighth kept is f2, so f0 and
  // f1 have been dropped.
  void RecentFilesKeepAtMostEight() {
    Fixture f;
    for (int n = 0; n < 10; ++n) {
      f.dialogs.save_answer = f.Path(("f" + std::to_string(n) + ".tbl").c_str());
      f.Action("SaveAs1")->trigger();
    }
    const QStringList texts = RecentMenuTexts(*f.window);
    QCOMPARE(texts.size(), 8);
    QCOMPARE(texts.first(), QString("&1 f9.tbl"));
    QCOMPARE(texts.last(), QString("&8 f2.tbl"));
  }
};

// QTEST_MAIN creates the application object and runs each private slot as a test.
QTEST_MAIN(WindowExtrasTest)
#include "window_extras_test.moc"
