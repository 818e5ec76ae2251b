// The sign command window bound to the command set: its contents, the date and time taken on
// activation, the typing limits, and Send / Save / Open through fakes.

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <fstream>
#include <sstream>

#include "fakes.h"
#include "signcmd/command_table.h"
#include "ui/command_window.h"
#include "ui/typing_boxes.h"

using namespace ledsign;
using namespace ledsign::testing;

namespace {

// Members are initialised in declaration order, so the prompter, clock, dialogs, link and
// working_directory all exist before TfrmCommand's constructor receives them; the window must stay
// declared last.
struct Fixture {
  FakePrompter prompter;
  FakeClock clock;
  FakeFileDialogs dialogs;
  FakeSignLink link;
  const std::string working_directory = QDir::tempPath().toStdString();
  // The send callback hands each command set to SendCommandSet over the fake link, so tests read
  // the pages sent from link.sent.
  TfrmCommand window{prompter, clock, dialogs,
                     [this](const CommandSet& set) { SendCommandSet(set, link); },
                     working_directory};

  template <typename W>
  W* Find(const char* name) {
    // Looks a child up by object name; returns null when no child has that name or it is not a W.
    return window.findChild<W*>(QString::fromLatin1(name));
  }
};

// Reads the whole file as raw bytes, so "\r\n" line ends stay as written; a file that cannot be
// opened gives an empty string.
std::string ReadFile(const QString& path) {
  std::ifstream in(path.toStdString(), std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Binary mode keeps the "\r\n" in bytes unchanged on every platform.
void WriteFile(const QString& path, const std::string& bytes) {
  std::ofstream(path.toStdString(), std::ios::binary) << bytes;
}

// Types characters outside Latin-1 too, as a keyboard layout would deliver them.
void TypeUnicode(QWidget* widget, const QString& text) {
  for (const QChar ch : text) {
    // Only the event text carries the character and the key code is Key_unknown, so a character
    // with no key on the keyboard is still delivered as typed text.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(widget, &release);
  }
}

// Returns the text of the QLabel in a grid cell, or an empty string when the cell is empty or
// holds another kind of widget.
QString KeyOfLabelAt(QGridLayout* grid, int row, int column) {
  QLayoutItem* item = grid->itemAtPosition(row, column);
  auto* label = item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
  return label ? label->text() : QString();
}

}  // namespace

class CommandWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void ContentsAreBoundToTheCommandTable() {
    Fixture f;
    QCOMPARE(f.window.windowTitle(), QStringLiteral("LED Sign Command"));
    QCOMPARE(f.window.size(), QSize(987, 767));
    QVERIFY(!(f.window.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(f.window.windowFlags() & Qt::WindowMinimizeButtonHint);
    auto* group = f.Find<QGroupBox>("grpCommand");
    QCOMPARE(group->title(), QStringLiteral("Command"));
    QVERIFY(group->font().bold());
    QCOMPARE(group->font().pixelSize(), 16);
    QVERIFY(!f.window.lblCmd[0]->font().bold());
    QVERIFY(!f.window.Memo1->font().bold());

    // Walks the command table in control order and checks each label (key plus "="), its tooltip,
    // the named input inside the group box and the widget type its input kind calls for.
    for (const CommandInfo& command : CommandsInControlOrder()) {
      const QString key = QString::fromLatin1(command.key.data(), command.key.size());
      // Labels are named lblCmd followed by the command's index number.
      auto* label = f.Find<QLabel>(QStringLiteral("lblCmd%1").arg(command.index).toLatin1());
      QVERIFY2(label, qPrintable(key));
      QCOMPARE(label->text(), key + "=");
      QCOMPARE(label->toolTip().toStdString(), std::string(command.description));
      QWidget* input = f.window.findChild<QWidget*>(
          QString::fromLatin1(command.control.data(), command.control.size()));
      QVERIFY2(input, qPrintable(key));
      QCOMPARE(input->parentWidget(), group);
      switch (command.kind) {
        case InputKind::Edit:
          QVERIFY(qobject_cast<QLineEdit*>(input));
          // 32767 is QLineEdit's default maxLength, so a plain edit sets no limit of its own.
          QCOMPARE(qobject_cast<QLineEdit*>(input)->maxLength(), 32767);  // no cutting limit
          break;
        case InputKind::MessageField:
          QCOMPARE(input, static_cast<QWidget*>(f.window.Memo1));
          break;
        case InputKind::TextList:
        case InputKind::CodedList:
        case InputKind::SignTypeList: {
          auto* combo = qobject_cast<QComboBox*>(input);
          QVERIFY2(combo, qPrintable(key));
          // Only the sign type list refuses typing; text and coded lists are editable.
          QCOMPARE(combo->isEditable(), command.kind != InputKind::SignTypeList);
          QCOMPARE(combo->count(), static_cast<int>(command.items.size()));
          // Items must match the table text for text and in the same order.
          for (int i = 0; i < combo->count(); ++i)
            QCOMPARE(combo->itemText(i).toStdString(), command.items[static_cast<std::size_t>(i)]);
          break;
        }
      }
    }
    // A few descriptions letter for letter.
    QCOMPARE(f.Find<QLabel>("lblCmd7")->toolTip(), QStringLiteral("Timer Display Hold Time"));
    // Tooltips are compared with the table descriptions exactly as they are spelled there, quotes
    // included.
    QCOMPARE(f.Find<QLabel>("lblCmd16")->toolTip(), QStringLiteral("Clear By \"Reset\" Command"));
    QCOMPARE(f.Find<QLabel>("lblCmd28")->toolTip(), QStringLiteral("Prriority Message Counter"));

    QCOMPARE(f.window.Memo1->toPlainText(), QStringLiteral("Tarvex Wireless LED Moving Sign..."));
    QCOMPARE(f.window.Memo1->size(), QSize(450, 129));
    QCOMPARE(f.window.Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(f.Find<QPushButton>("Button2")->text(), QStringLiteral("Send"));
    QCOMPARE(f.Find<QPushButton>("Button1")->text(), QStringLiteral("Save INI File"));
    QCOMPARE(f.Find<QPushButton>("Button3")->text(), QStringLiteral("Open INI File"));
    QCOMPARE(f.Find<QLineEdit>("Edit5")->text(), QStringLiteral("003"));
    QCOMPARE(f.Find<QComboBox>("ComboBox17")->currentText(), QStringLiteral("B(Animation)"));
  }

  void LabelsStandInTwoColumns() {
    Fixture f;
    auto* grid = qobject_cast<QGridLayout*>(f.window.grpCommand->layout());
    QVERIFY(grid);
    // The left column holds 17 keys in grid column 0 and the right column 17 keys in grid column
    // 2, one per row from row 0.
    const QStringList left = {"TXLEDTM",    "TXLEDDT",    "TXLEDDATE", "TXLEDTIME",  "TXLEDDTMD",
                              "TXLEDLANG",  "TXLEDTMD",   "TXLEDSHTM", "TXLEDBZ",    "TXLEDBZTM",
                              "TXLEDBZTY",  "TXLEDSPEED", "TXLEDMGCT", "TXLEDCLRDY", "TXLEDCLRCT",
                              "TXLEDRESCM", "TXLEDMESG"};
    const QStringList right = {
        "TXLEDTMSM",   "TXLEDMGTM",  "TXLEDTYPE",   "TXLEDSEQU",  "TXLEDAPPM",   "TXLEDDISM",
        "TXLEDPRIM",   "TXLEDRLYTM", "TXLEDPRICAP", "TXLEDMDCAP", "TXLEDMDTOOF", "TXLEDPRICT",
        "TXLEDPRICLR", "TXLEDAUCT",  "TXLEDPCLRDY", "TXLEDMGNO",  "TXLEDTMHR"};
    for (int row = 0; row < left.size(); ++row)
      QCOMPARE(KeyOfLabelAt(grid, row, 0), left[row] + "=");
    for (int row = 0; row < right.size(); ++row)
      QCOMPARE(KeyOfLabelAt(grid, row, 2), right[row] + "=");
    // The message field stands below its label.
    int row = 0, column = 0, rows = 0, columns = 0;
    // getItemPosition reports the memo's cell: row 17 (left.size()), just below the TXLEDMESG=
    // label in the last left row, in column 0.
    grid->getItemPosition(grid->indexOf(f.window.Memo1), &row, &column, &rows, &columns);
    QCOMPARE(row, left.size());
    QCOMPARE(column, 0);
  }

  void ActivationTakesTheCurrentDateAndTimeEachTime() {
    Fixture f;
    f.window.show();
    f.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    auto* date = f.Find<QLineEdit>("Edit1");
    auto* time = f.Find<QLineEdit>("Edit2");
    // The fake clock starts at 2026-12-07 01:22:05, which the window shows as YYMMDD "261207" and
    // HHMMSS "012205".
    QCOMPARE(date->text(), QStringLiteral("261207"));
    QCOMPARE(time->text(), QStringLiteral("012205"));

    // A loaded or typed value is overwritten when the window comes back to the front.
    date->selectAll();
    // Typing updates the command value at once, before any reactivation replaces it.
    QTest::keyClicks(date, "111111");
    QCOMPARE(f.window.Commands().Value(kDateCommand), "111111");
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    // The clock moves to 2030-01-02 23:04:59 while another window is active, so the next
    // activation writes "300102" and "230459" over the typed date.
    f.clock.now = LocalDateTime{2030, 1, 2, 23, 4, 59};
    f.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    QCOMPARE(date->text(), QStringLiteral("300102"));
    QCOMPARE(time->text(), QStringLiteral("230459"));
    QCOMPARE(f.window.Commands().Value(kTimeCommand), "230459");
  }

  void TypingIsLimitedButALoadedValueKeepsAllItsCharacters() {
    Fixture f;
    QTemporaryDir dir;
    const QString path = dir.filePath("long.ini");
    // TXLEDSHTM gets seven characters, one more than the six typing allows in Edit5, as the steps
    // below show.
    WriteFile(path, "[LED Sign]\r\nTXLEDSHTM=1234567\r\nTXLEDDTMD=0\r\nTXLEDTMD=2\r\n");
    f.dialogs.open_answer = path.toStdString();
    f.window.Button3Click();
    auto* edit = f.Find<LimitedLineEdit>("Edit5");
    QCOMPARE(edit->text(), QStringLiteral("1234567"));
    QCOMPARE(f.window.Commands().Value(7), "1234567");

    edit->setFocus();
    edit->end(false);
    // At seven characters the box is already over the limit, so the typed "8" is dropped.
    QTest::keyClicks(edit, "8");
    QCOMPARE(edit->text(), QStringLiteral("1234567"));
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(edit->text(), QStringLiteral("123456"));
    // Six characters fill the limit, so "9" is refused as well.
    QTest::keyClicks(edit, "9");
    QCOMPARE(edit->text(), QStringLiteral("123456"));
    QCOMPARE(f.window.Commands().Value(7), "123456");

    // A paste gets only the room that is left.
    edit->clear();
    QTest::keyClicks(edit, "12");
    QGuiApplication::clipboard()->setText(QStringLiteral("abcdefgh"));
    QTest::keySequence(edit, QKeySequence::Paste);
    // With "12" typed, four places are left, so only "abcd" of "abcdefgh" goes in.
    QCOMPARE(edit->text(), QStringLiteral("12abcd"));
    QCOMPARE(f.window.Commands().Value(7), "12abcd");
  }

  void MessageFieldTakesNoNewLineAndAtMost2000TypedCharacters() {
    Fixture f;
    QPlainTextEdit* memo = f.window.Memo1;
    memo->setFocus();
    memo->moveCursor(QTextCursor::End);
    // Both Return and Enter are swallowed; the message stays on one line.
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClick(memo, Qt::Key_Enter);
    QTest::keyClicks(memo, " Hi");
    QCOMPARE(memo->toPlainText(), QStringLiteral("Tarvex Wireless LED Moving Sign... Hi"));
    QCOMPARE(f.window.Commands().MessageCommand(),
             "TXLEDMESG=Tarvex Wireless LED Moving Sign... Hi");

    // 1998 characters leave room for two typed ones: "a" and "b" go in, "c" is refused, giving
    // 2000 ending in "xab".
    memo->setPlainText(QString(1998, QLatin1Char('x')));
    memo->moveCursor(QTextCursor::End);
    QTest::keyClicks(memo, "abc");
    QCOMPARE(memo->toPlainText().size(), 2000);
    QVERIFY(memo->toPlainText().endsWith(QStringLiteral("xab")));
  }

  void SendRightAfterStartSendsResetMessageDateAndTime() {
    Fixture f;
    // Called directly so the date and time fields take the fake clock's time without a real window
    // activation.
    f.window.FormActivate();
    QTest::mouseClick(f.Find<QPushButton>("Button2"), Qt::LeftButton);
    // With nothing changed the set sends the reset command, then the message, date and time.
    const std::vector<std::string> expected = {"TXLEDDEFAULT",
                                               "TXLEDMESG=Tarvex Wireless LED Moving Sign...",
                                               "TXLEDDATE=261207", "TXLEDTIME=012205"};
    QCOMPARE(f.link.sent, expected);
    QCOMPARE(f.link.shown, std::vector<Message>{PlainMessage("Send Success!")});
    QCOMPARE(f.link.progress_max, 30);
    QCOMPARE(f.link.progress_position, 0);
  }

  void SendCarriesWhatTheUserChanged() {
    Fixture f;
    f.window.FormActivate();
    auto* hold = f.Find<QLineEdit>("Edit5");
    hold->selectAll();
    QTest::keyClicks(hold, "3");
    // "LIFO" is the default: picking it sends nothing; "FIFO" sends its code 0.
    auto* sequence = f.Find<QComboBox>("ComboBox15");
    QCOMPARE(sequence->currentText(), QStringLiteral("LIFO"));
    sequence->setFocus();
    // Up moves from LIFO to FIFO, the item above it in the list.
    QTest::keyClick(sequence, Qt::Key_Up);
    QCOMPARE(sequence->currentText(), QStringLiteral("FIFO"));
    auto* type = f.Find<QComboBox>("ComboBox11");
    type->setFocus();
    // Three Down presses reach the "a(...)" item; only its code before the bracket, "a", is sent.
    QTest::keyClick(type, Qt::Key_Down);
    QTest::keyClick(type, Qt::Key_Down);
    QTest::keyClick(type, Qt::Key_Down);
    QCOMPARE(type->currentText(), QStringLiteral("a(2 Lines With Default Msg On 2'nd Line)"));
    // Typed text in a list that takes typing is its value as it stands.
    auto* speed = f.Find<QComboBox>("ComboBox14");
    speed->lineEdit()->selectAll();
    QTest::keyClicks(speed->lineEdit(), "7");

    f.window.Button2Click();
    // Changed entries follow the four fixed pages in the order the set sends them, not the order
    // of the edits: hold, type, speed, then sequence.
    const std::vector<std::string> expected = {
        "TXLEDDEFAULT",     "TXLEDMESG=Tarvex Wireless LED Moving Sign...",
        "TXLEDDATE=261207", "TXLEDTIME=012205",
        "TXLEDSHTM=3",      "TXLEDTYPE=a",
        "TXLEDSPEED=7",     "TXLEDSEQU=0"};
    QCOMPARE(f.link.sent, expected);
  }

  void SendStopsAtTheFirstRefusedCommandAndRunsOnlyOnce() {
    Fixture f;
    f.window.FormActivate();
    // With fail_at 0 the fake marks an error when the first page, index 0, is sent.
    f.link.fail_at = 0;
    int clicks_during_send = 0;
    // The nested click must not start a second send, which is why connects stays 1.
    f.link.during_send = [&] {
      // The user clicks Send again while a page waits for the module.
      if (clicks_during_send++ == 0)
        f.window.Button2Click();
    };
    f.window.Button2Click();
    QCOMPARE(f.link.connects, 1);
    QCOMPARE(f.link.sent.size(), std::size_t{2});
    QCOMPARE(f.link.shown, std::vector<Message>{PlainMessage("Send Error!")});
    // Sending() is false again once the refused send has ended.
    QVERIFY(!f.window.Sending());
  }

  void NoModuleSendsNothing() {
    Fixture f;
    // With no module, no page goes out; the port is closed once and the not-found message shown.
    f.link.module_present = false;
    f.window.Button2Click();
    QVERIFY(f.link.sent.empty());
    QCOMPARE(f.link.closes, 1);
    QCOMPARE(f.link.shown, std::vector<Message>{PlainMessage("The target board is not found !")});
  }

  void ACharacterWithoutAByteIsNeitherSentNorSaved() {
    Fixture f;
    QTemporaryDir dir;
    f.dialogs.save_answer = dir.filePath("x.ini").toStdString();
    QPlainTextEdit* memo = f.window.Memo1;
    memo->moveCursor(QTextCursor::End);
    TypeUnicode(memo, QString::fromUtf8(" \xCE\xA9"));  // Greek capital omega

    // Send and Save each check the text's bytes first: nothing connects, no file is created and
    // each shows one message.
    f.window.Button2Click();
    f.window.Button1Click();
    QCOMPARE(f.link.connects, 0);
    QVERIFY(!QFile::exists(dir.filePath("x.ini")));
    QCOMPARE(f.prompter.shown.size(), std::size_t{2});
    QCOMPARE(QString::fromStdString(f.prompter.shown[0].text),
             QString::fromUtf8("TXLEDMESG: The character \"\xCE\xA9\" (U+03A9) has no byte in "
                               "Windows-1252. Nothing was sent."));
    QVERIFY(f.prompter.shown[1].text.ends_with("Nothing was saved."));

    // Windows-1252 letters are fine and travel as one byte each.
    memo->setPlainText(QString::fromUtf8("Caf\xC3\xA9 \xE2\x82\xAC"));
    f.window.Button2Click();
    // Page 1 is the message, sent right after the reset command at page 0.
    QCOMPARE(f.link.sent.at(1), std::string("TXLEDMESG=Caf\xE9 \x80"));
  }

  void SaveWritesThe34EntriesAndOpenLoadsThemBack() {
    Fixture f;
    f.window.FormActivate();
    QTemporaryDir dir;
    const QString path = dir.filePath("sign.ini");
    f.dialogs.save_answer = path.toStdString();
    auto* type = f.Find<QComboBox>("ComboBox11");
    // setCurrentIndex does not emit activated, which Qt raises only for user picks, so the test
    // emits it by hand to run the window's handler.
    type->setCurrentIndex(5);
    emit type->activated(5);
    f.window.Button1Click();

    QCOMPARE(f.dialogs.requests.size(), std::size_t{1});
    // The save dialog asks for *.ini files in the working directory, with "ini" as the suffix to
    // add.
    QCOMPARE(f.dialogs.requests[0].filter, std::string("Table files (*.ini)"));
    QCOMPARE(f.dialogs.requests[0].directory, f.working_directory);
    QCOMPARE(f.dialogs.requests[0].default_suffix, std::string("ini"));
    const std::string bytes = ReadFile(path);
    // The file starts with the section header, and every line ends in "\r\n".
    QVERIFY(bytes.starts_with("[LED Sign]\r\nTXLEDTM=OFF\r\n"));
    QVERIFY(bytes.find("TXLEDDATE=261207\r\n") != std::string::npos);
    QVERIFY(bytes.find("TXLEDTYPE=b\r\n") != std::string::npos);
    QVERIFY(bytes.ends_with("TXLEDTMHR=24\r\nTXLEDMESG=Tarvex Wireless LED Moving Sign...\r\n"));
    // Thirty-four "=" signs count one per entry, as long as no value holds an "=".
    QCOMPARE(std::count(bytes.begin(), bytes.end(), '='), std::ptrdiff_t{34});

    // Change things, then open the file: everything comes back.
    type->setCurrentIndex(0);
    emit type->activated(0);
    f.window.Memo1->setPlainText("Other");
    auto* hold = f.Find<QLineEdit>("Edit5");
    hold->selectAll();
    QTest::keyClicks(hold, "9");
    f.dialogs.open_answer = path.toStdString();
    // Opening reloads every entry, undoing the three edits, and shows no message.
    f.window.Button3Click();
    QVERIFY(f.prompter.shown.empty());
    QCOMPARE(type->currentText(), QStringLiteral("b(2 Lines With Default Msg On 1'st Line)"));
    QCOMPARE(hold->text(), QStringLiteral("003"));
    QCOMPARE(f.window.Memo1->toPlainText(), QStringLiteral("Tarvex Wireless LED Moving Sign..."));
    // Index 5 is the "b(...)" item; the stored value is only its code "b".
    QCOMPARE(f.window.Commands().Value(11), "b");
  }

  void FileErrorsNameTheFileAndTheReason() {
    Fixture f;
    QTemporaryDir dir;
    const std::string missing = dir.filePath("no-such-folder/x.ini").toStdString();
    f.dialogs.save_answer = missing;
    f.window.Button1Click();
    f.dialogs.open_answer = missing;
    f.window.Button3Click();
    QCOMPARE(f.prompter.shown,
             (std::vector<Message>{PlainMessage("Save Error!"), PlainMessage("Open Error!")}));
    // The cause names the path and the system's reason, the same for the save and the open.
    const std::string reason = missing + ": No such file or directory";
    QCOMPARE(f.prompter.causes, (std::vector<std::string>{reason, reason}));
  }

  // With no answers set the fake dialogs return nullopt, taken as cancelled: both dialogs were
  // asked, no message appears and Edit5 keeps "003".
  void CancelledDialogsChangeNothing() {
    Fixture f;
    f.window.Button1Click();
    f.window.Button3Click();
    QCOMPARE(f.dialogs.requests.size(), std::size_t{2});
    QVERIFY(f.prompter.shown.empty());
    QCOMPARE(f.Find<QLineEdit>("Edit5")->text(), QStringLiteral("003"));
  }

  void OpenStopsAtAValueThatIsNoHexadecimalNumber() {
    Fixture f;
    QTemporaryDir dir;
    const QString path = dir.filePath("other.ini");
    // The file has neither the [LED Sign] section nor any of its keys, so the read stops at the
    // first value that fails the hexadecimal parse.
    WriteFile(path, "[Other]\r\nA=1\r\n");
    f.dialogs.open_answer = path.toStdString();
    f.window.Button3Click();
    QCOMPARE(f.prompter.shown,
             std::vector<Message>{PlainMessage("'0x   ' is not a valid integer value")});
    // The first block took three blanks; the lists after the stop keep their values.
    QCOMPARE(f.Find<QComboBox>("ComboBox1")->currentText(), QStringLiteral("   "));
    QCOMPARE(f.Find<QLineEdit>("Edit10")->text(), QStringLiteral("   "));
    // ComboBox7 and ComboBox17 come after the stop and keep their starting values.
    QCOMPARE(f.Find<QComboBox>("ComboBox7")->currentText(), QStringLiteral("0(DD-MMM-YY)"));
    QCOMPARE(f.Find<QComboBox>("ComboBox17")->currentText(), QStringLiteral("B(Animation)"));
  }
};

// QTEST_MAIN creates the application and runs each private slot of the class in turn.
QTEST_MAIN(CommandWindowTest)
#include "command_window_test.moc"
