/*
 * Builds the ordered command list from a command set and drives a SignLink through one send. Every
 * page is size-checked before the module search. After connecting, the link's error flag is
 * cleared, the reset and message pages always go out, and the remaining settings follow only while
 * the flag stays clear.
 */
#include "signcmd/sign_sender.h"

#include "protocol/page.h"

namespace ledsign {

std::vector<std::string> CommandsToSend(const CommandSet& set) {
  // The reset is always at index 0 and the message at index 1, so the list never has fewer than
  // two entries; SendCommandSet indexes both directly.
  std::vector<std::string> commands{std::string(kResetCommand), set.MessageCommand()};
  for (const CommandInfo& command : CommandsInControlOrder()) {
    // The message is already second in the list, so it is skipped here to avoid sending it twice.
    if (command.index == kMessageCommand)
      continue;
    CommandString setting = set.Command(command.index);
    if (setting.changed)
      commands.push_back(std::move(setting.text));
  }
  return commands;
}

SendOutcome SendCommandSet(const CommandSet& set, SignLink& link) {
  const std::vector<std::string> commands = CommandsToSend(set);
  for (const std::string& command : commands) {
    if (const auto refused =
            PageFitCheck(PageRequest{0, kPageTypeNormal, kPageFormatText, command})) {
      link.Show(*refused);
      return SendOutcome::Refused;
    }
  }
  if (!link.ConnectModule()) {
    link.ReportModuleNotFound();
    return SendOutcome::ModuleNotFound;
  }
  // Cleared after the search, so a flag left over from an earlier send cannot stop this walk
  // before it starts.
  link.ClearLinkError();
  link.SetProgressMax(kSendProgressMax);
  // The message goes out even when the reset failed; after that the first failure ends the walk.
  link.SendCommandPage(commands[0]);
  link.SendCommandPage(commands[1]);
  for (std::size_t i = 2; i < commands.size() && !link.LinkError(); ++i)
    link.SendCommandPage(commands[i]);
  // Read once after the walk, so a failed reset or message page still reports "Send Error!", even
  // though only the later pages are guarded.
  const bool failed = link.LinkError();
  link.Show(PlainMessage(failed ? "Send Error!" : "Send Success!"));
  // The port is not closed here.
  link.SetProgressPosition(0);
  return failed ? SendOutcome::Error : SendOutcome::Success;
}

}  // namespace ledsign
