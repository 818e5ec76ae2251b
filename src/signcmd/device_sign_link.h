#pragma once
// Sending a command set through the real module link: the module search, one page per command
// (receiver ID 0, type letter "a", text format 0), progress and messages through the device hooks.

#include "protocol/device_context.h"
#include "signcmd/sign_sender.h"

namespace ledsign {

class DeviceSignLink : public SignLink {
 public:
  explicit DeviceSignLink(DeviceContext& context) : context_(context) {}

  bool ConnectModule() override;
  void ClosePort() override;
  void ClearLinkError() override;
  bool LinkError() const override;
  // A page that SendPage refuses to build (it would not fit a record) ends the walk like a page
  // the module did not acknowledge.
  void SendCommandPage(const std::string& command) override;
  void SetProgressMax(int maximum) override;
  void SetProgressPosition(int position) override;
  void Show(const Message& message) override;
  // The message with the ports tried and why each failed.
  void ReportModuleNotFound() override;

 private:
  DeviceContext& context_;
};

// SendCommandSet as one device operation: Busy while another operation runs, so that no second
// one interleaves its frames with the pages; a port error that escapes (the adapter unplugged)
// is reported as the other operations report it, and counts as a send error.
SendOutcome SendCommandSet(const CommandSet& set, DeviceContext& context);

}  // namespace ledsign
