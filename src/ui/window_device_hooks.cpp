/*
 * Connects an operation's worker thread to the main window. Hooks that only display something are
 * queued with worker_.Post and return at once. Messages, questions and form rules go through
 * worker_.Call, which runs them on the GUI thread. BeginOperation must run on the GUI thread
 * before the operation starts, so that the image copy and the progress figures start from the
 * form's values.
 */
#include "ui/window_device_hooks.h"

#include "ui/frm_air.h"
#include "ui/operation_worker.h"

namespace ledsign {

WindowDeviceHooks::WindowDeviceHooks(TfrmAir& window, OperationWorker& worker, Prompter& prompter)
    : window_(window), worker_(worker), prompter_(prompter) {}

void WindowDeviceHooks::BeginOperation() {
  const MainForm& form = window_.form();
  image_ = form.image();
  progress_max_ = form.progress_max();
  progress_position_ = form.progress_position();
}

void WindowDeviceHooks::SetStatus(const std::string& text) {
  // The text is captured by value because the posted call runs after SetStatus has returned.
  worker_.Post([this, text] {
    window_.form().SetStatusText(text);
    window_.MirrorStatus();
  });
}

void WindowDeviceHooks::SetProgressMax(int maximum) {
  progress_max_ = maximum;
  PostProgress();
}

void WindowDeviceHooks::SetProgressPosition(int position) {
  progress_position_ = position;
  PostProgress();
}

// The link moves the bar by every byte it receives: one update at a time is on its way, and it
// shows the figures as they are when it arrives.
void WindowDeviceHooks::PostProgress() {
  // exchange returns the old flag. If an update is already queued, it will read the newest
  // figures, so 100 positions set before the GUI thread runs produce one update.
  if (progress_posted_.exchange(true))
    return;
  worker_.Post([this] {
    // The flag is cleared before the figures are read, so a change made after this read queues a
    // new update.
    progress_posted_ = false;
    window_.form().SetProgress(progress_max_, progress_position_);
    window_.MirrorStatus();
  });
}

int WindowDeviceHooks::ProgressPosition() {
  return progress_position_;
}

void WindowDeviceHooks::ShowMessage(const Message& message) {
  // Capturing by reference works here because the worker waits in Call while the message is shown.
  worker_.Call([&] { prompter_.Show(message); });
}

// The Prompter's box has no room for details: the ports tried follow the message's own text.
void WindowDeviceHooks::ShowDetailedMessage(const Message& message, const std::string& detail) {
  Message shown = message;
  // An empty detail leaves the message as it is; otherwise a blank line separates the two texts.
  if (!detail.empty())
    shown.text += "\n\n" + detail;
  ShowMessage(shown);
}

bool WindowDeviceHooks::AskYesNo(const Message& question) {
  // This stays false, an answer of No, unless the prompter's answer is stored.
  bool yes = false;
  worker_.Call([&] { yes = prompter_.Ask(question); });
  return yes;
}

std::optional<std::string> WindowDeviceHooks::InputText(const std::string& caption,
                                                        const std::string& prompt,
                                                        const std::string& initial) {
  std::optional<std::string> answer;
  worker_.Call([&] { answer = prompter_.Input(caption, prompt, initial, false); });
  return answer;
}

void WindowDeviceHooks::EnableWrite1(bool enabled) {
  worker_.Post([this, enabled] { window_.EnableWrite1(enabled); });
}

bool WindowDeviceHooks::OnFormImage(const std::function<void(MainForm&)>& rule) {
  return worker_.Call([&] {
    MainForm& form = window_.form();
    // The form gets the operation's image before the rule runs and gives it back afterwards, so
    // the worker goes on with the rule's result.
    form.image() = image_;
    rule(form);
    image_ = form.image();
    window_.Mirror();
  });
}

void WindowDeviceHooks::ShowBandwidthControls(bool visible) {
  OnFormImage([visible](MainForm& form) { form.SetNewFirmware(visible); });
}

bool WindowDeviceHooks::RunFrequencyExitRule() {
  // False unless the rule runs and accepts.
  bool accepted = false;
  OnFormImage([&](MainForm& form) { accepted = form.edtFreqExit(); });
  return accepted;
}

void WindowDeviceHooks::Refresh() {
  OnFormImage([](MainForm& form) { form.Refresh(); });
}

void WindowDeviceHooks::SetNewFirmware(bool is_new) {
  OnFormImage([is_new](MainForm& form) { form.SetNewFirmware(is_new); });
}

std::optional<Message> WindowDeviceHooks::PackSelectedProfile() {
  // Empty unless packing reports a failure message.
  std::optional<Message> failure;
  OnFormImage([&](MainForm& form) { failure = form.PackSelectedProfile(); });
  return failure;
}

void WindowDeviceHooks::ReportBackup(const std::string& text) {
  worker_.Post([this, text] { window_.ShowBackupNote(text); });
}

// Sent only when its text or percent changes, so each report goes over in order.
void WindowDeviceHooks::SetOverallProgress(const OverallProgress& progress) {
  // The progress is copied into the queued call.
  worker_.Post([this, progress] { window_.ShowOverallProgress(progress); });
}

}  // namespace ledsign
