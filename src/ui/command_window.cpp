/*
 * Builds the sign command dialog and keeps its inputs in step with a CommandSet. The constructor
 * creates one label and one input per command by index and lays them out in two label-and-input
 * column pairs, with the message memo under the left pair. Edits flow into the set through
 * StoreTyped or StoreSelected. ShowCommand copies the set back into a widget while showing_ is
 * raised, so filling the memo is not stored again. Text without a Windows-1252 byte is kept per
 * index in unmappable_ and blocks Send and Save. Each window activation refreshes the date and
 * time.
 */
#include "ui/command_window.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <string_view>

#include "signcmd/sign_ini.h"
#include "ui/qt_text.h"
#include "ui/slot_guard.h"
#include "ui/typing_boxes.h"

namespace ledsign {
namespace {

// The two columns of the group "Command", top to bottom; the message field ends the left one.
constexpr std::string_view kLeftColumn[] = {"TXLEDTM",   "TXLEDDT",    "TXLEDDATE",  "TXLEDTIME",
                                            "TXLEDDTMD", "TXLEDLANG",  "TXLEDTMD",   "TXLEDSHTM",
                                            "TXLEDBZ",   "TXLEDBZTM",  "TXLEDBZTY",  "TXLEDSPEED",
                                            "TXLEDMGCT", "TXLEDCLRDY", "TXLEDCLRCT", "TXLEDRESCM"};
// Seventeen rows, one more than the left column's sixteen commands; the left side adds the message
// label and memo below its own.
constexpr std::string_view kRightColumn[] = {
    "TXLEDTMSM",   "TXLEDMGTM",  "TXLEDTYPE",   "TXLEDSEQU",  "TXLEDAPPM",   "TXLEDDISM",
    "TXLEDPRIM",   "TXLEDRLYTM", "TXLEDPRICAP", "TXLEDMDCAP", "TXLEDMDTOOF", "TXLEDPRICT",
    "TXLEDPRICLR", "TXLEDAUCT",  "TXLEDPCLRDY", "TXLEDMGNO",  "TXLEDTMHR"};

constexpr int kMemoWidth = 450;
constexpr int kMemoHeight = 129;
// Every box's text is stored as Windows-1252 bytes, and shown by decoding those bytes.
constexpr CodePage kSignCodePage = CodePage::Windows1252;

// A string_view need not end in zero, so its length is passed explicitly.
QString QtText(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The key must name a command known to FindCommand, since its result is dereferenced directly.
int IndexOfKey(std::string_view key) {
  return *FindCommand(key);
}

// Raises a flag for one scope and then restores its earlier value rather than false, so a nested
// use leaves an outer raised flag raised.
class RestoreFlag {
 public:
  explicit RestoreFlag(bool& flag) : flag_(flag), old_(flag) { flag_ = true; }
  ~RestoreFlag() { flag_ = old_; }
  RestoreFlag(const RestoreFlag&) = delete;
  RestoreFlag& operator=(const RestoreFlag&) = delete;

 private:
  bool& flag_;
  bool old_;
};

}  // namespace

TfrmCommand::TfrmCommand(Prompter& prompter, Clock& clock, FileDialogs& file_dialogs,
                         CommandSetSend send, std::string working_directory, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      prompter_(prompter),
      clock_(clock),
      file_dialogs_(file_dialogs),
      send_(std::move(send)),
      working_directory_(std::move(working_directory)) {
  setObjectName(QStringLiteral("frmCommand"));
  setWindowTitle(QStringLiteral("LED Sign Command"));
  setModal(true);
  resize(987, 767);

  grpCommand = new QGroupBox(QStringLiteral("Command"), this);
  grpCommand->setObjectName(QStringLiteral("grpCommand"));
  // The bold heading is the group's own; its contents keep the window's face, so their font is
  // set with every property marked as chosen (a widget otherwise inherits its parent's).
  QFont normal = font();
  normal.setBold(false);
  normal.setPointSizeF(font().pointSizeF());
  QFont heading = font();
  heading.setBold(true);
  heading.setPixelSize(16);
  grpCommand->setFont(heading);

  auto* grid = new QGridLayout(grpCommand);
  // Each command takes two grid columns: its label in the given column and its input in the next
  // (0-1 on the left, 2-3 on the right).
  auto place = [&](int index, int row, int column) {
    grid->addWidget(lblCmd[static_cast<std::size_t>(index)], row, column);
    grid->addWidget(inputs[static_cast<std::size_t>(index)], row, column + 1);
  };
  // Widgets are created in control order but stored by command index, so the column tables below
  // can place them in any order.
  for (const CommandInfo& command : CommandsInControlOrder()) {
    auto* label = new QLabel(grpCommand);
    label->setObjectName(QStringLiteral("lblCmd%1").arg(command.index));
    label->setFont(normal);
    lblCmd[static_cast<std::size_t>(command.index)] = label;
    // For the message field this call also sets Memo1, which must exist before the memo is placed
    // in the grid.
    QWidget* input = MakeInput(command);
    input->setFont(normal);
    inputs[static_cast<std::size_t>(command.index)] = input;
  }
  int row = 0;
  for (const std::string_view key : kLeftColumn)
    place(IndexOfKey(key), row++, 0);
  // The message label and the memo each span both left columns, in rows 16 and 17.
  grid->addWidget(lblCmd[kMessageCommand], row++, 0, 1, 2);
  grid->addWidget(Memo1, row, 0, 1, 2);
  row = 0;
  for (const std::string_view key : kRightColumn)
    place(IndexOfKey(key), row++, 2);
  // After the right loop, row is 17, the memo's row. Stretching the empty row 18 keeps all rows
  // packed at the top when the dialog grows.
  grid->setRowStretch(row + 1, 1);
  // Only the input columns widen; the label columns keep their natural width.
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);

  Button2 = new QPushButton(QStringLiteral("Send"), this);
  Button2->setObjectName(QStringLiteral("Button2"));
  Button1 = new QPushButton(QStringLiteral("Save INI File"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button3 = new QPushButton(QStringLiteral("Open INI File"), this);
  Button3->setObjectName(QStringLiteral("Button3"));
  auto* buttons = new QHBoxLayout;
  for (QPushButton* button : {Button2, Button1, Button3}) {
    button->setAutoDefault(false);  // Enter in a box sends nothing
    buttons->addWidget(button);
  }
  buttons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(grpCommand, 1);
  layout->addLayout(buttons);

  connect(Button2, &QPushButton::clicked, this, Guarded(prompter_, [this] { Button2Click(); }));
  connect(Button1, &QPushButton::clicked, this, Guarded(prompter_, [this] { Button1Click(); }));
  connect(Button3, &QPushButton::clicked, this, Guarded(prompter_, [this] { Button3Click(); }));

  // Prepare needs every label and input, so it runs after all are created.
  Prepare();
}

// Edit boxes and editable lists store on textEdited, which Qt emits only for user edits, so
// ShowCommand's setText does not feed back. The memo has only textChanged, so it checks showing_
// instead.
QWidget* TfrmCommand::MakeInput(const CommandInfo& command) {
  const int index = command.index;
  const QString name = QtText(command.control);
  switch (command.kind) {
    case InputKind::Edit: {
      auto* edit = new LimitedLineEdit(command.typing_limit, grpCommand);
      edit->setObjectName(name);
      connect(edit, &QLineEdit::textEdited, this,
              Guarded(prompter_, [this, index](const QString& text) { StoreTyped(index, text); }));
      return edit;
    }
    case InputKind::MessageField: {
      Memo1 = new MessageMemo(command.typing_limit, grpCommand);
      Memo1->setObjectName(name);
      Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
      Memo1->setFixedSize(kMemoWidth, kMemoHeight);
      connect(Memo1, &QPlainTextEdit::textChanged, this, Guarded(prompter_, [this, index] {
                if (!showing_)
                  StoreTyped(index, Memo1->toPlainText());
              }));
      return Memo1;
    }
    case InputKind::TextList:
    case InputKind::CodedList:
    case InputKind::SignTypeList: {
      auto* combo = new QComboBox(grpCommand);
      combo->setObjectName(name);
      for (const std::string& item : command.items)
        combo->addItem(QtText(item));
      // The sign-type list is not editable; only picking an entry stores a value.
      if (command.kind != InputKind::SignTypeList) {
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setCompleter(nullptr);  // typed text stays as typed
        connect(
            combo->lineEdit(), &QLineEdit::textEdited, this,
            Guarded(prompter_, [this, index](const QString& text) { StoreTyped(index, text); }));
      }
      // activated is emitted only for a user's choice, not for setCurrentIndex in ShowCommand.
      connect(combo, &QComboBox::activated, this,
              Guarded(prompter_, [this, index](int position) { StoreSelected(index, position); }));
      return combo;
    }
  }
  return nullptr;
}

void TfrmCommand::Prepare() {
  // Each label reads "KEY=" and carries the command's description as its tooltip. Then the set
  // takes its defaults and every input is filled from it.
  for (const CommandInfo& command : CommandsInControlOrder()) {
    QLabel* label = lblCmd[static_cast<std::size_t>(command.index)];
    label->setText(QtText(command.key) + QLatin1Char('='));
    label->setToolTip(QtText(command.description));
  }
  set_.ApplyDefaults();
  ShowAllCommands();
}

// Text with an unmappable character is not stored: the set keeps its previous value, and the
// character is recorded under the index so that Send and Save refuse.
void TfrmCommand::StoreTyped(int index, const QString& text) {
  EncodedText encoded = EncodeText(ToUtf32(text), kSignCodePage);
  if (encoded.unmappable) {
    unmappable_[index] = *encoded.unmappable;
    return;
  }
  // A now encodable text clears any earlier record for this input.
  unmappable_.erase(index);
  set_.TypeText(index, std::move(encoded.bytes));
}

// A list choice replaces what was typed, so any earlier unmappable record is dropped.
void TfrmCommand::StoreSelected(int index, int position) {
  unmappable_.erase(index);
  set_.SelectItem(index, position);
}

// Refreshing an input from the set also discards that input's pending unmappable text.
void TfrmCommand::ShowCommand(int index) {
  RestoreFlag showing(showing_);
  unmappable_.erase(index);
  QWidget* input = inputs[static_cast<std::size_t>(index)];
  const QString text = FromCodePage(set_.Text(index), kSignCodePage);
  if (auto* edit = qobject_cast<QLineEdit*>(input)) {
    edit->setText(text);
    // The cursor goes to the start so that a long text shows its beginning.
    edit->setCursorPosition(0);
  } else if (auto* combo = qobject_cast<QComboBox*>(input)) {
    // The index is set first; for an editable list the stored text then overrides the edit text,
    // since that text may be typed rather than an item.
    combo->setCurrentIndex(set_.SelectedItem(index));
    if (combo->isEditable())
      combo->setEditText(text);
  } else if (input == Memo1) {
    Memo1->setPlainText(text);
  }
}

void TfrmCommand::ShowAllCommands() {
  for (const CommandInfo& command : CommandsInControlOrder())
    ShowCommand(command.index);
}

// Every activation, not only the first, restamps the date and time before the base class handles
// the event.
bool TfrmCommand::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate)
    FormActivate();
  return QDialog::event(event);
}

void TfrmCommand::FormActivate() {
  // Only the date and time inputs are redisplayed after the set takes the clock's time.
  set_.SetDateTime(clock_.Now());
  ShowCommand(kDateCommand);
  ShowCommand(kTimeCommand);
}

// Nothing when every input encodes; otherwise a message naming the first offending command, as
// "KEY: " followed by the character text and the consequence.
std::optional<Message> TfrmCommand::UnmappableInput(const char* consequence) const {
  if (unmappable_.empty())
    return std::nullopt;
  // Name the first such input in the order of the window, not of the indexes.
  for (const CommandInfo& command : CommandsInControlOrder()) {
    const auto found = unmappable_.find(command.index);
    if (found == unmappable_.end())
      continue;
    return PlainMessage(std::string(command.key) + ": " +
                        UnmappableCharacterText(found->second, kSignCodePage) + " " + consequence);
  }
  // Reached only when no recorded index belongs to a listed command.
  return std::nullopt;
}

void TfrmCommand::Button2Click() {
  // A send waits for the module while window events are processed; a second click then must not
  // start another device operation.
  if (sending_)
    return;
  if (const auto refused = UnmappableInput("Nothing was sent.")) {
    prompter_.Show(*refused);
    return;
  }
  // sending_ stays raised until send_ returns, and the destructor lowers it even if send_ throws.
  RestoreFlag sending(sending_);
  // The send works on a copy, so window events handled during the wait cannot change what goes
  // out.
  const CommandSet snapshot = set_;
  send_(snapshot);
}

// Without a cause the plain error is shown; otherwise the cause is added, prefixed with the file
// path.
void TfrmCommand::ShowFileError(const Message& error, const std::string& path,
                                const std::string& cause) {
  if (cause.empty())
    prompter_.Show(error);
  else
    prompter_.ShowWithCause(error, path + ": " + cause);
}

FileDialogRequest TfrmCommand::IniDialogRequest() const {
  // Both INI dialogs share this request: the *.ini filter and the working directory.
  return FileDialogRequest{"Table files (*.ini)", working_directory_, "ini"};
}

void TfrmCommand::Button1Click() {
  // The refusal comes before the dialog, because set_ still holds the older text of any unmappable
  // input.
  if (const auto refused = UnmappableInput("Nothing was saved.")) {
    prompter_.Show(*refused);
    return;
  }
  const auto path = file_dialogs_.AskSaveFile(IniDialogRequest());
  // A cancelled dialog gives no path, and nothing is saved.
  if (!path)
    return;
  std::string cause;
  if (const auto error = SaveSignIni(*path, set_, &cause))
    ShowFileError(*error, *path, cause);
}

void TfrmCommand::Button3Click() {
  const auto path = file_dialogs_.AskOpenFile(IniDialogRequest());
  if (!path)
    return;
  std::string cause;
  const auto error = LoadSignIni(*path, set_, &cause);
  // The inputs are redisplayed whether or not loading failed, so the window shows what set_ holds
  // afterwards; the error comes after that.
  ShowAllCommands();
  if (error)
    ShowFileError(*error, *path, cause);
}

}  // namespace ledsign
