/*
 * Tests the page record builder and the two senders that put a record on the link. Record builds a
 * record for a fixed time and fails the test if a Message comes back instead. It unstuffs
 * everything but the final end byte, so expectations read the raw header, length, text and
 * checksum. The SendPage cases run on a context that ConnectModule has already joined to the
 * scripted module, so the probe has used sequence 0x81. DirectSend runs its own search and is
 * checked for what it shows and what it closes.
 */
#include "protocol/page.h"

#include <gtest/gtest.h>

#include "protocol/commands.h"
#include "protocol/direct_send.h"
#include "protocol/frame.h"
#include "protocol/module_search.h"
#include "protocol_fixture.h"
#include "support/hex.h"

namespace ledsign {
namespace {

using testing::Hex;

// Every record built without an explicit time carries this moment, so the time bytes in the header
// stay fixed across tests.
const LocalDateTime kNewYear{2024, 1, 1, 0, 0, 0};

std::vector<std::uint8_t> Record(const PageRequest& request, std::uint8_t sequence = 0x81,
                                 const LocalDateTime& time = kNewYear) {
  // The result holds either the stuffed bytes or a Message that explains a refusal. A refusal
  // fails the test here and yields an empty vector.
  auto built = BuildPageRecord(request, sequence, time);
  if (const Message* message = std::get_if<Message>(&built)) {
    ADD_FAILURE() << message->text;
    return {};
  }
  const auto& stuffed = std::get<std::vector<std::uint8_t>>(built);
  // The last stuffed byte is the end byte, which is dropped before unstuffing, so the returned
  // vector ends with the two checksum bytes.
  return Unstuff(std::span(stuffed).first(stuffed.size() - 1));
}

TEST(PageRecord, HeaderChecksumAndEndByte) {
  // Page 0 gives the third byte 0x21 (0 + 33), and 'a' is 0x61. Bytes 8 and 9 hold the text length
  // 2. The checksum is the sum of all twelve bytes before it:
  // 0x02+0x81+0x21+0x61+0x21+0x21+0x20+0x20+0x00+0x02+0x41+0x42 = 0x020C.
  const std::vector<std::uint8_t> record = Record(PageRequest{0, 'a', 0, "AB"});
  // The sum 0x020C goes big-endian, unlike a frame's.
  EXPECT_EQ(record, Hex("02 81 21 61 21 21 20 20 00 02 41 42 02 0C"));

  const LocalDateTime evening{2024, 12, 31, 23, 59, 0};
  // A different sequence, page, format letter and time show which header byte follows which input.
  // Page 223 turns into 0x00 because 223 + 33 = 256.
  const std::vector<std::uint8_t> late = Record({223, 'r', 0, ""}, 0x90, evening);
  EXPECT_EQ(std::vector<std::uint8_t>(late.begin() + 1, late.begin() + 8),
            Hex("90 00 72 2C 3F 37 5B"));
  // Page numbers above 255 are not refused but wrap: 300 + 33 = 333, which gives 77.
  EXPECT_EQ(Record({300, 'a', 0, ""})[2], (300 + 33) % 256);
}

TEST(PageRecord, HexFormatSendsOneBytePerPair) {
  // With format 1 the eight hex digits become four bytes, so the length field reads 4. The same
  // text in format 0 goes out as eight characters.
  const std::vector<std::uint8_t> hex = Record(PageRequest{0, 'a', 1, "20212223"});
  EXPECT_EQ(std::vector<std::uint8_t>(hex.begin() + 8, hex.end() - 2), Hex("00 04 20 21 22 23"));
  const std::vector<std::uint8_t> text = Record(PageRequest{0, 'a', 0, "20212223"});
  EXPECT_EQ(std::vector<std::uint8_t>(text.begin() + 8, text.begin() + 10), Hex("00 08"));
}

TEST(PageRecord, HexFormatRefusesOddOrNonHexText) {
  // Each text fails for a different reason: an odd digit count, a non-hex digit, a space inside,
  // and a sign.
  for (const char* text : {"202", "2G", "2 21", "-1"}) {
    auto built = BuildPageRecord(PageRequest{0, 'a', 1, text}, 0x81, kNewYear);
    ASSERT_TRUE(std::holds_alternative<Message>(built)) << text;
    EXPECT_EQ(std::get<Message>(built), PlainMessage("Please Input Heximal!"));
  }
}

TEST(PageRecord, ControlBytesInsideTheTextAreStuffed) {
  // Both text bytes are control bytes. Each turns into a pair that starts with 0x1B, so together
  // they fill stuffed offsets 10 to 13.
  auto built = BuildPageRecord(PageRequest{0, 'a', 0, std::string("\x03\x1b", 2)}, 0x81, kNewYear);
  const auto& stuffed = std::get<std::vector<std::uint8_t>>(built);
  EXPECT_EQ(std::vector<std::uint8_t>(stuffed.begin() + 10, stuffed.begin() + 14),
            Hex("1B FC 1B E4"));
  // After stuffing, the only 0x03 left is the end byte, so no text byte can end the record early.
  EXPECT_EQ(std::count(stuffed.begin(), stuffed.end(), 0x03), 1);
}

TEST(PageRecord, MustFit3000BytesStuffed) {
  // 12 bytes of header and checksum plus the end byte: 2987 text bytes fit exactly.
  auto fits = BuildPageRecord(PageRequest{0, 'a', 0, std::string(2987, 'A')}, 0x81, kNewYear);
  ASSERT_TRUE(std::holds_alternative<std::vector<std::uint8_t>>(fits));
  EXPECT_EQ(std::get<std::vector<std::uint8_t>>(fits).size(), 3000u);
  // One more text byte makes 3001 stuffed bytes, and the record is refused.
  auto over = BuildPageRecord(PageRequest{0, 'a', 0, std::string(2988, 'A')}, 0x81, kNewYear);
  EXPECT_TRUE(std::holds_alternative<Message>(over));
  // Stuffing counts: 1500 escape bytes take 3000 on the link.
  auto stuffed = BuildPageRecord(PageRequest{0, 'a', 0, std::string(1500, '\x1b')}, 0x81, kNewYear);
  EXPECT_TRUE(std::holds_alternative<Message>(stuffed));
  // Far beyond the limit the result is still a Message, not a shortened record.
  auto huge = BuildPageRecord(PageRequest{0, 'a', 0, std::string(70000, 'A')}, 0x81, kNewYear);
  EXPECT_TRUE(std::holds_alternative<Message>(huge));
}

// Each test starts with the module already found on its own port, so SendPage needs no search.
class SendPageTest : public testing::ProtocolTest {
 protected:
  void SetUp() override {
    context.set_port_list({kModulePort});
    ASSERT_TRUE(ConnectModule(context));
    // Clearing here leaves clock.waits holding only what the send itself waited.
    clock.waits.clear();
  }
};

TEST_F(SendPageTest, CarriesTheRecordInADataFrameWithTheNextSequence) {
  clock.now = LocalDateTime{2024, 1, 1, 0, 0, 0};
  EXPECT_EQ(SendPage(context, PageRequest{0, 'a', 0, "TXLEDDEFAULT"}), PageResult::kSent);
  const auto data = module.Received(kCmdData);
  ASSERT_EQ(data.size(), 1u);
  EXPECT_EQ(data[0].sequence, 0x82);  // the probe carried 0x81
  EXPECT_EQ(data[0].address, 0u);
  // The data frame's payload is the stuffed record with its end byte. Dropping that byte and
  // unstuffing gives the same header that Record builds for page 0.
  auto record = Unstuff(std::span(data[0].data).first(data[0].data.size() - 1));
  EXPECT_EQ(std::vector<std::uint8_t>(record.begin(), record.begin() + 8),
            Hex("02 81 21 61 21 21 20 20"));
  EXPECT_EQ(std::string(record.begin() + 10, record.end() - 2), "TXLEDDEFAULT");
  // A successful send is followed by exactly one pause, of 1500 with the flag false.
  EXPECT_EQ(clock.waits, (std::vector<testing::RecordingClock::Wait>{{false, 1500}}));
  EXPECT_FALSE(context.link().link_error());
}

TEST_F(SendPageTest, ARefusalSetsTheFlagAndStillPauses) {
  // The module refuses every frame, so SendPage reports kLinkError and sets the link's error flag
  // instead of showing a message. It still takes the same 1500 pause.
  module.react = [](const auto&) { return testing::ScriptedModule::Reaction::kRefuse; };
  EXPECT_EQ(SendPage(context, PageRequest{0, 'a', 0, "X"}), PageResult::kLinkError);
  EXPECT_TRUE(context.link().link_error());
  EXPECT_EQ(clock.Count(false, 1500), 1);
  EXPECT_TRUE(hooks.messages.empty());
}

TEST_F(SendPageTest, ARejectedTextSendsNothing) {
  const std::size_t before = module.received.size();
  // An odd-length hex text is refused before any frame goes out. There is no frame, no pause and
  // no link error, only the message shown through the hooks.
  EXPECT_EQ(SendPage(context, PageRequest{0, 'a', 1, "2"}), PageResult::kRejected);
  EXPECT_EQ(module.received.size(), before);
  EXPECT_EQ(hooks.MessageTexts(), std::vector<std::string>{"Please Input Heximal!"});
  EXPECT_FALSE(context.link().link_error());
  EXPECT_TRUE(clock.waits.empty());
}

using DirectSendTest = testing::ProtocolTest;

// The senders only tell and close: the status bar is not theirs to change.
TEST_F(DirectSendTest, NoModuleShowsTheMessageClosesThePortAndLeavesTheStatus) {
  context.set_port_list({kSilentPort});
  // Only the silent port is listed, so the search finds no module and DirectSend fails.
  EXPECT_EQ(DirectSend(context, PageRequest{0, 'a', 0, "Alpha"}), Outcome::kFailed);
  EXPECT_EQ(hooks.MessageTexts(), std::vector<std::string>{"The target board is not found !"});
  EXPECT_TRUE(hooks.statuses.empty());
  EXPECT_FALSE(port.IsOpen());
  EXPECT_TRUE(module.Received(kCmdData).empty());
}

}  // namespace
}  // namespace ledsign
