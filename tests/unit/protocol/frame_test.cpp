/*
 * Checks the host's frame codec and command sending. BuildFrame lays out the start byte, sequence,
 * length, the command and its complement, the signature, the address and its complement, the
 * count, the data and a 16-bit checksum. EncodeFrame stuffs that and appends the end byte, while
 * Stuff, Unstuff, NextSequence and ReplyData are each checked on their own. The SendCommand tests
 * run against the scripted module of ProtocolTest, reopened on the module's port before each test,
 * and read back what the module received, the link error flag and the clock's waits.
 */
#include "protocol/frame.h"

#include <gtest/gtest.h>

#include "protocol/commands.h"
#include "protocol_fixture.h"
#include "support/hex.h"

namespace ledsign {
namespace {

using testing::Hex;

TEST(Frame, TheFirstProbeFrameAfterStart) {
  // Layout: 02 is the start byte and 81 the sequence. The length is 0x000A, which is 10 plus the
  // count. Then come the command 18 and its complement E7, the ten signature bytes, the address
  // 000000 and its complement FFFFFF, and the count 0000. Last is the checksum 0x0891, the sum of
  // every byte before it, stored low byte first.
  const std::vector<std::uint8_t> frame = BuildFrame(0x81, kCmdProbe, 0, 0, {});
  EXPECT_EQ(frame, Hex("02 81 0A 00 18 E7 54 61 72 76 65 78 4C 69 6E 6B 00 00 00 FF FF FF 00 00"
                       " 91 08"));
  // EncodeFrame only adds the end byte 03 here, because no byte of this frame needs stuffing.
  EXPECT_EQ(EncodeFrame(frame),
            Hex("02 81 0A 00 18 E7 54 61 72 76 65 78 4C 69 6E 6B 00 00 00 FF FF FF 00 00"
                " 91 08 03"));
}

TEST(Frame, AddressCountAndLengthAreLittleEndian) {
  const std::vector<std::uint8_t> frame = BuildFrame(0x90, kCmdRead, 0xA8FFE, 6, {});
  // Bytes 2 to 5 hold the length 16 (10 plus the count of 6), then the command 12 and its
  // complement ED.
  EXPECT_EQ(std::vector<std::uint8_t>(frame.begin() + 2, frame.begin() + 6), Hex("10 00 12 ED"));
  // The address 0A8FFE is stored as FE 8F 0A, then each byte complemented as 01 70 F5, then the
  // count 6 as 06 00.
  EXPECT_EQ(std::vector<std::uint8_t>(frame.begin() + 16, frame.begin() + 24),
            Hex("FE 8F 0A 01 70 F5 06 00"));
  // The frame is 24 header bytes and the 2-byte checksum, with no end byte before encoding.
  EXPECT_EQ(frame.size(), 26u);  // a read carries no data
}

struct StuffCase {
  const char* name;
  const char* plain;
  const char* stuffed;
};

void PrintTo(const StuffCase& row, std::ostream* out) {
  *out << row.name;
}

class Stuffing : public ::testing::TestWithParam<StuffCase> {};

// Each row is checked in both directions, so Unstuff must undo exactly what Stuff produced.
TEST_P(Stuffing, WorksBothWays) {
  EXPECT_EQ(Stuff(Hex(GetParam().plain)), Hex(GetParam().stuffed));
  EXPECT_EQ(Unstuff(Hex(GetParam().stuffed)), Hex(GetParam().plain));
}

// 0x03 becomes 1B FC and 0x1B becomes 1B E4, so each escape is followed by the byte's complement.
// 0x02 is left as it is, and empty input stays empty.
INSTANTIATE_TEST_SUITE_P(Bytes, Stuffing,
                         ::testing::Values(StuffCase{"EndByte", "41 03 42", "41 1B FC 42"},
                                           StuffCase{"Escape", "1B", "1B E4"},
                                           StuffCase{"StartByteStaysPlain", "02 02", "02 02"},
                                           StuffCase{"Both", "03 1B 03", "1B FC 1B E4 1B FC"},
                                           StuffCase{"Nothing", "", ""}),
                         [](const ::testing::TestParamInfo<StuffCase>& row) {
                           return row.param.name;
                         });

TEST(Frame, UnstuffingTakesAnyEscapedByte) {
  // Unstuff complements whatever byte follows 0x1B, not only FC and E4: 1B 00 gives FF and 1B 7F
  // gives 80.
  EXPECT_EQ(Unstuff(Hex("1B 00 1B 7F 44")), Hex("FF 80 44"));
}

TEST(Frame, ChecksumBytesAreStuffedAndOnlyTheEndByteIsPlain) {
  // A data byte 0x03 whose frame sums to 0x0903: data and checksum low byte both go stuffed.
  const std::vector<std::uint8_t> frame = BuildFrame(0xEE, kCmdData, 0, 1, Hex("03"));
  // The checksum is 0x0903, which is 0x0900 for the header plus the data byte 3. Its low byte 03
  // is therefore stuffed like the data, while the high byte 09 goes plain.
  EXPECT_EQ(EncodeFrame(frame),
            Hex("02 EE 0B 00 16 E9 54 61 72 76 65 78 4C 69 6E 6B 00 00 00 FF FF FF 01 00"
                " 1B FC 1B FC 09 03"));
}

TEST(Frame, SequenceRunsFrom0x80To0xFEAndWraps) {
  EXPECT_EQ(NextSequence(0x80), 0x81);
  EXPECT_EQ(NextSequence(0xFD), 0xFE);
  EXPECT_EQ(NextSequence(0xFE), 0x80);
}

TEST(Frame, ReplyDataStartAtOffset14AfterUnstuffing) {
  // A stuffed header byte (1B E4 at offset 3) shifts the raw offsets by one.
  const std::vector<std::uint8_t> raw =
      Hex("11 11 11 1B E4 11 11 11 11 11 11 11 11 11 11 1B FC 1B E4 44");
  // Unstuffed, the 20 raw bytes become 17. Offset 14 holds 03 (from 1B FC), then 1B (from 1B E4),
  // then 44, so three bytes are returned.
  EXPECT_EQ(ReplyData(raw, 3), Hex("03 1B 44"));
  EXPECT_EQ(ReplyData(raw, 5), Hex("03 1B 44 00 00"));  // short reply: zero
}

class SendCommandTest : public testing::ProtocolTest {
 protected:
  // Each test starts with the port open on the module, at the module's baud rate.
  void SetUp() override { port.Reopen(kModuleBaud, kModulePort); }
};

TEST_F(SendCommandTest, EveryFrameAdvancesTheSequenceAndTheFirstCarries0x81) {
  // The context starts at 0x80 and the sequence is advanced before each frame, so the first frame
  // on the line carries 0x81.
  EXPECT_EQ(context.sequence(), 0x80);
  EXPECT_TRUE(SendCommand(context, 0, 0, kCmdProbe));
  EXPECT_TRUE(SendCommand(context, 0x88000, 0, kCmdErase));
  ASSERT_EQ(module.received.size(), 2u);
  EXPECT_EQ(module.received[0].sequence, 0x81);
  EXPECT_EQ(module.received[1].sequence, 0x82);
  EXPECT_FALSE(context.link().link_error());
}

TEST_F(SendCommandTest, TheSecondWriteBlockEndsWithTheFourPaddingBytes) {
  context.transfer_block().fill(0x5A);
  // The fill is 0x5A, yet with the trailing argument 1 the last four of the 2054 data bytes are
  // not taken from the transfer block.
  EXPECT_TRUE(SendCommand(context, 0xA8000 + 2050, 2054, kCmdWrite, 1));
  const auto writes = module.Received(kCmdWrite);
  ASSERT_EQ(writes.size(), 1u);
  ASSERT_EQ(writes[0].data.size(), 2054u);
  EXPECT_EQ(std::vector<std::uint8_t>(writes[0].data.end() - 5, writes[0].data.end()),
            Hex("5A 77 11 00 00"));
}

TEST_F(SendCommandTest, ARefusalSetsTheFlagWithoutAMessage) {
  module.react = [](const auto&) { return testing::ScriptedModule::Reaction::kRefuse; };
  EXPECT_TRUE(SendCommand(context, 0x88000, 0, kCmdErase));  // the acknowledgement did arrive
  // A refusal is recorded only in link_error, with no message shown.
  EXPECT_TRUE(context.link().link_error());
  EXPECT_TRUE(hooks.messages.empty());
}

TEST_F(SendCommandTest, ADataFrameIsAcknowledgedWithPreciseWaits) {
  module.react = [](const auto&) { return testing::ScriptedModule::Reaction::kSilent; };
  EXPECT_FALSE(SendData(context, Hex("41 42")));
  // With no acknowledgement, SendData counts 1001 waits of 2 ms with the precise flag set before
  // it gives up.
  EXPECT_EQ(clock.Count(true, 2), 1001);
  EXPECT_TRUE(context.link().link_error());
  EXPECT_TRUE(hooks.messages.empty());
  EXPECT_EQ(module.received.at(0).command, kCmdData);
  EXPECT_EQ(module.received.at(0).data, Hex("41 42"));
}

TEST_F(SendCommandTest, AClosedPortSetsTheFlag) {
  port.Close();
  // With the port closed the frame cannot go out, so the call fails and sets link_error.
  EXPECT_FALSE(SendCommand(context, 0xEFFE0, 12, kCmdRead));
  EXPECT_TRUE(context.link().link_error());
}

}  // namespace
}  // namespace ledsign
