#pragma once
// The command line of ledsign-cli: global options first, then the command and its arguments.

#include <optional>
#include <string>
#include <vector>

namespace ledsign::cli {

// Exit status of every command.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;  // the operation failed or was refused
inline constexpr int kExitUsage = 2;   // usage error or rejected input

struct GlobalOptions {
  std::vector<std::string> ports;  // --port DEVICE, in the order given
  std::optional<bool> answer;      // --yes / --no
  // --read-password TEXT, else the first line of --read-password-file FILE, else the
  // environment's LEDSIGN_READ_PASSWORD (see ResolveReadPassword).
  std::optional<std::string> read_password;
  std::optional<std::string> read_password_file;
  bool no_backup = false;  // --no-backup: write does not keep the module's configuration first
  // --trace FILE, else the environment's LEDSIGN_TRACE: where the serial traffic is recorded.
  std::optional<std::string> trace;
};

struct CommandLine {
  GlobalOptions options;
  std::string command;
  std::vector<std::string> args;
};

// Reads the global options up to the first word that is not one; nullopt with `error` set when the
// line is malformed.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& words,
                                            std::string& error);

// A password on the command line is visible to every user of the machine (ps), so it can also
// come from a file or the environment. Fills `options.read_password` from --read-password-file,
// or, when no option gave one, from `environment_value` (LEDSIGN_READ_PASSWORD; null when unset).
// False with `error` set when the file cannot be read.
bool ResolveReadPassword(GlobalOptions& options, const char* environment_value, std::string& error);

}  // namespace ledsign::cli
