/*
 * Holds the steps every device operation shares. RunDeviceOperation claims the operation scope,
 * starts the overall progress, runs the body, and ends the progress with Finish on success and
 * Stop otherwise. An ECommError is reported through ReportCommError, which turns off the probe and
 * waiting modes, closes the port and restores the controls.
 */
#include "protocol/operation_support.h"

#include "common/text.h"

namespace ledsign {

void ClosePort(DeviceContext& context) {
  try {
    context.port().Close();
  } catch (const ECommError&) {
    // The port object is closed either way.
  }
}

void ReportCommError(DeviceContext& context, const ECommError& error) {
  DeviceHooks& hooks = context.hooks();
  // Taken before ClosePort, so the message names the port that failed.
  const std::string port = context.port().port_name();
  context.link().set_probe_mode(false);
  context.set_waiting_mode(false);
  ClosePort(context);
  hooks.ShowMessage(
      PlainMessage(Format("The serial port %s failed: %s", port.c_str(), error.Text().c_str())));
  hooks.EnableWrite1(true);
  hooks.SetProgressPosition(0);
  hooks.SetStatus(kStatusReady);
}

Outcome RunDeviceOperation(DeviceContext& context, ProgressPlan plan,
                           const std::function<Outcome()>& body) {
  std::optional<OperationScope> scope = context.TryBeginOperation();
  if (!scope)
    return Outcome::kBusy;
  OverallProgressTracker& overall = context.overall();
  overall.Start(std::move(plan));
  Outcome outcome = Outcome::kFailed;
  try {
    outcome = body();
  } catch (const ECommError& error) {
    // A port error leaves outcome at kFailed, so the progress below stops instead of finishing.
    ReportCommError(context, error);
  } catch (...) {
    // Any other exception stops the progress and is passed on unreported.
    overall.Stop();
    throw;
  }
  if (outcome == Outcome::kSuccess)
    overall.Finish();
  else
    overall.Stop();
  return outcome;
}

std::string VerifyErrorText(std::uint8_t sequence) {
  return Format("Verify Error! Htag = %u", unsigned{sequence});
}

}  // namespace ledsign
