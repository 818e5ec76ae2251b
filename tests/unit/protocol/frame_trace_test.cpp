/*
 * Checks the trace that turns the bytes on the serial line into readable lines. DescribeHostFrame
 * names a stuffed host frame's fields and appends a bracketed note for each field that does not
 * fit, and DescribeReply does the same for a module's reply. FrameTraceDecoder takes what the host
 * writes through Sent and what it reads through Received, in any chunks. It returns a line once an
 * acknowledgement or reply is whole, and Discard reports any answer that is missing, cut short or
 * left over. The frames come from BuildFrame and EncodeFrame and from the simulated module's
 * ReadReply.
 */
#include "protocol/frame_trace.h"

#include <gtest/gtest.h>

#include "protocol/frame.h"
#include "sim/module_frame.h"
#include "support/hex.h"

namespace ledsign {
namespace {

using testing::Hex;

// Everything before the end byte of a frame built by the program's own codec.
std::vector<std::uint8_t> Stuffed(const std::vector<std::uint8_t>& frame) {
  // DescribeHostFrame is given the line bytes without the end byte, so the 03 that EncodeFrame
  // appends is dropped, while stuffed 03 bytes inside stay as 1B FC.
  std::vector<std::uint8_t> line = EncodeFrame(frame);
  line.pop_back();
  return line;
}

std::vector<std::uint8_t> WithByte(std::vector<std::uint8_t> frame, std::size_t at,
                                   std::uint8_t value) {
  // Overwrites one byte of a built frame before stuffing, so one field goes wrong without touching
  // the others; at must be below the frame's size.
  frame[at] = value;
  return frame;
}

struct HostFrameCase {
  const char* name;
  std::vector<std::uint8_t> stuffed;
  // This is the exact line DescribeHostFrame must return for those bytes, notes included.
  const char* line;
};

void PrintTo(const HostFrameCase& row, std::ostream* out) {
  *out << row.name;
}

class HostFrameLine : public ::testing::TestWithParam<HostFrameCase> {};

TEST_P(HostFrameLine, NamesTheFieldsAndWhatDoesNotFit) {
  EXPECT_EQ(DescribeHostFrame(GetParam().stuffed), GetParam().line);
}

// Data whose bytes need stuffing, so that the decoder must un-stuff before it counts.
const std::vector<std::uint8_t> kAwkwardData = Hex("03 1B 03 1B 00");

// The command shows in hex with its name, sequence and address in hex, and length and count in
// decimal; length is 10 plus the count (22 for the 12-byte read). ChecksumWrong lowers byte 24,
// the checksum's low byte, from 91 to 90. ComplementAndSignatureWrong zeroes the command
// complement at byte 5 and alters the first signature byte at byte 6, so the stored 0891 no longer
// matches the sum 07A6. DataShorterThanTheCount claims 2054 but carries 5 bytes.
INSTANTIATE_TEST_SUITE_P(
    Frames, HostFrameLine,
    ::testing::Values(
        HostFrameCase{"Probe", Stuffed(BuildFrame(0x81, kCmdProbe, 0, 0, {})),
                      "frame probe (18) seq=81 address=000000 length=10 count=0"},
        HostFrameCase{"Erase", Stuffed(BuildFrame(0x9A, kCmdErase, 0xB0000, 0, {})),
                      "frame erase (10) seq=9A address=0B0000 length=10 count=0"},
        HostFrameCase{"ReadOfTheVersionBlock", Stuffed(BuildFrame(0xFE, kCmdRead, 0xFEFF0, 12, {})),
                      "frame read (12) seq=FE address=0FEFF0 length=22 count=12"},
        HostFrameCase{"WriteWithStuffedData",
                      Stuffed(BuildFrame(0x82, kCmdWrite, 0x88806, 5, kAwkwardData)),
                      "frame write (11) seq=82 address=088806 length=15 count=5"},
        HostFrameCase{"ChecksumWrong",
                      Stuffed(WithByte(BuildFrame(0x81, kCmdProbe, 0, 0, {}), 24, 0x90)),
                      "frame probe (18) seq=81 address=000000 length=10 count=0 "
                      "[checksum 0890, the bytes sum to 0891]"},
        HostFrameCase{
            "ComplementAndSignatureWrong",
            Stuffed(WithByte(WithByte(BuildFrame(0x81, kCmdErase, 0x88000, 0, {}), 5, 0x00), 6,
                             'X')),
            "frame erase (10) seq=81 address=088000 length=10 count=0 "
            "[command complement 00] [signature wrong] "
            "[checksum 0891, the bytes sum to 07A6]"},
        HostFrameCase{"DataShorterThanTheCount",
                      Stuffed(BuildFrame(0x83, kCmdWrite, 0x88000, 2054, kAwkwardData)),
                      "frame write (11) seq=83 address=088000 length=2064 count=2054 "
                      "[5 data bytes]"},
        HostFrameCase{"NoStartByte", Hex("41 42 43"), "not a frame: 3 bytes before the end byte"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(FrameTraceDecoder, AnAcknowledgementInPiecesGivesOneLineWhenWhole) {
  FrameTraceDecoder decoder;
  const std::vector<std::uint8_t> probe = EncodeFrame(BuildFrame(0x81, kCmdProbe, 0, 0, {}));
  // A frame may reach the decoder in more than one write.
  EXPECT_TRUE(decoder.Sent(std::span(probe).first(10)).empty());
  // The line comes out only when the rest of the frame, with its end byte, arrives.
  EXPECT_EQ(decoder.Sent(std::span(probe).subspan(10)),
            std::vector<std::string>{"frame probe (18) seq=81 address=000000 length=10 count=0"});
  // An acknowledgement is four bytes: the sequence, 06 for accepted, the command, and a fourth
  // byte. No line comes until all four are in.
  EXPECT_TRUE(decoder.Received(Hex("81")).empty());
  EXPECT_TRUE(decoder.Received(Hex("06 18")).empty());
  EXPECT_EQ(decoder.Received(Hex("00")), std::vector<std::string>{"ack accepted [81 06 18 00]"});
  // After a whole acknowledgement nothing is pending, so Discard has nothing to report.
  EXPECT_TRUE(decoder.Discard().empty());

  const std::vector<std::uint8_t> erase = EncodeFrame(BuildFrame(0x82, kCmdErase, 0x88000, 0, {}));
  // The erase is sent whole, and 15 in the second place of the answer makes it a refusal.
  decoder.Sent(erase);
  EXPECT_EQ(decoder.Received(Hex("82 15 10 21")),
            std::vector<std::string>{"ack refused [82 15 10 21]"});
}

TEST(FrameTraceDecoder, AReplyInPiecesEndsAtTheFirstEndByteAfterFifteenBytes) {
  FrameTraceDecoder decoder;
  // Only sequence, command, address and count are used; ReadReply builds the module's answer to
  // this read from them and the given data.
  sim::HostFrame read{
      .sequence = 0x84, .command = kCmdRead, .address = 0x88FFE, .count = 6, .data = {}};
  decoder.Sent(EncodeFrame(BuildFrame(read.sequence, kCmdRead, read.address, read.count, {})));
  // The data carry bytes that are stuffed on the line.
  std::vector<std::uint8_t> reply = sim::ReadReply(read, Hex("03 1B 55 AA 03 03"));
  // An end byte among the first fifteen is not the end (the host drops it too).
  reply.insert(reply.begin() + 3, 0x03);
  std::vector<std::string> lines;
  // Feeds the reply seven bytes at a time, so that escapes and the stray end byte can fall across
  // a cut.
  for (std::size_t at = 0; at < reply.size(); at += 7) {
    const auto piece = std::span(reply).subspan(at, std::min<std::size_t>(7, reply.size() - at));
    const std::vector<std::string> got = decoder.Received(piece);
    // No line may appear before the last piece, which shows the early 03 was not taken as the end.
    EXPECT_TRUE(got.empty() || at + piece.size() == reply.size()) << "cut at byte " << at;
    lines.insert(lines.end(), got.begin(), got.end());
  }
  // length=16 is 10 plus the count of 6, and data=6 counts the unstuffed data bytes.
  EXPECT_EQ(lines, std::vector<std::string>{
                       "reply read (12) seq=84 address=088FFE length=16 count=6 data=6"});
}

TEST(FrameTraceDecoder, DiscardReportsAnAnswerMissingOrCutShortAndBytesOutOfTurn) {
  FrameTraceDecoder decoder;
  // With nothing sent, nothing is awaited.
  EXPECT_TRUE(decoder.Discard().empty());

  decoder.Sent(EncodeFrame(BuildFrame(0x81, kCmdProbe, 0, 0, {})));
  // A probe awaits a four-byte acknowledgement, and Discard reports that none came.
  EXPECT_EQ(decoder.Discard(), std::vector<std::string>{"no ack"});

  decoder.Sent(EncodeFrame(BuildFrame(0x82, kCmdProbe, 0, 0, {})));
  decoder.Received(Hex("82 06"));
  // Two of the four acknowledgement bytes arrived, and Discard shows them.
  EXPECT_EQ(decoder.Discard(), std::vector<std::string>{"incomplete ack: 2 of 4 bytes [82 06]"});

  decoder.Sent(EncodeFrame(BuildFrame(0x83, kCmdRead, 0xEFFE0, 12, {})));
  // A read awaits a reply rather than an acknowledgement.
  EXPECT_EQ(decoder.Discard(), std::vector<std::string>{"no reply"});
  decoder.Sent(EncodeFrame(BuildFrame(0x83, kCmdRead, 0xEFFE0, 17, {})));  // length 0x1B, stuffed
  // Count 17 makes the length 27, which is 0x1B and is stuffed on the line, yet the decoder still
  // recognises the read.
  EXPECT_EQ(decoder.Discard(), std::vector<std::string>{"no reply"});
  decoder.Sent(EncodeFrame(BuildFrame(0x84, kCmdRead, 0xEFFE0, 12, {})));
  decoder.Received(Hex("02 84 16 00 12 ED"));
  // Six reply bytes arrived with no end byte after them.
  EXPECT_EQ(decoder.Discard(), std::vector<std::string>{"incomplete reply: 6 bytes, no end byte"});

  decoder.Sent(EncodeFrame(BuildFrame(0x85, kCmdProbe, 0, 0, {})));
  EXPECT_EQ(decoder.Received(Hex("85 06 18 00 FF FF FF")),
            std::vector<std::string>{"ack accepted [85 06 18 00]"});
  // The acknowledgement takes only its four bytes. The three FF after it belong to no frame, and
  // Discard reports them.
  EXPECT_EQ(decoder.Discard(), std::vector<std::string>{"3 bytes received that answer no frame"});
}

TEST(FrameTraceDecoder, AReplyThatIsNotShapedLikeOneIsShownByItsSize) {
  // Seventeen bytes that do not parse as a reply header are described only by their count.
  EXPECT_EQ(DescribeReply(Hex("55 55 55 55 55 55 55 55 55 55 55 55 55 55 55 55 55")),
            "reply of 17 bytes, header not recognised");
  sim::HostFrame read{
      .sequence = 0x90, .command = kCmdRead, .address = 0xEFFE0, .count = 2, .data = {}};
  std::vector<std::uint8_t> reply = sim::ReadReply(read, Hex("41 42"));
  reply.pop_back();      // the end byte
  reply.back() ^= 0x01;  // the checksum's high byte
  // Flipping bit 0 of the high byte turns the stored 051F into 041F, while the bytes still sum to
  // 051F. DescribeReply takes the reply without its end byte.
  EXPECT_EQ(DescribeReply(reply),
            "reply read (12) seq=90 address=0EFFE0 length=12 count=2 data=2 "
            "[checksum 041F, the bytes sum to 051F]");
}

}  // namespace
}  // namespace ledsign
