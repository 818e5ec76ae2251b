#pragma once
// PortFacts from the running system: the device's group and the user's membership (stat, the
// group and user databases, this process's groups) and the processes that hold the device
// (their /proc/PID/fd links). Without root only the user's own processes can be seen.

#include <filesystem>

#include "link/port_trouble.h"

namespace ledsign {

class SystemPortFacts : public PortFactsSource {
 public:
  explicit SystemPortFacts(std::filesystem::path proc = "/proc") : proc_(std::move(proc)) {}
  PortFacts FactsAbout(const std::string& device_path) override;

 private:
  std::vector<PortHolder> HoldersOf(const std::filesystem::path& device) const;

  std::filesystem::path proc_;
};

}  // namespace ledsign
