/*
 * The table of ledsign-cli commands and the shared usage-error report. Each entry pairs a command
 * name with its argument line and summary for the usage text, and with the function that runs it.
 */
#include "app/command.h"

namespace ledsign::cli {

const std::vector<Command>& Commands() {
  // A function-local static builds the table once, on the first call, and every later call returns
  // a reference to the same vector, so callers may keep that reference for the rest of the run.
  // Summaries that run over two lines carry their own newline and a six-space indent.
  static const std::vector<Command> commands = {
      {"new", "FILE.tbl", "save the configuration held right after start-up (no default.tbl)",
       RunNew},
      {"show", "FILE.tbl [--json]", "open the file and print every control of the main window",
       RunShow},
      {"edit", "FILE.tbl [--out OUT.tbl] [--firmware old|new] --set CONTROL=VALUE...",
       "open, apply each setting as a user would, then save", RunEdit},
      {"controls", "", "list the editable controls with captions and accepted values", RunControls},
      {"firmware", "", "Check Firmware: the module's model and version", RunFirmware},
      {"read", "FILE.tbl", "Read the module, then save its configuration as FILE.tbl", RunRead},
      {"write", "FILE.tbl", "open FILE.tbl, then Write it into both banks of the module", RunWrite},
      {"verify", "FILE.tbl",
       "open FILE.tbl, then Verify the module against what write would have written into it; "
       "names the fields that differ",
       RunVerify},
      {"diff", "A.tbl B.tbl [--json]",
       "the fields in which two table files differ, one per line, named and shown as the window\n"
       "      shows them (passwords masked); exit 0 when equal, 1 when they differ",
       RunDiff},
      {"page", "[--id N] [--russian] [--hex] TEXT", "Direct Send of one test page", RunPage},
      {"sign", "[--ini FILE] [--set KEY=VALUE]... [--save-ini FILE] [--no-send]",
       "the LED sign command set: defaults with the current date and time, then FILE (its date\n"
       "      and time replaced by the current ones), then each assignment; save it; send it",
       RunSign},
      {"ports", "[--probe]",
       "each serial port, whether it opens (the cause and the fix when not); with --probe\n"
       "      whether the module answers there, with its model and version",
       RunPorts},
  };
  return commands;
}

// The text goes to context.err rather than context.out, so the stdout of a command that fails its
// arguments stays empty. The status is kExitUsage whatever the text says.
int UsageError(CommandContext& context, const std::string& text) {
  std::fprintf(context.err, "ledsign-cli: %s\n", text.c_str());
  return kExitUsage;
}

}  // namespace ledsign::cli
