/*
 * Tests PosixSerialDevice against a real pseudo-terminal. The fixture opens the master side, the
 * device opens the slave path, and the test reads and writes the master as the module would.
 * Device calls return 0 or an errno value. Each test that moves data first calls Open,
 * ReadLineSettings and ApplyLineSettings.
 */
#include "link/posix_serial_device.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <thread>

#include "support/faulty_fd_calls.h"
#include "support/hex.h"

namespace ledsign {
namespace {

// A pseudo-terminal pair: the test plays the module on the master side.
class PseudoTerminal : public ::testing::Test {
 protected:
  // grantpt and unlockpt must succeed before the slave named by ptsname can be opened.
  void SetUp() override {
    master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    slave_path = ::ptsname(master);
  }
  // A test that closes master itself sets it to -1, so it is not closed twice.
  void TearDown() override {
    if (master >= 0)
      ::close(master);
  }
  int master = -1;
  std::string slave_path;
};

TEST_F(PseudoTerminal, ConfiguresTransfersBothWaysAndPurges) {
  PosixSerialDevice device;
  ASSERT_EQ(device.Open(slave_path), 0);
  ASSERT_EQ(device.ReadLineSettings(), 0);
  ASSERT_EQ(device.ApplyLineSettings(19200), 0);  // no modem lines: not an error

  const std::vector<std::uint8_t> frame = testing::Hex("02 81 0A 00 18 E7 1B FC 03");
  ASSERT_EQ(device.Write(frame.data(), frame.size()), 0);
  std::vector<std::uint8_t> received(frame.size());
  std::size_t total = 0;
  // read may return fewer bytes than asked, so this loops until all nine frame bytes arrive; a
  // zero or negative return ends the test.
  while (total < received.size()) {
    const ssize_t n = ::read(master, received.data() + total, received.size() - total);
    ASSERT_GT(n, 0);
    total += static_cast<std::size_t>(n);
  }
  EXPECT_EQ(received, frame);

  const std::vector<std::uint8_t> ack = testing::Hex("02 06 81 03");
  ASSERT_EQ(::write(master, ack.data(), ack.size()), 4);
  int waiting = 0;
  // The ack reaches the device side asynchronously, so BytesWaiting is polled up to 1000 times
  // with 1 ms pauses, about one second at most, until all four bytes show.
  for (int tries = 0; tries < 1000 && waiting < 4; ++tries) {
    ASSERT_EQ(device.BytesWaiting(waiting), 0);
    if (waiting < 4)
      ::usleep(1000);
  }
  ASSERT_EQ(waiting, 4);
  std::uint8_t byte = 0;
  std::size_t got = 0;
  ASSERT_EQ(device.Read(&byte, 1, got), 0);
  EXPECT_EQ(got, 1u);
  EXPECT_EQ(byte, 0x02);

  // One of the four bytes has been read; Purge must drop the other three.
  ASSERT_EQ(device.Purge(), 0);
  ASSERT_EQ(device.BytesWaiting(waiting), 0);
  EXPECT_EQ(waiting, 0);
  EXPECT_EQ(device.Close(), 0);
}

TEST_F(PseudoTerminal, InterruptedAndShortWritesStillSendTheWholeFrame) {
  PosixSerialDevice device;
  ASSERT_EQ(device.Open(slave_path), 0);
  ASSERT_EQ(device.ReadLineSettings(), 0);
  ASSERT_EQ(device.ApplyLineSettings(19200), 0);  // raw bytes, no line-end translation
  // The faulty calls interrupt the write and pass at most two bytes per call. Write must retry and
  // continue until the whole nine-byte frame is sent, as the counters and the received bytes
  // confirm.
  testing::FaultyFdCalls calls;
  calls.interrupt = true;
  calls.chunk = 2;
  const std::vector<std::uint8_t> frame = testing::Hex("02 81 0A 00 18 E7 1B FC 03");
  {
    const ScopedFdCalls scope(calls);
    ASSERT_EQ(device.Write(frame.data(), frame.size()), 0);
  }
  EXPECT_GT(calls.interruptions, 0);
  EXPECT_GT(calls.short_calls, 0);
  std::vector<std::uint8_t> received(frame.size());
  const IoResult got = ReadFull(master, received.data(), received.size());
  ASSERT_TRUE(got.ok());
  EXPECT_EQ(received, frame);
}

TEST_F(PseudoTerminal, ASecondUserOfThePortFindsItBusy) {
  PosixSerialDevice first;
  PosixSerialDevice second;
  ASSERT_EQ(first.Open(slave_path), 0);
  // A second open of a port that is already open gives EBUSY, and succeeds once the first is
  // closed.
  EXPECT_EQ(second.Open(slave_path), EBUSY);
  first.Close();
  EXPECT_EQ(second.Open(slave_path), 0);
}

TEST_F(PseudoTerminal, WaitingEndsWithTheFirstByteOrAfterTheTimeOut) {
  PosixSerialDevice device;
  ASSERT_EQ(device.Open(slave_path), 0);
  ASSERT_EQ(device.ReadLineSettings(), 0);
  ASSERT_EQ(device.ApplyLineSettings(19200), 0);
  bool readable = true;
  // Nothing has been sent, so a 5 ms wait returns success with readable false.
  ASSERT_EQ(device.WaitReadable(5, readable), 0);
  EXPECT_FALSE(readable);

  // A byte written while the device waits wakes it; a long time-out is never reached.
  std::thread module([this] {
    ::usleep(20000);
    const std::uint8_t ack = 0x06;
    ASSERT_EQ(::write(master, &ack, 1), 1);
  });
  ASSERT_EQ(device.WaitReadable(60000, readable), 0);
  module.join();
  EXPECT_TRUE(readable);
  int waiting = 0;
  ASSERT_EQ(device.BytesWaiting(waiting), 0);
  EXPECT_EQ(waiting, 1);

  // Once the other end has gone the wait fails, as asking for the bytes waiting does.
  ::close(master);
  // Marks master closed, so TearDown skips it.
  master = -1;
  EXPECT_EQ(device.WaitReadable(5, readable), EIO);
  EXPECT_FALSE(readable);
}

TEST(PosixSerialDevice, RefusesWhatIsNotATerminal) {
  testing::TempDir dir;
  // A regular file named like a port.
  std::ofstream(dir.File("COM1")) << "not a port";
  PosixSerialDevice device;
  EXPECT_EQ(device.Open(dir.File("COM1")), ENOTTY);
  EXPECT_EQ(device.Open(dir.File("missing")), ENOENT);
}

TEST(PosixSerialDevice, KnowsTheStandardRatesOnly) {
  // Maps a rate to its termios constant; a rate without one gives B0.
  EXPECT_EQ(BaudConstant(19200), B19200);
  EXPECT_EQ(BaudConstant(12345), B0);
}

}  // namespace
}  // namespace ledsign
