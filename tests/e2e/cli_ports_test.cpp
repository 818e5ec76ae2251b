// ledsign-cli ports as a user runs it: the built program on a virtual module's pseudo-terminal
// and on devices that are no serial port at all.

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "link/posix_serial_device.h"
#include "sim/pty_module_server.h"
#include "support/cli_runner.h"

namespace ledsign {
namespace {

using testing::CliRun;
using testing::RunCli;
using testing::TempDir;

// One virtual module whose reported model and version strings are set here; each test lists ports
// through the built tool.
class CliPorts : public ::testing::Test {
 protected:
  void SetUp() override {
    sim::ModuleSetup setup = sim::DemoSetup();
    // These strings become "model POCSAG, version 1.20" in the --probe answer below.
    setup.model = "POCSAGV02.43";
    setup.version = "POCSAGV01.20";
    server = std::make_unique<sim::PtyModuleServer>(setup, sim::ServeOptions{});
    server->Start();
  }
  void TearDown() override {
    server->Stop();
    EXPECT_EQ(server->Error(), "");
  }
  CliRun Ports(std::vector<std::string> extra) {
    // Two ports in this order: the module's pseudo-terminal, then /dev/null, which opens but is no
    // serial device.
    std::vector<std::string> args{"--port", server->device_path(), "--port", "/dev/null"};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunCli(dir, args);
  }

  TempDir dir;
  std::unique_ptr<sim::PtyModuleServer> server;
};

TEST_F(CliPorts, TellsTheModulesPortFromADeviceThatIsNoSerialPort) {
  const std::string not_serial =
      "/dev/null: does not open: not a serial device\n"
      "  fix: name the module's serial port with --port (ledsign-cli ports lists the ports)\n";
  // Without --probe the tool only opens each port and says nothing to the module. Status 0 because
  // one port opens, although /dev/null fails.
  CliRun run = Ports({"ports"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, server->device_path() + ": opens\n" + not_serial);

  run = Ports({"ports", "--probe"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, server->device_path() +
                         ": opens; the module answers: model POCSAG, version 1.20\n" + not_serial);
  EXPECT_EQ(run.err, "");

  // With /dev/null as the only port none opens, so the status is 1, while the report still goes to
  // stdout.
  run = RunCli(dir, {"--port", "/dev/null", "ports"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, not_serial);
}

TEST_F(CliPorts, ABusyPortNamesTheProcessThatHoldsIt) {
  PosixSerialDevice holder;
  // This test process holds the pseudo-terminal open, so the tool's report must name this
  // process's pid as the holder.
  ASSERT_EQ(holder.Open(server->device_path()), 0);
  const CliRun run = Ports({"ports", "--probe"});
  EXPECT_EQ(run.status, 1);
  // Only the first line, the module's port, is checked here; the fix hint may follow on a later
  // line.
  const std::string first_line = run.out.substr(0, run.out.find('\n'));
  EXPECT_EQ(first_line.rfind(server->device_path() + ": does not open: busy: held by ", 0), 0u)
      << run.out;
  EXPECT_NE(first_line.find("(pid " + std::to_string(::getpid()) + ")"), std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("  fix: close "), std::string::npos) << run.out;
}

}  // namespace
}  // namespace ledsign
