// ledsign-cli: the main window's behaviour and the device operations from the command line.

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/cli_options.h"
#include "app/command.h"
#include "app/terminal_prompter.h"
#include "common/build_info.h"

namespace {

void PrintUsage(std::FILE* to) {
  std::fprintf(to,
               "usage: ledsign-cli [--port DEVICE]... [--yes|--no] [--read-password TEXT] "
               "COMMAND [ARGS]\n"
               "       ledsign-cli --version | --help\n");
  for (const auto& command : ledsign::cli::Commands()) {
    std::fprintf(to, "  %s %s\n      %s\n", command.name, command.usage, command.summary);
  }
}

std::string CurrentDirectory() {
  std::vector<char> buffer(4096);
  if (::getcwd(buffer.data(), buffer.size()) == nullptr)
    return ".";
  return buffer.data();
}

}  // namespace

int main(int argc, char** argv) {
  using namespace ledsign::cli;
  const std::vector<std::string> words(argv + 1, argv + argc);
  if (words.size() == 1 && (words[0] == "--help" || words[0] == "help")) {
    PrintUsage(stdout);
    return kExitOk;
  }
  if (words.size() == 1 && words[0] == "--version") {
    std::printf("%s\n", ledsign::VersionLine("ledsign-cli").c_str());
    return kExitOk;
  }
  std::string error;
  const auto line = ParseCommandLine(words, error);
  if (!line) {
    std::fprintf(stderr, "ledsign-cli: %s\n", error.c_str());
    PrintUsage(stderr);
    return kExitUsage;
  }
  for (const auto& command : Commands()) {
    if (line->command != command.name)
      continue;
    TerminalPrompter prompter(stdout, stdin, line->options.answer);
    CommandContext context{line->options, line->args, prompter, stdout, stderr, CurrentDirectory()};
    try {
      return command.run(context);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "ledsign-cli: %s\n", e.what());
      return kExitFailed;
    }
  }
  std::fprintf(stderr, "ledsign-cli: unknown command %s\n", line->command.c_str());
  PrintUsage(stderr);
  return kExitUsage;
}
