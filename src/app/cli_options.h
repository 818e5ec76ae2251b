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
  std::vector<std::string> ports;            // --port DEVICE, in the order given
  std::optional<bool> answer;                // --yes / --no
  std::optional<std::string> read_password;  // --read-password TEXT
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

}  // namespace ledsign::cli
