/*
 * Checks how ConnectModule finds the module. It opens each candidate port in turn, taken from the
 * context's port list when one is set and otherwise from the enumerator. It probes each port and
 * keeps the first that answers, recording every port that failed, and why, in last_search.
 * NotFoundDetail turns that record into the text shown with the not-found message, one line per
 * port.
 */
#include "protocol/module_search.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "protocol/identification.h"
#include "protocol/operations.h"
#include "protocol_fixture.h"

namespace ledsign {
namespace {

using ModuleSearch = testing::ProtocolTest;

TEST_F(ModuleSearch, ProbesEachPortInTurnAndKeepsTheOneThatAnswers) {
  ASSERT_TRUE(ConnectModule(context));
  EXPECT_TRUE(port.IsOpen());
  EXPECT_EQ(port.port_name(), kModulePort);
  // The silent port comes first, so it is opened and given up before the module's port.
  EXPECT_EQ(device.opened, (std::vector<std::string>{kSilentPort, kModulePort}));
  EXPECT_EQ(device.applied_bauds, (std::vector<int>{19200, 19200}));
  // 500 ms before each port; the silent one costs 101 probe polls of 3 ms, silently.
  EXPECT_EQ(clock.Count(false, 500), 2);
  EXPECT_EQ(clock.Count(false, 3), 101);
  EXPECT_TRUE(hooks.messages.empty());
  // probe_mode is off once the search has ended.
  EXPECT_FALSE(context.link().probe_mode());
  EXPECT_FALSE(context.link().link_error());
  // Only ports that failed are recorded; the one that answered is not in the list.
  EXPECT_EQ(context.last_search(),
            (std::vector<PortAttempt>{{kSilentPort, PortAttempt::Failure::kNoAnswer, ""}}));
}

TEST_F(ModuleSearch, AGivenPortListReplacesTheEnumeration) {
  context.set_port_list({kModulePort});
  ASSERT_TRUE(ConnectModule(context));
  EXPECT_EQ(device.opened, std::vector<std::string>{kModulePort});
}

TEST_F(ModuleSearch, NotFoundNamesEachPortAndWhyItFailed) {
  context.set_port_list({"/dev/ttyUSB7", "/dev/ttyUSB8", "/dev/ttyUSB9", kSilentPort});
  // Each errno gets its own wording in the detail. The port that opens but stays silent is
  // reported as no answer.
  device.open_errors["/dev/ttyUSB7"] = EACCES;
  device.open_errors["/dev/ttyUSB8"] = EBUSY;
  device.open_errors["/dev/ttyUSB9"] = ENOENT;
  EXPECT_EQ(CheckFirmware(context), Outcome::kFailed);
  // Only one message is shown, and the per-port reasons go into a separate detail text.
  EXPECT_EQ(hooks.messages, std::vector<Message>{PlainMessage("The target board is not found !")});
  ASSERT_EQ(hooks.details.size(), 1u);
  const std::string& detail = hooks.details[0];
#ifdef _WIN32
  // Windows refuses a COM port held by another program as it refuses one the user may not open.
  EXPECT_NE(detail.find("/dev/ttyUSB7: busy or no permission"), std::string::npos) << detail;
#else
  EXPECT_NE(detail.find("/dev/ttyUSB7: permission denied; add the user to the 'dialout' group: "
                        "sudo usermod -aG dialout $USER, then log out and in again"),
            std::string::npos)
      << detail;
#endif
  EXPECT_NE(detail.find("/dev/ttyUSB8: busy"), std::string::npos) << detail;
  // ENOENT is reported with the system's text for the error after "cannot be opened".
  EXPECT_NE(detail.find("/dev/ttyUSB9: cannot be opened: No such file or directory"),
            std::string::npos)
      << detail;
  EXPECT_NE(detail.find("/dev/ttyUSB0: no answer"), std::string::npos) << detail;
  // The status shows Error while the failure is reported, then returns to Ready.
  EXPECT_EQ(hooks.statuses, (std::vector<std::string>{" Error", " Ready"}));
  EXPECT_FALSE(port.IsOpen());
}

TEST_F(ModuleSearch, NotFoundNamesTheEnumeratedPortsWithTheirReadableNames) {
  enumerator.ports = {PortInfo{"COM9", "Communications Port"}, PortInfo{kSilentPort, ""}};
  device.open_errors["COM9"] = EBUSY;
  EXPECT_FALSE(ConnectModule(context));
  // NotFoundDetail works on the recorded search without running the search again.
  const std::string detail = NotFoundDetail(context.last_search());
  // An enumerated port with a description is shown as its name followed by the description in
  // parentheses, and one without as the bare name, each on its own line.
  EXPECT_NE(detail.find("\nCOM9 (Communications Port): busy"), std::string::npos) << detail;
  EXPECT_NE(detail.find("\n" + std::string(kSilentPort) + ": no answer"), std::string::npos)
      << detail;
}

TEST_F(ModuleSearch, NoPortAtAllSaysSo) {
  enumerator.ports.clear();
  EXPECT_FALSE(ConnectModule(context));
  // With no port to try, the detail says so rather than listing nothing.
  EXPECT_NE(NotFoundDetail(context.last_search()).find("No serial port was found"),
            std::string::npos);
}

}  // namespace
}  // namespace ledsign
