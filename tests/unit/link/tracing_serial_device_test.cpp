/*
 * Checks the tracing device, which sits between a TCommPort or direct calls and FakeSerialDevice
 * and writes one text line per event to a RecordingTraceSink. The clock starts at 1000 ms, so
 * every expected time of 0 shows that stamps count from the trace's own start. Hex lines hold up
 * to 16 bytes and are stamped with the time of their first byte. MarkerDecoder turns bytes into
 * simple decoded lines, showing that each such line follows the hex line of the bytes that
 * complete it. The helpers Feed and Send drive single reads and writes through the traced device.
 */
#include "link/tracing_serial_device.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "common/text.h"
#include "link/comm_port.h"
#include "support/fake_serial_device.h"
#include "support/hex.h"
#include "support/recording_clock.h"
#include "support/recording_trace_sink.h"

namespace ledsign {
namespace {

using testing::FakeSerialDevice;
using testing::Hex;
using testing::RecordingClock;
using testing::RecordingTraceSink;

// Ends a "frame" at every 0xEE sent and an "answer" at every 0xAA received, and says what it
// was handed, so that the placing of decoded lines and the pieces they are made of show.
class MarkerDecoder : public TraceFrameDecoder {
 public:
  // Sent and received bytes keep separate counts, so a frame half sent does not change the length
  // reported for an answer.
  std::vector<std::string> Sent(std::span<const std::uint8_t> bytes) override {
    return Ends(bytes, 0xEE, "frame", sent_);
  }
  std::vector<std::string> Received(std::span<const std::uint8_t> bytes) override {
    return Ends(bytes, 0xAA, "answer", received_);
  }
  // Only the unfinished received count is reported and cleared; an unfinished sent count survives.
  // The tests show the traced device calls this when the host sends and when it purges.
  std::vector<std::string> Discard() override {
    std::vector<std::string> lines;
    if (received_ > 0)
      lines.push_back("dropped " + std::to_string(received_));
    received_ = 0;
    return lines;
  }

 private:
  // Counts every byte and, at each end marker, emits a line with the count so far and resets it.
  // Because count is a reference, it carries across calls: "10 11" then "12 AA" give "answer of
  // 4". Sending "01 02 EE 03" gives "frame of 3" and leaves a count of 1.
  static std::vector<std::string> Ends(std::span<const std::uint8_t> bytes, std::uint8_t end,
                                       const char* what, std::size_t& count) {
    std::vector<std::string> lines;
    for (const std::uint8_t byte : bytes) {
      ++count;
      if (byte == end) {
        lines.push_back(std::string(what) + " of " + std::to_string(count));
        count = 0;
      }
    }
    return lines;
  }
  std::size_t sent_ = 0;
  std::size_t received_ = 0;
};

class TracingDevice : public ::testing::Test {
 protected:
  // The first sink line is the legend, written when the traced device is built, before any open.
  std::vector<std::string> Body() const {
    return {sink.lines.begin() + 1, sink.lines.end()};  // after the legend
  }
  // The bytes are queued first and then taken in one Read of exactly their size, so each call is
  // one read as the trace sees it.
  void Feed(std::string_view hex) {
    const std::vector<std::uint8_t> bytes = Hex(hex);
    std::vector<std::uint8_t> buffer(bytes.size());
    fake.Queue(bytes);
    std::size_t got = 0;
    ASSERT_EQ(traced.Read(buffer.data(), buffer.size(), got), 0);
    ASSERT_EQ(got, bytes.size());
  }
  void Send(std::string_view hex) {
    const std::vector<std::uint8_t> bytes = Hex(hex);
    ASSERT_EQ(traced.Write(bytes.data(), bytes.size()), 0);
  }

  FakeSerialDevice fake;
  RecordingTraceSink sink;
  // Started at 1000 ms so that relative stamps differ from the clock's raw value.
  RecordingClock clock = [] {
    RecordingClock started;
    started.elapsed_ms = 1000;  // the trace counts from its own start
    return started;
  }();
  // Declared after fake, sink and clock because members are built in order and this one takes
  // references to them and writes the legend on construction.
  TracingSerialDevice traced{fake, sink, clock, std::make_unique<MarkerDecoder>()};
};

TEST_F(TracingDevice, RecordsOpenSettingsBytesBothWaysAndCloseWithTimeAndText) {
  ASSERT_EQ(sink.lines.size(), 1u);
  EXPECT_EQ(sink.lines[0].rfind("# serial trace: milliseconds since the start", 0), 0u);

  // Going through TCommPort shows that Reopen's setup leads to both the open line and the line
  // settings line.
  TCommPort port(traced);
  port.Reopen(kModuleBaud, "/dev/ttyUSB0");
  clock.elapsed_ms += 12;
  const std::vector<std::uint8_t> frame =
      Hex("02 81 54 61 72 76 65 78 4C 69 6E 6B 00 7E 7F 20 1B 03");
  port.WriteBlock(frame.data(), frame.size());
  clock.elapsed_ms += 3;
  fake.Queue(Hex("81 06 41 AA"));
  for (int i = 0; i < 4; ++i)
    port.ReadByte();
  clock.elapsed_ms += 1;
  port.Close();

  // The 18 sent bytes split into a line of 16 and a line of 2. The short line is padded so the
  // text column lines up, and both keep the stamp 12 because no time passes inside the write.
  EXPECT_EQ(Body(), (std::vector<std::string>{
                        "       0 -- open /dev/ttyUSB0",
                        "       0 -- line settings 19200 baud 8N1",
                        "      12 >> 02 81 54 61 72 76 65 78 4C 69 6E 6B 00 7E 7F 20 "
                        "|..TarvexLink.~. |",
                        "      12 >> 1B 03                                           |..|",
                        "      15 << 81 06 41 AA                                     |..A.|",
                        "      15 <= answer of 4",
                        "      16 -- close /dev/ttyUSB0",
                    }));
  EXPECT_EQ(fake.written, frame);  // passed on unchanged
}

// Twenty one-byte reads arrive 1 ms apart. The first 16 fill a line stamped 0, and the last 4
// start a line stamped 16. No 0xAA comes, so the send closes the open line and first reports the
// 20 unfinished bytes as dropped.
TEST_F(TracingDevice, BytesReadOneAtATimeFillLinesOfSixteenAndALineEndsWhenTheHostSends) {
  ASSERT_EQ(traced.Open("/dev/pts/3"), 0);
  for (int i = 0; i < 20; ++i) {
    Feed(Format("%02X", 0x30 + i));
    clock.elapsed_ms += 1;
  }
  Send("01");
  EXPECT_EQ(Body(), (std::vector<std::string>{
                        "       0 -- open /dev/pts/3",
                        "       0 << 30 31 32 33 34 35 36 37 38 39 3A 3B 3C 3D 3E 3F "
                        "|0123456789:;<=>?|",
                        "      16 << 40 41 42 43                                     |@ABC|",
                        "      20 <= dropped 20",
                        "      20 >> 01                                              |.|",
                    }));
}

// The frame line follows the sent hex line. The two reads "10 11" and "12 AA" merge into one hex
// line stamped 5, when its first byte came, while the answer line carries 6. After a decoded line,
// the next byte "13" starts a new hex line, which the purge then reports as dropped.
TEST_F(TracingDevice, FrameLinesFollowTheBytesThatCompleteThemAcrossSplitReads) {
  ASSERT_EQ(traced.Open("/dev/pts/3"), 0);
  Send("01 02 EE 03");
  clock.elapsed_ms += 5;
  Feed("10 11");
  clock.elapsed_ms += 1;
  Feed("12 AA");
  Feed("13");
  ASSERT_EQ(traced.Purge(), 0);
  EXPECT_EQ(Body(), (std::vector<std::string>{
                        "       0 -- open /dev/pts/3",
                        "       0 >> 01 02 EE 03                                     |....|",
                        "       0 >= frame of 3",
                        "       5 << 10 11 12 AA                                     |....|",
                        "       6 <= answer of 4",
                        "       6 << 13                                              |.|",
                        "       6 <= dropped 1",
                        "       6 -- purge",
                    }));
}

// Giving the fake this clock lets each 50 ms wait move time, so 101 empty waits reach 5050 ms and
// collapse into one line stamped at their end.
TEST_F(TracingDevice, ASilentLineIsOneLineSayingHowLongNothingCame) {
  ASSERT_EQ(traced.Open("/dev/pts/3"), 0);
  fake.clock = &clock;
  bool readable = true;
  for (int i = 0; i < 101; ++i)
    ASSERT_EQ(traced.WaitReadable(50, readable), 0);
  EXPECT_FALSE(readable);
  // Queued before the purge, this byte is counted as discarded in the purge line.
  fake.Queue(Hex("55"));  // a byte that lands while the purge looks
  ASSERT_EQ(traced.Purge(), 0);
  EXPECT_EQ(Body(), (std::vector<std::string>{
                        "       0 -- open /dev/pts/3",
                        "    5050 -- nothing received for 5050 ms",
                        "    5050 -- purge, 1 byte waiting discarded",
                    }));
}

// Each failure line carries the system's message text and errno value. The attempted write is
// still logged as a hex line before its failure line.
TEST_F(TracingDevice, FailuresAreRecordedWithTheSystemsTextAndPassedOn) {
  fake.open_errors["/dev/ttyS0"] = EACCES;
  EXPECT_EQ(traced.Open("/dev/ttyS0"), EACCES);
  ASSERT_EQ(traced.Open("/dev/ttyUSB0"), 0);
  fake.write_error = EIO;
  const std::vector<std::uint8_t> bytes = Hex("02 EE");
  EXPECT_EQ(traced.Write(bytes.data(), bytes.size()), EIO);
  fake.read_error = EBADF;
  std::uint8_t byte = 0;
  std::size_t got = 0;
  EXPECT_EQ(traced.Read(&byte, 1, got), EBADF);
  EXPECT_EQ(Body(), (std::vector<std::string>{
                        "       0 !! open /dev/ttyS0 failed: Permission denied (errno 13)",
                        "       0 -- open /dev/ttyUSB0",
                        "       0 >> 02 EE                                           |..|",
                        "       0 !! write of 2 bytes failed: Input/output error (errno 5)",
                        "       0 !! read failed: Bad file descriptor (errno 9)",
                    }));  // no frame line: the frame never went out
}

}  // namespace
}  // namespace ledsign
