#include "protocol/module_search.h"

#include <cerrno>

#include "common/text.h"
#include "protocol/commands.h"
#include "protocol/frame.h"

namespace ledsign {
namespace {

PortAttempt AttemptFromError(const std::string& path, const ECommError& error) {
  PortAttempt attempt{path, PortAttempt::Failure::kCannotOpen, OsErrorText(error.os_error())};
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

std::vector<std::string> PortsToSearch(DeviceContext& context) {
  if (!context.port_list().empty())
    return context.port_list();
  std::vector<std::string> paths;
  for (const PortInfo& info : context.enumerator().Enumerate())
    paths.push_back(info.path);
  return paths;
}

}  // namespace

bool ConnectModule(DeviceContext& context) {
  SerialLink& link = context.link();
  context.last_search().clear();
  for (const std::string& path : PortsToSearch(context)) {
    context.clock().SleepMs(kPortSettleMs);
    try {
      context.port().Reopen(kModuleBaud, path);
      context.port().Purge();
      link.ClearLinkError();
      link.set_probe_mode(true);
      SendCommand(context, 0, 0, kCmdProbe);
      link.set_probe_mode(false);
    } catch (const ECommError& error) {
      // A port that cannot be opened or fails while probed is skipped like a silent one.
      link.set_probe_mode(false);
      link.set_link_error(true);
      context.last_search().push_back(AttemptFromError(path, error));
      CloseQuietly(context.port());
      continue;
    }
    if (!link.link_error())
      return true;
    context.last_search().push_back(PortAttempt{path, PortAttempt::Failure::kNoAnswer, ""});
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
    detail += "\n" + attempt.path + ": ";
    switch (attempt.failure) {
      case PortAttempt::Failure::kPermissionDenied:
        detail += "permission denied; add the user to the 'dialout' group (then log in again)";
        break;
      case PortAttempt::Failure::kBusy:
        detail += "busy; another program is using the port";
        break;
      case PortAttempt::Failure::kCannotOpen:
        detail += "cannot be opened: " + attempt.os_text;
        break;
      case PortAttempt::Failure::kNoAnswer:
        detail += "no answer from the module";
        break;
    }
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
  hooks.SetProgressPosition(0);
  hooks.SetStatus(kStatusReady);
}

}  // namespace ledsign
