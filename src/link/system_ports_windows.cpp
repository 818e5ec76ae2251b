#include "link/system_ports.h"
#include "link/win32_serial_device.h"
#include "link/windows_port_enumerator.h"

namespace ledsign {
namespace {

// Windows tells no program which other program holds a COM port, so the advice on a busy port
// stands without names.
class WindowsPortFacts : public PortFactsSource {
 public:
  PortFacts FactsAbout(const std::string&) override { return {}; }
};

}  // namespace

std::unique_ptr<SerialDevice> MakeSystemSerialDevice() {
  return std::make_unique<Win32SerialDevice>();
}

std::unique_ptr<PortEnumerator> MakeSystemPortEnumerator() {
  return std::make_unique<WindowsPortEnumerator>();
}

std::unique_ptr<PortFactsSource> MakeSystemPortFacts() {
  return std::make_unique<WindowsPortFacts>();
}

}  // namespace ledsign
