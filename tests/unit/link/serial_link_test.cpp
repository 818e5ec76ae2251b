#include "link/serial_link.h"

#include <gtest/gtest.h>

#include <array>

#include "support/fake_serial_device.h"
#include "support/recording_clock.h"

namespace ledsign {
namespace {

using testing::FakeSerialDevice;
using testing::RecordingClock;

class RecordingLinkHooks : public LinkHooks {
 public:
  std::vector<std::string> statuses;
  std::vector<Message> messages;
  int position = 0;
  int pumps = 0;

  void SetStatus(const std::string& text) override { statuses.push_back(text); }
  void SetProgressMax(int) override {}
  void SetProgressPosition(int value) override { position = value; }
  int ProgressPosition() override { return position; }
  void ShowMessage(const Message& message) override { messages.push_back(message); }
  void ProcessPendingEvents() override { ++pumps; }
};

class SerialLinkTest : public ::testing::Test {
 protected:
  SerialLinkTest() {
    device.clock = &clock;
    port.Reopen(kModuleBaud, "/dev/ttyUSB0");
  }

  // Queues `bytes` when the clock finishes wait number `wait`.
  void ArriveDuringWait(int wait, std::vector<std::uint8_t> bytes) {
    clock.on_wait = [this, wait, bytes](int n) {
      if (n == wait)
        device.Queue(bytes);
    };
  }

  FakeSerialDevice device;
  TCommPort port{device};
  RecordingClock clock;
  RecordingLinkHooks hooks;
  SerialLink link{port, clock, hooks};
};

TEST_F(SerialLinkTest, ReadCountGivesUpAfter101WaitsOf50MsWithTheTransmitError) {
  hooks.position = 77;
  std::array<std::uint8_t, 4> ack{};
  EXPECT_FALSE(link.ReadCount(ack));
  EXPECT_EQ(clock.waits.size(), 101u);
  EXPECT_EQ(clock.Count(false, 50), 101);
  EXPECT_EQ(hooks.pumps, 101);
  EXPECT_TRUE(link.link_error());
  EXPECT_EQ(hooks.messages, std::vector<Message>{PlainMessage("Transmit Error!")});
  EXPECT_EQ(hooks.statuses, std::vector<std::string>{" Ready"});
  EXPECT_EQ(hooks.position, 0);
  EXPECT_EQ(device.purges, 1);
}

TEST_F(SerialLinkTest, ProbeModePollsEvery3MsAndStaysSilent) {
  link.set_probe_mode(true);
  std::array<std::uint8_t, 4> ack{};
  EXPECT_FALSE(link.ReadCount(ack));
  EXPECT_EQ(clock.Count(false, 3), 101);
  EXPECT_EQ(clock.waits.size(), 101u);
  EXPECT_TRUE(link.link_error());
  EXPECT_TRUE(hooks.messages.empty());
  EXPECT_EQ(device.purges, 1);
}

TEST_F(SerialLinkTest, AByteArrivingDuringThe100thWaitIsReadButNotDuringThe101st) {
  std::array<std::uint8_t, 1> byte{};
  ArriveDuringWait(100, {0x06});
  EXPECT_TRUE(link.ReadCount(byte));
  EXPECT_EQ(byte[0], 0x06);

  clock.waits.clear();
  ArriveDuringWait(101, {0x06});
  EXPECT_FALSE(link.ReadCount(byte));
  EXPECT_TRUE(link.link_error());
}

TEST_F(SerialLinkTest, EachByteStartsTheCountAfresh) {
  // One byte after 80 waits, the next after 80 more: 160 waits in all, no time-out.
  clock.on_wait = [this](int n) {
    if (n == 80 || n == 160)
      device.Queue({0xAA});
  };
  std::array<std::uint8_t, 2> bytes{};
  EXPECT_TRUE(link.ReadCount(bytes));
  EXPECT_EQ(clock.waits.size(), 160u);
  EXPECT_FALSE(link.link_error());
}

TEST_F(SerialLinkTest, ReadCountPreciseWaits1001TimesWithoutAMessage) {
  std::array<std::uint8_t, 4> ack{};
  EXPECT_FALSE(link.ReadCountPrecise(ack));
  EXPECT_EQ(clock.Count(true, 2), 1001);
  EXPECT_EQ(clock.waits.size(), 1001u);
  EXPECT_TRUE(link.link_error());
  EXPECT_TRUE(hooks.messages.empty());
  EXPECT_EQ(device.purges, 1);
}

TEST_F(SerialLinkTest, ReadsOnAClosedPortFailAtOnceWithoutTheFlag) {
  port.Close();
  std::array<std::uint8_t, 4> buffer{};
  std::size_t stored = 99;
  EXPECT_FALSE(link.ReadCount(buffer));
  EXPECT_FALSE(link.ReadCountPrecise(buffer));
  EXPECT_FALSE(link.ReadReply(buffer, stored));
  EXPECT_FALSE(link.SendRaw(buffer));
  EXPECT_EQ(stored, 0u);
  EXPECT_FALSE(link.link_error());
  EXPECT_TRUE(clock.waits.empty());
}

TEST_F(SerialLinkTest, SendRawAdvancesTheProgressBarByTheLength) {
  hooks.position = 5;
  const std::vector<std::uint8_t> bytes{1, 2, 3};
  EXPECT_TRUE(link.SendRaw(bytes));
  EXPECT_EQ(device.written, bytes);
  EXPECT_EQ(hooks.position, 8);
}

TEST_F(SerialLinkTest, ReplyDropsAnEndByteInsideItsFirst15Bytes) {
  std::vector<std::uint8_t> reply;
  for (int n = 0; n < 20; ++n)
    reply.push_back(static_cast<std::uint8_t>(0x40 + n));
  reply.insert(reply.begin() + 5, kEndByte);  // early: dropped
  reply.push_back(kEndByte);                  // the end
  reply.push_back(0x55);                      // after the end: left waiting
  device.Queue(reply);

  std::array<std::uint8_t, 50> buffer{};
  std::size_t stored = 0;
  EXPECT_TRUE(link.ReadReply(buffer, stored));
  EXPECT_EQ(stored, 20u);
  EXPECT_EQ(buffer[5], 0x45);
  EXPECT_EQ(hooks.position, 20);
  EXPECT_EQ(device.pending(), 1u);
}

TEST_F(SerialLinkTest, TheFifteenthStoredByteMakesTheEndByteCount) {
  std::vector<std::uint8_t> reply(15, 0x41);
  reply.push_back(kEndByte);
  device.Queue(reply);
  std::array<std::uint8_t, 50> buffer{};
  std::size_t stored = 0;
  EXPECT_TRUE(link.ReadReply(buffer, stored));
  EXPECT_EQ(stored, 15u);
}

TEST_F(SerialLinkTest, AReplyLongerThanItsBufferIsATransferErrorAndNeverOverruns) {
  std::vector<std::uint8_t> reply(60, 0x41);
  reply.push_back(kEndByte);
  device.Queue(reply);
  std::array<std::uint8_t, 52> storage{};
  storage.fill(0xEE);
  std::size_t stored = 0;
  // Only the first 50 bytes are the buffer; the two after it must stay untouched.
  EXPECT_FALSE(link.ReadReply(std::span<std::uint8_t>(storage.data(), 50), stored));
  EXPECT_EQ(stored, 50u);
  EXPECT_EQ(storage[50], 0xEE);
  EXPECT_EQ(storage[51], 0xEE);
  EXPECT_TRUE(link.link_error());
  EXPECT_EQ(hooks.messages, std::vector<Message>{PlainMessage("Transmit Error!")});
  EXPECT_EQ(device.pending(), 0u);  // purged
}

TEST_F(SerialLinkTest, AReplyWithoutItsEndByteTimesOutAfter101Waits) {
  device.Queue(std::vector<std::uint8_t>(20, 0x41));
  std::array<std::uint8_t, 50> buffer{};
  std::size_t stored = 0;
  EXPECT_FALSE(link.ReadReply(buffer, stored));
  EXPECT_EQ(clock.Count(false, 50), 101);
  EXPECT_TRUE(link.link_error());
  EXPECT_EQ(hooks.messages.size(), 1u);
}

// Lines that keep sending. Each byte takes `byte_ms` on the test clock; the line stops on its own
// after kLineCap bytes, so that a read without an overall limit ends too and shows how much it
// swallowed.
constexpr std::size_t kLineCap = 1'000'000;

struct TalkingLine {
  const char* name;
  int silence_waits;  // empty 50 ms waits before the first byte
  int byte_ms;
  std::size_t reply_bytes;  // bytes before the final end byte; 0: end bytes without end
  bool completes;
};

void PrintTo(const TalkingLine& row, std::ostream* out) {
  *out << row.name;
}

class ReplyOverallLimit : public SerialLinkTest,
                          public ::testing::WithParamInterface<TalkingLine> {};

TEST_P(ReplyOverallLimit, EndsALineThatNeverStopsAsATimeOut) {
  const TalkingLine& line = GetParam();
  std::size_t sent = 0;
  const auto next_byte = [&]() -> std::uint8_t {
    ++sent;
    // A long reply whose bytes are all stuffed escapes; or nothing but too-early end bytes.
    if (line.reply_bytes == 0)
      return kEndByte;
    return sent <= line.reply_bytes ? 0x1B : kEndByte;
  };
  clock.on_wait = [&](int n) {
    if (n == line.silence_waits)
      device.Queue({next_byte()});
  };
  device.on_read = [&] {
    clock.elapsed_ms += line.byte_ms;
    const bool ended = line.reply_bytes != 0 && sent > line.reply_bytes;
    if (!ended && sent < kLineCap)
      device.Queue({next_byte()});
  };
  std::vector<std::uint8_t> buffer(10000);
  std::size_t stored = 0;
  const bool read = link.ReadReply(buffer, stored);

  EXPECT_EQ(read, line.completes);
  EXPECT_EQ(link.link_error(), !line.completes);
  if (line.completes) {
    EXPECT_EQ(stored, line.reply_bytes);
    EXPECT_TRUE(hooks.messages.empty());
  } else {
    EXPECT_LT(sent, kLineCap) << "the read waited for the line to fall silent";
    EXPECT_EQ(hooks.messages, std::vector<Message>{PlainMessage("Transmit Error!")});
    EXPECT_EQ(device.purges, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ReplyOverallLimit,
    ::testing::Values(
        // The longest real reply (a 4100-byte read, every byte stuffed) on a line slower than
        // 19200 baud, after the longest silence a first byte may take.
        TalkingLine{"LongestRealReplyAfterTheLongestSilence", 100, 1, 8232, true},
        TalkingLine{"EndlessEarlyEndBytes", 1, 1, 0, false},
        // One early end byte every 4 s, each well inside the time-out for one byte.
        TalkingLine{"EndBytesTricklingJustInsideThePollLimit", 1, 4000, 0, false}),
    [](const ::testing::TestParamInfo<TalkingLine>& row) { return row.param.name; });

// Waiting wakes when the bytes come: the whole answer is read in the wait it arrives in, without
// sitting out the rest of the 50 ms (3 ms while probing).
TEST_F(SerialLinkTest, ReadsWakeTheMomentTheirBytesArrive) {
  std::vector<std::uint8_t> reply(20, 0x41);
  reply.push_back(kEndByte);
  device.arrivals.push_back({7, reply});
  std::array<std::uint8_t, 50> buffer{};
  std::size_t stored = 0;
  EXPECT_TRUE(link.ReadReply(buffer, stored));
  EXPECT_EQ(stored, 20u);
  EXPECT_EQ(clock.waits, (std::vector<RecordingClock::Wait>{{false, 7}}));

  clock.waits.clear();
  link.set_probe_mode(true);
  device.Queue({0x02});
  device.arrivals.push_back({2, {0x06, 0x81, 0x03}});
  std::array<std::uint8_t, 4> ack{};
  EXPECT_TRUE(link.ReadCount(ack));
  EXPECT_EQ(clock.waits, (std::vector<RecordingClock::Wait>{{false, 2}}));
  EXPECT_FALSE(link.link_error());
}

}  // namespace
}  // namespace ledsign
