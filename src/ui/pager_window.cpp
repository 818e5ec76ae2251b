/*
 * Builds the modal "Alpha Data" dialog: a status group with the receiver ID and the format and
 * language choices, a "Direct Send" button and the message text. Choosing a format loads that
 * format's sample into the text box. Direct Send turns the ID, language, format and text into a
 * page with PreparePage, shows the refusal message if one comes back, and otherwise hands the page
 * to the link while `sending_` blocks a second send. Both slots run through Guarded, so an
 * exception ends in a message box rather than in Qt's dispatch.
 */
#include "ui/pager_window.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <variant>

#include "sysmenu/pager_page.h"
#include "ui/qt_text.h"
#include "ui/slot_guard.h"

namespace ledsign {

// The flags keep a title, system menu and close button but no minimise or maximise button.
TfrmSpager::TfrmSpager(Prompter& prompter, PagerLink& link, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      prompter_(prompter),
      link_(link) {
  setObjectName(QStringLiteral("frmSpager"));
  setWindowTitle(QStringLiteral("Alpha Data"));
  setModal(true);
  resize(702, 397);

  grpStatus = new QGroupBox(QStringLiteral("Status"), this);
  grpStatus->setObjectName(QStringLiteral("grpStatus"));
  lblID = new QLabel(QStringLiteral("ID(Dec)"), grpStatus);
  lblID->setObjectName(QStringLiteral("lblID"));
  edtID = new QLineEdit(QStringLiteral("0"), grpStatus);
  edtID->setObjectName(QStringLiteral("edtID"));
  lblID->setBuddy(edtID);
  lblForm = new QLabel(QStringLiteral("Format"), grpStatus);
  lblForm->setObjectName(QStringLiteral("lblForm"));
  cboForm = new QComboBox(grpStatus);
  cboForm->setObjectName(QStringLiteral("cboForm"));
  // The item order is the index passed to SampleTextOf and PreparePage.
  cboForm->addItems({QStringLiteral("ASCII(7 bits)"), QStringLiteral("ASCII(8 bits)")});
  lblForm->setBuddy(cboForm);
  cboLang = new QComboBox(grpStatus);
  cboLang->setObjectName(QStringLiteral("cboLang"));
  cboLang->addItems({QStringLiteral("Normal"), QStringLiteral("Russian")});

  auto* status = new QGridLayout(grpStatus);
  status->addWidget(lblID, 0, 0);
  status->addWidget(edtID, 0, 1);
  status->addWidget(lblForm, 1, 0);
  status->addWidget(cboForm, 1, 1);
  status->addWidget(cboLang, 1, 2);
  // Only the empty fourth column stretches, so the fields keep their width when the dialog widens.
  status->setColumnStretch(3, 1);

  Button6 = new QPushButton(QStringLiteral("Direct Send"), this);
  Button6->setObjectName(QStringLiteral("Button6"));
  // Not auto-default, so Enter in a field does not press it.
  Button6->setAutoDefault(false);

  mem1 = new QPlainTextEdit(QStringLiteral("Alpha"), this);
  mem1->setObjectName(QStringLiteral("mem1"));
  mem1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(grpStatus);
  layout->addWidget(Button6, 0, Qt::AlignLeft);
  layout->addWidget(mem1, 1);

  // `activated` fires even when the same item is chosen again.
  connect(cboForm, &QComboBox::activated, this, Guarded(prompter_, [this] { cboFormClick(); }));
  connect(Button6, &QPushButton::clicked, this, Guarded(prompter_, [this] { Button6Click(); }));
}

void TfrmSpager::cboFormClick() {
  const std::string_view sample = SampleTextOf(cboForm->currentIndex());
  // Latin-1 maps each sample byte to the character with the same code, including bytes above 127.
  mem1->setPlainText(QString::fromLatin1(sample.data(), static_cast<qsizetype>(sample.size())));
}

void TfrmSpager::Button6Click() {
  // While the send waits for the module, window events are processed; a second click then must
  // not start another device operation.
  if (sending_)
    return;
  // The page is checked before the module search: a receiver ID that is no number or a character
  // without a byte costs no search and leaves the port as it is.
  const auto prepared = PreparePage(edtID->text().toStdString(), cboLang->currentIndex(),
                                    cboForm->currentIndex(), ToUtf32(mem1->toPlainText()));
  // PreparePage yields either a Message (refused) or a PageRequest.
  if (const auto* refused = std::get_if<Message>(&prepared)) {
    prompter_.Show(*refused);
    return;
  }
  sending_ = true;
  // The destructor clears `sending_` however the method leaves, including when DirectSend throws
  // and Guarded catches the exception.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{sending_};
  // Cannot throw, because the Message case has already returned.
  link_.DirectSend(std::get<PageRequest>(prepared));
}

}  // namespace ledsign
