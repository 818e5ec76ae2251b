// ledsign-cli show FILE.tbl [--json]

#include "app/command.h"
#include "app/form_printer.h"
#include "form/main_form.h"

namespace ledsign::cli {

// Words are taken in any order, so "--json" may come before or after the path; a second path, or
// any other word starting with "--", is a usage error.
int RunShow(CommandContext& context) {
  std::string path;
  bool json = false;
  for (const std::string& arg : context.args) {
    if (arg == "--json") {
      json = true;
    } else if (path.empty() && arg.rfind("--", 0) != 0) {
      path = arg;
    } else {
      return UsageError(context, "usage: show FILE.tbl [--json]");
    }
  }
  if (path.empty())
    return UsageError(context, "usage: show FILE.tbl [--json]");
  MainForm form(context.prompter, context.working_directory);
  // Refresh and then StartWithoutTable set the form as after a start without default.tbl, and the
  // file is opened over that state.
  form.Refresh();
  form.StartWithoutTable();
  if (!form.OpenFile(path))
    return kExitFailed;
  const std::string text = json ? FormAsJson(form) : FormAsText(form);
  std::fputs(text.c_str(), context.out);
  return kExitOk;
}

}  // namespace ledsign::cli
