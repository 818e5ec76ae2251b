#pragma once
// The configuration a module holds, found as Read finds it: bank 0 when its data sum right,
// else bank 1 when its check words and its data are right. Read and the backup before Write
// share it, so that a backup holds exactly what Read would have taken.

#include <cstdint>
#include <string>
#include <vector>

#include "protocol/device_context.h"

namespace ledsign {

struct HeldConfiguration {
  enum class Source {
    kBank0,        // bank 0's data sum right
    kBank1,        // bank 0's did not, bank 1 is good: bank 0 wants repairing from it
    kUnconfirmed,  // neither bank is known good; `data` are bank 0's
    kLinkError,    // a bank could not be read; the time-out message has been shown
  };
  Source source = Source::kLinkError;
  std::vector<std::uint8_t> data;  // the bank's 4100 bytes
};

// Shows " Read ......" and reads the banks Read reads. Nothing is asked and nothing is written.
HeldConfiguration ReadHeldConfiguration(DeviceContext& context);

// Whether the data carry a read password.
bool HasReadPassword(const std::vector<std::uint8_t>& data);

// Asks for the read password with Read's input box when the data carry one; true when they carry
// none or the typed text is the stored one (a cancelled box counts as the empty text).
bool ReadPasswordGiven(DeviceContext& context, const std::vector<std::uint8_t>& data);

}  // namespace ledsign
