/*
 * Builds the list of ports from the configured paths, or from the enumerator when none are
 * configured. It opens each port at kModuleBaud after a settle pause and sends a probe frame, and
 * the first port without a link error stays open. Each port that fails gets a PortAttempt in
 * last_search, which NotFoundDetail later turns into the detail text of the not-found message. An
 * ECommError from opening or probing is caught per port, so one bad port never ends the search.
 */
#include "protocol/module_search.h"

#include <cerrno>

#include "common/text.h"
#include "link/port_trouble.h"
#include "protocol/commands.h"
#include "protocol/frame.h"

namespace ledsign {
namespace {

// Only kOpenFailed errors are refined: EACCES or EPERM become permission denied, EBUSY becomes
// busy, and anything else stays cannot-open, using the error's own text when the OS gives none.
PortAttempt AttemptFromError(const PortInfo& port, const ECommError& error) {
  PortAttempt attempt{port.path, PortAttempt::Failure::kCannotOpen, OsErrorText(error.os_error()),
                      error.os_error(), port.description};
  if (error.code() == CommErrorCode::kOpenFailed) {
    if (error.os_error() == EACCES || error.os_error() == EPERM)
      attempt.failure = PortAttempt::Failure::kPermissionDenied;
    else if (error.os_error() == EBUSY)
      attempt.failure = PortAttempt::Failure::kBusy;
  }
  if (attempt.failure == PortAttempt::Failure::kCannotOpen && attempt.os_text.empty())
    attempt.os_text = error.Text();
  return attempt;
}

void CloseQuietly(TCommPort& port) {
  try {
    port.Close();
  } catch (const ECommError&) {
    // The port is marked closed either way; the search goes on.
  }
}

std::vector<PortInfo> PortsToSearch(DeviceContext& context) {
  if (context.port_list().empty())
    return context.enumerator().Enumerate();
  std::vector<PortInfo> ports;
  // Configured paths carry no description, so NotFoundDetail prints no parenthesis for them.
  for (const std::string& path : context.port_list())
    ports.push_back(PortInfo{path, ""});
  return ports;
}

}  // namespace

bool ProbeOpenPort(DeviceContext& context) {
  SerialLink& link = context.link();
  context.port().Purge();
  // The flag is cleared first, so the result reflects only this probe's send.
  link.ClearLinkError();
  link.set_probe_mode(true);
  SendCommand(context, 0, 0, kCmdProbe);
  // This is skipped when SendCommand throws; ConnectModule's handler turns probe mode off instead.
  link.set_probe_mode(false);
  return !link.link_error();
}

bool ConnectModule(DeviceContext& context) {
  SerialLink& link = context.link();
  context.last_search().clear();
  for (const PortInfo& info : PortsToSearch(context)) {
    const std::string& path = info.path;
    context.clock().SleepMs(kPortSettleMs);
    try {
      context.port().Reopen(kModuleBaud, path);
      ProbeOpenPort(context);
    } catch (const ECommError& error) {
      // A port that cannot be opened or fails while probed is skipped like a silent one.
      link.set_probe_mode(false);
      // Marks the port as failed, so the flag agrees with the false result when this was the last
      // port.
      link.set_link_error(true);
      context.last_search().push_back(AttemptFromError(info, error));
      CloseQuietly(context.port());
      continue;
    }
    // Returns with this port left open for the operation that follows.
    if (!link.link_error())
      return true;
    context.last_search().push_back(
        PortAttempt{path, PortAttempt::Failure::kNoAnswer, "", 0, info.description});
    CloseQuietly(context.port());
  }
  return false;
}

std::string NotFoundDetail(const std::vector<PortAttempt>& attempts) {
  if (attempts.empty())
    return "No serial port was found. Connect the module's adapter, or name its device with "
           "--port.";
  std::string detail = "Ports tried:";
  for (const PortAttempt& attempt : attempts) {
    detail += "\n" + attempt.path;
    if (!attempt.description.empty())
      detail += " (" + attempt.description + ")";
    detail += ": ";
    if (attempt.failure == PortAttempt::Failure::kNoAnswer) {
      detail += "no answer from the module";
      continue;
    }
    // Every open failure is looked up as kOpenFailed to get its fix hint; for kCannotOpen the
    // stored OS text replaces the cause, but the fix is still appended.
    const PortTrouble trouble =
        OpenTrouble(CommErrorCode::kOpenFailed, attempt.os_error, attempt.path, {});
    if (attempt.failure == PortAttempt::Failure::kCannotOpen)
      detail += "cannot be opened: " + attempt.os_text;
    else
      detail += trouble.cause;
    if (!trouble.fix.empty())
      detail += "; " + trouble.fix;
  }
  return detail;
}

void TellModuleNotFound(DeviceContext& context) {
  context.hooks().ShowDetailedMessage(PlainMessage(kBoardNotFound),
                                      NotFoundDetail(context.last_search()));
  CloseQuietly(context.port());
}

void ReportModuleNotFound(DeviceContext& context) {
  DeviceHooks& hooks = context.hooks();
  hooks.SetStatus(" Error");
  TellModuleNotFound(context);
  // The progress bar is reset only after the message is gone, so " Error" stays up while the user
  // reads it.
  hooks.SetProgressPosition(0);
  hooks.SetStatus(kStatusReady);
}

}  // namespace ledsign
