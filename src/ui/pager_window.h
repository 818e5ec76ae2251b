#pragma once
// "Alpha Data": sends one test page (a text, or bytes written as hexadecimal pairs) to a receiver
// ID through the module. The window lives for the whole run and keeps its contents.

#include <QDialog>

#include "common/prompter.h"
#include "sysmenu/pager_link.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace ledsign {

class TfrmSpager : public QDialog {
  Q_OBJECT

 public:
  TfrmSpager(Prompter& prompter, PagerLink& link, QWidget* parent = nullptr);

  // Picking a format (also the one already chosen) replaces the message text by its sample.
  void cboFormClick();
  // "Direct Send".
  void Button6Click();

  bool Sending() const { return sending_; }

  QGroupBox* grpStatus;
  QLabel* lblID;
  QLineEdit* edtID;
  QLabel* lblForm;
  QComboBox* cboForm;
  QComboBox* cboLang;
  QPushButton* Button6;
  QPlainTextEdit* mem1;

 private:
  Prompter& prompter_;
  PagerLink& link_;
  bool sending_ = false;
};

}  // namespace ledsign
