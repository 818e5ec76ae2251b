#pragma once
// Sending a command set to the LED sign through the receiver module: the reset command, the
// message, then every changed setting in control order, one page each.

#include <string>
#include <vector>

#include "common/message.h"
#include "signcmd/command_set.h"

namespace ledsign {

// What sending needs from the module link and the window.
class SignLink {
 public:
  virtual ~SignLink() = default;
  // The module search; true leaves the module's port open.
  virtual bool ConnectModule() = 0;
  virtual void ClosePort() = 0;
  virtual void ClearLinkError() = 0;
  virtual bool LinkError() const = 0;
  // One command as a page to receiver ID 0, type letter "a", text format 0. A refused or
  // unanswered page sets the link error flag.
  virtual void SendCommandPage(const std::string& command) = 0;
  virtual void SetProgressMax(int maximum) = 0;
  virtual void SetProgressPosition(int position) = 0;
  virtual void Show(const Message& message) = 0;
  // No module answered: "The target board is not found !" and the port closed. A link that knows
  // which ports it tried says so as well.
  virtual void ReportModuleNotFound() {
    Show(PlainMessage("The target board is not found !"));
    ClosePort();
  }
};

enum class SendOutcome {
  ModuleNotFound,
  Error,
  Success,
  Busy,     // another device operation was running; nothing was done
  Refused,  // a command would not fit a page record; nothing was sent
};

inline constexpr int kSendProgressMax = 30;

// The commands a send would carry, in order: "TXLEDDEFAULT", the message command, and the setting
// command of every changed command in control order (the message left out).
std::vector<std::string> CommandsToSend(const CommandSet& set);

// Connects, sends CommandsToSend until the first link error, and shows "Send Error!" or
// "Send Success!". The port stays open after a send; the next module search closes it. A command
// too long for a page (a long message) is refused with its message before the module is searched,
// so that the sign is not reset to its defaults and then left without the rest.
SendOutcome SendCommandSet(const CommandSet& set, SignLink& link);

}  // namespace ledsign
