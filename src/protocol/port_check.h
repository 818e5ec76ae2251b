#pragma once
// The port check: every serial port (or those the user named), whether it opens, why not and
// what to do about it, and on request whether the module answers the module search's probe
// there, with its model and version.

#include <string>
#include <vector>

#include "link/port_trouble.h"
#include "protocol/device_context.h"

namespace ledsign {

struct PortReport {
  enum class Probe { kNotAsked, kAnswered, kNoAnswer, kFailed };

  std::string path;
  std::string description;  // the by-id name or the adapter's description; may be empty
  bool opens = false;
  PortTrouble trouble;              // why it does not open (or why the probe failed)
  std::vector<PortHolder> holders;  // other processes that have it open
  Probe probe = Probe::kNotAsked;
  std::string model;    // of the module that answered; empty when its block could not be read
  std::string version;  // likewise

  friend bool operator==(const PortReport&, const PortReport&) = default;
};

// Checks each port: those of context.port_list() when given, else the enumerated ones. With
// `probe`, each port that opens gets the probe after the search's settling pause, and a module
// that answers is asked for its model and version blocks. The port is closed afterwards.
std::vector<PortReport> CheckPorts(DeviceContext& context, PortFactsSource& facts, bool probe);

// The report as the user reads it: a first line "PATH (DESCRIPTION): opens ..." and indented
// lines for the cause and the fix.
std::vector<std::string> PortReportLines(const PortReport& report);

// Success of the check: a module answered (with the probe), or else any port opened.
bool PortCheckSucceeded(const std::vector<PortReport>& reports, bool probe);

// DeviceHooks that show nothing: the port check reports through its result alone.
class SilentDeviceHooks : public DeviceHooks {
 public:
  void SetStatus(const std::string&) override {}
  void SetProgressMax(int) override {}
  void SetProgressPosition(int position) override { position_ = position; }
  int ProgressPosition() override { return position_; }
  void ShowMessage(const Message&) override {}
  void ProcessPendingEvents() override {}
  void ShowDetailedMessage(const Message&, const std::string&) override {}
  bool AskYesNo(const Message&) override { return false; }
  std::optional<std::string> InputText(const std::string&, const std::string&,
                                       const std::string&) override {
    return std::nullopt;
  }
  void EnableWrite1(bool) override {}
  void ShowBandwidthControls(bool) override {}
  bool RunFrequencyExitRule() override { return true; }
  void ReportBackup(const std::string&) override {}
  void SetOverallProgress(const OverallProgress&) override {}
  void Refresh() override {}
  void SetNewFirmware(bool) override {}
  std::optional<Message> PackSelectedProfile() override { return std::nullopt; }

 private:
  int position_ = 0;
};

}  // namespace ledsign
