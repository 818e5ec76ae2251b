/*
 * Tests the module's frame codec against the independent host builders. ParseHostFrame takes a
 * stuffed frame without its end byte and returns either a HostFrame or a Refusal. Stuff and
 * Unstuff escape the two control bytes. ReadReply and Acknowledgement build the module's answers.
 * A parameterised table corrupts one field of a valid read frame at a time and expects the
 * matching refusal.
 */
#include "sim/module_frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "support/hex.h"
#include "unit/sim/host_frames.h"

namespace ledsign::sim {
namespace {

using testing::Bytes;
using testing::Hex;

// Strips the end byte that StuffWithEnd appends, because ParseHostFrame takes the frame without
// it; the check catches a builder that did not end in 0x03.
Bytes WithoutEnd(Bytes stuffed) {
  EXPECT_EQ(stuffed.back(), 0x03);
  stuffed.pop_back();
  return stuffed;
}

TEST(ModuleFrame, ParsesTheFirstProbeAfterStart) {
  // 02 81 0A 00 18 E7 "TarvexLink" 00 00 00 FF FF FF 00 00, checksum low byte first.
  const Bytes probe =
      Hex("02 81 0A 00 18 E7 54 61 72 76 65 78 4C 69 6E 6B 00 00 00 FF FF FF 00 00 91 08");
  // The probe holds no 0x03 or 0x1B, so stuffing only adds the end byte and the literal bytes can
  // go to ParseHostFrame as they are.
  ASSERT_EQ(testing::StuffWithEnd(probe), testing::Probe(0x81));
  const ParsedFrame parsed = ParseHostFrame(probe);
  ASSERT_TRUE(parsed.frame) << RefusalText(parsed.error);
  EXPECT_EQ(parsed.frame->sequence, 0x81);
  EXPECT_EQ(parsed.frame->command, kCmdProbe);
  EXPECT_EQ(parsed.frame->address, 0u);
  EXPECT_EQ(parsed.frame->count, 0u);
}

TEST(ModuleFrame, WriteFrameCarriesStuffedControlBytesIntact) {
  // The data mixes both control bytes with their escape partners 0xFC and 0xE4, so the parser must
  // undo each escape exactly once.
  const Bytes data = Hex("03 1B 02 FC E4 03");
  const ParsedFrame parsed = ParseHostFrame(WithoutEnd(testing::Write(0xA8802, data, 0xFE)));
  ASSERT_TRUE(parsed.frame) << RefusalText(parsed.error);
  EXPECT_EQ(parsed.frame->address, 0xA8802u);
  EXPECT_EQ(parsed.frame->data, data);
}

TEST(ModuleFrame, StuffingRoundTripsAndRejectsBadEscapes) {
  const Bytes plain = Hex("00 02 03 1B FC E4 FF 03");
  const Bytes stuffed = Stuff(plain);
  // Each 0x03 becomes 1B FC and each 0x1B becomes 1B E4 (the original XOR 0xFF), while 0x02, 0xFC
  // and 0xE4 pass unchanged.
  EXPECT_EQ(stuffed, Hex("00 02 1B FC 1B E4 FC E4 FF 1B FC"));
  EXPECT_EQ(Unstuff(stuffed), plain);
  EXPECT_FALSE(Unstuff(Hex("00 1B")));     // escape at the very end
  // 1B 00 would decode to 0xFF, a byte Stuff never escapes, so it is refused.
  EXPECT_FALSE(Unstuff(Hex("1B 00 01")));  // escape of something never stuffed
}

// One table row: the test name, a builder for the stuffed bytes before the end byte, and the
// refusal the parser must give.
struct Corruption {
  const char* name;
  std::function<Bytes()> stuffed;  // before the end byte
  Refusal expected;
};

// Lets gtest print a failing row by its name instead of dumping the struct.
void PrintTo(const Corruption& row, std::ostream* os) {
  *os << row.name;
}

// Builds a valid read frame (sequence 0x90, six bytes at 0x88000) and overwrites one byte. By
// default it recomputes the checksum, so the patched field is the only thing wrong.
Bytes Patched(std::size_t offset, std::uint8_t value, bool fix_sum = true) {
  Bytes f = testing::PlainFrame(0x90, 0x12, 0x88000, 6);
  f[offset] = value;
  if (fix_sum) {
    // Drops the two old checksum bytes before appending the new sum.
    f.resize(f.size() - 2);
    testing::AppendSum(f, false);
  }
  return WithoutEnd(testing::StuffWithEnd(f));
}

class ModuleFrameValidation : public ::testing::TestWithParam<Corruption> {};

TEST_P(ModuleFrameValidation, RefusesWithItsReason) {
  const ParsedFrame parsed = ParseHostFrame(GetParam().stuffed());
  EXPECT_FALSE(parsed.frame);
  EXPECT_EQ(parsed.error, GetParam().expected) << RefusalText(parsed.error);
}

INSTANTIATE_TEST_SUITE_P(
    EveryField, ModuleFrameValidation,
    ::testing::Values(
        Corruption{"StartByte", [] { return Patched(0, 0x01); }, Refusal::kBadStart},
        Corruption{"SequenceBelowRange", [] { return Patched(1, 0x7F); }, Refusal::kBadSequence},
        Corruption{"SequenceFF", [] { return Patched(1, 0xFF); }, Refusal::kBadSequence},
        Corruption{"Length", [] { return Patched(2, 0x11); }, Refusal::kBadLength},
        Corruption{"CommandComplement", [] { return Patched(5, 0xEE); },
                   Refusal::kBadCommandComplement},
        Corruption{"Signature", [] { return Patched(6, 't'); }, Refusal::kBadSignature},
        Corruption{"AddressComplement", [] { return Patched(20, 0x00); },
                   Refusal::kBadAddressComplement},
        Corruption{"Checksum", [] { return Patched(24, 0x01, false); }, Refusal::kBadChecksum},
        Corruption{"WriteCountLongerThanData",
                   [] {
                     // The header announces four data bytes but only three follow, so the frame is
                     // refused on its count.
                     Bytes f = testing::PlainFrame(0x90, 0x11, 0x88000, 4, Hex("01 02 03"));
                     return WithoutEnd(testing::StuffWithEnd(f));
                   },
                   Refusal::kBadCount},
        Corruption{"ReadCarryingData",
                   [] {
                     // A read must carry no data, so one byte with count 1 is also refused on its
                     // count.
                     Bytes f = testing::PlainFrame(0x90, 0x12, 0x88000, 1, Hex("01"));
                     return WithoutEnd(testing::StuffWithEnd(f));
                   },
                   Refusal::kBadCount},
        Corruption{"TooShort", [] { return Hex("02 81 0A 00 18 E7"); }, Refusal::kTooShort},
        Corruption{"BadEscape",
                   [] {
                     // Inserts 1B 00 after the third byte of a valid probe, an escape that Stuff
                     // never writes.
                     Bytes f = WithoutEnd(testing::Probe());
                     f.insert(f.begin() + 3, {0x1B, 0x00});
                     return f;
                   },
                   Refusal::kBadStuffing},
        Corruption{"TooLong", [] { return Bytes(kMaxStuffedFrame + 1, 0x55); }, Refusal::kTooLong}),
    [](const ::testing::TestParamInfo<Corruption>& row) { return std::string(row.param.name); });

TEST(ModuleFrame, ReadReplyPutsTheDataAtOffset14AndStuffsEverything) {
  // Sequence 0x85 asks to read four bytes; the data holds both control bytes, so the reply needs
  // stuffing.
  HostFrame request{0x85, kCmdRead, 0xEFFE0, 4, {}};
  const Bytes data = Hex("03 1B 41 42");
  const Bytes reply = ReadReply(request, data);
  ASSERT_EQ(reply.back(), kEndByte);
  // The only 0x03 in the reply is the final end byte, which shows that the 0x03 in the data went
  // out stuffed.
  EXPECT_EQ(std::count(reply.begin(), reply.end(), kEndByte), 1);
  EXPECT_EQ(testing::ReplyData(reply, 4), data);
  const auto plain = Unstuff(std::span(reply).first(reply.size() - 1));
  ASSERT_TRUE(plain);
  // Un-stuffed, the reply is the header, the four data bytes and a two-byte checksum, and byte 1
  // echoes the request's sequence.
  EXPECT_EQ(plain->size(), kReplyHeaderSize + 4 + 2);
  EXPECT_EQ((*plain)[1], 0x85);
}

TEST(ModuleFrame, AcknowledgementSaysAcceptedOnlyInByte1) {
  // An acknowledgement holds the sequence, 0x06 or 0x15, the command byte and the refusal code,
  // which is 0x00 for kNone.
  EXPECT_EQ(Acknowledgement(0x81, kCmdProbe, Refusal::kNone),
            (std::array<std::uint8_t, 4>{0x81, 0x06, 0x18, 0x00}));
  EXPECT_EQ(Acknowledgement(0x90, kCmdErase, Refusal::kBadAddress),
            (std::array<std::uint8_t, 4>{0x90, 0x15, 0x10, 0x21}));
}

}  // namespace
}  // namespace ledsign::sim
