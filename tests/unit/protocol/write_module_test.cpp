/*
 * Tests WriteModule, which packs the profile, checks the frequency, searches for the module and
 * checks its firmware. It then erases and writes both banks one at a time and reads each back.
 * BankStatus, the sealing of check words and VerifyModule are tested here too. The order in which
 * the banks are written is chosen so that a valid copy survives a failure midway, and the recorded
 * erase frames and bank contents prove it. Failures at each stage are checked for what they leave
 * behind: messages, the status text, the last write1 report, the port state and whether any erase
 * went out.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "image/image_layout.h"
#include "protocol/banks.h"
#include "protocol/frame.h"
#include "protocol/module_search.h"
#include "protocol/operations.h"
#include "protocol_fixture.h"
#include "support/hex.h"

namespace ledsign {
namespace {

using testing::ScriptedModule;

class WriteModuleTest : public testing::ProtocolTest {
 protected:
  // A signed program with preset 5, so its image differs from the fixture's banks.
  WriteModuleTest() {
    program.StampSignature();
    program.set_band_preset(5);
  }
  // The banks in the order their first sector was erased.
  std::vector<int> EraseOrder() const {
    // Each bank takes more than one erase, so only erases at a bank's start address are kept and
    // mapped to 0 or 1.
    std::vector<int> banks;
    for (const auto& c : module.Received(kCmdErase))
      if (c.address == layout::BankAddress(0) || c.address == layout::BankAddress(1))
        banks.push_back(c.address == layout::BankAddress(0) ? 0 : 1);
    return banks;
  }
  // Compares every stored byte of the bank with the transfer block from its start.
  bool BankHolds(int bank, const TransferBlock& block) const {
    const std::vector<std::uint8_t> stored = module.Bank(bank);
    return std::equal(stored.begin(), stored.end(), block.begin());
  }
  ConfigImage program;
};

TEST_F(WriteModuleTest, WritesBothBanksAndReadsEachBack) {
  EXPECT_EQ(WriteModule(context, program), Outcome::kSuccess);
  EXPECT_EQ(hooks.MessageTexts(), std::vector<std::string>{"Transmit Success!"});
  // MakeTransferBlock gives the block that each bank should now hold.
  const TransferBlock block = program.MakeTransferBlock();
  EXPECT_TRUE(BankHolds(0, block));
  EXPECT_TRUE(BankHolds(1, block));
  EXPECT_EQ(hooks.packs, 1);
  EXPECT_EQ(hooks.write1, (std::vector<bool>{false, true}));
  EXPECT_EQ(hooks.status(), " Ready");
  EXPECT_EQ(hooks.frequency_exits, 2);  // checked before the search, encoded after identifying
  EXPECT_FALSE(port.IsOpen());
  // Two erases and two 2054-byte blocks at offsets 0 and 2050 per bank.
  const auto writes = module.Received(kCmdWrite);
  ASSERT_EQ(writes.size(), 4u);
  // The first bank written starts at 0xA8000. BankStatus reads bank 1's check words under that
  // address, at 0xA8FFE, so bank 1 goes first when both banks are valid.
  EXPECT_EQ(writes[0].address, 0xA8000u);
  EXPECT_EQ(writes[1].address, 0xA8000u + 2050);
  EXPECT_EQ(writes[1].count, 2054);
  EXPECT_EQ(module.Received(kCmdErase).size(), 4u);
  EXPECT_EQ(module.Received(kCmdErase)[1].address, 0xB0000u);
  // Reconnecting lets BankStatus read both banks' check words after the write; 3 means both are
  // consistent.
  context.set_port_list({kModulePort});
  ASSERT_TRUE(ConnectModule(context));
  EXPECT_EQ(BankStatus(context), 3);
}

struct OrderCase {
  const char* name;
  bool bank0_valid;
  bool bank1_valid;
  std::vector<int> order;
};

void PrintTo(const OrderCase& row, std::ostream* out) {
  *out << row.name;
}

class BankOrder : public WriteModuleTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(BankOrder, TheOnlyValidCopyIsWrittenLast) {
  // Erasing a bank leaves its check words inconsistent.
  if (!GetParam().bank0_valid)
    module.EraseBank(0);
  if (!GetParam().bank1_valid)
    module.EraseBank(1);
  // The yes is used only when neither bank is valid, as the answer to the overwrite question.
  hooks.answers = {true};
  EXPECT_EQ(WriteModule(context, program), Outcome::kSuccess);
  // A lone valid copy is written last, so it survives if writing the first bank fails. With no
  // valid copy or two, bank 1 goes first.
  EXPECT_EQ(EraseOrder(), GetParam().order);
  EXPECT_EQ(hooks.questions.size(), GetParam().bank0_valid || GetParam().bank1_valid ? 0u : 1u);
  // The second bank is written with the waiting texts.
  EXPECT_EQ(std::count(hooks.statuses.begin(), hooks.statuses.end(), " Waiting ......"), 3);
}

INSTANTIATE_TEST_SUITE_P(Status, BankOrder,
                         ::testing::Values(OrderCase{"None", false, false, {1, 0}},
                                           OrderCase{"OnlyBank0", true, false, {1, 0}},
                                           OrderCase{"OnlyBank1", false, true, {0, 1}},
                                           OrderCase{"Both", true, true, {1, 0}}),
                         [](const ::testing::TestParamInfo<OrderCase>& row) {
                           return row.param.name;
                         });

TEST_F(WriteModuleTest, NoValidBankAndNoWritesNothing) {
  module.EraseBank(0);
  module.EraseBank(1);
  // Neither bank is valid and the user declines to overwrite, so the Write stops before any erase.
  hooks.answers = {false};
  EXPECT_EQ(WriteModule(context, program), Outcome::kFailed);
  const Message question{"The program data is wrong ! Are you sure to overwrite ?", "Version",
                         Icon::Exclamation};
  EXPECT_EQ(hooks.questions, std::vector<Message>{question});
  EXPECT_TRUE(module.Received(kCmdErase).empty());
  EXPECT_FALSE(port.IsOpen());
  EXPECT_EQ(hooks.write1.back(), true);
  EXPECT_EQ(hooks.status(), " Ready");
}

TEST_F(WriteModuleTest, AFlexModuleIsRefusedWithNothingWritten) {
  // The model block names FLEX firmware, so the Write refuses after identifying the module and
  // before any erase or write.
  module.SetModel("FLEX  V02.43");
  EXPECT_EQ(WriteModule(context, program), Outcome::kFailed);
  EXPECT_EQ(hooks.MessageTexts(), std::vector<std::string>{"The firmware is not POCSAG ! "});
  EXPECT_TRUE(module.Received(kCmdErase).empty());
  EXPECT_TRUE(module.Received(kCmdWrite).empty());
  EXPECT_FALSE(port.IsOpen());
  EXPECT_EQ(hooks.write1.back(), true);
}

TEST_F(WriteModuleTest, OldFirmwareReencodesTheFrequencyBeforeAnythingIsWritten) {
  module.SetVersion("POCSAGV01.10");
  // frames_at_exit keeps the frame count from the last frequency callback.
  std::size_t frames_at_exit = 0;
  hooks.on_frequency_exit = [&] { frames_at_exit = module.received.size(); };
  EXPECT_EQ(WriteModule(context, program), Outcome::kSuccess);
  EXPECT_EQ(hooks.new_firmware, (std::vector<bool>{true, false}));
  EXPECT_EQ(hooks.bandwidth_visible, std::vector<bool>{false});
  EXPECT_EQ(hooks.frequency_exits, 2);
  EXPECT_EQ(frames_at_exit, 3u);  // probe, model and version blocks; nothing written yet
  EXPECT_LT(frames_at_exit, module.received.size());
  // The written bank 0 carries the fields set for old firmware: 1 in the old-firmware byte and
  // 0xFF in the AES byte.
  EXPECT_EQ(module.Bank(0)[layout::kOldFirmware], 1);
  EXPECT_EQ(module.Bank(0)[layout::kAesOff], 0xFF);
}

TEST_F(WriteModuleTest, AProfileThatDoesNotPackStopsBeforeTheModuleSearch) {
  // Packing the profile fails, so no port is ever opened.
  hooks.pack_failure = PlainMessage("'ZZ' is not a valid integer value");
  EXPECT_EQ(WriteModule(context, program), Outcome::kFailed);
  EXPECT_EQ(hooks.MessageTexts(), std::vector<std::string>{"'ZZ' is not a valid integer value"});
  EXPECT_TRUE(device.opened.empty());
}

TEST_F(WriteModuleTest, ARefusedFrequencyStopsBeforeTheModuleSearch) {
  // Only one verdict is scripted: the first check, made before any port is opened, refuses.
  hooks.frequency_verdicts = {false};
  EXPECT_EQ(WriteModule(context, program), Outcome::kRejected);
  EXPECT_TRUE(device.opened.empty());
  EXPECT_TRUE(hooks.messages.empty());  // the rule has shown its own message
  EXPECT_TRUE(hooks.write1.empty());
  EXPECT_EQ(hooks.frequency_exits, 1);
}

TEST_F(WriteModuleTest, AFrequencyRefusedForTheModulesFirmwareStopsBeforeAnErase) {
  // The first check passes. The second, made after identifying the firmware, refuses, so the port
  // closes with nothing erased or asked.
  hooks.frequency_verdicts = {true, false};
  EXPECT_EQ(WriteModule(context, program), Outcome::kRejected);
  EXPECT_TRUE(module.Received(kCmdErase).empty());
  EXPECT_TRUE(module.Received(kCmdWrite).empty());
  EXPECT_TRUE(hooks.questions.empty());
  EXPECT_TRUE(hooks.messages.empty());
  EXPECT_FALSE(port.IsOpen());
  // The write1 hook got false at the start and true again on leaving.
  EXPECT_EQ(hooks.write1, (std::vector<bool>{false, true}));
  EXPECT_EQ(hooks.status(), " Ready");
}

struct StepCase {
  const char* name;
  std::uint8_t command;
  int occurrence;  // which command of that kind (0-based) fails
  ScriptedModule::Reaction reaction;
};

void PrintTo(const StepCase& row, std::ostream* out) {
  *out << row.name;
}

class FailingStep : public WriteModuleTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(FailingStep, LeavesTheOtherBankValid) {
  // Both banks start with the same valid image, so bank 1 is written first and bank 0 is the copy
  // that must survive.
  ConfigImage old_image;
  old_image.StampSignature();
  module.SetBank(0, old_image);
  module.SetBank(1, old_image);
  const std::vector<std::uint8_t> bank0_before = module.Bank(0);
  int seen = 0;
  // seen counts only commands of the chosen kind, because && skips seen++ for the others. The
  // occurrence-th command of that kind gets the scripted reaction.
  module.react = [&](const ScriptedModule::Command& c) {
    if (c.command == GetParam().command && seen++ == GetParam().occurrence)
      return GetParam().reaction;
    return ScriptedModule::Reaction::kAnswer;
  };
  EXPECT_EQ(WriteModule(context, program), Outcome::kFailed);
  EXPECT_EQ(hooks.messages.back(), PlainMessage("Transmit Error!"));
  // A failure in mid-transfer leaves the status ' Ready ......' rather than ' Ready'.
  EXPECT_EQ(hooks.status(), " Ready ......");
  EXPECT_FALSE(port.IsOpen());
  EXPECT_EQ(hooks.write1.back(), true);
  // Bank 1 went first and failed; bank 0 was never touched.
  EXPECT_EQ(module.Bank(0), bank0_before);
  // The check words are the six bytes at offset 4094 of the bank, and they still agree.
  EXPECT_TRUE(ConfigImage::BankValid(module.Load(layout::BankAddress(0) + 4094, 6)));
}

INSTANTIATE_TEST_SUITE_P(
    Steps, FailingStep,
    ::testing::Values(
        StepCase{"FirstEraseRefused", kCmdErase, 0, ScriptedModule::Reaction::kRefuse},
        StepCase{"SecondEraseRefused", kCmdErase, 1, ScriptedModule::Reaction::kRefuse},
        StepCase{"FirstBlockRefused", kCmdWrite, 0, ScriptedModule::Reaction::kRefuse},
        StepCase{"SecondBlockRefused", kCmdWrite, 1, ScriptedModule::Reaction::kRefuse},
        StepCase{"FirstEraseSilent", kCmdErase, 0, ScriptedModule::Reaction::kSilent},
        StepCase{"SecondBlockSilent", kCmdWrite, 1, ScriptedModule::Reaction::kSilent}),
    [](const ::testing::TestParamInfo<StepCase>& row) { return row.param.name; });

TEST_F(WriteModuleTest, AReadBackThatDiffersIsAVerifyErrorWithTheSequenceByte) {
  // Each full-block read first damages bank 1's data, so the read-back of bank 1 differs from what
  // was written.
  module.react = [this](const ScriptedModule::Command& c) {
    if (c.command == kCmdRead && c.count == layout::kTransferBlockSize)
      module.DamageBankData(1);
    return ScriptedModule::Reaction::kAnswer;
  };
  EXPECT_EQ(WriteModule(context, program), Outcome::kFailed);
  // The message names the sequence byte of the last frame the module received.
  const std::uint8_t sequence = module.received.back().sequence;
  EXPECT_EQ(hooks.MessageTexts(),
            std::vector<std::string>{"Verify Error! Htag = " + std::to_string(sequence)});
  EXPECT_TRUE(port.IsOpen());  // the next module search closes it
  EXPECT_EQ(hooks.write1.back(), true);
}

TEST_F(WriteModuleTest, APortErrorMidTransferIsReportedAndTheStateRestored) {
  // Each write frame arms an EIO on the device's waiting, so the transfer breaks in the middle.
  module.react = [this](const ScriptedModule::Command& c) {
    if (c.command == kCmdWrite)
      device.waiting_error = EIO;  // the adapter is unplugged
    return ScriptedModule::Reaction::kAnswer;
  };
  EXPECT_EQ(WriteModule(context, program), Outcome::kFailed);
  ASSERT_EQ(hooks.messages.size(), 1u);
  const std::string& text = hooks.messages[0].text;
  // The message names both the port and the system's text for the error.
  EXPECT_NE(text.find(kModulePort), std::string::npos) << text;
  EXPECT_NE(text.find(std::strerror(EIO)), std::string::npos) << text;
  EXPECT_FALSE(port.IsOpen());
  EXPECT_EQ(hooks.write1.back(), true);
  EXPECT_EQ(hooks.status(), " Ready");
  // busy is cleared, so later operations may start.
  EXPECT_FALSE(context.busy());
}

TEST_F(WriteModuleTest, ASecondOperationCannotStartWhileOneWaits) {
  std::vector<Outcome> nested;
  // During the Write's first pump a Read is started once, and it must return kBusy.
  hooks.on_pump = [&] {
    if (nested.empty())
      nested.push_back(ReadModule(context, program));
  };
  // No probe is answered, so the Write fails in its search.
  module.react = [](const ScriptedModule::Command& c) {
    return c.command == kCmdProbe ? ScriptedModule::Reaction::kSilent
                                  : ScriptedModule::Reaction::kAnswer;
  };
  const std::size_t frames_before = module.received.size();
  EXPECT_EQ(WriteModule(context, program), Outcome::kFailed);  // no module answers the probe
  EXPECT_EQ(nested, std::vector<Outcome>{Outcome::kBusy});
  EXPECT_EQ(module.received.size() - frames_before, 1u);      // only the one probe on its port
  EXPECT_EQ(ReadModule(context, program), Outcome::kFailed);  // afterwards it may run again
}

TEST(Banks, AnAllFfImageSealsToItsKnownCheckWords) {
  // An image of all 0xFF bytes is sealed, and the last six bytes of the block, from offset 4094,
  // hold fixed check words.
  TransferBlock block{};
  block.fill(0xFF);
  SealTransferBlock(block);
  EXPECT_EQ(std::vector<std::uint8_t>(block.begin() + 4094, block.end()),
            testing::Hex("EE 02 BB 57 44 A8"));
}

TEST_F(WriteModuleTest, BankStatusCountsConsistentCheckWordsOnly) {
  context.set_port_list({kModulePort});
  ASSERT_TRUE(ConnectModule(context));
  module.DamageBankData(0);  // data damaged, check words still consistent
  module.EraseBank(1);
  // Bank 0 counts despite its damaged data and bank 1 does not, so the status is 1; both banks
  // together gave 3 earlier.
  EXPECT_EQ(BankStatus(context), 1);
  // The check words are read from each bank at its address plus 0xFFE, bank 0 first.
  EXPECT_EQ(module.Received(kCmdRead).at(0).address, 0x88FFEu);
  EXPECT_EQ(module.Received(kCmdRead).at(1).address, 0xA8FFEu);
}

class VerifyModuleTest : public WriteModuleTest {
 protected:
  // Bank 0 starts as the program's image, so a verify passes until the program changes.
  VerifyModuleTest() { module.SetBank(0, program); }
};

TEST_F(VerifyModuleTest, PassesAlthoughTheChecksumBytesDiffer) {
  // Only bytes before layout::kChecksum are compared, so a different checksum still passes.
  program.SetBigEndian(layout::kChecksum, 2, 0x1234);
  EXPECT_EQ(VerifyModule(context, program), Outcome::kSuccess);
  EXPECT_EQ(hooks.MessageTexts(), std::vector<std::string>{"Verify Success!"});
  EXPECT_FALSE(port.IsOpen());
  EXPECT_EQ(hooks.write1, (std::vector<bool>{false, true}));
  EXPECT_TRUE(module.Received(kCmdWrite).empty());
}

TEST_F(VerifyModuleTest, ADifferentByteIsAVerifyError) {
  program.set_band_preset(1);
  context.set_port_list({kModulePort});
  EXPECT_EQ(VerifyModule(context, program), Outcome::kFailed);
  // The probe carried 0x81 and the read 0x82.
  EXPECT_EQ(hooks.MessageTexts(), std::vector<std::string>{"Verify Error! Htag = 130"});
  // The port stays open after a verify error.
  EXPECT_TRUE(port.IsOpen());
}

TEST_F(VerifyModuleTest, TheDescribedDifferencesFollowTheError) {
  program.set_band_preset(1);
  context.set_port_list({kModulePort});
  std::vector<std::uint8_t> described;
  VerifyOptions options;
  // The callback receives the module's bytes up to kChecksum. Its text goes to the details hook
  // after the error message.
  options.describe_differences = [&](std::span<const std::uint8_t> module_bytes) {
    described.assign(module_bytes.begin(), module_bytes.end());
    return std::string("the fields");
  };
  EXPECT_EQ(VerifyModule(context, program, options), Outcome::kFailed);
  EXPECT_EQ(hooks.MessageTexts(), std::vector<std::string>{"Verify Error! Htag = 130"});
  EXPECT_EQ(hooks.details, std::vector<std::string>{"the fields"});
  ASSERT_EQ(described.size(), layout::kChecksum);
  EXPECT_EQ(described[layout::kBandPreset], 5);  // the module's, not the program's
}

TEST_F(VerifyModuleTest, AsWrittenComparesWithWhatWriteWouldHaveWritten) {
  // What Write leaves in an old-firmware module: the version check's two fields.
  module.SetVersion("POCSAGV01.10");
  // The module holds what Write would leave, while the program itself does not carry those two
  // fields.
  ConfigImage written = program;
  written.set_old_firmware(1);
  written.set_aes_off(layout::kFlagOff);
  module.SetBank(0, written);

  ConfigImage as_it_stands = program;
  // Compared as it stands, the program differs in those two fields, and a plain verify never
  // checks the frequency.
  EXPECT_EQ(VerifyModule(context, as_it_stands), Outcome::kFailed);
  EXPECT_EQ(hooks.frequency_exits, 0);

  std::vector<std::uint8_t> module_bytes;
  // as_written applies Write's frequency checks and version fields before comparing, and
  // module_bytes receives the bytes read up to kChecksum.
  EXPECT_EQ(VerifyModule(context, program, {.as_written = true, .module_bytes = &module_bytes}),
            Outcome::kSuccess);
  EXPECT_EQ(hooks.messages.back(), PlainMessage("Verify Success!"));
  EXPECT_EQ(hooks.frequency_exits, 2);  // checked before the search, encoded after identifying
  EXPECT_EQ(module_bytes, std::vector<std::uint8_t>(written.Dump().begin(),
                                                    written.Dump().begin() + layout::kChecksum));
}

TEST_F(VerifyModuleTest, AsWrittenStopsOnARefusedFrequencyLikeWrite) {
  hooks.frequency_verdicts = {true, false};
  EXPECT_EQ(VerifyModule(context, program, {.as_written = true}), Outcome::kRejected);
  EXPECT_TRUE(hooks.messages.empty());
  EXPECT_EQ(module.Received(kCmdRead).size(), 1u);  // the version block only
  EXPECT_FALSE(port.IsOpen());
  EXPECT_EQ(hooks.write1.back(), true);
}

}  // namespace
}  // namespace ledsign
