#pragma once
// The two access-code dialogs of the System menu. Both live for the whole run, so the password
// box keeps its text between openings unless a wrong admin code empties it.

#include <QDialog>
#include <functional>

#include "common/prompter.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace ledsign {

// Caption, label, password box, "OK" (default, Enter) and "Cancel" (Escape); fixed size, centred
// on the screen.
class PasswordDialog : public QDialog {
  Q_OBJECT

 public:
  explicit PasswordDialog(QWidget* parent = nullptr);

  QLineEdit* Password;
  QLabel* Label1;
  QPushButton* OKBtn;
  QPushButton* CancelBtn;

 protected:
  void showEvent(QShowEvent* event) override;
  virtual void OKBtnClick() = 0;
};

// The admin code in front of the pager message sender. Every "OK" ends the dialog: the right code
// first opens the sender (modally, on top of the dialog), a wrong one tells so and empties the box.
class TPasswordDlg1 : public PasswordDialog {
  Q_OBJECT

 public:
  // open_pager shows the pager message sender modally and returns when it is closed.
  TPasswordDlg1(Prompter& prompter, std::function<void()> open_pager, QWidget* parent = nullptr);

  void OKBtnClick() override;

 private:
  Prompter& prompter_;
  std::function<void()> open_pager_;
};

// The LED command code. "OK" stores the typed text and closes; the caller checks the stored
// entry (OpenLedSignCommand).
class TfmLEDCmdPWD : public PasswordDialog {
  Q_OBJECT

 public:
  explicit TfmLEDCmdPWD(QWidget* parent = nullptr);

  void OKBtnClick() override;
  // The text last confirmed with "OK"; empty at start.
  const QString& StoredEntry() const { return stored_entry_; }

 private:
  QString stored_entry_;
};

// The menu item "LED Sign Command": shows the dialog; after "OK" either spelling of the code opens
// the sign command window (open_window, modal), anything else gives "Password Error!".
void OpenLedSignCommand(TfmLEDCmdPWD& dialog, Prompter& prompter,
                        const std::function<void()>& open_window);

}  // namespace ledsign
