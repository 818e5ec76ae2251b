#pragma once
// One command of ledsign-cli. Each command lives in its own file and is listed in Commands().

#include <cstdio>
#include <string>
#include <vector>

#include "app/cli_options.h"
#include "app/terminal_prompter.h"
#include "link/trace_sink.h"

namespace ledsign::cli {

struct CommandContext {
  const GlobalOptions& options;
  const std::vector<std::string>& args;
  TerminalPrompter& prompter;
  std::FILE* out;
  std::FILE* err;
  std::string working_directory;
  TraceSink* trace = nullptr;  // set when the serial traffic is recorded
};

struct Command {
  const char* name;
  const char* usage;  // the arguments, for the usage text
  const char* summary;
  int (*run)(CommandContext& context);
};

const std::vector<Command>& Commands();

// Prints "ledsign-cli: TEXT" to stderr and returns the usage exit status.
int UsageError(CommandContext& context, const std::string& text);

int RunNew(CommandContext& context);
int RunShow(CommandContext& context);
int RunEdit(CommandContext& context);
int RunControls(CommandContext& context);
int RunFirmware(CommandContext& context);
int RunRead(CommandContext& context);
int RunWrite(CommandContext& context);
int RunVerify(CommandContext& context);
int RunDiff(CommandContext& context);
int RunPage(CommandContext& context);
int RunSign(CommandContext& context);
int RunPorts(CommandContext& context);

}  // namespace ledsign::cli
