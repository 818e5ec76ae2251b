/*
 * Checks the port enumerator against a sysfs-like tree built in a temporary folder: each tty gets
 * a folder under "class", with an optional "device" subfolder and "type" file. The enumerator
 * looks up device paths under "/dev" and by-id links in the temporary "by-id" folder. When a port
 * has no type file, a callback gives the answer; here it logs each path asked about and refuses
 * only /dev/ttyS3. The tests cover the order of the list, which entries are left out,
 * descriptions, and a missing tree.
 */
#include "link/sysfs_port_enumerator.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/hex.h"

namespace ledsign {
namespace {

namespace fs = std::filesystem;

class SysfsTree : public ::testing::Test {
 protected:
  // Leaving out the device folder models a terminal with no hardware link, like tty0. The type
  // file is written only when a type is given, so a port without one must be settled through the
  // callback.
  void AddTty(const std::string& name, bool with_device, std::optional<int> type = std::nullopt) {
    const fs::path entry = dir.path() / "class" / name;
    fs::create_directories(entry);
    if (with_device)
      fs::create_directories(entry / "device");
    if (type)
      std::ofstream(entry / "type") << *type << "\n";
  }
  SysfsPortEnumerator Enumerator(std::vector<std::string>* asked = nullptr) {
    // The by-id folder is made here, so any link placed in it must be created after this call.
    fs::create_directories(dir.path() / "by-id");
    return SysfsPortEnumerator(
        SysfsPortEnumerator::Roots{dir.path() / "class", "/dev", dir.path() / "by-id"},
        [asked](const std::string& path) {
          if (asked)
            asked->push_back(path);
          // Refusing only this path means the one port without a sysfs type is left out by the
          // callback's answer alone.
          return path != "/dev/ttyS3";
        });
  }
  testing::TempDir dir;
};

TEST_F(SysfsTree, ListsUsbAdaptersFirstAndLeavesOutPhantomAndVirtualTerminals) {
  AddTty("tty0", false);
  AddTty("ttyS0", true, 4);  // a real 16550A
  AddTty("ttyS1", true, 0);  // type unknown: no hardware behind it
  AddTty("ttyS3", true);     // no sysfs type: asked through the device
  AddTty("ttyUSB10", true);
  AddTty("ttyUSB2", true);
  AddTty("ttyACM0", true);
  std::vector<std::string> asked;
  const std::vector<PortInfo> ports = Enumerator(&asked).Enumerate();
  std::vector<std::string> paths;
  for (const PortInfo& port : ports)
    paths.push_back(port.path);
  EXPECT_EQ(paths, (std::vector<std::string>{"/dev/ttyACM0", "/dev/ttyUSB2", "/dev/ttyUSB10",
                                             "/dev/ttyS0"}));
  // Only ttyS3 reaches the callback, so ttyS0 (type 4) and ttyS1 (type 0) are settled from their
  // type files without opening anything.
  EXPECT_EQ(asked, std::vector<std::string>{"/dev/ttyS3"});
}

TEST_F(SysfsTree, DescribesPortsFromTheirByIdLinksAndKeepsLongNamesWhole) {
  const std::string long_name = "ttyUSB_adapter_with_a_long_name";
  AddTty(long_name, true);
  AddTty("ttyUSB0", true);
  auto enumerator = Enumerator();
  // The link is made after Enumerator() has made the by-id folder, and before Enumerate, which is
  // when it has to be read.
  fs::create_symlink("../../ttyUSB0", dir.path() / "by-id" / "usb-Maker_Serial_A1-if00-port0");
  const std::vector<PortInfo> ports = enumerator.Enumerate();
  ASSERT_EQ(ports.size(), 2u);
  EXPECT_EQ(ports[0], (PortInfo{"/dev/ttyUSB0", "usb-Maker_Serial_A1-if00-port0"}));
  // Without a by-id link the description is empty, and the long name reaches the path uncut.
  EXPECT_EQ(ports[1], (PortInfo{"/dev/" + long_name, ""}));
}

TEST_F(SysfsTree, AMissingSysfsGivesAnEmptyList) {
  // Both the class root and the by-id root point at a folder that does not exist.
  SysfsPortEnumerator enumerator(
      SysfsPortEnumerator::Roots{dir.path() / "none", "/dev", dir.path() / "none"},
      [](const std::string&) { return true; });
  EXPECT_TRUE(enumerator.Enumerate().empty());
}

}  // namespace
}  // namespace ledsign
