#pragma once
// Serial ports from sysfs: every /sys/class/tty entry backed by a device. USB adapters come
// first; built-in 8250-style ports whose hardware is absent ("type" 0, unknown) are left out,
// because each would cost the module search half a second for nothing.

#include <filesystem>
#include <functional>

#include "link/port_enumerator.h"

namespace ledsign {

class SysfsPortEnumerator : public PortEnumerator {
 public:
  struct Roots {
    std::filesystem::path tty_class = "/sys/class/tty";
    std::filesystem::path dev = "/dev";
    std::filesystem::path by_id = "/dev/serial/by-id";
  };
  // Asks the device itself whether a legacy port's hardware is present; used only when sysfs
  // has no "type" for it.
  using LegacyPortPresent = std::function<bool(const std::string& device_path)>;

  SysfsPortEnumerator();
  SysfsPortEnumerator(Roots roots, LegacyPortPresent present);

  std::vector<PortInfo> Enumerate() override;

 private:
  Roots roots_;
  LegacyPortPresent present_;
};

// TIOCGSERIAL on the device: false when it reports the port type unknown. A device that cannot be
// opened or asked counts as present (the module search then reports why it failed).
bool SerialHardwarePresent(const std::string& device_path);

}  // namespace ledsign
