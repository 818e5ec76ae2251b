/*
 * Drives a VirtualModule directly with host frames from host_frames.h, then checks its answers and
 * banks. Receive takes any run of bytes, keeps an unfinished frame for the next call, and returns
 * one answer for each complete frame. The tests cover acknowledgements, the identification blocks,
 * the starting banks, and flash-like erase and write. They also cover refusals that leave memory
 * untouched, frames split across or sharing calls, endless noise, and decoded pages with their
 * printed lines.
 */
#include "sim/virtual_module.h"

#include <gtest/gtest.h>

#include "support/hex.h"
#include "unit/sim/host_frames.h"

namespace ledsign::sim {
namespace {

using testing::Bytes;
using testing::Hex;

// Start addresses of the two configuration banks in module memory.
constexpr std::uint32_t kBank0 = 0x88000;
constexpr std::uint32_t kBank1 = 0xA8000;

class VirtualModuleTest : public ::testing::Test {
 protected:
  // Feeds one complete frame and expects exactly one answer.
  ModuleAnswer Send(const Bytes& frame) {
    auto answers = module_->Receive(frame);
    EXPECT_EQ(answers.size(), 1u);
    return answers.empty() ? ModuleAnswer{} : answers.front();
  }
  // Accepted means a full four-byte acknowledgement with 0x06 in byte 1.
  static bool Accepted(const ModuleAnswer& a) { return a.bytes.size() == 4 && a.bytes[1] == 0x06; }
  Bytes ReadBytes(std::uint32_t address, std::uint16_t count) {
    // Goes through a read frame rather than the bank accessor, so the reply format is checked as
    // well.
    return testing::ReplyData(Send(testing::Read(address, count)).bytes, count);
  }
  void Reset(const ModuleSetup& setup) { module_ = std::make_unique<VirtualModule>(setup); }

  // Each test starts from the demo setup, and Reset swaps in another one.
  std::unique_ptr<VirtualModule> module_ = std::make_unique<VirtualModule>(DemoSetup());
};

TEST_F(VirtualModuleTest, ProbeIsAcknowledgedWithItsSequenceByte) {
  const auto answer = Send(testing::Probe(0xFE));
  EXPECT_EQ(answer.bytes, Hex("FE 06 18 00"));
}

TEST_F(VirtualModuleTest, IdentificationBlocksReadAsTheHostExpects) {
  const std::string text = "POCSAGV02.43";
  // The demo setup uses the same text for the model and the version.
  EXPECT_EQ(ReadBytes(kModelBlock, 12), Bytes(text.begin(), text.end()));
  EXPECT_EQ(ReadBytes(kVersionBlock, 12), Bytes(text.begin(), text.end()));

  ModuleSetup setup;
  setup.model = "FLEX  V01.00";
  setup.version = std::nullopt;
  Reset(setup);
  // A six-byte read returns only the first six bytes of the model block.
  EXPECT_EQ(ReadBytes(kModelBlock, 6), Hex("46 4C 45 58 20 20"));
  // With no version set, the version block reads as erased 0xFF.
  EXPECT_EQ(ReadBytes(kVersionBlock, 12), Bytes(12, 0xFF));
}

TEST_F(VirtualModuleTest, StartingBanksFollowTheSetup) {
  const auto sealed = SealedBank(DefaultConfiguration());
  // Sealed and damaged banks both carry valid tail words, but only the sealed one is intact.
  EXPECT_TRUE(ConfigImage::BankValid(std::span(sealed).subspan(4094)));
  EXPECT_TRUE(ConfigImage::Intact(sealed));
  const auto damaged = DamagedBank(DefaultConfiguration());
  EXPECT_TRUE(ConfigImage::BankValid(std::span(damaged).subspan(4094)));
  EXPECT_FALSE(ConfigImage::Intact(damaged));

  ModuleSetup setup;
  setup.banks[1] = damaged;
  Reset(setup);
  // A default setup leaves bank 0 without an image, so its tail reads as erased.
  EXPECT_EQ(ReadBytes(kBank0 + 4094, 6), Bytes(6, 0xFF));
  const Bytes read1 = ReadBytes(kBank1, 4100);
  // Compares the read-back against the first 4100 bytes of the damaged bank.
  EXPECT_TRUE(std::equal(read1.begin(), read1.end(), damaged.begin()));
}

TEST_F(VirtualModuleTest, EraseWriteReadRoundTripsABank) {
  // Two 2054-byte blocks overlapping by four bytes, as the host writes a bank.
  Bytes image(4104);
  for (std::size_t i = 0; i < image.size(); ++i)
    image[i] = static_cast<std::uint8_t>(i * 7);
  const Bytes first(image.begin(), image.begin() + 2054);
  const Bytes second(image.begin() + 2050, image.end());
  const auto erase = Send(testing::Erase(kBank1));
  EXPECT_TRUE(Accepted(erase));
  // An accepted erase reports one sector's erase time as busy time, which the paced server then
  // waits out.
  EXPECT_EQ(erase.busy_ms, kSectorEraseMs);
  EXPECT_TRUE(Accepted(Send(testing::Erase(0xB0000))));
  EXPECT_TRUE(Accepted(Send(testing::Write(kBank1, first))));
  EXPECT_TRUE(Accepted(Send(testing::Write(kBank1 + 2050, second))));
  EXPECT_EQ(ReadBytes(kBank1, 4104), image);
  // Bank 0 is in other sectors and stays as it was.
  EXPECT_TRUE(ConfigImage::Intact(module_->Bank(0)));
}

TEST_F(VirtualModuleTest, WritingWithoutEraseOnlyClearsBits) {
  const Bytes before = ReadBytes(kBank0, 4);
  // Without an erase, a write ANDs into the stored bytes, as flash does: bits only go from 1 to 0.
  ASSERT_TRUE(Accepted(Send(testing::Write(kBank0, Hex("0F 0F 0F 0F")))));
  Bytes expected = before;
  for (auto& b : expected)
    b &= 0x0F;
  EXPECT_EQ(ReadBytes(kBank0, 4), expected);
  // The changed bytes no longer match the bank's checksum.
  EXPECT_FALSE(ConfigImage::Intact(module_->Bank(0)));

  // Erasing a sector sets all of it, and only it, to 0xFF.
  ASSERT_TRUE(Accepted(Send(testing::Erase(kBank0))));
  TransferBlock erased;
  erased.fill(0xFF);
  EXPECT_EQ(module_->Bank(0), erased);
  EXPECT_TRUE(ConfigImage::Intact(module_->Bank(1)));
}

// A frame to refuse, its test name, and the code expected in byte 3 of the refusal.
struct Refused {
  const char* name;
  Bytes frame;
  std::uint8_t reason;
};

void PrintTo(const Refused& row, std::ostream* os) {
  *os << row.name;
}

class VirtualModuleRefusal : public ::testing::TestWithParam<Refused> {};

TEST_P(VirtualModuleRefusal, RefusesAndChangesNothing) {
  VirtualModule module(DemoSetup());
  // Takes a copy of both banks so the test can show the refusal changed neither.
  const auto banks_before = std::make_pair(module.Bank(0), module.Bank(1));
  const auto answers = module.Receive(GetParam().frame);
  ASSERT_EQ(answers.size(), 1u);
  ASSERT_EQ(answers[0].bytes.size(), 4u);
  EXPECT_EQ(answers[0].bytes[1], 0x15);
  EXPECT_EQ(answers[0].bytes[3], GetParam().reason);
  EXPECT_EQ(std::make_pair(module.Bank(0), module.Bank(1)), banks_before);
  EXPECT_FALSE(module.printed().empty());  // a refusal is always reported
}

// Flips bit 0 of the checksum's high byte, which PlainFrame appends last.
Bytes CorruptWrite() {
  Bytes f = testing::PlainFrame(0x83, 0x11, kBank0, 2, Hex("00 00"));
  f.back() ^= 0x01;  // checksum
  return testing::StuffWithEnd(f);
}

// As the row names show: 0x0B is the checksum code and 0x21 marks addresses the module will not
// touch. 0x0A is an erase that carries a count, 0x20 an unknown command and 0x22 a broken page
// record.
INSTANTIATE_TEST_SUITE_P(
    Frames, VirtualModuleRefusal,
    ::testing::Values(
        Refused{"WriteWithBadChecksum", CorruptWrite(), 0x0B},
        Refused{"EraseNotASectorStart", testing::Erase(kBank0 + 0x100), 0x21},
        Refused{"EraseOfTheModelBlockSector", testing::Erase(0xE8000), 0x21},
        Refused{"WriteToTheVersionBlock", testing::Write(kVersionBlock, Hex("00")), 0x21},
        Refused{"WritePastTheDataArea", testing::Write(0xDFFFF, Hex("00 00")), 0x21},
        Refused{"ReadPastTheMemory", testing::Read(0xFFFF0, 0x20), 0x21},
        Refused{"EraseWithACount",
                testing::StuffWithEnd(testing::PlainFrame(0x82, 0x10, kBank0, 4)), 0x0A},
        Refused{"UnknownCommand", testing::StuffWithEnd(testing::PlainFrame(0x82, 0x13, kBank0, 0)),
                0x20},
        Refused{"DataFrameWithBrokenRecord", testing::Data(Hex("02 81 21 61 03")), 0x22}),
    [](const ::testing::TestParamInfo<Refused>& row) { return std::string(row.param.name); });

TEST_F(VirtualModuleTest, FramesMaySpanReadsAndShareThem) {
  const Bytes probe = testing::Probe(0x81);
  const Bytes erase = testing::Erase(kBank0, 0x82);
  // Ten bytes of a probe give no answer yet; the module keeps them until the rest arrives.
  EXPECT_TRUE(module_->Receive(std::span(probe).first(10)).empty());
  Bytes rest(probe.begin() + 10, probe.end());
  rest.insert(rest.end(), erase.begin(), erase.end());
  // The probe's tail and a whole erase arrive in one call, and both are answered in order.
  const auto answers = module_->Receive(rest);
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0].bytes, Hex("81 06 18 00"));
  EXPECT_EQ(answers[1].bytes, Hex("82 06 10 00"));
}

TEST_F(VirtualModuleTest, AFrameThatNeverEndsIsDroppedAndRefused) {
  // Three times the largest stuffed frame, with no end byte; nothing is answered until the 0x03
  // arrives.
  const Bytes noise(kMaxStuffedFrame * 3, 0x55);
  EXPECT_TRUE(module_->Receive(noise).empty());
  const auto answers = module_->Receive(Hex("03"));
  ASSERT_EQ(answers.size(), 1u);
  // The overlong frame is then refused with code 0x0C.
  EXPECT_EQ(answers[0].bytes[3], 0x0C);
  EXPECT_EQ(Send(testing::Probe()).bytes[1], 0x06);  // and the next frame is fine
}

TEST_F(VirtualModuleTest, PagesAreDecodedAndPrinted) {
  // Page id 223 of type 'a', dated 12-31 23:59, encoded with the offsets that PageRecord adds.
  const Bytes record = testing::PageRecord(223, 'a', "TXLEDBZ=ON", 0x81, 12, 31, 23, 59);
  EXPECT_EQ(Send(testing::Data(record)).bytes, Hex("82 06 16 00"));
  ASSERT_EQ(module_->pages().size(), 1u);
  const PageRecord& page = module_->pages()[0];
  EXPECT_EQ(page.id, 223);
  EXPECT_EQ(page.sequence, 0x81);
  EXPECT_EQ(page.month, 12);
  EXPECT_EQ(page.minute, 59);
  EXPECT_EQ(std::string(page.text.begin(), page.text.end()), "TXLEDBZ=ON");
  EXPECT_EQ(module_->printed().back(),
            "page id 223, normal ('a'), 12-31 23:59, seq 0x81, 10 bytes: \"TXLEDBZ=ON\" -> sign "
            "setting TXLEDBZ = \"ON\"");
}

TEST(PageRecordText, DescribesSignCommandsAndOddBytes) {
  PageRecord page;
  // Reuses one default PageRecord and changes only its text.
  const auto line = [&page](const std::string& text) {
    page.text.assign(text.begin(), text.end());
    return DescribePage(page);
  };
  EXPECT_NE(line("TXLEDDEFAULT").find("-> sign reset to its defaults"), std::string::npos);
  EXPECT_NE(line("TXLEDMESG=Hello").find("-> sign default message \"Hello\""), std::string::npos);
  // Control bytes print as \x escapes, and a quote is escaped with a backslash.
  EXPECT_NE(line(std::string("A\x03\x1B\"", 4)).find("\"A\\x03\\x1B\\\"\""), std::string::npos);
  // Plain text gets no -> explanation.
  EXPECT_EQ(line("Hello").find("->"), std::string::npos);
}

TEST(PageRecordDecoding, TextWithControlBytesSurvivesBothStuffings) {
  // 0x03, 0x1B and 0x02 are stuffed once in the record and again in the data frame, and both
  // stuffings must be undone.
  const std::string text("\x03\x1B\x02", 3);
  VirtualModule module(DemoSetup());
  const auto answers = module.Receive(testing::Data(testing::PageRecord(0, 'r', text)));
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].bytes[1], 0x06);
  ASSERT_EQ(module.pages().size(), 1u);
  EXPECT_EQ(module.pages()[0].text, Hex("03 1B 02"));
  // The record type byte survives decoding as well as the text.
  EXPECT_EQ(module.pages()[0].type, 'r');
}

}  // namespace
}  // namespace ledsign::sim
