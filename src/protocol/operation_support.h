#pragma once
// Shared steps of the device operations (internal to the protocol layer).

#include <functional>

#include "protocol/operations.h"
#include "protocol/overall_progress.h"

namespace ledsign {

// Claims the device for `body`, and turns an escaping port error into its report. The overall
// progress follows `plan` and ends at 100 % only when the body succeeds.
Outcome RunDeviceOperation(DeviceContext& context, ProgressPlan plan,
                           const std::function<Outcome()>& body);

// Closes the port; a failing close is not worth more than the outcome already reported.
void ClosePort(DeviceContext& context);

// "Verify Error! Htag = 133": the sequence byte of the read whose reply did not match.
std::string VerifyErrorText(std::uint8_t sequence);

}  // namespace ledsign
