#pragma once
// What a device operation may do to the window. The GUI implements it with its widgets, the CLI
// with the terminal, tests with a recording fake that answers from a script.

#include <optional>
#include <string>

#include "common/message.h"
#include "link/link_hooks.h"
#include "protocol/overall_progress.h"

namespace ledsign {

class DeviceHooks : public LinkHooks {
 public:
  // A message box with a detail text (the ports tried when no module answered).
  virtual void ShowDetailedMessage(const Message& message, const std::string& detail) = 0;
  // A Yes/No question; true for Yes.
  virtual bool AskYesNo(const Message& question) = 0;
  // An input box; nullopt when cancelled.
  virtual std::optional<std::string> InputText(const std::string& caption,
                                               const std::string& prompt,
                                               const std::string& initial) = 0;
  virtual void EnableWrite1(bool enabled) = 0;
  // cboBandWidth and its label Label92.
  virtual void ShowBandwidthControls(bool visible) = 0;
  // edtFreqExit: checks the shown frequency and re-encodes the synthesizer words for the current
  // firmware generation. False when the rule refused the text; it has shown its message.
  virtual bool RunFrequencyExitRule() = 0;
  // Shows every field of the configuration image again.
  virtual void Refresh() = 0;
  // The new-firmware flag kept beside the image.
  virtual void SetNewFirmware(bool is_new) = 0;
  // Packs the function-bit texts into the selected profile's slots before Write and Verify; the
  // conversion message when a text is not hexadecimal.
  virtual std::optional<Message> PackSelectedProfile() = 0;
  // Where Write kept the module's configuration before erasing it ("Backup: PATH"), or why it
  // kept none; the window shows it in its status bar, the terminal on stderr.
  virtual void ReportBackup(const std::string& text) = 0;
  // How far the operation has come as a whole (beside the progress bar, which restarts with every
  // transfer): the window shows it in its status bar, the terminal on stderr.
  virtual void SetOverallProgress(const OverallProgress& progress) = 0;
};

}  // namespace ledsign
