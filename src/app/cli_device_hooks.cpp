#include "app/cli_device_hooks.h"

#include <algorithm>

#include "common/text.h"

namespace ledsign::cli {

CliDeviceHooks::CliDeviceHooks(MainForm& form, TerminalPrompter& prompter,
                               std::optional<std::string> read_password, std::FILE* progress,
                               ProgressStyle style)
    : form_(form),
      prompter_(prompter),
      read_password_(std::move(read_password)),
      progress_(progress),
      style_(style) {}

void CliDeviceHooks::SetStatus(const std::string& text) {
  form_.SetStatusText(text);
  DrawProgress();
}

void CliDeviceHooks::SetProgressMax(int maximum) {
  form_.SetProgress(maximum, form_.progress_position());
  DrawProgress();
}

void CliDeviceHooks::SetProgressPosition(int position) {
  form_.SetProgress(form_.progress_max(), position);
  DrawProgress();
}

int CliDeviceHooks::ProgressPosition() {
  return form_.progress_position();
}

// The status text and the progress bar's counter, then the whole operation's progress. The bar's
// position may run past its maximum (it moves by the bytes of stuffed frames, and a sign send
// scales it to 30 whatever its pages' lengths), so the counter is shown as the window's bar shows
// it: full, never beyond.
void CliDeviceHooks::DrawProgress() {
  if (progress_ == nullptr || style_ != ProgressStyle::kInPlace || !overall_running())
    return;
  const int maximum = std::max(form_.progress_max(), 0);
  const int position = std::clamp(form_.progress_position(), 0, maximum);
  const std::string status(Trim(form_.control("StatusBar1").text));
  std::fprintf(progress_, "\r\033[K%s %d/%d | %s", status.c_str(), position, maximum,
               overall_.Text().c_str());
  std::fflush(progress_);
  progress_drawn_ = true;
}

void CliDeviceHooks::SetOverallProgress(const OverallProgress& progress) {
  const bool new_stage = progress.stage != overall_.stage || progress.state != overall_.state;
  overall_ = progress;
  if (progress_ == nullptr)
    return;
  if (style_ == ProgressStyle::kLines) {
    if (new_stage) {
      std::fprintf(progress_, "%s\n", progress.Text().c_str());
      std::fflush(progress_);
    }
    return;
  }
  if (overall_running())
    DrawProgress();
  else
    EndProgressLine();  // the operation's end leaves no half-drawn line behind
}

void CliDeviceHooks::EndProgressLine() {
  if (!progress_drawn_)
    return;
  std::fprintf(progress_, "\r\033[K");
  std::fflush(progress_);
  progress_drawn_ = false;
}

void CliDeviceHooks::ShowMessage(const Message& message) {
  EndProgressLine();
  prompter_.Show(message);
}

void CliDeviceHooks::ShowDetailedMessage(const Message& message, const std::string& detail) {
  EndProgressLine();
  prompter_.ShowWithCause(message, detail);
}

bool CliDeviceHooks::AskYesNo(const Message& question) {
  EndProgressLine();
  return prompter_.Ask(question);
}

std::optional<std::string> CliDeviceHooks::InputText(const std::string& caption,
                                                     const std::string& prompt,
                                                     const std::string& initial) {
  if (read_password_)
    return read_password_;
  EndProgressLine();
  return prompter_.Input(caption, prompt, initial, /*password=*/true);
}

void CliDeviceHooks::ReportBackup(const std::string& text) {
  EndProgressLine();
  prompter_.Note(text);
}

}  // namespace ledsign::cli
