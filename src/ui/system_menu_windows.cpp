#include "ui/system_menu_windows.h"

#include "protocol/direct_send.h"
#include "signcmd/device_sign_link.h"
#include "ui/frm_air.h"

namespace ledsign {

// The lock of a send spans the module search to the last page. The port stays open afterwards,
// as the module expects, but the lock is released: the next module search closes the port.
void SystemMenuWindows::WindowPagerLink::DirectSend(const PageRequest& page,
                                                    std::function<void()> done) {
  if (!window_.RunDeviceOperation([this, page] { ledsign::DirectSend(window_.device(), page); },
                                  done))
    done();
}

// The set is copied: the window stays open for edits while the worker sends.
void SystemMenuWindows::SendCommands(const CommandSet& set, std::function<void()> done) {
  if (!window_.RunDeviceOperation([this, set] { SendCommandSet(set, window_.device()); }, done))
    done();
}

SystemMenuWindows::SystemMenuWindows(TfrmAir& window) : window_(window), pager_link_(window) {
  password_dlg1_ = std::make_unique<TPasswordDlg1>(
      window.prompter(), [this] { frm_spager_->exec(); }, &window);
  frm_command_ = std::make_unique<TfrmCommand>(
      window.prompter(), window.device().clock(), window.file_dialogs(),
      [this](const CommandSet& set, std::function<void()> done) {
        SendCommands(set, std::move(done));
      },
      window.form().working_directory(), &window);
  frm_spager_ = std::make_unique<TfrmSpager>(window.prompter(), pager_link_, &window);
  fm_led_cmd_pwd_ = std::make_unique<TfmLEDCmdPWD>(&window);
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
