/*
 * Builds the shared password dialog and its two variants, which differ only in what "OK" does.
 * TPasswordDlg1 decides the admin code at once: the right code runs `open_pager` and then accepts;
 * otherwise it shows the decision's message, may empty the box, and rejects. TfmLEDCmdPWD only
 * stores the text. OpenLedSignCommand runs the dialog and checks the stored entry after it has
 * closed, so the command window opens with no password dialog under it.
 */
#include "ui/password_dialogs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include "sysmenu/access_codes.h"

namespace ledsign {

PasswordDialog::PasswordDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setWindowTitle(QStringLiteral("Password Dialog"));
  setModal(true);

  Label1 = new QLabel(QStringLiteral("Enter password:"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Password = new QLineEdit(this);
  Password->setObjectName(QStringLiteral("Password"));
  Password->setEchoMode(QLineEdit::Password);
  // Every hidden character shows as "*".
  Password->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
  Label1->setBuddy(Password);

  OKBtn = new QPushButton(QStringLiteral("OK"), this);
  OKBtn->setObjectName(QStringLiteral("OKBtn"));
  OKBtn->setDefault(true);
  CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
  CancelBtn->setAutoDefault(false);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  auto* layout = new QGridLayout(this);
  layout->addWidget(Label1, 0, 0);
  layout->addWidget(Password, 1, 0);
  layout->addLayout(buttons, 2, 0);
  // The dialog takes the layout's size and cannot be resized.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // Calls through the virtual OKBtnClick, so each subclass's override runs.
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  // Cancel leaves the typed text in the box.
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void PasswordDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (const QScreen* shown_on = screen())
    move(shown_on->availableGeometry().center() - rect().center());
  // Focus returns to the box on every showing.
  Password->setFocus();
}

TPasswordDlg1::TPasswordDlg1(Prompter& prompter, std::function<void()> open_pager, QWidget* parent)
    : PasswordDialog(parent), prompter_(prompter), open_pager_(std::move(open_pager)) {
  setObjectName(QStringLiteral("PasswordDlg1"));
}

void TPasswordDlg1::OKBtnClick() {
  const AccessDecision decision = DecideAdminCode(Password->text().toStdString());
  if (decision.open_window) {
    // Runs while this dialog is still open, so the sender appears over it. Accepting waits until
    // the sender closes.
    open_pager_();
    accept();
    return;
  }
  if (decision.message)
    prompter_.Show(*decision.message);
  if (decision.clear_password)
    Password->clear();
  // Every path that does not open the sender rejects.
  reject();
}

TfmLEDCmdPWD::TfmLEDCmdPWD(QWidget* parent) : PasswordDialog(parent) {
  setObjectName(QStringLiteral("fmLEDCmdPWD"));
}

void TfmLEDCmdPWD::OKBtnClick() {
  // Only "OK" updates the entry. After Cancel, exec does not return Accepted, so the entry is not
  // checked.
  stored_entry_ = Password->text();
  accept();
}

void OpenLedSignCommand(TfmLEDCmdPWD& dialog, Prompter& prompter,
                        const std::function<void()>& open_window) {
  if (dialog.exec() != QDialog::Accepted)
    return;
  // The decision is taken after the dialog has closed.
  const AccessDecision decision = DecideLedCommandCode(dialog.StoredEntry().toStdString());
  if (decision.open_window)
    open_window();
  else if (decision.message)
    prompter.Show(*decision.message);
}

}  // namespace ledsign
