#pragma once
// The System menu's tool windows behind their access codes: the admin dialog with the pager
// message sender, and the LED command dialog with the sign command window. The main window creates
// them at start and keeps them for the whole run, so a password box keeps its text and the tool
// windows their contents between openings. Their sends are device operations of the main window:
// they go through its one device context and lock its entries like Read or Write.

#include <memory>

#include "ui/command_window.h"
#include "ui/pager_link.h"
#include "ui/pager_window.h"
#include "ui/password_dialogs.h"

namespace ledsign {

class TfrmAir;

class SystemMenuWindows {
 public:
  explicit SystemMenuWindows(TfrmAir& window);
  ~SystemMenuWindows();
  SystemMenuWindows(const SystemMenuWindows&) = delete;
  SystemMenuWindows& operator=(const SystemMenuWindows&) = delete;

  // System > Admin: the admin code, then the pager message sender.
  void OpenAdmin();
  // System > LED Sign Command: the LED command code, then the sign command window.
  void OpenLedSignCommand();
  // Once, when the main window is first shown (after default.tbl or the band preset).
  void PrepareSignCommands();

  TPasswordDlg1& PasswordDlg1() { return *password_dlg1_; }
  TfrmCommand& frmCommand() { return *frm_command_; }
  TfrmSpager& frmSpager() { return *frm_spager_; }
  TfmLEDCmdPWD& fmLEDCmdPWD() { return *fm_led_cmd_pwd_; }

 private:
  class WindowPagerLink : public PagerLink {
   public:
    explicit WindowPagerLink(TfrmAir& window) : window_(window) {}
    void DirectSend(const PageRequest& page, std::function<void()> done) override;

   private:
    TfrmAir& window_;
  };

  void SendCommands(const CommandSet& set, std::function<void()> done);

  TfrmAir& window_;
  WindowPagerLink pager_link_;
  // Created in the start-up order; owned here, shown over the main window.
  std::unique_ptr<TPasswordDlg1> password_dlg1_;
  std::unique_ptr<TfrmCommand> frm_command_;
  std::unique_ptr<TfrmSpager> frm_spager_;
  std::unique_ptr<TfmLEDCmdPWD> fm_led_cmd_pwd_;
};

}  // namespace ledsign
