/*
 * Lists serial ports by walking the tty class directory and keeping only entries that have a
 * "device" link. These are split into USB adapters and other ports, and legacy ttyS ports whose
 * hardware is absent are dropped. Absence is judged from the sysfs "type" attribute, or by the
 * injected check when that attribute cannot be read; by default the check asks the device through
 * TIOCGSERIAL. Both groups are sorted, USB first, and each device path is paired with the
 * /dev/serial/by-id name that links to it, if any.
 */
#include "link/sysfs_port_enumerator.h"

#include <fcntl.h>
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <system_error>

namespace ledsign {
namespace fs = std::filesystem;

namespace {

// A text shorter than the prefix compares unequal, so it never matches.
bool StartsWith(const std::string& text, std::string_view prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

bool IsUsbName(const std::string& name) {
  return StartsWith(name, "ttyUSB") || StartsWith(name, "ttyACM");
}

// The sysfs "type" of a serial-core port: nullopt when the attribute is missing or unreadable.
std::optional<int> SysfsPortType(const fs::path& entry) {
  std::ifstream in(entry / "type");
  int type = -1;
  // A missing file, or one that holds no integer, fails the extraction, and the caller then asks
  // the device instead.
  if (!(in >> type))
    return std::nullopt;
  return type;
}

// Device name -> readable name from /dev/serial/by-id (the links point at ../../ttyUSB0).
std::map<std::string, std::string> ByIdNames(const fs::path& by_id) {
  std::map<std::string, std::string> names;
  std::error_code error;
  // A missing or unreadable by-id directory sets the error and yields an empty map, so the ports
  // just go without readable names.
  for (fs::directory_iterator it(by_id, error), end; !error && it != end; it.increment(error)) {
    std::error_code link_error;
    const fs::path target = fs::read_symlink(it->path(), link_error);
    if (link_error)
      continue;
    // Only the last part of the target is kept, so "../../ttyUSB0" becomes "ttyUSB0", the same
    // form as the tty class names. When two links point at one device, emplace keeps the first one
    // seen.
    names.emplace(target.filename().string(), it->path().filename().string());
  }
  return names;
}

}  // namespace

bool SerialHardwarePresent(const std::string& device_path) {
  const int fd = ::open(device_path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  // O_NONBLOCK keeps the open from waiting on the modem lines.
  if (fd < 0)
    return true;
  serial_struct info{};
  const bool asked = ::ioctl(fd, TIOCGSERIAL, &info) == 0;
  ::close(fd);
  // A failed ioctl also counts as present; only a successful answer of PORT_UNKNOWN leaves the
  // port out.
  return !asked || info.type != PORT_UNKNOWN;
}

SysfsPortEnumerator::SysfsPortEnumerator() : SysfsPortEnumerator(Roots{}, SerialHardwarePresent) {}

SysfsPortEnumerator::SysfsPortEnumerator(Roots roots, LegacyPortPresent present)
    : roots_(std::move(roots)), present_(std::move(present)) {}

std::vector<PortInfo> SysfsPortEnumerator::Enumerate() {
  std::vector<std::string> usb;
  std::vector<std::string> other;
  std::error_code error;
  for (fs::directory_iterator it(roots_.tty_class, error), end; !error && it != end;
       it.increment(error)) {
    const std::string name = it->path().filename().string();
    std::error_code exists_error;
    // Virtual terminals and pseudo-terminals have no device behind them.
    if (!fs::exists(it->path() / "device", exists_error))
      continue;
    if (IsUsbName(name)) {
      usb.push_back(name);
      continue;
    }
    if (StartsWith(name, "ttyS")) {
      const std::optional<int> type = SysfsPortType(it->path());
      // A readable type decides alone: 0 drops the port and any other value keeps it. The device
      // itself is opened only when sysfs has no type.
      const bool present = type ? *type != 0 : present_((roots_.dev / name).string());
      if (!present)
        continue;
    }
    other.push_back(name);
  }
  // Each group is sorted on its own, so USB adapters stay ahead of every other port in the result.
  std::sort(usb.begin(), usb.end(), NaturalLess);
  std::sort(other.begin(), other.end(), NaturalLess);

  const std::map<std::string, std::string> by_id = ByIdNames(roots_.by_id);
  std::vector<PortInfo> ports;
  for (const auto* group : {&usb, &other}) {
    for (const std::string& name : *group) {
      const auto found = by_id.find(name);
      ports.push_back(
          PortInfo{(roots_.dev / name).string(), found == by_id.end() ? "" : found->second});
    }
  }
  return ports;
}

}  // namespace ledsign
