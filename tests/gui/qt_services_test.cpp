// The Qt message boxes and file dialogs behind Prompter and FileDialogs: what they show and what
// they answer. Each modal dialog is answered by a timer once it is up.

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "ui/qt_file_dialogs.h"
#include "ui/qt_prompter.h"

using namespace ledsign;

namespace {

// Runs `answer` on the modal dialog as soon as one is up.
template <typename Dialog>
void AnswerModal(std::function<void(Dialog*)> answer) {
  // The zero-delay timer fires only once an event loop runs again, which is the loop inside the
  // dialog's exec; so AnswerModal must be called before the blocking call that shows the dialog,
  // and by then the dialog is the active modal widget.
  QTimer::singleShot(0, [answer] {
    auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
    // On failure QVERIFY returns only from this lambda, so answer is called only with a dialog of
    // the asked type.
    QVERIFY(dialog);
    answer(dialog);
  });
}

}  // namespace

// Each slot queues its answer first and then makes the blocking call, since each prompter or
// file-dialog call returns only after its dialog has closed.
class QtServicesTest : public QObject {
  Q_OBJECT

 private slots:
  void MessageBoxShowsCaptionTextAndIcon() {
    QtPrompter prompter;
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // The captured values are read after Show returns, because this callback runs while Show is
    // still blocked inside the dialog.
    AnswerModal<QMessageBox>([&](QMessageBox* box) {
      title = box->windowTitle();
      text = box->text();
      icon = box->icon();
      box->button(QMessageBox::Ok)->click();
    });
    prompter.Show(Message{"Password Error!", "Password", Icon::Exclamation});
    QCOMPARE(title, QStringLiteral("Password"));
    QCOMPARE(text, QStringLiteral("Password Error!"));
    // Icon::Exclamation is expected to come out as Qt's Warning icon.
    QCOMPARE(icon, QMessageBox::Warning);

    // A value read from a file (Windows-1252 bytes) shows as its characters.
    AnswerModal<QMessageBox>([&](QMessageBox* box) {
      text = box->text();
      box->button(QMessageBox::Ok)->click();
    });
    // The literal holds a byte that is not valid UTF-8 by itself; the comparison below expects
    // QtPrompter to convert it to the two-byte UTF-8 sequence instead of passing it through as
    // UTF-8.
    prompter.Show(PlainMessage("'0x\xE9' is not a valid integer value"));
    QCOMPARE(text, QString::fromUtf8("'0x\xC3\xA9' is not a valid integer value"));
  }

  void FileErrorShowsTheFileAndReasonBelowItsText() {
    QtPrompter prompter;
    QString text, below;
    AnswerModal<QMessageBox>([&](QMessageBox* box) {
      text = box->text();
      below = box->informativeText();
      box->button(QMessageBox::Ok)->click();
    });
    // The cause goes to the box's informative text while the message text stays the main text.
    prompter.ShowWithCause(Message{"Save Error!", "Qird", Icon::Exclamation},
                           "/nowhere/x.tbl: No such file or directory");
    QCOMPARE(text, QStringLiteral("Save Error!"));
    QCOMPARE(below, QStringLiteral("/nowhere/x.tbl: No such file or directory"));
  }

  void QuestionAnswersYesOrNo() {
    QtPrompter prompter;
    // Ask gives true for Yes and false for No; each call needs its own queued answer, since a
    // single-shot timer answers only one dialog.
    AnswerModal<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
    QVERIFY(prompter.Ask(Message{"Overwrite?", "Version", Icon::Question}));
    AnswerModal<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::No)->click(); });
    QVERIFY(!prompter.Ask(Message{"Overwrite?", "Version", Icon::Question}));
  }

  void InputBoxHidesAPasswordAndCanBeCancelled() {
    QtPrompter prompter;
    QLineEdit::EchoMode echo = QLineEdit::Normal;
    AnswerModal<QInputDialog>([&](QInputDialog* dialog) {
      echo = dialog->textEchoMode();
      dialog->setTextValue("secret");
      dialog->accept();
    });
    // The last argument asks for hidden echo; on accept the optional holds the typed text.
    QCOMPARE(prompter.Input("Read", "Password:", "", true), std::optional<std::string>("secret"));
    QCOMPARE(echo, QLineEdit::Password);
    // Rejecting gives nullopt even though a default text "x" was passed, so cancelling is told
    // apart from an empty answer.
    AnswerModal<QInputDialog>([](QInputDialog* dialog) { dialog->reject(); });
    QCOMPARE(prompter.Input("Read", "Password:", "x", false), std::nullopt);
  }

  void FileDialogsStartWhereAskedWithTheFilter() {
    QTemporaryDir dir;
    QtFileDialogs dialogs;
    // Filter, start directory and a third field "ini"; the expected answer shows the chosen name
    // "new" coming back as "new.ini".
    const FileDialogRequest request{"Table files (*.ini)", dir.path().toStdString(), "ini"};
    QStringList filters;
    QString directory;
    AnswerModal<QFileDialog>([&](QFileDialog* dialog) {
      filters = dialog->nameFilters();
      directory = dialog->directory().absolutePath();
      dialog->selectFile(dir.filePath("new"));
      static_cast<QDialog*>(dialog)->accept();  // QFileDialog's own accept checks the name
    });
    const auto saved = dialogs.AskSaveFile(request);
    QCOMPARE(filters, QStringList{QStringLiteral("Table files (*.ini)")});
    // Both sides go through absolutePath, so the form of the temporary path does not affect the
    // comparison.
    QCOMPARE(directory, QDir(dir.path()).absolutePath());
    QCOMPARE(saved, std::optional<std::string>(dir.filePath("new.ini").toStdString()));

    // The same request is reused for AskOpenFile; rejecting its dialog yields nullopt.
    AnswerModal<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
    QCOMPARE(dialogs.AskOpenFile(request), std::nullopt);
  }
};

// QTEST_MAIN creates the QApplication that the dialogs need and runs each private slot as a test.
QTEST_MAIN(QtServicesTest)
#include "qt_services_test.moc"
