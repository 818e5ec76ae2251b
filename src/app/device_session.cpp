/*
 * Builds, in one constructor, what a device command needs: the serial device with an optional
 * tracing layer, the port over it, the port enumerator and the terminal hooks, all joined in one
 * DeviceContext.
 */
#include "app/device_session.h"

#include <cstdlib>

#include "common/terminal.h"
#include "protocol/frame_trace.h"

namespace ledsign::cli {
namespace {

ProgressStyle ProgressStyleOf(std::FILE* err) {
  // Progress is redrawn in place on a terminal, and written as separate lines when stderr is a
  // file or a pipe.
  return IsTerminal(err) ? ProgressStyle::kInPlace : ProgressStyle::kLines;
}

}  // namespace

// Members are built in their declaration order, and later ones bind to earlier ones (backup_ and
// traced_ to clock_, port_ to traced_ or device_, hooks_ to form_, context_ to port_, clock_,
// hooks_ and enumerator_).
DeviceSession::DeviceSession(CommandContext& command)
    : form_(command.prompter, command.working_directory),
      backup_(SystemBackupFolder(), clock_),
      device_(MakeSystemSerialDevice()),
      traced_(TracedDevice(*device_, command.trace, clock_)),
      port_(traced_ ? static_cast<SerialDevice&>(*traced_) : *device_),
      enumerator_(MakeSystemPortEnumerator()),
      hooks_(form_, command.prompter, command.options.read_password, command.err,
             ProgressStyleOf(command.err)),
      context_(port_, clock_, hooks_, *enumerator_) {
  form_.Refresh();
  form_.StartWithoutTable();
  context_.set_port_list(command.options.ports);
}

}  // namespace ledsign::cli
