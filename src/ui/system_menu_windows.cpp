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

SystemMenuWindows::SystemMenuWindows(TfrmAir& window) : window_(window), pager_link_(window) {}

// The main window deletes the windows with its other children.
SystemMenuWindows::~SystemMenuWindows() = default;

TPasswordDlg1& SystemMenuWindows::PasswordDlg1() {
  if (!password_dlg1_)
    password_dlg1_ = new TPasswordDlg1(
        window_.prompter(), [this] { frmSpager().exec(); }, &window_);
  return *password_dlg1_;
}

TfrmCommand& SystemMenuWindows::frmCommand() {
  if (!frm_command_)
    frm_command_ = new TfrmCommand(
        window_.prompter(), window_.device().clock(), window_.file_dialogs(),
        [this](const CommandSet& set) { SendCommands(set); }, window_.form().working_directory(),
        &window_);
  return *frm_command_;
}

TfrmSpager& SystemMenuWindows::frmSpager() {
  if (!frm_spager_)
    frm_spager_ = new TfrmSpager(window_.prompter(), pager_link_, &window_);
  return *frm_spager_;
}

TfmLEDCmdPWD& SystemMenuWindows::fmLEDCmdPWD() {
  if (!fm_led_cmd_pwd_)
    fm_led_cmd_pwd_ = new TfmLEDCmdPWD(&window_);
  return *fm_led_cmd_pwd_;
}

int SystemMenuWindows::CreatedCount() const {
  return !password_dlg1_.isNull() + !frm_command_.isNull() + !frm_spager_.isNull() +
         !fm_led_cmd_pwd_.isNull();
}

void SystemMenuWindows::OpenAdmin() {
  PasswordDlg1().exec();
}

void SystemMenuWindows::OpenLedSignCommand() {
  ledsign::OpenLedSignCommand(fmLEDCmdPWD(), window_.prompter(), [this] { frmCommand().exec(); });
}

void SystemMenuWindows::PrepareSignCommands() {
  if (frm_command_)
    frm_command_->Prepare();
}

}  // namespace ledsign
