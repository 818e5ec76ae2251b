/*
 * Tests the advice given when a serial port won't open. OpenTrouble builds a cause and a fix from
 * the error code, the errno and facts about the port: its group, whether the session or the user's
 * listing has that group, and which processes hold it. Each row needs its fix only to contain the
 * listed text. The Linux table is compiled only off Windows, while WindowsOpenTrouble and
 * HolderFix are tested on both.
 */
#include "link/port_trouble.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "link/comm_error.h"

namespace ledsign {
namespace {

// The Linux advice: groups, fuser, the processes known to take serial adapters.
#ifndef _WIN32
struct TroubleCase {
  const char* name;
  CommErrorCode code;
  int os_error;
  PortFacts facts;
  const char* cause;
  const char* fix_contains;
};

// Facts for a port owned by group name. session_in_group says the running session has the group,
// and listed says the user appears in its list; the row with listed but no session gets the
// log-out advice.
PortFacts Group(std::string name, bool session_in_group = false, bool listed = false) {
  PortFacts facts;
  facts.group = std::move(name);
  facts.session_in_group = session_in_group;
  facts.user_listed_in_group = listed;
  return facts;
}

// Facts carrying only the processes that hold the port, each as a pid and a program name.
PortFacts HeldBy(std::vector<PortHolder> holders) {
  PortFacts facts;
  facts.holders = std::move(holders);
  return facts;
}

class OpenTroubleCases : public ::testing::TestWithParam<TroubleCase> {};

TEST_P(OpenTroubleCases, GivesTheCauseAndTheFix) {
  const TroubleCase& c = GetParam();
  // The same path is passed to every case, and the expected fix texts quote it.
  const PortTrouble trouble = OpenTrouble(c.code, c.os_error, "/dev/ttyUSB0", c.facts);
  EXPECT_EQ(trouble.cause, c.cause);
  EXPECT_NE(trouble.fix.find(c.fix_contains), std::string::npos) << trouble.fix;
}

// With no group known the fix falls back to dialout. When two processes hold the port, the cause
// lists both in order, and the advice for the known program is given even when it is not first.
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
#endif

TEST(WindowsOpenTrouble, TellsABusyPortAndAMissingOneTheWindowsWay) {
  // EBUSY and EACCES give one shared cause, and the fix holds no sudo command.
  for (const int error : {EBUSY, EACCES}) {
    const std::optional<PortTrouble> busy = WindowsOpenTrouble(error);
    ASSERT_TRUE(busy);
    EXPECT_EQ(busy->cause, "busy or no permission: another program is using the port");
    EXPECT_EQ(busy->fix.find("sudo"), std::string::npos) << busy->fix;
  }
  const std::optional<PortTrouble> missing = WindowsOpenTrouble(ENOENT);
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->cause, "not present (No such file or directory)");
  EXPECT_NE(missing->fix.find("ledsign-cli ports"), std::string::npos) << missing->fix;
  // A device that is no serial port gets the same advice on both systems.
  EXPECT_FALSE(WindowsOpenTrouble(ENOTTY));
}

// Only the programs known to take adapters get a fix; any other holder gets an empty string.
TEST(HolderFix, OnlyForTheProgramsThatTakeAdapters) {
  EXPECT_NE(HolderFix({1, "ModemManager"}).find("sudo systemctl disable ModemManager"),
            std::string::npos);
  EXPECT_NE(HolderFix({1, "brltty"}).find("brltty-udev.service"), std::string::npos);
  EXPECT_EQ(HolderFix({1, "minicom"}), "");
}

}  // namespace
}  // namespace ledsign
