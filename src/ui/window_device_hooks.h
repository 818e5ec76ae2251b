#pragma once
// DeviceHooks of the main window, called on the operation's worker thread. What only shows
// something (status, progress, the Write item, the backup note) is posted to the GUI thread in
// order; messages, questions and the form's rules run there while the worker waits for them. The
// progress position stays here, so reading it costs no trip to the GUI thread.
//
// The operation works on its own copy of the image. A rule of the form runs over that copy: the
// GUI thread puts it into the form, runs the rule and hands the result back, all while the worker
// waits, so the two threads never use one image at the same time.

#include <atomic>
#include <functional>

#include "common/prompter.h"
#include "image/config_image.h"
#include "protocol/device_hooks.h"

namespace ledsign {

class MainForm;
class OperationWorker;
class TfrmAir;

class WindowDeviceHooks : public DeviceHooks {
 public:
  WindowDeviceHooks(TfrmAir& window, OperationWorker& worker, Prompter& prompter);

  // GUI thread, before an operation starts: the operation's copy of the image and the progress
  // bar as the form has them.
  void BeginOperation();
  // The operation's copy of the image: the worker's while an operation runs, the GUI thread's
  // before it starts, while the worker waits in a call, and after it has ended.
  ConfigImage& image() { return image_; }

  void SetStatus(const std::string& text) override;
  void SetProgressMax(int maximum) override;
  void SetProgressPosition(int position) override;
  int ProgressPosition() override;
  void ShowMessage(const Message& message) override;
  void ProcessPendingEvents() override {}  // the GUI thread runs its own events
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
  // Runs `rule` on the GUI thread with the operation's image in the form, and takes the form's
  // image back; the window shows the outcome. False when the window was abandoned.
  bool OnFormImage(const std::function<void(MainForm&)>& rule);
  void PostProgress();

  TfrmAir& window_;
  OperationWorker& worker_;
  Prompter& prompter_;
  ConfigImage image_;
  std::atomic<int> progress_max_{0};
  std::atomic<int> progress_position_{0};
  // A progress update is on its way to the GUI thread: it will show the latest figures.
  std::atomic<bool> progress_posted_{false};
};

}  // namespace ledsign
