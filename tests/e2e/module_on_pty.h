#pragma once
// A virtual module serving a real pseudo-terminal in a background thread, and the program's real
// serial port (PosixSerialDevice behind TCommPort) searching exactly that device.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"
#include "link/comm_port.h"
#include "link/port_enumerator.h"
#include "link/posix_serial_device.h"
#include "protocol/device_context.h"
#include "sim/pty_module_server.h"
#include "support/recording_device_hooks.h"

namespace ledsign::testing {

// The system clock with the fixed pauses shortened: the 500 ms before each port of the module
// search and the 1500 ms after each page. The polls and waits for the module's answers stay real,
// so the line's timing is what it is. `now` fixes the local time the pages carry.
class QuickPauseClock : public SystemClock {
 public:
  LocalDateTime now{2026, 12, 7, 1, 22, 5};
  void SleepMs(int ms) override { SystemClock::SleepMs(ms == 500 || ms == 1500 ? 1 : ms); }
  LocalDateTime Now() override { return now; }
};

class NoPorts : public PortEnumerator {
 public:
  std::vector<PortInfo> Enumerate() override { return {}; }
};

class ModuleOnPty : public ::testing::Test {
 protected:
  // Starts the module; the context searches only its device.
  void Start(const sim::ModuleSetup& setup) {
    if (server)
      server->Stop();
    server = std::make_unique<sim::PtyModuleServer>(setup, sim::ServeOptions{.verbose = true});
    server->Start();
    context.set_port_list({server->device_path()});
  }

  void TearDown() override {
    if (port.IsOpen())
      port.Close();
    if (server) {
      server->Stop();
      EXPECT_EQ(server->Error(), "");
    }
  }

  PosixSerialDevice device;
  TCommPort port{device};
  QuickPauseClock clock;
  RecordingDeviceHooks hooks;
  NoPorts enumerator;
  DeviceContext context{port, clock, hooks, enumerator};
  std::unique_ptr<sim::PtyModuleServer> server;
};

}  // namespace ledsign::testing
