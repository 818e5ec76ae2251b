#pragma once
// The System menu's tool windows behind their access codes: the admin dialog with the pager
// message sender, and the LED command dialog with the sign command window. Each is created when it
// is first needed, not at start (most runs never open them), and then kept for the whole run, so a
// password box keeps its text and the tool windows their contents and places between openings.
// The main window is their Qt parent and so their one owner; here they are only looked at. Their
// sends are device operations of the main window: they go through its one device context and lock
// its entries like Read or Write.

#include <QPointer>

#include "sysmenu/pager_link.h"
#include "ui/command_window.h"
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
  // Once, when the main window is first shown (after default.tbl or the band preset); a sign
  // command window made later prepares itself.
  void PrepareSignCommands();

  // Each window, created by the first call.
  TPasswordDlg1& PasswordDlg1();
  TfrmCommand& frmCommand();
  TfrmSpager& frmSpager();
  TfmLEDCmdPWD& fmLEDCmdPWD();
  // How many of the four windows exist so far.
  int CreatedCount() const;

 private:
  class WindowPagerLink : public PagerLink {
   public:
    explicit WindowPagerLink(TfrmAir& window) : window_(window) {}
    void DirectSend(const PageRequest& page) override;

   private:
    TfrmAir& window_;
  };

  void SendCommands(const CommandSet& set);

  TfrmAir& window_;
  WindowPagerLink pager_link_;
  // Children of the main window, shown over it; null until first needed.
  QPointer<TPasswordDlg1> password_dlg1_;
  QPointer<TfrmCommand> frm_command_;
  QPointer<TfrmSpager> frm_spager_;
  QPointer<TfmLEDCmdPWD> fm_led_cmd_pwd_;
};

}  // namespace ledsign
