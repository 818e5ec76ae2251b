/*
 * Lists the present devices of the SetupAPI ports class and reads a few registry text properties
 * of each into ComDeviceFacts; ComPortList then turns those facts into the returned PortInfo list.
 * Properties arrive as UTF-16 and are converted to UTF-8 by Utf8 before they are stored.
 */
#include "link/windows_port_enumerator.h"

// clang-format off
#include <windows.h>
#include <devguid.h>
#include <setupapi.h>
// clang-format on

#include <optional>

#include "link/com_port_list.h"

namespace ledsign {
namespace {

std::string Utf8(const wchar_t* text) {
  // With a null buffer the call only reports the size; with length -1 that size includes the
  // terminating zero.
  const int length = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  // A length of 1 is the terminator alone and 0 is a failed conversion; both give an empty string.
  if (length <= 1)
    return {};
  std::string utf8(static_cast<std::size_t>(length), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), length, nullptr, nullptr);
  // Drops the terminator the second call wrote: "COM5" reports 5 and is resized to 4.
  utf8.resize(static_cast<std::size_t>(length - 1));
  return utf8;
}

// A text property of the device (the first string of a multi-string one); nullopt when it cannot
// be read.
std::optional<std::string> TextProperty(HDEVINFO devices, SP_DEVINFO_DATA& device, DWORD property) {
  wchar_t buffer[1024] = {};
  DWORD type = 0;
  // The size passed is two wide characters short of the buffer, so the zeroed tail always leaves a
  // terminator; a multi-string's first entry ends at its own zero, so Utf8 sees only that entry.
  if (!::SetupDiGetDeviceRegistryPropertyW(devices, &device, property, &type,
                                           reinterpret_cast<BYTE*>(buffer),
                                           sizeof buffer - 2 * sizeof(wchar_t), nullptr))
    return std::nullopt;
  return Utf8(buffer);
}

}  // namespace

std::vector<PortInfo> WindowsPortEnumerator::Enumerate() {
  HDEVINFO devices = ::SetupDiGetClassDevsW(&GUID_DEVCLASS_PORTS, nullptr, nullptr, DIGCF_PRESENT);
  if (devices == INVALID_HANDLE_VALUE)
    return {};
  std::vector<ComDeviceFacts> found;
  SP_DEVINFO_DATA device{};
  device.cbSize = sizeof device;
  // Enumeration stops at the first index SetupDiEnumDeviceInfo cannot fill.
  for (DWORD index = 0; ::SetupDiEnumDeviceInfo(devices, index, &device); ++index) {
    ComDeviceFacts facts;
    const std::optional<std::string> friendly = TextProperty(devices, device, SPDRP_FRIENDLYNAME);
    // Whether the name could be read is kept apart from the text, since value_or turns an unread
    // name into an empty one.
    facts.friendly_name_read = friendly.has_value();
    facts.friendly_name = friendly.value_or("");
    facts.service_read = TextProperty(devices, device, SPDRP_SERVICE).has_value();
    facts.enumerator = TextProperty(devices, device, SPDRP_ENUMERATOR_NAME).value_or("");
    facts.hardware_id = TextProperty(devices, device, SPDRP_HARDWAREID).value_or("");
    found.push_back(std::move(facts));
  }
  ::SetupDiDestroyDeviceInfoList(devices);
  return ComPortList(found);
}

}  // namespace ledsign
