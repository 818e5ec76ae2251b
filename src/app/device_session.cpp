#include "app/device_session.h"

#include <unistd.h>

#include <cstdlib>

namespace ledsign::cli {
namespace {

std::FILE* ProgressStream(std::FILE* err) {
  return ::isatty(::fileno(err)) != 0 ? err : nullptr;
}

}  // namespace

DeviceSession::DeviceSession(CommandContext& command)
    : form_(command.prompter, command.working_directory),
      backup_(DefaultBackupFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")), clock_),
      hooks_(form_, command.prompter, command.options.read_password, ProgressStream(command.err)),
      context_(port_, clock_, hooks_, enumerator_) {
  form_.Refresh();
  form_.StartWithoutTable();
  context_.set_port_list(command.options.ports);
}

}  // namespace ledsign::cli
