#include "app/command.h"

namespace ledsign::cli {

const std::vector<Command>& Commands() {
  static const std::vector<Command> commands = {
      {"new", "FILE.tbl", "save the configuration held right after start-up (no default.tbl)",
       RunNew},
      {"show", "FILE.tbl [--json]", "open the file and print every control of the main window",
       RunShow},
      {"edit", "FILE.tbl [--out OUT.tbl] [--firmware old|new] --set CONTROL=VALUE...",
       "open, apply each setting as a user would, then save", RunEdit},
      {"controls", "", "list the editable controls with captions and accepted values", RunControls},
  };
  return commands;
}

int UsageError(CommandContext& context, const std::string& text) {
  std::fprintf(context.err, "ledsign-cli: %s\n", text.c_str());
  return kExitUsage;
}

}  // namespace ledsign::cli
