#pragma once
// The COM ports present on Windows, from SetupAPI: every present device of the serial-port
// class with its friendly name, in the order of ComPortList.

#include "link/port_enumerator.h"

namespace ledsign {

class WindowsPortEnumerator : public PortEnumerator {
 public:
  std::vector<PortInfo> Enumerate() override;
};

}  // namespace ledsign
