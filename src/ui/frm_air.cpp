#include "ui/frm_air.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QStackedLayout>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <utility>

#include "form/backup_folder.h"
#include "form/image_differences.h"
#include "protocol/operations.h"
#include "rules/key_filters.h"
#include "ui/form_line_edit.h"
#include "ui/operation_worker.h"
#include "ui/slot_guard.h"
#include "ui/system_menu_windows.h"
#include "ui/window_device_hooks.h"

namespace ledsign {

namespace {

// The entries that start a device operation or replace or save the image.
constexpr const char* kEntriesBlockedDuringOperation[] = {
    "Read1", "Write1", "Verify1", "CheckFirmware1",   "AdminMode2", "LEDSignCommand1",
    "Open1", "Save1",  "SaveAs1", "CompareWithFile1", "OpenBackup1"};

// The Qt filter of a table-file filter given as "description|pattern".
std::string QtFilter(const std::string& filter) {
  return filter.substr(0, filter.find('|'));
}

// The menu entries the window runs itself; the others (the menus, the separators) run nothing.
using MenuCommand = void (TfrmAir::*)();
struct NamedMenuCommand {
  const char* name;
  MenuCommand run;
};
constexpr NamedMenuCommand kMenuCommands[] = {
    {"Open1", &TfrmAir::Open1Click},           {"Save1", &TfrmAir::Save1Click},
    {"SaveAs1", &TfrmAir::SaveAs1Click},       {"Exit1", &TfrmAir::Exit1Click},
    {"Read1", &TfrmAir::Read1Click},           {"Write1", &TfrmAir::Write1Click},
    {"Verify1", &TfrmAir::Verify1Click},       {"CheckFirmware1", &TfrmAir::CheckFirmware1Click},
    {"AdminMode2", &TfrmAir::AdminMode2Click}, {"LEDSignCommand1", &TfrmAir::LEDSignCommand1Click},
};

MenuCommand MenuCommandOf(const std::string& name) {
  for (const auto& command : kMenuCommands) {
    if (name == command.name)
      return command.run;
  }
  return nullptr;
}

// Clears a flag when the call ends, also by an exception.
class FlagScope {
 public:
  explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
  ~FlagScope() { flag_ = false; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  bool& flag_;
};

// Input that would change a list or a check box. Edit boxes are read-only instead, so that their
// text can still be selected and copied.
bool RefusedDuringOperation(const QWidget& widget, const QEvent& event) {
  if (qobject_cast<const QComboBox*>(&widget) == nullptr &&
      qobject_cast<const QCheckBox*>(&widget) == nullptr)
    return false;
  switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
      return true;
    default:
      return false;
  }
}

}  // namespace

TfrmAir::TfrmAir(Prompter& prompter, FileDialogs& file_dialogs, DeviceAccess device,
                 std::string working_directory, QWidget* parent)
    : QMainWindow(parent),
      prompter_(prompter),
      file_dialogs_(file_dialogs),
      access_(std::move(device)),
      form_(prompter, std::move(working_directory)) {
  setObjectName("frmAir");
  widgets_ = BuildMainWindowWidgets(*this, form_.controls());
  worker_ = std::make_unique<OperationWorker>();
  hooks_ = std::make_unique<WindowDeviceHooks>(*this, *worker_, prompter_);
  device_ =
      std::make_unique<DeviceContext>(access_.port, access_.clock, *hooks_, access_.enumerator);
  device_->set_port_list(access_.ports);
  tool_windows_ = std::make_unique<SystemMenuWindows>(*this);
  backup_ = std::make_unique<BackupFolder>(
      access_.backup_folder.empty() ? SystemBackupFolder() : access_.backup_folder, access_.clock);
  AddFileComparisonEntries();
  BuildOverallProgress();
  Connect();
  BuildExtraMenus();
  Mirror();
}

TfrmAir::~TfrmAir() {
  // An operation still running (the window destroyed without being closed) ends without the
  // window before anything it works with goes.
  worker_->Abandon();
}

void TfrmAir::AddFileComparisonEntries() {
  QMenu* file = widgets_.menus.at("File1");
  QAction* separator = widgets_.actions.at("N1");
  compare_with_file_ = new QAction("&Compare with File...", file);
  compare_with_file_->setObjectName("CompareWithFile1");
  open_backup_ = new QAction("Open &Backup...", file);
  open_backup_->setObjectName("OpenBackup1");
  file->insertActions(separator, {compare_with_file_, open_backup_});
  connect(compare_with_file_, &QAction::triggered, this,
          Guarded(prompter_, [this] { CompareWithFile1Click(); }));
  connect(open_backup_, &QAction::triggered, this,
          Guarded(prompter_, [this] { OpenBackup1Click(); }));
  backup_note_ = new QLabel;
  backup_note_->setObjectName("BackupNote");
  statusBar()->addPermanentWidget(backup_note_);
}

// --- Wiring ----------------------------------------------------------------------------------

void TfrmAir::Connect() {
  for (const Control& c : form_.controls()) {
    const std::string name = c.name;
    if (const auto it = widgets_.actions.find(name); it != widgets_.actions.end()) {
      if (const auto run = MenuCommandOf(name))
        connect(it->second, &QAction::triggered, this,
                Guarded(prompter_, [this, run] { (this->*run)(); }));
      continue;
    }
    const auto it = widgets_.widgets.find(name);
    if (it == widgets_.widgets.end())
      continue;
    QWidget* w = it->second;
    if (c.kind == ControlKind::Tab) {
      w->installEventFilter(this);
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
      edit->installEventFilter(this);
      if (auto* form_edit = qobject_cast<FormLineEdit*>(edit)) {
        form_edit->on_typed_text =
            Guarded(prompter_, [this, name, form_edit](const QString& text, int at) {
              InsertTypedText(name, *form_edit, text, at);
            });
        form_edit->on_delete = Guarded(prompter_, [this, name, form_edit] {
          EditAtCursor(name, *form_edit, [this] { form_.DeleteKey(); });
        });
      }
      connect(edit, &QLineEdit::textEdited, this,
              Guarded(prompter_, [this, name](const QString& text) {
                if (form_.focused() == name)
                  Forward([&] { form_.KeyUp(text.toLatin1().toStdString()); });
              }));
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
      combo->installEventFilter(this);
      connect(combo, &QComboBox::activated, this, Guarded(prompter_, [this, name](int index) {
                Forward([&] { form_.SelectItem(name, index); });
              }));
    } else if (auto* check = qobject_cast<QCheckBox*>(w)) {
      check->installEventFilter(this);
      connect(check, &QCheckBox::clicked, this, Guarded(prompter_, [this, name](bool checked) {
                Forward([&] { form_.SetChecked(name, checked); });
              }));
    }
  }
  for (QWidget* w : widgets_.background) {
    w->setMouseTracking(true);
    w->installEventFilter(this);
  }
}

// --- Binding ---------------------------------------------------------------------------------

void TfrmAir::Forward(const std::function<void()>& call) {
  // The form is read-only while an operation runs: only the operation's hooks change it.
  if (operation_running_)
    return;
  {
    FlagScope scope(in_form_call_);
    call();
  }
  Mirror();
  SyncFocus();
}

void TfrmAir::SyncFocus() {
  const auto it = widgets_.widgets.find(form_.focused());
  if (it == widgets_.widgets.end() || focusWidget() == it->second)
    return;
  FlagScope scope(syncing_focus_);
  it->second->setFocus(Qt::OtherFocusReason);
}

bool TfrmAir::EntryBlocked(const std::string& name) const {
  if (name == "Write1" && !write1_enabled_)
    return true;
  return operation_running_ && std::find(std::begin(kEntriesBlockedDuringOperation),
                                         std::end(kEntriesBlockedDuringOperation),
                                         name) != std::end(kEntriesBlockedDuringOperation);
}

void TfrmAir::EnableWrite1(bool enabled) {
  write1_enabled_ = enabled;
  Mirror();
}

void TfrmAir::ShowBackupNote(const std::string& text) {
  backup_note_->setText(QString::fromStdString(text));
}

const std::string& TfrmAir::backup_folder() const {
  return backup_->folder();
}

void TfrmAir::Mirror() {
  for (const Control& c : form_.controls()) {
    if (const auto a = widgets_.actions.find(c.name); a != widgets_.actions.end()) {
      a->second->setVisible(c.visible);
      a->second->setEnabled(c.enabled && !EntryBlocked(c.name));
      continue;
    }
    const auto it = widgets_.widgets.find(c.name);
    if (it == widgets_.widgets.end())
      continue;
    QWidget* w = it->second;
    if (w->isHidden() == c.visible)
      w->setHidden(!c.visible);
    w->setEnabled(c.enabled);
    if (const auto comp = widgets_.companions.find(c.name); comp != widgets_.companions.end()) {
      for (QWidget* companion : comp->second) {
        companion->setHidden(!c.visible);
        companion->setEnabled(c.enabled);
      }
    }
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
      edit->setReadOnly(operation_running_);
      // Latin-1 carries every byte of the image's texts unchanged both ways.
      const QString text = QString::fromLatin1(c.text.data(), static_cast<int>(c.text.size()));
      if (edit->text() != text)
        edit->setText(text);
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
      if (combo->currentIndex() != c.index) {
        const QSignalBlocker block(combo);
        combo->setCurrentIndex(c.index);
      }
    } else if (auto* check = qobject_cast<QCheckBox*>(w)) {
      if (check->isChecked() != c.checked) {
        const QSignalBlocker block(check);
        check->setChecked(c.checked);
      }
    } else if (auto* label = qobject_cast<QLabel*>(w); label && c.kind == ControlKind::Label) {
      QString shown = PlainCaption(c.caption);
      if (!shown.isEmpty() && !c.text.empty())
        shown += ' ';
      label->setText(shown + QString::fromStdString(c.text));
    }
  }
  // The front pane's tab is drawn selected: sunken, grey, white text.
  if (auto* tab = qobject_cast<QLabel*>(widgets_.widgets.at("stcCode"))) {
    const bool selected = widgets_.panes->currentWidget() == widgets_.widgets.at("grpNormal");
    tab->setFrameStyle(QFrame::Panel | (selected ? QFrame::Sunken : QFrame::Raised));
    tab->setStyleSheet(selected ? "QLabel { background: #808080; color: white; }" : "");
  }
  if (compare_with_file_ != nullptr) {
    compare_with_file_->setEnabled(!EntryBlocked("CompareWithFile1"));
    open_backup_->setEnabled(!EntryBlocked("OpenBackup1"));
  }
  ShowInputHelp(widgets_, form_.controls());
  setWindowTitle(QString::fromStdString(form_.caption()));
  MirrorExtraMenus();
  MirrorStatus();
}

void TfrmAir::MirrorStatus() {
  widgets_.activity->setText(QString::fromStdString(form_.control("StatusBar1").text));
  widgets_.progress->setMaximum(std::max(form_.progress_max(), 1));
  widgets_.progress->setValue(std::clamp(form_.progress_position(), 0, form_.progress_max()));
}

// --- Events ----------------------------------------------------------------------------------

bool TfrmAir::eventFilter(QObject* watched, QEvent* event) {
  bool handled = false;
  RunGuarded(prompter_, [&] { handled = FilterEvent(watched, event); });
  return handled;
}

bool TfrmAir::FilterEvent(QObject* watched, QEvent* event) {
  auto* w = qobject_cast<QWidget*>(watched);
  if (w == nullptr)
    return false;
  const std::string name = w->objectName().toStdString();
  if (operation_running_ && RefusedDuringOperation(*w, *event))
    return true;
  switch (event->type()) {
    case QEvent::FocusIn:
      if (form_.IsInput(name))
        FocusEntered(name, event);
      break;
    case QEvent::KeyPress:
      if (qobject_cast<QLineEdit*>(w) != nullptr)
        return EditKeyPress(name, watched, event);
      break;
    case QEvent::ShortcutOverride: {
      // A box would take Ctrl+A (select all) and the like for itself; the menu's shortcuts win.
      const auto* key = static_cast<QKeyEvent*>(event);
      const QKeySequence pressed(key->keyCombination());
      for (const auto& [item, action] : widgets_.actions) {
        if (!action->shortcut().isEmpty() && action->shortcut() == pressed) {
          event->ignore();
          return true;
        }
      }
      break;
    }
    case QEvent::MouseMove:
      BackgroundMouseMove(watched, event);
      break;
    case QEvent::MouseButtonPress:
      if (name == "stcCode") {
        widgets_.panes->setCurrentWidget(widgets_.widgets.at("grpNormal"));
        Mirror();
      }
      break;
    default:
      break;
  }
  return false;
}

void TfrmAir::FocusEntered(const std::string& name, QEvent* event) {
  // During an operation the form keeps its focus; the widgets follow it again at the end.
  if (syncing_focus_ || in_form_call_ || operation_running_)
    return;
  const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
  // The window getting active again (a message box closed) gives the focus back to a widget; the
  // form decides where it really is.
  if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) {
    QTimer::singleShot(0, this, &TfrmAir::SyncFocus);
    return;
  }
  if (form_.focused() != name)
    Forward([&] { form_.Focus(name); });
}

bool TfrmAir::EditKeyPress(const std::string& name, QObject* watched, QEvent* event) {
  const auto* key = static_cast<QKeyEvent*>(event);
  if (form_.focused() != name || operation_running_)
    return false;  // a read-only box during an operation: it refuses edits itself
  if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
    Forward([&] { form_.KeyPress(kEnterKey); });
    return true;
  }
  char ch = 0;
  if (key->key() == Qt::Key_Backspace) {
    ch = kBackspaceKey;
  } else {
    const QString text = key->text();
    if (text.size() != 1 || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
      return false;  // cursor keys, Delete, shortcuts: the box's own business
    const char16_t u = text.at(0).unicode();
    if (u < 0x20 || u == 0x7F)
      return false;
    if (u > 0xFF)
      return true;  // no byte of the image's texts
    ch = static_cast<char>(u);
  }
  auto* edit = static_cast<QLineEdit*>(watched);
  if (form_.control(name).kind == ControlKind::MaskEdit) {
    // A masked box's fields are the form's: the key goes in there, at the box's cursor.
    EditAtCursor(name, *edit, [&] { form_.Type(ch); });
    return true;
  }
  KeyVerdict verdict;
  Forward([&] { verdict = form_.KeyPress(ch); });
  if (!verdict.keep || form_.focused() != name)
    return true;
  if (*verdict.keep == ch)
    return false;  // the box takes the key as typed
  // The filter changed the character (upper case): it goes in instead of the typed one.
  edit->insert(QString(QChar(static_cast<unsigned char>(*verdict.keep))));
  Forward([&] { form_.KeyUp(edit->text().toLatin1().toStdString()); });
  return true;
}

void TfrmAir::EditAtCursor(const std::string& name, QLineEdit& edit,
                           const std::function<void()>& edit_call) {
  if (operation_running_)
    return;
  if (form_.focused() != name)
    Forward([&] { form_.Focus(name); });
  if (form_.focused() != name)
    return;  // the box being left kept the focus
  const int at = edit.hasSelectedText() ? edit.selectionStart() : edit.cursorPosition();
  form_.SetCursor(name, at, static_cast<int>(edit.selectedText().size()));
  Forward(edit_call);
  if (form_.focused() != name)
    return;
  const Control& box = form_.control(name);
  edit.setCursorPosition(box.cursor < 0 ? static_cast<int>(edit.text().size()) : box.cursor);
}

void TfrmAir::InsertTypedText(const std::string& name, QLineEdit& edit, const QString& text,
                              int at) {
  // Characters without a byte in the image's texts are left out, as when typed.
  std::string bytes;
  for (const QChar ch : text) {
    if (ch.unicode() <= 0xFF)
      bytes.push_back(static_cast<char>(ch.unicode()));
  }
  if (form_.focused() != name)
    Forward([&] { form_.Focus(name); });
  if (at >= 0 && form_.focused() == name) {
    edit.deselect();
    edit.setCursorPosition(at);
  }
  EditAtCursor(name, edit, [&] { form_.Paste(bytes); });
}

void TfrmAir::BackgroundMouseMove(QObject* watched, QEvent* event) {
  if (form_.focused() == kInputSink || in_form_call_ || operation_running_)
    return;
  auto* over = static_cast<QWidget*>(watched);
  const auto* mouse = static_cast<QMouseEvent*>(event);
  QWidget* under = over->childAt(mouse->position().toPoint());
  const auto& background = widgets_.background;
  if (under == nullptr ||
      std::find(background.begin(), background.end(), under) != background.end())
    Forward([&] { form_.FormMouseMove(); });
}

void TfrmAir::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (shown_once_)
    return;
  shown_once_ = true;
  Forward([&] { form_.FormShow(); });
  tool_windows_->PrepareSignCommands();
  if (start_file_) {
    const std::string path = *std::exchange(start_file_, std::nullopt);
    OpenTable(path);
  }
}

void TfrmAir::closeEvent(QCloseEvent* event) {
  if (operation_running_) {
    // Closing the port under a transfer would leave the module half written: close at its end.
    close_pending_ = true;
    event->ignore();
    return;
  }
  if (!CommitTyping() || !ConfirmDiscardChanges()) {
    event->ignore();
    return;
  }
  try {
    access_.port.Close();
  } catch (const ECommError&) {
    // The port is gone anyway; nothing is left to save.
  }
  event->accept();
}

// --- Menu commands ---------------------------------------------------------------------------

FileDialogRequest TfrmAir::TableFileRequest() const {
  return {QtFilter(kTableFileFilter) + ";;All files (*)", form_.working_directory(), "tbl"};
}

bool TfrmAir::CommitTyping() {
  bool committed = true;
  if (form_.focused() != kInputSink)
    Forward([&] { committed = form_.CommitTyping(); });
  return committed;
}

bool TfrmAir::ConfirmDiscardChanges() {
  bool go_on = false;
  Forward([&] { go_on = form_.ConfirmDiscardChanges(); });
  return go_on;
}

void TfrmAir::Open1Click() {
  if (EntryBlocked("Open1") || !CommitTyping() || !ConfirmDiscardChanges())
    return;
  const auto path = file_dialogs_.AskOpenFile(TableFileRequest());
  if (path)
    OpenTable(*path);
}

void TfrmAir::Exit1Click() {
  close();
}

void TfrmAir::Save1Click() {
  if (EntryBlocked("Save1") || !CommitTyping())
    return;
  Forward([&] { form_.Save(); });
}

void TfrmAir::SaveAs1Click() {
  if (EntryBlocked("SaveAs1") || !CommitTyping())
    return;
  const auto path = file_dialogs_.AskSaveFile(TableFileRequest());
  if (!path)
    return;
  bool saved = false;
  Forward([&] { saved = form_.SaveAs(*path); });
  if (saved) {
    recent_files_.Add(*path);
    RebuildRecentMenu();
  }
}

void TfrmAir::CompareWithFile1Click() {
  if (EntryBlocked("CompareWithFile1") || !CommitTyping())
    return;
  const auto path = file_dialogs_.AskOpenFile(TableFileRequest());
  if (path)
    Forward([&] { form_.CompareWithFile(*path); });
}

void TfrmAir::OpenBackup1Click() {
  // As File > Open: the box being typed in is committed and unsaved changes are asked about.
  if (EntryBlocked("OpenBackup1") || !CommitTyping() || !ConfirmDiscardChanges())
    return;
  // The dialog starts in the folder even before the first backup was kept there.
  std::error_code ignored;
  std::filesystem::create_directories(backup_->folder(), ignored);
  FileDialogRequest request = TableFileRequest();
  request.directory = backup_->folder();
  const auto path = file_dialogs_.AskOpenFile(request);
  if (path)
    OpenTable(*path);
}

ConfigImage& TfrmAir::operation_image() {
  return hooks_->image();
}

bool TfrmAir::RunDeviceOperation(std::function<void()> operation, std::function<void()> after) {
  if (operation_running_ || worker_->Running() || device_->busy())
    return false;
  // What the operation does to the image on its own (identification, re-encoded words, the
  // sealed checksum) is no change of the user's.
  const ImageBytes before = form_.EditedBytes();
  hooks_->BeginOperation();
  operation_running_ = true;
  Mirror();
  worker_->Start(
      [this, operation = std::move(operation)] {
        try {
          operation();
        } catch (...) {
          // A port left open after an unexpected error would keep the module's line busy.
          try {
            access_.port.Close();
          } catch (const ECommError&) {
          }
          throw;
        }
      },
      [this, before, after = std::move(after)](std::exception_ptr error) {
        EndDeviceOperation(before, after, error);
        emit operationFinished();
        if (std::exchange(close_pending_, false))
          QTimer::singleShot(0, this, &QWidget::close);
      });
  return true;
}

void TfrmAir::EndDeviceOperation(const ImageBytes& before, const std::function<void()>& after,
                                 std::exception_ptr error) {
  operation_running_ = false;
  form_.image() = hooks_->image();
  form_.KeepChangesSince(before);
  if (after)
    after();
  if (error) {
    // The operation broke off before its own end: what it would have restored is restored here.
    write1_enabled_ = true;
    form_.SetStatusText(kStatusReady);
    form_.SetProgress(form_.progress_max(), 0);
  }
  Mirror();
  SyncFocus();  // the widgets follow the form's focus again (a refused frequency: edtFreq)
  if (!error)
    return;
  // Reported here rather than thrown through the event loop.
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    prompter_.Show(PlainMessage(e.what()));
  } catch (...) {
    prompter_.Show(PlainMessage("Unknown error"));
  }
}

void TfrmAir::Read1Click() {
  if (EntryBlocked("Read1") || !CommitTyping() || !ConfirmDiscardChanges())
    return;
  auto read = std::make_shared<Outcome>(Outcome::kFailed);
  RunDeviceOperation([this, read] { *read = ReadModule(*device_, operation_image()); },
                     [this, read] {
                       if (*read == Outcome::kSuccess)
                         form_.MarkUnmodified();
                     });
}

void TfrmAir::Write1Click() {
  if (EntryBlocked("Write1") || !CommitTyping())
    return;
  RunDeviceOperation([this] {
    WriteOptions options;
    options.backup = backup_.get();  // a read-protected module asks whether to go on without
    WriteModule(*device_, operation_image(), options);
  });
}

void TfrmAir::Verify1Click() {
  if (!EntryBlocked("Verify1") && CommitTyping())
    RunDeviceOperation([this] {
      VerifyOptions options;
      options.describe_differences = [this](std::span<const std::uint8_t> module) {
        // The firmware flag is the form's: asked on the GUI thread.
        std::string lines;
        worker_->Call([&] {
          lines =
              DifferenceLines(ModuleDifferences(operation_image(), module, form_.new_firmware()),
                              "in the window", "in the module");
        });
        return lines;
      };
      VerifyModule(*device_, operation_image(), options);
    });
}

void TfrmAir::CheckFirmware1Click() {
  if (!EntryBlocked("CheckFirmware1"))
    RunDeviceOperation([this] { CheckFirmware(*device_); });
}

// Opening a tool window is no device operation yet; its sends are.
void TfrmAir::AdminMode2Click() {
  if (!EntryBlocked("AdminMode2"))
    tool_windows_->OpenAdmin();
}

void TfrmAir::LEDSignCommand1Click() {
  if (!EntryBlocked("LEDSignCommand1"))
    tool_windows_->OpenLedSignCommand();
}

}  // namespace ledsign
