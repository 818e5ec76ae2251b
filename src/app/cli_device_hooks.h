#pragma once
// The device operations' view of the terminal: a headless main window (MainForm) takes the
// refresh, the frequency rule, the firmware flag and the profile packing; messages and questions
// go through the terminal prompter. Progress goes to stderr: on a terminal as one line rewritten in
// place, elsewhere (a log file, a pipe) as one plain line per stage of the operation.

#include <cstdio>
#include <optional>
#include <string>

#include "app/terminal_prompter.h"
#include "form/main_form.h"
#include "protocol/device_hooks.h"

namespace ledsign::cli {

enum class ProgressStyle {
  kInPlace,  // a terminal: one line, rewritten with every change
  kLines,    // anything else: one line per stage, never rewritten
};

class CliDeviceHooks : public DeviceHooks {
 public:
  // `read_password` answers the read-password box; without it the box is asked on a terminal
  // (hidden echo), else cancelled. `progress` is where the progress goes, or null for nowhere.
  CliDeviceHooks(MainForm& form, TerminalPrompter& prompter,
                 std::optional<std::string> read_password, std::FILE* progress,
                 ProgressStyle style = ProgressStyle::kInPlace);

  void SetStatus(const std::string& text) override;
  void SetProgressMax(int maximum) override;
  void SetProgressPosition(int position) override;
  int ProgressPosition() override;
  void ShowMessage(const Message& message) override;
  void ProcessPendingEvents() override {}  // no window events to run

  void ShowDetailedMessage(const Message& message, const std::string& detail) override;
  bool AskYesNo(const Message& question) override;
  std::optional<std::string> InputText(const std::string& caption, const std::string& prompt,
                                       const std::string& initial) override;
  void EnableWrite1(bool enabled) override { write1_enabled_ = enabled; }
  // The form shows or hides cboBandWidth and Label92 together with the firmware flag.
  void ShowBandwidthControls(bool) override {}
  bool RunFrequencyExitRule() override { return form_.edtFreqExit(); }
  void Refresh() override { form_.Refresh(); }
  void SetNewFirmware(bool is_new) override { form_.SetNewFirmware(is_new); }
  std::optional<Message> PackSelectedProfile() override { return form_.PackSelectedProfile(); }
  void ReportBackup(const std::string& text) override;
  void SetOverallProgress(const OverallProgress& progress) override;

  bool write1_enabled() const { return write1_enabled_; }

 private:
  void DrawProgress();
  bool overall_running() const { return overall_.state == OverallProgress::State::kRunning; }
  // Ends a drawn progress line so that the next output starts on a line of its own.
  void EndProgressLine();

  MainForm& form_;
  TerminalPrompter& prompter_;
  std::optional<std::string> read_password_;
  std::FILE* progress_;
  ProgressStyle style_;
  OverallProgress overall_;
  bool progress_drawn_ = false;
  bool write1_enabled_ = true;
};

}  // namespace ledsign::cli
