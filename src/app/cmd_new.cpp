// ledsign-cli new FILE.tbl

#include "app/command.h"
#include "common/file_path.h"
#include "form/main_form.h"

namespace ledsign::cli {

int RunNew(CommandContext& context) {
  if (context.args.size() != 1)
    return UsageError(context, "usage: new FILE.tbl");
  const std::string& path = context.args[0];
  if (FileExists(path)) {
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
