/*
 * Implements each DeviceHooks call by recording it in a public vector or counter, for the test to
 * inspect after the operation, and answers questions, text inputs and frequency-rule checks by
 * popping the front of scripted deques. When a script is empty the fallback differs per hook:
 * AskYesNo answers no, InputText returns an empty optional as a cancelled box, and
 * RunFrequencyExitRule accepts. The on_ callbacks let a test act in the middle of an operation,
 * when it pumps events, sets the progress maximum or runs the frequency rule.
 */
#pragma once
// DeviceHooks that record what an operation did to the window and answer its questions from a
// script.

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "protocol/device_hooks.h"

namespace ledsign::testing {

class RecordingDeviceHooks : public DeviceHooks {
 public:
  std::vector<std::string> statuses;
  std::vector<Message> messages;
  std::vector<std::string> details;  // one per message shown with a detail
  std::vector<Message> questions;
  std::deque<bool> answers;  // No when the script runs out
  std::vector<std::string> input_prompts;
  std::deque<std::optional<std::string>> inputs;  // cancelled when the script runs out
  std::vector<bool> write1;
  std::vector<std::string> backup_reports;
  std::vector<OverallProgress> overall;  // every change of the overall progress, in order
  std::vector<bool> bandwidth_visible;
  std::vector<bool> new_firmware;
  int frequency_exits = 0;
  int refreshes = 0;
  int packs = 0;
  std::optional<Message> pack_failure;
  int progress_max = 0;
  int position = 0;
  std::function<void()> on_pump;
  std::function<void(int)> on_progress_max;
  std::function<void()> on_frequency_exit;
  std::deque<bool> frequency_verdicts;  // whether each run of the rule accepts; yes when run out

  // The latest status, or an empty string before any SetStatus call.
  std::string status() const { return statuses.empty() ? "" : statuses.back(); }
  std::vector<std::string> MessageTexts() const {
    std::vector<std::string> texts;
    for (const Message& m : messages)
      texts.push_back(m.text);
    return texts;
  }

  void SetStatus(const std::string& text) override { statuses.push_back(text); }
  void SetProgressMax(int maximum) override {
    progress_max = maximum;
    if (on_progress_max)
      on_progress_max(maximum);
  }
  // ProgressPosition hands back the last value set here, so code that reads the position back sees
  // its own writes.
  void SetProgressPosition(int value) override { position = value; }
  int ProgressPosition() override { return position; }
  void ShowMessage(const Message& message) override { messages.push_back(message); }
  void ProcessPendingEvents() override {
    if (on_pump)
      on_pump();
  }
  // Detailed messages go into the same list as plain ones, so details holds one entry per such
  // message but its indexes do not line up with those of messages.
  void ShowDetailedMessage(const Message& message, const std::string& detail) override {
    messages.push_back(message);
    details.push_back(detail);
  }
  bool AskYesNo(const Message& question) override {
    questions.push_back(question);
    if (answers.empty())
      return false;
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
  }
  std::optional<std::string> InputText(const std::string& caption, const std::string& prompt,
                                       const std::string& initial) override {
    // The three texts are joined into one entry, so caption "Name", prompt "Enter" and initial "x"
    // are recorded as "Name|Enter|x".
    input_prompts.push_back(caption + "|" + prompt + "|" + initial);
    if (inputs.empty())
      return std::nullopt;
    std::optional<std::string> typed = inputs.front();
    inputs.pop_front();
    return typed;
  }
  void EnableWrite1(bool enabled) override { write1.push_back(enabled); }
  void ShowBandwidthControls(bool visible) override { bandwidth_visible.push_back(visible); }
  bool RunFrequencyExitRule() override {
    ++frequency_exits;
    // The callback runs before the verdict is taken, so it can still push to frequency_verdicts
    // and decide this very run.
    if (on_frequency_exit)
      on_frequency_exit();
    if (frequency_verdicts.empty())
      return true;
    const bool accepted = frequency_verdicts.front();
    frequency_verdicts.pop_front();
    return accepted;
  }
  void Refresh() override { ++refreshes; }
  void SetNewFirmware(bool is_new) override { new_firmware.push_back(is_new); }
  std::optional<Message> PackSelectedProfile() override {
    ++packs;
    // Every call returns the same pack_failure: a test sets it to make each pack fail, or leaves
    // it empty for success.
    return pack_failure;
  }
  void ReportBackup(const std::string& text) override { backup_reports.push_back(text); }
  void SetOverallProgress(const OverallProgress& progress) override { overall.push_back(progress); }
};

}  // namespace ledsign::testing
