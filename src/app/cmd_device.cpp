// ledsign-cli firmware | read FILE.tbl | write FILE.tbl | verify FILE.tbl
//
// The Pager and System menu operations on the module, with the same messages as the window.

#include <algorithm>

#include "app/command.h"
#include "app/device_session.h"
#include "common/file_path.h"
#include "form/image_differences.h"
#include "image/image_layout.h"
#include "protocol/operations.h"

namespace ledsign::cli {
namespace {

// A frequency the rule refuses is the file's fault, not the module's: the same message and status
// as when edit is given that frequency, so a script knows another try will not help.
int ExitStatusOf(Outcome outcome) {
  switch (outcome) {
    case Outcome::kSuccess:
      return kExitOk;
    case Outcome::kRejected:
      return kExitUsage;
    default:
      return kExitFailed;
  }
}

std::string Quoted(const std::string& value) {
  return "\"" + value + "\"";
}

// Opens the file to be written or verified. Each command starts afresh, without the firmware flag
// a window keeps from the last module it read: a file that a read of an old-firmware module
// saved (old_firmware 1) holds the old word format and is shown as the window shows it after
// that read, so that the frequency written is the one the file holds.
bool OpenForModule(MainForm& form, const std::string& path) {
  if (!form.OpenFile(path))
    return false;
  if (form.image().old_firmware() == 1) {
    form.SetNewFirmware(false);
    form.Refresh();
  }
  return true;
}

}  // namespace

int RunFirmware(CommandContext& context) {
  if (!context.args.empty())
    return UsageError(context, "usage: firmware");
  DeviceSession session(context);
  return ExitStatusOf(CheckFirmware(session.context()));
}

int RunRead(CommandContext& context) {
  if (context.args.size() != 1)
    return UsageError(context, "usage: read FILE.tbl");
  const std::string& path = context.args[0];
  // Asked before the module is touched, as Save As asks before it writes over a file.
  if (FileExists(path) && !context.prompter.Ask(Message{path + " already exists. Replace it?",
                                                        kAppTitle, Icon::Question}))
    return kExitFailed;
  DeviceSession session(context);
  if (ReadModule(session.context(), session.form().image()) != Outcome::kSuccess)
    return kExitFailed;
  return session.form().SaveAs(path) ? kExitOk : kExitFailed;
}

int RunWrite(CommandContext& context) {
  if (context.args.size() != 1)
    return UsageError(context, "usage: write FILE.tbl");
  DeviceSession session(context);
  if (!OpenForModule(session.form(), context.args[0]))
    return kExitFailed;
  WriteOptions options;
  if (!context.options.no_backup)
    options.backup = &session.backup();
  // Nobody is there to be asked whether the module may be written without a backup.
  options.refuse_without_password = PlainMessage(
      "The module's configuration has a read password: give it with --read-password to keep a "
      "backup, or write without one with --no-backup.");
  return ExitStatusOf(WriteModule(session.context(), session.form().image(), options));
}

// Verify compares the module with what write would have written into it from the same file, so
// that write followed by verify passes on every module; when they differ, the fields the window
// would show differently follow the message.
int RunVerify(CommandContext& context) {
  if (context.args.size() != 1)
    return UsageError(context, "usage: verify FILE.tbl");
  DeviceSession session(context);
  MainForm& form = session.form();
  if (!OpenForModule(form, context.args[0]))
    return kExitFailed;
  std::vector<std::uint8_t> module_bytes;
  const Outcome outcome =
      VerifyModule(session.context(), form.image(),
                   VerifyOptions{.as_written = true, .module_bytes = &module_bytes});
  if (outcome == Outcome::kFailed && module_bytes.size() == layout::kChecksum) {
    std::string lines;
    for (const FieldDifference& d :
         ModuleDifferences(form.image(), module_bytes, form.new_firmware()))
      lines +=
          "  " + d.field + ": " + Quoted(d.a) + " in the file, " + Quoted(d.b) + " in the module\n";
    context.prompter.ShowDetail(lines);
  }
  return ExitStatusOf(outcome);
}

}  // namespace ledsign::cli
