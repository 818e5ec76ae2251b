#pragma once
// The serial ports present on the machine, in the order the module search tries them.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ledsign {

struct PortInfo {
  std::string path;         // full device path, e.g. "/dev/ttyUSB0"; never cut short
  std::string description;  // a readable name where the system has one, else empty

  friend bool operator==(const PortInfo&, const PortInfo&) = default;
};

class PortEnumerator {
 public:
  virtual ~PortEnumerator() = default;
  virtual std::vector<PortInfo> Enumerate() = 0;
};

// The port name inside a Windows friendly name: "USB Serial Port (COM7)" gives "COM7". nullopt
// when the name holds no "COM" (the device is skipped); an empty text when ")" is missing after
// it (the entry stays empty but is still listed).
std::optional<std::string> ComPortFromFriendlyName(std::string_view friendly_name);

// Port names in the order a person counts them: "ttyUSB10" after "ttyUSB2", "COM10" after "COM9"
// (the text before the trailing digits, then their value).
bool NaturalLess(const std::string& a, const std::string& b);

}  // namespace ledsign
