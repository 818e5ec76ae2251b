#include "ui/system_menu_windows.h"

#include "protocol/direct_send.h"
#include "signcmd/device_sign_link.h"
#include "ui/frm_air.h"

namespace ledsign {

// The lock of a send spans the module search to the last page. The port stays open afterwards,
// as the module expects, but the lock is released: the next module search closes the port.
void SystemMenuWindows::WindowPagerLink::DirectSend(const PageRequest& page) {
  window_.RunDeviceOperation([&] { ledsign::DirectSend(window_.device(), page); });
}

void SystemMenuWindows::SendCommands(const CommandSet& set) {
  window_.RunDeviceOperation([&] { SendCommandSet(set, window_.device()); });
}

SystemMenuWindows::SystemMenuWindows(TfrmAir& window) : window_(window), pager_link_(window) {
  password_dlg1_ = std::make_unique<TPasswordDlg1>(
      window.prompter(), [this] { frm_spager_->exec(); }, &window);
  frm_command_ = std::make_unique<TfrmCommand>(
      window.prompter(), window.device().clock(), window.file_dialogs(),
      [this](const CommandSet& set) { SendCommands(set); }, window.form().working_directory(),
      &window);
  frm_spager_ = std::make_unique<TfrmSpager>(window.prompter(), pager_link_, &window);
  fm_led_cmd_pwd_ = std::make_unique<TfmLEDCmdPWD>(&window);
  // A tool window covers the main window's status bar while it sends: it shows its own progress.
  QObject::connect(&window, &TfrmAir::OverallProgressChanged, frm_command_.get(),
                   &TfrmCommand::ShowSendProgress);
  QObject::connect(&window, &TfrmAir::OverallProgressChanged, frm_spager_.get(),
                   &TfrmSpager::ShowSendProgress);
}

SystemMenuWindows::~SystemMenuWindows() = default;

void SystemMenuWindows::OpenAdmin() {
  password_dlg1_->exec();
}

void SystemMenuWindows::OpenLedSignCommand() {
  ledsign::OpenLedSignCommand(*fm_led_cmd_pwd_, window_.prompter(),
                              [this] { frm_command_->exec(); });
}

void SystemMenuWindows::PrepareSignCommands() {
  frm_command_->Prepare();
}

}  // namespace ledsign
