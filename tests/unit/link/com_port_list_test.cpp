/*
 * Tests how ComPortList turns device facts into a sorted port list, and how ComPortDescription
 * strips the port from a friendly name. Device builds a fact record whose friendly name and
 * service were both read; tests clear one flag to see the device dropped. USB adapters come first,
 * whether found by enumerator or by a hardware id, and ports sort by number within each group.
 */
#include "link/com_port_list.h"

#include <gtest/gtest.h>

namespace ledsign {
namespace {

ComDeviceFacts Device(std::string friendly, std::string enumerator = "ACPI",
                      std::string hardware_id = "") {
  ComDeviceFacts device;
  device.friendly_name_read = true;
  device.friendly_name = std::move(friendly);
  device.service_read = true;
  device.enumerator = std::move(enumerator);
  device.hardware_id = std::move(hardware_id);
  return device;
}

TEST(ComPortList, PutsUsbAdaptersFirstThenCountsThePortsInOrder) {
  const std::vector<PortInfo> ports = ComPortList({
      Device("Communications Port (COM10)"),
      Device("USB Serial Port (COM12)", "FTDIBUS"),
      Device("Communications Port (COM2)"),
      Device("Prolific USB-to-Serial Comm Port (COM5)", "USB"),
      Device("USB-SERIAL CH340 (COM9)", "", "USB\\VID_1A86&PID_7523"),
  });
  // COM10 follows COM2, so ports are ordered by their number, not as text. Each description loses
  // its " (COMn)" ending.
  EXPECT_EQ(ports, (std::vector<PortInfo>{
                       {"COM5", "Prolific USB-to-Serial Comm Port"},
                       {"COM9", "USB-SERIAL CH340"},
                       {"COM12", "USB Serial Port"},
                       {"COM2", "Communications Port"},
                       {"COM10", "Communications Port"},
                   }));
}

TEST(ComPortList, LeavesOutWhatIsNoComPortAndKeepsAnEntryWithoutItsParenthesis) {
  // Devices whose friendly name or service could not be read are left out, as is one with no COM
  // in its name.
  ComDeviceFacts unreadable = Device("Communications Port (COM3)");
  unreadable.friendly_name_read = false;
  ComDeviceFacts no_service = Device("Communications Port (COM4)");
  no_service.service_read = false;
  const std::vector<PortInfo> ports = ComPortList({
      unreadable,
      no_service,
      Device("Bluetooth Link"),
      Device("Modem COM6"),
      Device("Communications Port (COM1)"),
  });
  // The entry without ")" stays empty but is listed, so the module search still tries it.
  EXPECT_EQ(ports, (std::vector<PortInfo>{{"", "Modem COM6"}, {"COM1", "Communications Port"}}));
}

struct DescriptionCase {
  const char* name;
  const char* friendly;
  const char* port;
  const char* description;
};

// Lets gtest print a failing row by its name instead of its raw bytes.
void PrintTo(const DescriptionCase& row, std::ostream* out) {
  *out << row.name;
}

class Description : public ::testing::TestWithParam<DescriptionCase> {};

TEST_P(Description, DropsOnlyTheEndingThatRepeatsThePort) {
  EXPECT_EQ(ComPortDescription(GetParam().friendly, GetParam().port), GetParam().description);
}

// The lambda names each instance after its row. The rows show that only a trailing " (port)" is
// removed, and not when it is the whole name or the port is empty.
INSTANTIATE_TEST_SUITE_P(
    Rule, Description,
    ::testing::Values(
        DescriptionCase{"RepeatsThePort", "USB Serial Port (COM5)", "COM5", "USB Serial Port"},
        DescriptionCase{"OtherText", "Port (COM5) of the dock", "COM5", "Port (COM5) of the dock"},
        DescriptionCase{"EmptyPort", "Modem COM6", "", "Modem COM6"},
        DescriptionCase{"NameIsOnlyThePort", " (COM5)", "COM5", " (COM5)"}),
    [](const ::testing::TestParamInfo<DescriptionCase>& row) { return row.param.name; });

}  // namespace
}  // namespace ledsign
