// The pager message sender: its contents, the format samples, the receiver ID, and the page it
// hands to a fake link. The send itself runs against a virtual module in the main window's test.

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include "fakes.h"
#include "ui/pager_window.h"

using namespace ledsign;
using namespace ledsign::testing;

namespace {

// The prompter and link are declared before the window because members are built in declaration
// order. The window's initializer takes both by reference, so moving `window` above them would
// hand it objects not yet constructed.
struct Fixture {
  FakePrompter prompter;
  FakePagerLink link;
  TfrmSpager window{prompter, link};
};

// Moves the list to `position` one arrow key at a time, so the choice goes through the combo box's
// own key handling as a user's would. For example, from index 1 to 0 it sends a single Up.
void PickItem(QComboBox* combo, int position) {
  combo->setFocus();
  while (combo->currentIndex() < position)
    QTest::keyClick(combo, Qt::Key_Down);
  while (combo->currentIndex() > position)
    QTest::keyClick(combo, Qt::Key_Up);
}

}  // namespace

class PagerWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // Checks the starting state: the fixed 702x397 size with no maximize or minimize button, the
  // labels, and both lists read-only with their first item chosen and "Alpha" as the text.
  void Contents() {
    Fixture f;
    TfrmSpager& w = f.window;
    QCOMPARE(w.windowTitle(), QStringLiteral("Alpha Data"));
    QCOMPARE(w.size(), QSize(702, 397));
    QVERIFY(!(w.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(!(w.windowFlags() & Qt::WindowMinimizeButtonHint));
    QCOMPARE(w.findChild<QGroupBox*>("grpStatus")->title(), QStringLiteral("Status"));
    QCOMPARE(w.findChild<QLabel*>("lblID")->text(), QStringLiteral("ID(Dec)"));
    QCOMPARE(w.findChild<QLineEdit*>("edtID")->text(), QStringLiteral("0"));
    QCOMPARE(w.findChild<QLabel*>("lblForm")->text(), QStringLiteral("Format"));
    auto* form = w.findChild<QComboBox*>("cboForm");
    auto* lang = w.findChild<QComboBox*>("cboLang");
    QVERIFY(!form->isEditable());
    QVERIFY(!lang->isEditable());
    QCOMPARE(form->count(), 2);
    QCOMPARE(form->itemText(0), QStringLiteral("ASCII(7 bits)"));
    QCOMPARE(form->itemText(1), QStringLiteral("ASCII(8 bits)"));
    QCOMPARE(form->currentIndex(), 0);
    QCOMPARE(lang->count(), 2);
    QCOMPARE(lang->itemText(0), QStringLiteral("Normal"));
    QCOMPARE(lang->itemText(1), QStringLiteral("Russian"));
    QCOMPARE(lang->currentIndex(), 0);
    QCOMPARE(w.findChild<QPushButton*>("Button6")->text(), QStringLiteral("Direct Send"));
    QCOMPARE(w.findChild<QPlainTextEdit*>("mem1")->toPlainText(), QStringLiteral("Alpha"));
  }

  // Typed text does not survive a format pick. Format 1 puts its sample "20212223" in place of it,
  // and format 0 brings back "Alpha".
  void PickingAFormatReplacesTheText() {
    Fixture f;
    f.window.mem1->setPlainText("typed by hand");
    PickItem(f.window.cboForm, 1);
    QCOMPARE(f.window.mem1->toPlainText(), QStringLiteral("20212223"));
    PickItem(f.window.cboForm, 0);
    QCOMPARE(f.window.mem1->toPlainText(), QStringLiteral("Alpha"));
    // Picking the format already chosen replaces the text too.
    f.window.mem1->setPlainText("typed again");
    // The signal is emitted directly because pressing a key on the item already chosen changes no
    // index, so PickItem could not pick it again.
    emit f.window.cboForm->activated(0);
    QCOMPARE(f.window.mem1->toPlainText(), QStringLiteral("Alpha"));
  }

  // Untouched, one click hands the link a single page: id 0, 'a', format 0, "Alpha". No message is
  // shown.
  void DirectSendWithTheInitialContents() {
    Fixture f;
    QTest::mouseClick(f.window.Button6, Qt::LeftButton);
    QCOMPARE(f.link.sent, std::vector<PageRequest>{(PageRequest{0, 'a', 0, "Alpha"})});
    QVERIFY(f.prompter.shown.empty());
  }

  // The expected pages show how the choices travel. The format goes as 0 or 1 in the third field,
  // and the character set as 'a' or 'r'. The three Cyrillic characters arrive as three converted
  // bytes.
  void FormatAndCharacterSetGoWithThePage() {
    Fixture f;
    PickItem(f.window.cboForm, 1);
    f.window.Button6Click();
    PickItem(f.window.cboForm, 0);
    PickItem(f.window.cboLang, 1);
    f.window.mem1->setPlainText(QString::fromUtf8("\xD0\x9F\xD1\x80\xD0\xB8"));  // "При"
    f.window.Button6Click();
    const std::vector<PageRequest> expected = {PageRequest{0, 'a', 1, "20212223"},
                                               PageRequest{0, 'r', 0, "\xCF\xF0\xE8"}};
    QCOMPARE(f.link.sent, expected);
  }

  // Decimal with a sign and hex with a `$` or `0x` prefix are accepted. Empty text, letters, hex
  // without a prefix and 99999999999 (past 2147483647) are refused.
  void ReceiverId_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("id");
    QTest::newRow("decimal") << QStringLiteral("1234") << true << 1234;
    QTest::newRow("signed") << QStringLiteral("-7") << true << -7;
    QTest::newRow("dollar hex") << QStringLiteral("$FF") << true << 255;
    QTest::newRow("0x hex") << QStringLiteral("0x1A") << true << 26;
    QTest::newRow("empty") << QString("") << false << 0;
    QTest::newRow("letters") << QStringLiteral("abc") << false << 0;
    QTest::newRow("hex without prefix") << QStringLiteral("1A") << false << 0;
    QTest::newRow("too large") << QStringLiteral("99999999999") << false << 0;
  }
  // A valid ID gives exactly one page carrying that id and no message. A refused one gives no page
  // and a single "LED Sign" message quoting the text.
  void ReceiverId() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, id);
    Fixture f;
    f.window.edtID->setText(text);
    f.window.Button6Click();
    if (valid) {
      QCOMPARE(f.link.sent.size(), std::size_t{1});
      QCOMPARE(f.link.sent[0].id, id);
      QVERIFY(f.prompter.shown.empty());
    } else {
      QVERIFY(f.link.sent.empty());
      QCOMPARE(f.prompter.shown.size(), std::size_t{1});
      QCOMPARE(QString::fromStdString(f.prompter.shown[0].text),
               QStringLiteral("'%1' is not a valid integer value").arg(text));
      QCOMPARE(f.prompter.shown[0].caption, std::string("LED Sign"));
    }
  }

  // A Cyrillic character under character set "Normal" cannot be converted, so nothing is sent and
  // the one message names Windows-1252.
  void UnmappableTextIsNotSent() {
    Fixture f;
    f.window.mem1->setPlainText(QString::fromUtf8("\xD0\x9F"));  // Cyrillic, type "Normal"
    f.window.Button6Click();
    QVERIFY(f.link.sent.empty());
    QCOMPARE(f.prompter.shown.size(), std::size_t{1});
    QVERIFY(f.prompter.shown[0].text.find("Windows-1252") != std::string::npos);
  }

  // The fake link runs `during_send` inside the first send, so the nested click comes mid-send.
  // Only one page goes out, and Sending() is false again afterwards.
  void ASecondClickDuringTheSendStartsNothing() {
    Fixture f;
    f.link.during_send = [&] { f.window.Button6Click(); };
    f.window.Button6Click();
    QCOMPARE(f.link.sent.size(), std::size_t{1});
    QVERIFY(!f.window.Sending());
  }
};

QTEST_MAIN(PagerWindowTest)
#include "pager_window_test.moc"
