#pragma once
// A device context wired to an in-memory module on "/dev/ttyUSB1", behind a silent port.

#include <gtest/gtest.h>

#include "link/port_enumerator.h"
#include "protocol/device_context.h"
#include "support/fake_serial_device.h"
#include "support/recording_clock.h"
#include "support/recording_device_hooks.h"
#include "support/scripted_module.h"

namespace ledsign::testing {

class ListEnumerator : public PortEnumerator {
 public:
  std::vector<PortInfo> ports;
  std::vector<PortInfo> Enumerate() override { return ports; }
};

class ProtocolTest : public ::testing::Test {
 protected:
  static constexpr const char* kSilentPort = "/dev/ttyUSB0";
  static constexpr const char* kModulePort = "/dev/ttyUSB1";

  ProtocolTest() {
    device.clock = &clock;
    enumerator.ports = {PortInfo{kSilentPort, ""}, PortInfo{kModulePort, ""}};
    ConfigImage image;
    image.StampSignature();
    module.SetBank(0, image);
    module.SetBank(1, image);
  }

  // Whatever a test did, the program never sent a frame the module could not take apart.
  void TearDown() override {
    EXPECT_EQ(module.invalid, std::vector<sim::Refusal>{}) << "malformed frames were sent";
  }

  FakeSerialDevice device;
  TCommPort port{device};
  RecordingClock clock;
  RecordingDeviceHooks hooks;
  ListEnumerator enumerator;
  ScriptedModule module{device, kModulePort};
  DeviceContext context{port, clock, hooks, enumerator};
};

}  // namespace ledsign::testing
