#pragma once
// The device operations of the Pager and System menus. Each one searches the module, exchanges
// frames, reports through the hooks and closes the port. Only one runs at a time: waiting lets
// window events run, so a second one could otherwise start in the middle of the first.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/message.h"
#include "image/backup_store.h"
#include "image/config_image.h"
#include "link/comm_error.h"
#include "protocol/device_context.h"

namespace ledsign {

enum class Outcome {
  kSuccess,   // done (Read: the image now holds the module's configuration)
  kFailed,    // failed or refused; the user has been told why
  kRejected,  // the frequency box's rule refused the shown value (its message has been shown);
              // the module was not written
  kBusy,      // another device operation is running; nothing was done
};

// Pager > Read: bank 0, or bank 1 when bank 0 is damaged (repairing bank 0), read password,
// format tag; the image is replaced and refreshed only when everything passed.
Outcome ReadModule(DeviceContext& context, ConfigImage& image);
struct WriteOptions {
  // Keeps what the module holds (the configuration Read would take, with Read's checks) before
  // the first erase; null for no backup. A backup that cannot be kept stops the Write.
  BackupStore* backup = nullptr;
  // A read-protected configuration whose password was not given: with a message, the Write
  // shows it and stops; without, the user is asked whether to write without a backup.
  std::optional<Message> refuse_without_password = std::nullopt;
};

// Pager > Write: both banks, the one holding the only valid copy last, each read back.
Outcome WriteModule(DeviceContext& context, ConfigImage& image, const WriteOptions& options = {});
struct VerifyOptions {
  // Compare with what Write would write into this module: the image after the version check's
  // fields and with the frequency words encoded for the module's firmware, as Write leaves it.
  // The window compares its image as it stands (after a Write it holds those changes already).
  bool as_written = false;
  // Receives bank 0's bytes 0..4093 when they were read without a link error (may be null).
  std::vector<std::uint8_t>* module_bytes = nullptr;
  // When bank 0 differs: the text listed below the verify error (the fields that differ), given
  // bank 0's bytes 0..4093; without it the message stands alone.
  std::function<std::string(std::span<const std::uint8_t>)> describe_differences = nullptr;
};

// Pager > Verify: bank 0's bytes 0..4093 against the image.
Outcome VerifyModule(DeviceContext& context, ConfigImage& image, const VerifyOptions& options = {});
// System > Check Firmware: the model block's text as a message.
Outcome CheckFirmware(DeviceContext& context);

// What the operations do when a port error escapes them (the adapter unplugged mid-transfer):
// a message naming the port and the system's error text, port closed, Write1 enabled, " Ready".
void ReportCommError(DeviceContext& context, const ECommError& error);

}  // namespace ledsign
