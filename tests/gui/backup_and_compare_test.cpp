// The window's safety net: the backup Write keeps (and where it says it went), File > Open
// Backup..., File > Compare with File..., and the fields a failed Verify lists.

#include <QAction>
#include <QLabel>
#include <QtTest>
#include <filesystem>

#include "image/table_file.h"
#include "main_window_fixture.h"
#include "sim/pty_module_server.h"
#include "support/files.h"

using namespace ledsign;
using ledsign::testing::Fixture;

namespace {

// Lists the entries directly inside folder, in no set order. A folder that does not exist yet
// gives an empty list instead of the exception directory_iterator would throw.
std::vector<std::string> BackupFiles(const std::string& folder) {
  std::vector<std::string> files;
  if (std::filesystem::is_directory(folder)) {
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      files.push_back(entry.path().string());
  }
  return files;
}

// Copies only the first layout::kImageSize bytes of a bank, the part a backup file holds and is
// compared with. The block must hold at least that many bytes.
std::vector<std::uint8_t> ImageOf(const TransferBlock& bank) {
  return {bank.begin(), bank.begin() + layout::kImageSize};
}

}  // namespace

class BackupAndCompareTest : public QObject {
  Q_OBJECT

 private slots:
  void WriteKeepsWhatTheModuleHeldAndOpenBackupFindsIt() {
    sim::PtyModuleServer module(sim::DemoSetup());
    module.Start();
    // Taken before the fixture connects, so this is the module's content ahead of any Write; the
    // single backup must equal it byte for byte.
    const std::vector<std::uint8_t> before = ImageOf(module.Bank(0));
    Fixture f({module.device_path()});
    // Setting capcode 0 to 4321 makes the Write differ from the module and leaves an unsaved edit
    // in the window for the Open Backup step below.
    f.window->form().image().set_capcode(0, 4321);
    f.window->form().Refresh();
    f.window->Mirror();
    f.Trigger("Write1");
    QCOMPARE(f.prompter.shown.back().text, std::string("Transmit Success!"));

    const std::vector<std::string> files = BackupFiles(f.Path("backups"));
    QCOMPARE(files.size(), std::size_t{1});
    QVERIFY(testing::ReadFileBytes(files[0]) == before);
    // The note shows "Backup: " followed by the full path of the one file made.
    QCOMPARE(f.Find<QLabel>("BackupNote")->text().toStdString(), "Backup: " + files[0]);

    // The edit before the Write is still unsaved: opening the backup asks first, as Open does.
    f.dialogs.open_answer = files[0];
    // Discard answers the "Save changes?" question, so the backup opens without the edit being
    // saved.
    f.prompter.save_choices = {SaveChoice::Discard};
    f.Action("OpenBackup1")->trigger();
    QCOMPARE(f.prompter.asked.back().text, std::string("Save changes?"));
    QVERIFY(!f.dialogs.requests.empty());
    // Open Backup starts its file dialog in the backups folder.
    QCOMPARE(f.dialogs.requests.back().directory, f.Path("backups"));
    ConfigImage kept;
    kept.Load(before);
    // A ConfigImage loaded from the same old bytes gives the expected value, so the window now
    // shows the module's capcode from before the Write.
    QCOMPARE(f.window->form().image().capcode(0), kept.capcode(0));
    module.Stop();
  }

  void AReadProtectedModuleAsksBeforeWritingWithoutABackup() {
    ConfigImage locked;
    locked.Load(sim::DefaultConfiguration());
    // The module holds the read password "Secret"; the first attempt below types "secret",
    // differing only in case, and the question about writing without a backup is still asked.
    locked.SetText(layout::kReadPassword, 10, "Secret");
    sim::ModuleSetup setup;
    setup.banks = {sim::SealedBank(locked.Dump()), sim::SealedBank(locked.Dump())};
    sim::PtyModuleServer module(setup);
    module.Start();
    const TransferBlock before = module.Bank(0);
    Fixture f({module.device_path()});
    const Message question{"Write without a backup?", kAppTitle, Icon::Question};

    f.prompter.inputs = {"secret"};
    // Answering no leaves both banks exactly as they were.
    f.prompter.answers = {false};
    f.Trigger("Write1");
    QVERIFY(f.prompter.asked.back() == question);
    QVERIFY(module.Bank(0) == before);
    QVERIFY(module.Bank(1) == before);

    // nullopt is an input prompt that returns no answer; answering yes to the question then writes
    // without a backup.
    f.prompter.inputs = {std::nullopt};
    f.prompter.answers = {true};
    f.Trigger("Write1");
    QCOMPARE(f.prompter.shown.back().text, std::string("Transmit Success!"));
    QVERIFY(module.Bank(0) != before);
    // No backup file is made, and the note gives the reason instead of a path.
    QVERIFY(BackupFiles(f.Path("backups")).empty());
    QCOMPARE(f.Find<QLabel>("BackupNote")->text(),
             QString("No backup: the read password was not given"));
    module.Stop();
  }

  void AFailedVerifyListsTheFieldsThatDiffer() {
    sim::PtyModuleServer module(sim::DemoSetup());
    module.Start();
    Fixture f({module.device_path()});
    f.Trigger("Read1");
    // The module's value, read before the edit, forms the right-hand side of the expected
    // difference line.
    const std::uint32_t held = f.window->form().image().capcode(0);
    f.window->form().image().set_capcode(0, 4321);
    f.window->form().Refresh();
    f.window->Mirror();
    f.Trigger("Verify1");
    const std::string text = f.prompter.shown.back().text;
    // Both capcodes are padded to seven digits with leading zeros: 4321 becomes "0004321", and a
    // held value of 12 would read "0000012".
    const std::string expected =
        QString("\n\nCapcode #1: \"0004321\" in the window, \"%1\" in the module")
            .arg(held, 7, 10, QChar('0'))
            .toStdString();
    // rfind from position 0 tests for a prefix only, so the Htag value after it is not pinned.
    QVERIFY2(text.rfind("Verify Error! Htag = ", 0) == 0, text.c_str());
    // Checks that the message ends with the capcode line; the size test keeps compare from
    // starting before the text.
    QVERIFY2(text.size() > expected.size() &&
                 text.compare(text.size() - expected.size(), expected.size(), expected) == 0,
             text.c_str());
    module.Stop();
  }

  void CompareWithFileListsEachDifferingField() {
    Fixture f;
    ConfigImage other = f.window->form().image();
    other.set_capcode(1, 5678);
    other.set_band_preset(0);
    // The test expects SaveTableFile to return a false value for each of the two saves.
    QVERIFY(!SaveTableFile(f.Path("same.tbl"), f.window->form().image()));
    QVERIFY(!SaveTableFile(f.Path("other.tbl"), other));
    // The files are compared as Open shows them.
    f.dialogs.open_answer = f.Path("same.tbl");
    f.Action("Open1")->trigger();

    f.Action("CompareWithFile1")->trigger();
    // Compare with File starts its dialog in the form's working directory, not in the backups
    // folder.
    QCOMPARE(f.dialogs.requests.back().directory, f.window->form().working_directory());
    QCOMPARE(f.prompter.shown.back(),
             PlainMessage("The configuration in the window is the same as in same.tbl."));

    f.dialogs.open_answer = f.Path("other.tbl");
    f.Action("CompareWithFile1")->trigger();
    const std::string text = f.prompter.shown.back().text;
    QVERIFY2(text.rfind("The configuration in the window differs from other.tbl in ", 0) == 0,
             text.c_str());
    // Each differing field reads as label, window value, file value; setting band preset 0 in the
    // file gives "130-180MHz(5K)" against the window's "400-499MHz(Auto)".
    QVERIFY2(text.find("\n\nRange Of Freq.: \"400-499MHz(Auto)\" in the window, "
                       "\"130-180MHz(5K)\" in other.tbl\n") != std::string::npos,
             text.c_str());
    // Capcode index 1 is labelled #2, since the labels count from one.
    QVERIFY2(text.find("\nCapcode #2: \"") != std::string::npos, text.c_str());
    QVERIFY2(text.find("\"0005678\" in other.tbl") != std::string::npos, text.c_str());
  }
};

QTEST_MAIN(BackupAndCompareTest)
#include "backup_and_compare_test.moc"
