#include "ui/window_device_hooks.h"

#include <QCoreApplication>

#include "ui/frm_air.h"

namespace ledsign {

void WindowDeviceHooks::SetStatus(const std::string& text) {
  window_.form().SetStatusText(text);
  window_.MirrorStatus();
}

void WindowDeviceHooks::SetProgressMax(int maximum) {
  MainForm& form = window_.form();
  form.SetProgress(maximum, form.progress_position());
  window_.MirrorStatus();
}

void WindowDeviceHooks::SetProgressPosition(int position) {
  MainForm& form = window_.form();
  form.SetProgress(form.progress_max(), position);
  window_.MirrorStatus();
}

int WindowDeviceHooks::ProgressPosition() {
  return window_.form().progress_position();
}

void WindowDeviceHooks::ShowMessage(const Message& message) {
  prompter_.Show(message);
}

void WindowDeviceHooks::ProcessPendingEvents() {
  QCoreApplication::processEvents();
}

// The Prompter's box has no room for details: the ports tried follow the message's own text.
void WindowDeviceHooks::ShowDetailedMessage(const Message& message, const std::string& detail) {
  Message shown = message;
  if (!detail.empty())
    shown.text += "\n\n" + detail;
  prompter_.Show(shown);
}

bool WindowDeviceHooks::AskYesNo(const Message& question) {
  return prompter_.Ask(question);
}

std::optional<std::string> WindowDeviceHooks::InputText(const std::string& caption,
                                                        const std::string& prompt,
                                                        const std::string& initial) {
  return prompter_.Input(caption, prompt, initial, false);
}

void WindowDeviceHooks::EnableWrite1(bool enabled) {
  window_.EnableWrite1(enabled);
}

void WindowDeviceHooks::ShowBandwidthControls(bool visible) {
  window_.form().SetNewFirmware(visible);
  window_.Mirror();
}

bool WindowDeviceHooks::RunFrequencyExitRule() {
  const bool accepted = window_.form().edtFreqExit();
  window_.Mirror();
  return accepted;
}

void WindowDeviceHooks::Refresh() {
  window_.form().Refresh();
  window_.Mirror();
}

void WindowDeviceHooks::SetNewFirmware(bool is_new) {
  window_.form().SetNewFirmware(is_new);
  window_.Mirror();
}

std::optional<Message> WindowDeviceHooks::PackSelectedProfile() {
  return window_.form().PackSelectedProfile();
}

void WindowDeviceHooks::ReportBackup(const std::string& text) {
  window_.ShowBackupNote(text);
}

void WindowDeviceHooks::SetOverallProgress(const OverallProgress& progress) {
  window_.ShowOverallProgress(progress);
}

}  // namespace ledsign
