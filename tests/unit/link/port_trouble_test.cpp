#include "link/port_trouble.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include "link/comm_error.h"
#include "link/system_port_facts.h"

namespace ledsign {
namespace {

struct TroubleCase {
  const char* name;
  CommErrorCode code;
  int os_error;
  PortFacts facts;
  const char* cause;
  const char* fix_contains;
};

PortFacts Group(std::string name, bool session_in_group = false, bool listed = false) {
  PortFacts facts;
  facts.group = std::move(name);
  facts.session_in_group = session_in_group;
  facts.user_listed_in_group = listed;
  return facts;
}

PortFacts HeldBy(std::vector<PortHolder> holders) {
  PortFacts facts;
  facts.holders = std::move(holders);
  return facts;
}

class OpenTroubleCases : public ::testing::TestWithParam<TroubleCase> {};

TEST_P(OpenTroubleCases, GivesTheCauseAndTheFix) {
  const TroubleCase& c = GetParam();
  const PortTrouble trouble = OpenTrouble(c.code, c.os_error, "/dev/ttyUSB0", c.facts);
  EXPECT_EQ(trouble.cause, c.cause);
  EXPECT_NE(trouble.fix.find(c.fix_contains), std::string::npos) << trouble.fix;
}

INSTANTIATE_TEST_SUITE_P(
    , OpenTroubleCases,
    ::testing::Values(
        TroubleCase{"PermissionNotInGroup", CommErrorCode::kOpenFailed, EACCES, Group("dialout"),
                    "permission denied",
                    "add the user to the 'dialout' group: sudo usermod -aG dialout $USER, then "
                    "log out and in again"},
        TroubleCase{"PermissionGroupUnknown",
                    CommErrorCode::kOpenFailed,
                    EPERM,
                    {},
                    "permission denied",
                    "sudo usermod -aG dialout $USER"},
        TroubleCase{"PermissionOtherGroup", CommErrorCode::kOpenFailed, EACCES, Group("uucp"),
                    "permission denied", "sudo usermod -aG uucp $USER"},
        TroubleCase{"PermissionAddedButNotLoggedInAgain", CommErrorCode::kOpenFailed, EACCES,
                    Group("dialout", false, true), "permission denied",
                    "log out and in again (or start a shell with the group: newgrp dialout)"},
        TroubleCase{"PermissionAlthoughInGroup", CommErrorCode::kOpenFailed, EACCES,
                    Group("dialout", true), "permission denied", "check with: ls -l /dev/ttyUSB0"},
        TroubleCase{"PermissionRootOnly", CommErrorCode::kOpenFailed, EACCES, Group("root"),
                    "permission denied", "only root may open it"},
        TroubleCase{"BusyHolderUnseen",
                    CommErrorCode::kOpenFailed,
                    EBUSY,
                    {},
                    "busy: another program is using the port",
                    "sudo fuser -v /dev/ttyUSB0 (or: sudo lsof /dev/ttyUSB0)"},
        TroubleCase{"BusyModemManager", CommErrorCode::kOpenFailed, EBUSY,
                    HeldBy({{812, "ModemManager"}}), "busy: held by ModemManager (pid 812)",
                    "sudo systemctl stop ModemManager"},
        TroubleCase{"BusyBrlttyAfterAnother", CommErrorCode::kOpenFailed, EBUSY,
                    HeldBy({{77, "minicom"}, {90, "brltty"}}),
                    "busy: held by minicom (pid 77), brltty (pid 90)",
                    "sudo apt-get remove brltty"},
        TroubleCase{"BusyOtherProgram", CommErrorCode::kOpenFailed, EBUSY,
                    HeldBy({{4410, "minicom"}}), "busy: held by minicom (pid 4410)",
                    "close minicom, or end it: kill 4410"},
        TroubleCase{"Missing",
                    CommErrorCode::kOpenFailed,
                    ENOENT,
                    {},
                    "not present (No such file or directory)",
                    "ls /dev/serial/by-id"},
        TroubleCase{"NotASerialDevice",
                    CommErrorCode::kOpenFailed,
                    ENOTTY,
                    {},
                    "not a serial device",
                    "--port"},
        TroubleCase{"SettingsRefused",
                    CommErrorCode::kSetSettings,
                    EINVAL,
                    {},
                    "the line settings are refused: Invalid argument",
                    "19200 baud"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(HolderFix, OnlyForTheProgramsThatTakeAdapters) {
  EXPECT_NE(HolderFix({1, "ModemManager"}).find("sudo systemctl disable ModemManager"),
            std::string::npos);
  EXPECT_NE(HolderFix({1, "brltty"}).find("brltty-udev.service"), std::string::npos);
  EXPECT_EQ(HolderFix({1, "minicom"}), "");
}

// A child process that holds a pseudo-terminal's device open is found through /proc, by the
// device's path; this process itself is never listed.
TEST(SystemPortFacts, FindsTheProcessThatHoldsTheDevice) {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  const std::string slave = ::ptsname(master);
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    const int fd = ::open(slave.c_str(), O_RDWR | O_NOCTTY);
    const char byte = fd >= 0 ? 'y' : 'n';
    (void)!::write(ready[1], &byte, 1);
    ::pause();
    ::_exit(0);
  }
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  ASSERT_EQ(byte, 'y');
  const int own = ::open(slave.c_str(), O_RDWR | O_NOCTTY);

  SystemPortFacts facts;
  const PortFacts found = facts.FactsAbout(slave);
  ::kill(child, SIGTERM);
  ::waitpid(child, nullptr, 0);
  ::close(own);
  ::close(master);
  ::close(ready[0]);
  ::close(ready[1]);

  ASSERT_EQ(found.holders.size(), 1u);
  EXPECT_EQ(found.holders[0].pid, child);
  EXPECT_FALSE(found.holders[0].name.empty());
}

// /proc may hold folders whose all-digit names are no process ID this system could have; they are
// passed over instead of ending the search.
TEST(SystemPortFacts, PassesOverFoldersWhoseNumberIsNoProcessId) {
  namespace fs = std::filesystem;
  const fs::path root = fs::path(::testing::TempDir()) / "proc_with_odd_numbers";
  fs::remove_all(root);
  const fs::path device = root / "ttyTEST";
  fs::create_directories(root);
  std::ofstream(device).put('x');
  for (const char* pid : {"99999999999", "42"}) {
    fs::create_directories(root / pid / "fd");
    fs::create_symlink(device, root / pid / "fd" / "3");
    std::ofstream(root / pid / "comm") << "holder\n";
  }

  const PortFacts found = SystemPortFacts(root).FactsAbout(device.string());
  fs::remove_all(root);

  ASSERT_EQ(found.holders.size(), 1u);
  EXPECT_EQ(found.holders[0].pid, 42);
  EXPECT_EQ(found.holders[0].name, "holder");
}

// A file this process made belongs to its own group, which the session has.
TEST(SystemPortFacts, NamesTheDevicesGroupAndTheSessionsMembership) {
  std::string path = (std::filesystem::temp_directory_path() / "ledsign-facts-XXXXXX").string();
  const int fd = ::mkstemp(path.data());
  ASSERT_GE(fd, 0);
  ::close(fd);
  const PortFacts found = SystemPortFacts().FactsAbout(path);
  ::unlink(path.c_str());
  EXPECT_FALSE(found.group.empty());
  EXPECT_TRUE(found.session_in_group);
  EXPECT_TRUE(found.holders.empty());
}

}  // namespace
}  // namespace ledsign
