/*
 * Connects the sending of sign commands to a DeviceContext. DeviceSignLink forwards each link step
 * to the context's port, link state, progress hooks and protocol helpers. SendCommandSet wraps the
 * link-based routine with the context's operation lock and overall progress tracking.
 */
#include "signcmd/device_sign_link.h"

#include <algorithm>

#include "protocol/direct_send.h"
#include "protocol/module_search.h"
#include "protocol/operations.h"
#include "protocol/page.h"
#include "protocol/progress_plans.h"

namespace ledsign {

bool DeviceSignLink::ConnectModule() {
  return ledsign::ConnectModule(context_);
}

void DeviceSignLink::ClosePort() {
  try {
    // Close errors are swallowed, so ClosePort can be called during cleanup without throwing.
    context_.port().Close();
  } catch (const ECommError&) {
    // The port object counts as closed either way.
  }
}

void DeviceSignLink::ClearLinkError() {
  context_.link().ClearLinkError();
}

bool DeviceSignLink::LinkError() const {
  return context_.link().link_error();
}

void DeviceSignLink::SendCommandPage(const std::string& command) {
  const PageRequest page{0, kPageTypeNormal, kPageFormatText, command};
  context_.overall().Enter(StageKind::kSendCommand);
  // Only a rejected page sets the link error; any other outcome leaves the flag unchanged.
  if (SendPage(context_, page) == PageResult::kRejected)
    context_.link().set_link_error(true);
}

void DeviceSignLink::SetProgressMax(int maximum) {
  context_.hooks().SetProgressMax(maximum);
}

void DeviceSignLink::SetProgressPosition(int position) {
  context_.hooks().SetProgressPosition(position);
}

void DeviceSignLink::Show(const Message& message) {
  context_.hooks().ShowMessage(message);
}

void DeviceSignLink::ReportModuleNotFound() {
  TellModuleNotFound(context_);
}

SendOutcome SendCommandSet(const CommandSet& set, DeviceContext& context) {
  // Returns Busy without touching the port when another operation holds the context.
  const std::optional<OperationScope> scope = context.TryBeginOperation();
  if (!scope)
    return SendOutcome::Busy;
  std::vector<std::size_t> frame_bytes;
  bool fits = true;
  // Every frame length is measured before sending. A length of zero or less marks the set as not
  // fitting and counts as 0 bytes in the plan.
  for (const std::string& command : CommandsToSend(set)) {
    const int length =
        PageFrameLength(context, PageRequest{0, kPageTypeNormal, kPageFormatText, command});
    fits = fits && length > 0;
    frame_bytes.push_back(static_cast<std::size_t>(std::max(0, length)));
  }
  // A set with a command too long for a page is refused before the search: nothing to follow.
  OverallProgressTracker& overall = context.overall();
  if (fits)
    overall.Start(SignSendPlan(frame_bytes));
  DeviceSignLink link(context);
  SendOutcome outcome = SendOutcome::Error;
  try {
    outcome = SendCommandSet(set, link);
  } catch (const ECommError& error) {
    // A communication error is reported here and the outcome stays Error, so progress is stopped
    // below.
    ReportCommError(context, error);
  } catch (...) {
    // Any other exception stops the progress before it propagates, so the tracker is never left
    // running.
    overall.Stop();
    throw;
  }
  if (outcome == SendOutcome::Success)
    overall.Finish();
  else
    overall.Stop();
  return outcome;
}

}  // namespace ledsign
