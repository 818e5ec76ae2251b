// ledsign-cli new FILE.tbl

#include <sys/stat.h>

#include "app/command.h"
#include "form/main_form.h"

namespace ledsign::cli {

int RunNew(CommandContext& context) {
  if (context.args.size() != 1)
    return UsageError(context, "usage: new FILE.tbl");
  const std::string& path = context.args[0];
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) {
    // Save As asks before it writes over a file; so does this.
    const Message question{path + " already exists. Replace it?", kAppTitle, Icon::Question};
    if (!context.prompter.Ask(question))
      return kExitFailed;
  }
  MainForm form(context.prompter, context.working_directory);
  form.Refresh();
  form.StartWithoutTable();
  return form.SaveAs(path) ? kExitOk : kExitFailed;
}

}  // namespace ledsign::cli
