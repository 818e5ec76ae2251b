// The access-code dialogs: their contents, which codes open the windows behind them, and what the
// password box keeps between openings.

#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QtTest>

#include "fakes.h"
#include "ui/password_dialogs.h"

using namespace ledsign;
using ledsign::testing::FakePrompter;

namespace {

// Types the code and presses Enter while the dialog runs modally.
void AnswerWhenShown(PasswordDialog& dialog, const QString& typed, int key = Qt::Key_Return) {
  // A zero-delay single shot fires only once the event loop runs, which here is inside exec(), so
  // the keys reach the dialog while it is shown modally. The dialog is the context object, so the
  // shot is dropped if the dialog is destroyed first.
  QTimer::singleShot(0, &dialog, [&dialog, typed, key] {
    // A null QString means type nothing, so the box keeps what it held from the last opening. An
    // empty but non-null string still clears the box before the key is pressed.
    if (!typed.isNull()) {
      dialog.Password->clear();
      QTest::keyClicks(dialog.Password, typed);
    }
    // Return activates the default OK button and accepts the dialog; Escape rejects it.
    QTest::keyClick(dialog.Password, static_cast<Qt::Key>(key));
  });
}

}  // namespace

class AccessDialogsTest : public QObject {
  Q_OBJECT

 private slots:
  // Both dialog types are checked through their shared PasswordDialog base, so both must match on
  // every property listed.
  void BothDialogsLookAlike() {
    FakePrompter prompter;
    // The empty lambda is the opener callback; this test never accepts the dialog, so it is never
    // called.
    TPasswordDlg1 admin(prompter, [] {});
    TfmLEDCmdPWD led;
    for (PasswordDialog* dialog : std::initializer_list<PasswordDialog*>{&admin, &led}) {
      QCOMPARE(dialog->windowTitle(), QStringLiteral("Password Dialog"));
      QCOMPARE(dialog->findChild<QLabel*>("Label1")->text(), QStringLiteral("Enter password:"));
      auto* box = dialog->findChild<QLineEdit*>("Password");
      QVERIFY(box);
      QCOMPARE(box->echoMode(), QLineEdit::Password);
      // The style hint gives the character the box actually echoes, so this checks the mask
      // character and not only the echo mode.
      QCOMPARE(box->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, box),
               int('*'));
      auto* ok = dialog->findChild<QPushButton*>("OKBtn");
      auto* cancel = dialog->findChild<QPushButton*>("CancelBtn");
      QCOMPARE(ok->text(), QStringLiteral("OK"));
      QVERIFY(ok->isDefault());
      QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
      QVERIFY(!cancel->isDefault());
      // SetFixedSize pins the dialog to its layout's size hint, so the user cannot resize it.
      QCOMPARE(dialog->layout()->sizeConstraint(), QLayout::SetFixedSize);
      QVERIFY(dialog->isModal());
    }
  }

  void AdminRightCodeOpensTheSenderAndKeepsTheCode() {
    FakePrompter prompter;
    int opened = 0;
    bool dialog_open_while_sender_shown = false;
    // The opener must ask whether the dialog is still shown, but the lambda is built before the
    // dialog exists, so the pointer is filled in right after construction.
    TPasswordDlg1* dialog_ptr = nullptr;
    TPasswordDlg1 dialog(prompter, [&] {
      ++opened;
      // True here means the sender was opened while exec() was still running, before the dialog
      // hid.
      dialog_open_while_sender_shown = dialog_ptr->isVisible();
    });
    dialog_ptr = &dialog;
    AnswerWhenShown(dialog, QStringLiteral("Mirt_Qos"));
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QCOMPARE(opened, 1);
    QVERIFY(dialog_open_while_sender_shown);
    QVERIFY(!dialog.isVisible());
    // The right code shows no message at all.
    QVERIFY(prompter.shown.empty());
    QCOMPARE(dialog.Password->text(), QStringLiteral("Mirt_Qos"));

    // The kept code opens the sender again with a bare Enter.
    AnswerWhenShown(dialog, QString());
    // With a null string only Enter is pressed, so the kept "Mirt_Qos" is checked again and opens
    // the sender a second time.
    dialog.exec();
    QCOMPARE(opened, 2);
  }

  // The rows show the check is exact and case-sensitive: an empty entry, one letter in the other
  // case, all lower case and the LED dialog's code all fail.
  void AdminWrongCodeTellsAndEmptiesTheBox_data() {
    QTest::addColumn<QString>("typed");
    QTest::newRow("empty") << QString("");
    QTest::newRow("one letter in the other case") << QStringLiteral("Mirt_QoS");
    QTest::newRow("all lower case") << QStringLiteral("mirt_qos");
    QTest::newRow("the LED code") << QStringLiteral("QZ741");
  }
  void AdminWrongCodeTellsAndEmptiesTheBox() {
    QFETCH(QString, typed);
    FakePrompter prompter;
    int opened = 0;
    TPasswordDlg1 dialog(prompter, [&] { ++opened; });
    AnswerWhenShown(dialog, typed);
    dialog.exec();
    QCOMPARE(opened, 0);
    QVERIFY(!dialog.isVisible());
    // Exactly one message, titled "Password" with an exclamation icon.
    QCOMPARE(prompter.shown.size(), std::size_t{1});
    QCOMPARE(prompter.shown[0], (Message{"Password Error!", "Password", Icon::Exclamation}));
    QVERIFY(dialog.Password->text().isEmpty());
  }

  void AdminCancelChecksNothing() {
    FakePrompter prompter;
    int opened = 0;
    TPasswordDlg1 dialog(prompter, [&] { ++opened; });
    // Escape rejects: the typed right code is neither checked nor cleared from the box.
    AnswerWhenShown(dialog, QStringLiteral("Mirt_Qos"), Qt::Key_Escape);
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QCOMPARE(opened, 0);
    QVERIFY(prompter.shown.empty());
    QCOMPARE(dialog.Password->text(), QStringLiteral("Mirt_Qos"));
  }

  // Only the all upper case and all lower case spellings are accepted; a mixed-case spelling, an
  // empty entry and the admin code fail.
  void LedCodeOpensTheWindowOnlyInTheTwoSpellings_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("opens");
    QTest::newRow("upper case") << QStringLiteral("QZ741") << true;
    QTest::newRow("lower case") << QStringLiteral("qz741") << true;
    QTest::newRow("mixed case") << QStringLiteral("Qz741") << false;
    QTest::newRow("empty") << QString("") << false;
    QTest::newRow("admin code") << QStringLiteral("Mirt_Qos") << false;
  }
  void LedCodeOpensTheWindowOnlyInTheTwoSpellings() {
    QFETCH(QString, typed);
    QFETCH(bool, opens);
    FakePrompter prompter;
    TfmLEDCmdPWD dialog;
    int opened = 0;
    AnswerWhenShown(dialog, typed);
    // OpenLedSignCommand runs the dialog modally and then checks the entry; the single shot set up
    // above answers it once it is shown.
    OpenLedSignCommand(dialog, prompter, [&] { ++opened; });
    QCOMPARE(opened, opens ? 1 : 0);
    // The entry is stored whatever the outcome, so StoredEntry equals the typed text on both
    // paths.
    QCOMPARE(dialog.StoredEntry(), typed);
    // The box is not emptied after either outcome.
    QCOMPARE(dialog.Password->text(), typed);
    if (opens) {
      QVERIFY(prompter.shown.empty());
    } else {
      QCOMPARE(prompter.shown.size(), std::size_t{1});
      // The LED dialog reports with a plain message, unlike the titled exclamation message of the
      // admin dialog.
      QCOMPARE(prompter.shown[0], PlainMessage("Password Error!"));
    }
  }

  void LedCodeKeptInTheBoxOpensAgainAtOnce() {
    FakePrompter prompter;
    TfmLEDCmdPWD dialog;
    int opened = 0;
    AnswerWhenShown(dialog, QStringLiteral("QZ741"));
    OpenLedSignCommand(dialog, prompter, [&] { ++opened; });
    AnswerWhenShown(dialog, QString());
    // This opening is answered with a bare Enter, so the "QZ741" still in the box is submitted and
    // the window opens a second time without a message.
    OpenLedSignCommand(dialog, prompter, [&] { ++opened; });
    QCOMPARE(opened, 2);
    QVERIFY(prompter.shown.empty());
  }

  void LedCancelStoresNothingAndOpensNothing() {
    FakePrompter prompter;
    TfmLEDCmdPWD dialog;
    int opened = 0;
    AnswerWhenShown(dialog, QStringLiteral("QZ741"));
    OpenLedSignCommand(dialog, prompter, [&] { ++opened; });
    // A wrong code typed and then cancelled leaves the stored entry as it was: nothing happens.
    AnswerWhenShown(dialog, QStringLiteral("wrong"), Qt::Key_Escape);
    // Escape rejects this opening, so no callback runs, no message appears and StoredEntry stays
    // "QZ741".
    OpenLedSignCommand(dialog, prompter, [&] { ++opened; });
    QCOMPARE(opened, 1);
    QCOMPARE(dialog.StoredEntry(), QStringLiteral("QZ741"));
    QVERIFY(prompter.shown.empty());
  }
};

// QTEST_MAIN creates the application and runs each private slot; a slot ending in _data feeds rows
// to the slot of the same name without the suffix.
QTEST_MAIN(AccessDialogsTest)
#include "access_dialogs_test.moc"
