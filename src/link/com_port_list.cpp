/*
 * Turns the facts read about each serial-port-class device into the ordered port list. A device is
 * listed only if its friendly name and service were read and its friendly name holds "COM". Both
 * its port name and its description come from that friendly name. IsUsbComDevice puts it in the
 * USB group or the other group, each group is sorted by NaturalLess, and the other group is
 * appended after the USB one.
 */
#include "link/com_port_list.h"

#include <algorithm>
#include <cctype>

namespace ledsign {
namespace {

// Each byte goes through unsigned char first, because std::toupper on a negative char (a UTF-8
// byte above 0x7F) is undefined.
std::string Upper(std::string text) {
  for (char& c : text)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

bool StartsWith(const std::string& text, const std::string& prefix) {
  // compare clamps the length to the text's size, so a text shorter than the prefix compares
  // unequal instead of throwing.
  return text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

bool IsUsbComDevice(const ComDeviceFacts& device) {
  // FTDI's own driver enumerates its adapters on a bus of its own ("FTDIBUS\VID_0403...").
  const std::string enumerator = Upper(device.enumerator);
  const std::string id = Upper(device.hardware_id);
  // Either the bus name or the hardware id is enough: an empty enumerator with
  // "usb\vid_0403&pid_6001" gives true after Upper, while "ACPI" with "ACPI\PNP0501" gives false.
  return enumerator == "USB" || enumerator == "FTDIBUS" || StartsWith(id, "USB\\") ||
         StartsWith(id, "FTDIBUS\\");
}

std::string ComPortDescription(const std::string& friendly_name, const std::string& port) {
  const std::string ending = " (" + port + ")";
  // "USB Serial Port (COM5)" with port "COM5" has the 7-character ending " (COM5)" and leaves "USB
  // Serial Port". The strict > keeps a name that is only the ending, and an empty port keeps the
  // whole name.
  if (!port.empty() && friendly_name.size() > ending.size() &&
      friendly_name.compare(friendly_name.size() - ending.size(), ending.size(), ending) == 0)
    return friendly_name.substr(0, friendly_name.size() - ending.size());
  return friendly_name;
}

std::vector<PortInfo> ComPortList(const std::vector<ComDeviceFacts>& devices) {
  std::vector<PortInfo> usb;
  std::vector<PortInfo> other;
  for (const ComDeviceFacts& device : devices) {
    if (!device.friendly_name_read || !device.service_read)
      continue;
    // Only nullopt is skipped, so an empty port name still gets an entry.
    const std::optional<std::string> port = ComPortFromFriendlyName(device.friendly_name);
    if (!port)
      continue;
    PortInfo info{*port, ComPortDescription(device.friendly_name, *port)};
    (IsUsbComDevice(device) ? usb : other).push_back(std::move(info));
  }
  const auto by_port = [](const PortInfo& a, const PortInfo& b) {
    return NaturalLess(a.path, b.path);
  };
  // stable_sort keeps entries that compare equal, such as two empty port names, in the order the
  // devices came.
  std::stable_sort(usb.begin(), usb.end(), by_port);
  std::stable_sort(other.begin(), other.end(), by_port);
  // Appending the sorted groups keeps every USB port ahead of every other port, whatever their
  // numbers.
  usb.insert(usb.end(), other.begin(), other.end());
  return usb;
}

}  // namespace ledsign
