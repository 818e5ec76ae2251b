// ledsign-cli: the main window's behaviour and the device operations from the command line.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/cli_options.h"
#include "app/command.h"
#include "app/terminal_prompter.h"
#include "common/build_info.h"
#include "common/file_path.h"
#include "common/program_arguments.h"
#include "link/file_trace_sink.h"

namespace {

#ifdef _WIN32
// Text placed at the %s in PrintUsage; it says where write keeps its backup on this platform.
constexpr const char* kBackupHelp =
    "  write first saves what the module holds in %LOCALAPPDATA%\\ledsign\\backups\n"
    "  and prints \"Backup: PATH\"; --no-backup skips that. DEVICE is a COM port (COM5).\n";
#else
constexpr const char* kBackupHelp =
    "  write first saves what the module holds in $XDG_DATA_HOME/ledsign/backups\n"
    "  (~/.local/share/ledsign/backups) and prints \"Backup: PATH\"; --no-backup\n"
    "  skips that.\n";
#endif

// The fixed text comes first, then one entry per command in the order Commands() gives them: name
// and usage, with the summary on an indented line below.
void PrintUsage(std::FILE* to) {
  std::fprintf(to,
               "usage: ledsign-cli [--port DEVICE]... [--yes|--no] [--no-backup]\n"
               "                   [--read-password TEXT | --read-password-file FILE] "
               "[--trace FILE] COMMAND [ARGS]\n"
               "       ledsign-cli --version | --help\n"
               "  The module's read password, when it has one, comes from --read-password,\n"
               "  the first line of --read-password-file, or LEDSIGN_READ_PASSWORD in the\n"
               "  environment; else it is asked on a terminal. A password given on the command\n"
               "  line is visible to the other users of the machine.\n"
               "%s"
               "  --trace FILE (or LEDSIGN_TRACE=FILE) records every byte on the serial line.\n",
               kBackupHelp);
  for (const auto& command : ledsign::cli::Commands()) {
    std::fprintf(to, "  %s %s\n      %s\n", command.name, command.usage, command.summary);
  }
}

// Output that could not be written (a full disk, a closed pipe) is a failure even when the
// command itself succeeded: the caller would otherwise take a cut result for a whole one.
int WithOutputChecked(int exit_status) {
  // Cleared first, so an errno left by an earlier call is not reported as the cause of this
  // flush's failure.
  errno = 0;
  const bool flushed = std::fflush(stdout) == 0;
  // Taken at once, before fprintf to stderr can change errno.
  const int error = errno;
  // ferror also catches a write that failed earlier, in a buffer that stdio had already flushed.
  if (flushed && std::ferror(stdout) == 0)
    return exit_status;
  std::fprintf(stderr, "ledsign-cli: the output could not be written: %s\n",
               error != 0 ? std::strerror(error) : "write error");
  // Only a success becomes a failure: 0 becomes 1, while 1 and 2 stay as they are.
  return exit_status == ledsign::cli::kExitOk ? ledsign::cli::kExitFailed : exit_status;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace ledsign::cli;
  // words[0] is tested for --help, so the list holds the words after the program name.
  const std::vector<std::string> words = ledsign::ProgramArguments(argc, argv);
  // Help and version are taken only when they are the sole word; in any other place they go
  // through the normal parse.
  if (words.size() == 1 && (words[0] == "--help" || words[0] == "help")) {
    PrintUsage(stdout);
    return WithOutputChecked(kExitOk);
  }
  if (words.size() == 1 && words[0] == "--version") {
    std::printf("%s\n", ledsign::VersionLine("ledsign-cli").c_str());
    return kExitOk;
  }
  std::string error;
  auto line = ParseCommandLine(words, error);
  if (!line) {
    std::fprintf(stderr, "ledsign-cli: %s\n", error.c_str());
    PrintUsage(stderr);
    return kExitUsage;
  }
  // Runs after the parse, so --read-password and --read-password-file take precedence over
  // LEDSIGN_READ_PASSWORD.
  if (!ResolveReadPassword(line->options, std::getenv("LEDSIGN_READ_PASSWORD"), error)) {
    std::fprintf(stderr, "ledsign-cli: %s\n", error.c_str());
    return kExitUsage;
  }
  // A trace asked for but not writable would leave the user without it after a long operation:
  // refused before anything happens.
  if (const char* from_environment = std::getenv("LEDSIGN_TRACE");
      !line->options.trace && from_environment != nullptr && *from_environment != '\0')
    line->options.trace = from_environment;
  // The sink is created before any command runs, so a trace file that cannot be opened stops the
  // program before the module is touched.
  std::unique_ptr<ledsign::FileTraceSink> trace;
  if (line->options.trace) {
    int failure = 0;
    // On failure, Create leaves an errno-style code in failure, which strerror turns into text.
    trace = ledsign::FileTraceSink::Create(*line->options.trace, failure);
    if (!trace) {
      std::fprintf(stderr, "ledsign-cli: trace file %s: %s\n", line->options.trace->c_str(),
                   std::strerror(failure));
      return kExitUsage;
    }
  }
  // The first command whose name matches runs, and the program returns from inside the loop, so no
  // later entry is reached.
  for (const auto& command : Commands()) {
    if (line->command != command.name)
      continue;
    // The --yes/--no answer goes to the prompter, which answers the questions in place of the
    // user.
    TerminalPrompter prompter(stdout, stderr, stdin, line->options.answer);
    CommandContext context{line->options, line->args, prompter,
                           stdout,        stderr,     ledsign::CurrentFolder()};
    context.trace = trace.get();
    // Stays at failed when run throws, so an exception prints its text and ends with status 1.
    int status = kExitFailed;
    try {
      status = command.run(context);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "ledsign-cli: %s\n", e.what());
    }
    // Finish is called with the final status even when the command threw.
    prompter.Finish(status);
    // An incomplete trace is reported but leaves the exit status as it is.
    if (trace && trace->error() != 0)
      std::fprintf(stderr, "ledsign-cli: trace file %s is incomplete: %s\n", trace->path().c_str(),
                   std::strerror(trace->error()));
    return WithOutputChecked(status);
  }
  // Reached only when no command matches the word that followed the options.
  std::fprintf(stderr, "ledsign-cli: unknown command %s\n", line->command.c_str());
  PrintUsage(stderr);
  return kExitUsage;
}
