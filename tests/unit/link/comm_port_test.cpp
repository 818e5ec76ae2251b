/*
 * Tests TCommPort over a FakeSerialDevice that records opened names and applied rates and returns
 * preset errno values from its calls. Each failure surfaces as an ECommError whose code names the
 * step that failed. A failed open, and even a failed close, leaves the port closed.
 */
#include "link/comm_port.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "support/fake_serial_device.h"

namespace ledsign {
namespace {

using testing::FakeSerialDevice;

// Runs action and returns the code of the ECommError it throws, or no value if it returns
// normally. Any other exception passes through and fails the test.
std::optional<CommErrorCode> CodeOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const ECommError& e) {
    return e.code();
  }
  return std::nullopt;
}

TEST(CommPort, OpensWithTheModuleSettingsAndIgnoresRepeatedOpenAndClose) {
  FakeSerialDevice device;
  TCommPort port(device);
  EXPECT_FALSE(port.IsOpen());
  port.Close();  // closed: nothing happens
  // Reopen opens with the given rate and name. The one applied rate, 19200, is kModuleBaud, and
  // the later Open neither reopens nor applies it again.
  port.Reopen(kModuleBaud, "/dev/ttyUSB0");
  port.Open();  // open: nothing happens
  EXPECT_TRUE(port.IsOpen());
  EXPECT_EQ(device.opened, std::vector<std::string>{"/dev/ttyUSB0"});
  EXPECT_EQ(device.applied_bauds, std::vector<int>{19200});
  port.Close();
  EXPECT_FALSE(device.is_open());
}

TEST(CommPort, OpenFailuresRaiseTheirCodesAndLeaveTheDeviceClosed) {
  FakeSerialDevice device;
  TCommPort port(device);
  port.SetPortName("/dev/ttyUSB0");

  // The errno stays on the exception, and its text includes the system's message for it.
  device.open_errors["/dev/ttyUSB0"] = EACCES;
  try {
    port.Open();
    FAIL() << "no exception";
  } catch (const ECommError& e) {
    EXPECT_EQ(e.code(), CommErrorCode::kOpenFailed);
    EXPECT_EQ(e.os_error(), EACCES);
    EXPECT_NE(e.Text().find(std::strerror(EACCES)), std::string::npos) << e.Text();
  }
  device.open_errors.clear();

  // Here the open succeeds but reading settings fails, so the device that was opened must be
  // closed again.
  device.read_settings_error = EIO;
  EXPECT_EQ(CodeOf([&] { port.Open(); }), CommErrorCode::kGetSettings);
  EXPECT_FALSE(device.is_open());
  device.read_settings_error = 0;

  device.apply_error = EINVAL;
  EXPECT_EQ(CodeOf([&] { port.Open(); }), CommErrorCode::kSetSettings);
  EXPECT_FALSE(device.is_open());
  EXPECT_FALSE(port.IsOpen());
}

TEST(CommPort, OperationsOnAClosedPortRaiseCode7) {
  FakeSerialDevice device;
  TCommPort port(device);
  const std::uint8_t byte = 1;
  EXPECT_EQ(CodeOf([&] { port.WriteBlock(&byte, 1); }), CommErrorCode::kNotOpen);
  EXPECT_EQ(CodeOf([&] { port.ReadByte(); }), CommErrorCode::kNotOpen);
  EXPECT_EQ(CodeOf([&] { port.BytesWaiting(); }), CommErrorCode::kNotOpen);
  EXPECT_EQ(CodeOf([&] { port.WaitReadable(50); }), CommErrorCode::kNotOpen);
  EXPECT_EQ(CodeOf([&] { port.Purge(); }), CommErrorCode::kNotOpen);
}

TEST(CommPort, PortNameChangesOnlyWhileClosed) {
  FakeSerialDevice device;
  TCommPort port(device);
  port.Reopen(kModuleBaud, "/dev/ttyUSB0");
  // SetPortName raises while the port is open, but Reopen changes the name without error.
  EXPECT_EQ(CodeOf([&] { port.SetPortName("/dev/ttyUSB1"); }), CommErrorCode::kPortIsOpen);
  EXPECT_EQ(port.port_name(), "/dev/ttyUSB0");
  EXPECT_EQ(CodeOf([&] { port.Reopen(kModuleBaud, "/dev/ttyUSB1"); }), std::nullopt);
  EXPECT_EQ(port.port_name(), "/dev/ttyUSB1");
}

TEST(CommPort, RefusedBaudWhileOpenKeepsThePreviousRate) {
  FakeSerialDevice device;
  TCommPort port(device);
  port.Reopen(kModuleBaud, "/dev/ttyUSB0");
  device.apply_error = EINVAL;
  // A rate the device refuses leaves baud() at the old rate.
  EXPECT_EQ(CodeOf([&] { port.SetBaud(12345); }), CommErrorCode::kBaudRefused);
  EXPECT_EQ(port.baud(), kModuleBaud);
}

TEST(CommPort, TransferFailuresRaiseTheirCodes) {
  FakeSerialDevice device;
  TCommPort port(device);
  port.Reopen(kModuleBaud, "/dev/ttyUSB0");
  const std::uint8_t byte = 1;
  // A zero length or a null buffer writes nothing and raises nothing.
  port.WriteBlock(&byte, 0);
  port.WriteBlock(nullptr, 5);
  EXPECT_TRUE(device.written.empty());

  device.write_error = EIO;
  EXPECT_EQ(CodeOf([&] { port.WriteBlock(&byte, 1); }), CommErrorCode::kWriteFailed);
  device.waiting_error = EIO;
  EXPECT_EQ(CodeOf([&] { port.BytesWaiting(); }), CommErrorCode::kStatusFailed);
  EXPECT_EQ(CodeOf([&] { port.WaitReadable(50); }), CommErrorCode::kStatusFailed);
  device.read_error = EIO;
  EXPECT_EQ(CodeOf([&] { port.ReadByte(); }), CommErrorCode::kReadFailed);
  device.purge_error = EIO;
  EXPECT_EQ(CodeOf([&] { port.Purge(); }), CommErrorCode::kPurgeFailed);
  device.close_error = EIO;
  EXPECT_EQ(CodeOf([&] { port.Close(); }), CommErrorCode::kCloseFailed);
  EXPECT_FALSE(port.IsOpen());
}

}  // namespace
}  // namespace ledsign
