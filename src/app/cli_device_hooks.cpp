#include "app/cli_device_hooks.h"

namespace ledsign::cli {

CliDeviceHooks::CliDeviceHooks(MainForm& form, TerminalPrompter& prompter,
                               std::optional<std::string> read_password, std::FILE* progress)
    : form_(form),
      prompter_(prompter),
      read_password_(std::move(read_password)),
      progress_(progress) {}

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

void CliDeviceHooks::DrawProgress() {
  if (progress_ == nullptr)
    return;
  std::fprintf(progress_, "\r\033[K%s %d/%d", form_.control("StatusBar1").text.c_str(),
               form_.progress_position(), form_.progress_max());
  std::fflush(progress_);
  progress_drawn_ = true;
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
