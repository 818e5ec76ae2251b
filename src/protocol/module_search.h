#pragma once
// The module search: try each serial port in turn and keep the first on which the module
// acknowledges a probe frame.

#include <string>
#include <vector>

#include "protocol/device_context.h"

namespace ledsign {

inline constexpr int kPortSettleMs = 500;
inline constexpr const char* kBoardNotFound = "The target board is not found !";

// Leaves the module's port open and returns true; false when no port answered (what each port
// did is in context.last_search()).
bool ConnectModule(DeviceContext& context);

// The probe of the module search on the port that is open: purge, then the probe frame in probe
// mode. True when the module acknowledged; a port failure raises ECommError.
bool ProbeOpenPort(DeviceContext& context);

// One line per port tried and why it failed, for the message's detail text.
std::string NotFoundDetail(const std::vector<PortAttempt>& attempts);

// The common ending of an operation that found no module: " Error", the message with the ports
// tried, port closed, progress bar at 0, " Ready".
void ReportModuleNotFound(DeviceContext& context);

// The senders' ending when no module answered: the message with the ports tried and the port
// closed; the status bar and the progress bar are left as they are.
void TellModuleNotFound(DeviceContext& context);

}  // namespace ledsign
