/*
 * Implements each Prompter call as a modal Qt dialog over Parent(), which is the given widget
 * while it lives and otherwise the active window. Captions, texts and initial values pass through
 * FromMessageText, so UTF-8 and Windows-1252 bytes both display. The button that closed the box
 * maps back to the Prompter's result: a bool, a SaveChoice, or an optional string.
 */
#include "ui/qt_prompter.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

#include "ui/qt_text.h"

namespace ledsign {
namespace {

QMessageBox::Icon QtIcon(Icon icon) {
  switch (icon) {
    case Icon::None:
      return QMessageBox::NoIcon;
    case Icon::Exclamation:
      return QMessageBox::Warning;
    case Icon::Information:
      return QMessageBox::Information;
    case Icon::Question:
      return QMessageBox::Question;
    case Icon::Error:
      return QMessageBox::Critical;
  }
  // Reached only for a value outside the enumerators.
  return QMessageBox::NoIcon;
}

}  // namespace

QtPrompter::QtPrompter(QWidget* parent) : parent_(parent) {}

QWidget* QtPrompter::Parent() const {
  return parent_ ? parent_.data() : QApplication::activeWindow();
}

void QtPrompter::Show(const Message& message) {
  QMessageBox box(QtIcon(message.icon), FromMessageText(message.caption),
                  FromMessageText(message.text), QMessageBox::Ok, Parent());
  box.exec();
}

void QtPrompter::ShowWithCause(const Message& message, const std::string& cause) {
  QMessageBox box(QtIcon(message.icon), FromMessageText(message.caption),
                  FromMessageText(message.text), QMessageBox::Ok, Parent());
  // Shown as a second, smaller text below the main one.
  box.setInformativeText(FromMessageText(cause));
  box.exec();
}

bool QtPrompter::Ask(const Message& question) {
  QMessageBox box(QtIcon(question.icon), FromMessageText(question.caption),
                  FromMessageText(question.text), QMessageBox::Yes | QMessageBox::No, Parent());
  // Any answer but Yes, including closing the box, counts as No.
  return box.exec() == QMessageBox::Yes;
}

SaveChoice QtPrompter::AskSaveChanges(const Message& question) {
  QMessageBox box(QtIcon(question.icon), FromMessageText(question.caption),
                  FromMessageText(question.text),
                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, Parent());
  // Enter saves, and Escape or closing the box cancels. The default branch turns any other result
  // into Cancel.
  box.setDefaultButton(QMessageBox::Save);
  box.setEscapeButton(QMessageBox::Cancel);
  switch (box.exec()) {
    case QMessageBox::Save:
      return SaveChoice::Save;
    case QMessageBox::Discard:
      return SaveChoice::Discard;
    default:
      return SaveChoice::Cancel;
  }
}

std::optional<std::string> QtPrompter::Input(const std::string& caption, const std::string& prompt,
                                             const std::string& initial, bool password) {
  bool ok = false;
  const QString text = QInputDialog::getText(
      Parent(), FromMessageText(caption), FromMessageText(prompt),
      password ? QLineEdit::Password : QLineEdit::Normal, FromMessageText(initial), &ok);
  // An empty text confirmed with OK returns an empty string; only Cancel gives nullopt.
  if (!ok)
    return std::nullopt;
  // Returned as UTF-8, whatever encoding the initial value arrived in.
  return text.toStdString();
}

}  // namespace ledsign
