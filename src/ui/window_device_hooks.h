#pragma once
// DeviceHooks of the main window: status panel, progress bar, message boxes through the Prompter,
// the Write item, the form's rules and refresh, and the window's pending events.

#include "common/prompter.h"
#include "protocol/device_hooks.h"

namespace ledsign {

class TfrmAir;

class WindowDeviceHooks : public DeviceHooks {
 public:
  WindowDeviceHooks(TfrmAir& window, Prompter& prompter) : window_(window), prompter_(prompter) {}

  void SetStatus(const std::string& text) override;
  void SetProgressMax(int maximum) override;
  void SetProgressPosition(int position) override;
  int ProgressPosition() override;
  void ShowMessage(const Message& message) override;
  void ProcessPendingEvents() override;
  void ShowDetailedMessage(const Message& message, const std::string& detail) override;
  bool AskYesNo(const Message& question) override;
  std::optional<std::string> InputText(const std::string& caption, const std::string& prompt,
                                       const std::string& initial) override;
  void EnableWrite1(bool enabled) override;
  void ShowBandwidthControls(bool visible) override;
  bool RunFrequencyExitRule() override;
  void Refresh() override;
  void SetNewFirmware(bool is_new) override;
  std::optional<Message> PackSelectedProfile() override;
  void ReportBackup(const std::string& text) override;
  void SetOverallProgress(const OverallProgress& progress) override;

 private:
  TfrmAir& window_;
  Prompter& prompter_;
};

}  // namespace ledsign
