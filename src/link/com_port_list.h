#pragma once
// The COM port list built from what Windows' device manager tells about each device of the
// serial-port class. Kept apart from the SetupAPI calls so that the rules hold on every system.

#include <string>
#include <vector>

#include "link/port_enumerator.h"

namespace ledsign {

// One device of the serial-port class, its properties as read (UTF-8).
struct ComDeviceFacts {
  bool friendly_name_read = false;
  std::string friendly_name;  // "USB Serial Port (COM5)"
  bool service_read = false;  // the driver's service name could be read (its value is not used)
  std::string enumerator;     // the bus driver that found it: "USB", "FTDIBUS", "ACPI", ...
  std::string hardware_id;    // the first hardware id: "USB\VID_0403&PID_6001", "ACPI\PNP0501"
};

// Whether the device sits behind USB (a USB-to-serial adapter, the usual way to the module).
bool IsUsbComDevice(const ComDeviceFacts& device);

// What a person reads beside the port name: the friendly name without its "(COM5)" ending when
// that repeats the port ("USB Serial Port"); the whole friendly name otherwise.
std::string ComPortDescription(const std::string& friendly_name, const std::string& port);

// The ports in the order the module search tries them: USB adapters first, then the others,
// each group by port number (COM2 before COM10). A device whose friendly name or service cannot
// be read, or whose friendly name has no "COM", is left out; one whose name has "COM" but no
// ")" is listed with an empty port name, which the search still tries.
std::vector<PortInfo> ComPortList(const std::vector<ComDeviceFacts>& devices);

}  // namespace ledsign
