#pragma once
// The device operations of the Pager and System menus. Each one searches the module, exchanges
// frames, reports through the hooks and closes the port. Only one runs at a time: waiting lets
// window events run, so a second one could otherwise start in the middle of the first.

#include <cstdint>
#include <vector>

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
// Pager > Write: both banks, the one holding the only valid copy last, each read back.
Outcome WriteModule(DeviceContext& context, ConfigImage& image);
struct VerifyOptions {
  // Compare with what Write would write into this module: the image after the version check's
  // fields and with the frequency words encoded for the module's firmware, as Write leaves it.
  // The window compares its image as it stands (after a Write it holds those changes already).
  bool as_written = false;
  // Receives bank 0's bytes 0..4093 when they were read without a link error (may be null).
  std::vector<std::uint8_t>* module_bytes = nullptr;
};

// Pager > Verify: bank 0's bytes 0..4093 against the image.
Outcome VerifyModule(DeviceContext& context, ConfigImage& image, const VerifyOptions& options = {});
// System > Check Firmware: the model block's text as a message.
Outcome CheckFirmware(DeviceContext& context);

// What the operations do when a port error escapes them (the adapter unplugged mid-transfer):
// a message naming the port and the system's error text, port closed, Write1 enabled, " Ready".
void ReportCommError(DeviceContext& context, const ECommError& error);

}  // namespace ledsign
