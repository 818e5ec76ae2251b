#pragma once
// TfrmAir: the main window. It shows the form model's controls as widgets, forwards what the user
// does to the form's handlers and mirrors every control back after each call; it runs the File
// commands with file dialogs and the device operations through its DeviceHooks.

#include <QMainWindow>
#include <QSettings>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/clock.h"
#include "common/file_dialogs.h"
#include "common/prompter.h"
#include "form/main_form.h"
#include "link/comm_port.h"
#include "link/port_enumerator.h"
#include "protocol/device_context.h"
#include "ui/main_window_widgets.h"
#include "ui/recent_files.h"

class QLineEdit;

class QAction;
class QLabel;

namespace ledsign {

class BackupFolder;
class SystemMenuWindows;
class WindowDeviceHooks;

// What the device operations run on. `ports`, when not empty, replaces the search of the
// machine's serial ports.
struct DeviceAccess {
  TCommPort& port;
  Clock& clock;
  PortEnumerator& enumerator;
  std::vector<std::string> ports;
  // Where Write keeps the module's configuration before erasing it; empty for the user's data
  // folder ($XDG_DATA_HOME/ledsign/backups).
  std::string backup_folder = {};
};

class TfrmAir : public QMainWindow {
  Q_OBJECT

 public:
  TfrmAir(Prompter& prompter, FileDialogs& file_dialogs, DeviceAccess device,
          std::string working_directory, QWidget* parent = nullptr);
  ~TfrmAir() override;

  MainForm& form() { return form_; }
  DeviceContext& device() { return *device_; }
  Prompter& prompter() { return prompter_; }
  FileDialogs& file_dialogs() { return file_dialogs_; }
  // The access-code dialogs and tool windows of the System menu.
  SystemMenuWindows& tool_windows() { return *tool_windows_; }

  // --- Menu commands ----------------------------------------------------------------------
  void Open1Click();
  void Save1Click();
  void SaveAs1Click();
  void Exit1Click();
  // File > Compare with File...: the fields in which the window differs from a chosen file.
  void CompareWithFile1Click();
  // File > Open Backup...: the open dialog in the backup folder.
  void OpenBackup1Click();
  void Read1Click();
  void Write1Click();
  void Verify1Click();
  void CheckFirmware1Click();
  void AdminMode2Click();
  void LEDSignCommand1Click();
  // Help > About: version, build and licence.
  void About1Click();

  // Opens `path` once the start-up sequence has run (default.tbl included), as File > Open
  // would; call before the window is first shown.
  void OpenAtStart(std::string path) { start_file_ = std::move(path); }
  // Where the recent files of the File menu are kept; without settings they last for this run.
  void UseSettings(QSettings* settings);
  const RecentFiles& recent_files() const { return recent_files_; }

  // While true, every entry that starts a device operation or replaces or saves the image is
  // disabled, and closing waits for the end.
  bool OperationRunning() const { return operation_running_; }
  // Runs `operation` as one device operation (nothing when one is running already). The tool
  // windows' sends run through it too.
  void RunDeviceOperation(const std::function<void()>& operation);

  // --- Binding ----------------------------------------------------------------------------
  // Every control's state into its widget, the caption, the status bar and the focus.
  void Mirror();
  void MirrorStatus();
  void EnableWrite1(bool enabled);
  // Where the last Write kept the module's configuration, or why it kept none.
  void ShowBackupNote(const std::string& text);
  const std::string& backup_folder() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // Calls into the form, then mirrors the controls and moves the widget focus where the form
  // has it.
  void Forward(const std::function<void()>& call);
  void SyncFocus();
  void Connect();
  // eventFilter's work, inside the slot guard.
  bool FilterEvent(QObject* watched, QEvent* event);
  bool EditKeyPress(const std::string& name, QObject* watched, QEvent* event);
  // An edit the form makes at the box's cursor and selection (entering the box first when the
  // form's focus is elsewhere); the box's cursor then goes where the form put it.
  void EditAtCursor(const std::string& name, QLineEdit& edit,
                    const std::function<void()>& edit_call);
  // Pasted, dropped or composed text, `at` the drop position or -1: through the form as typed.
  void InsertTypedText(const std::string& name, QLineEdit& edit, const QString& text, int at);
  void FocusEntered(const std::string& name, QEvent* event);
  void BackgroundMouseMove(QObject* watched, QEvent* event);
  // Commits the box being edited (as moving the mouse off it would) before the image is saved or
  // sent; false when its exit rule showed a message or kept the focus.
  bool CommitTyping();
  // "Save changes?" when the image holds unsaved changes; false when the user keeps them.
  bool ConfirmDiscardChanges();
  bool EntryBlocked(const std::string& name) const;
  FileDialogRequest TableFileRequest() const;
  // The File menu's recent files and the Help menu, beside the window's own menus.
  void BuildExtraMenus();
  void RebuildRecentMenu();
  void MirrorExtraMenus();
  // File > Open of a known path; the recent files follow the outcome.
  bool OpenTable(const std::string& path);
  // The File menu's entries that work with other files than the one open.
  void AddFileComparisonEntries();

  Prompter& prompter_;
  FileDialogs& file_dialogs_;
  DeviceAccess access_;
  MainForm form_;
  MainWindowWidgets widgets_;
  std::unique_ptr<WindowDeviceHooks> hooks_;
  std::unique_ptr<DeviceContext> device_;
  std::unique_ptr<SystemMenuWindows> tool_windows_;
  std::unique_ptr<BackupFolder> backup_;
  QAction* compare_with_file_ = nullptr;
  QAction* open_backup_ = nullptr;
  QLabel* backup_note_ = nullptr;
  bool shown_once_ = false;
  bool in_form_call_ = false;
  bool syncing_focus_ = false;
  bool write1_enabled_ = true;
  bool operation_running_ = false;
  bool close_pending_ = false;
  std::optional<std::string> start_file_;
  RecentFiles recent_files_;
  QMenu* recent_menu_ = nullptr;
};

}  // namespace ledsign
