/*
 * Tests ReadModule, which searches for the module, reads its identification and version blocks,
 * and then takes bank 0 into the program's image, turning to bank 1 when bank 0 is damaged. The
 * fixture gives bank 0, bank 1 and the program the band presets 2, 3 and 6. So the preset after a
 * read tells which bank was taken, and 6 means nothing was. The cases cover the repair of bank 0
 * from bank 1, the question asked when no copy can be confirmed, the read password, the format
 * tag, the firmware version and a module that never answers. Each failure must leave the program
 * untouched, skip the refresh hook and close the port.
 */
#include <gtest/gtest.h>

#include "image/image_layout.h"
#include "protocol/banks.h"
#include "protocol/frame.h"
#include "protocol/operations.h"
#include "protocol_fixture.h"

namespace ledsign {
namespace {

using testing::ScriptedModule;

class ReadModuleTest : public testing::ProtocolTest {
 protected:
  // Bank 1 is a copy of bank 0 with another preset, and both keep the stamped signature.
  ReadModuleTest() {
    module_image.StampSignature();
    module_image.set_band_preset(2);
    module.SetBank(0, module_image);
    bank1_image = module_image;
    bank1_image.set_band_preset(3);
    module.SetBank(1, bank1_image);
    program.set_band_preset(6);
  }

  // Only the first kImageSize bytes of a bank are image data to compare with the program's Dump().
  std::vector<std::uint8_t> ImageOf(const std::vector<std::uint8_t>& bank) {
    return std::vector<std::uint8_t>(bank.begin(), bank.begin() + layout::kImageSize);
  }
  std::vector<std::uint8_t> Program() {
    return std::vector<std::uint8_t>(program.Dump().begin(), program.Dump().end());
  }
  // Shared checks for every failure path: preset 6 shows nothing was loaded, no refresh was
  // requested, and the port is closed.
  void ExpectUnchangedAndClosed() {
    EXPECT_EQ(program.band_preset(), 6);
    EXPECT_EQ(hooks.refreshes, 0);
    EXPECT_FALSE(port.IsOpen());
  }

  ConfigImage module_image;
  ConfigImage bank1_image;
  ConfigImage program;
};

TEST_F(ReadModuleTest, TakesAnIntactBankZero) {
  // An intact bank 0 is taken as it is, and no write frame goes to the module.
  EXPECT_EQ(ReadModule(context, program), Outcome::kSuccess);
  EXPECT_EQ(Program(), ImageOf(module.Bank(0)));
  EXPECT_EQ(hooks.MessageTexts(), std::vector<std::string>{"Read Sucess!"});
  EXPECT_EQ(hooks.refreshes, 1);
  EXPECT_EQ(hooks.status(), " Ready");
  EXPECT_EQ(hooks.write1, std::vector<bool>{true});
  // There are two firmware reports, both true for the fixture's version block; a blank block makes
  // the second one false.
  EXPECT_EQ(hooks.new_firmware, (std::vector<bool>{true, true}));
  EXPECT_EQ(hooks.bandwidth_visible, std::vector<bool>{true});
  EXPECT_FALSE(port.IsOpen());
  EXPECT_TRUE(module.Received(kCmdWrite).empty());
}

TEST_F(ReadModuleTest, RepairsADamagedBankZeroFromBankOne) {
  // Bank 0's data are damaged while its check words stay consistent; bank 1 is intact.
  module.DamageBankData(0);
  EXPECT_EQ(ReadModule(context, program), Outcome::kSuccess);
  EXPECT_TRUE(hooks.questions.empty());
  // Preset 3 is bank 1's, and bank 0 was rewritten to match it without any question being asked.
  EXPECT_EQ(program.band_preset(), 3);
  EXPECT_EQ(module.Bank(0), module.Bank(1));
  // The repair writes with the waiting texts and gives the transfer block back.
  EXPECT_EQ(std::count(hooks.statuses.begin(), hooks.statuses.end(), " Waiting ......"), 2);
  EXPECT_FALSE(context.waiting_mode());
  // The repair leaves the context as it found it: waiting mode is off and the transfer block is
  // cleared.
  EXPECT_EQ(context.transfer_block(), TransferBlock{});
}

TEST_F(ReadModuleTest, AFailedRepairIsAReadError) {
  module.DamageBankData(0);
  // Every write frame is refused, so the repair of bank 0 cannot finish.
  module.react = [](const ScriptedModule::Command& c) {
    return c.command == kCmdWrite ? ScriptedModule::Reaction::kRefuse
                                  : ScriptedModule::Reaction::kAnswer;
  };
  EXPECT_EQ(ReadModule(context, program), Outcome::kFailed);
  EXPECT_EQ(hooks.MessageTexts(), std::vector<std::string>{"Read Error!"});
  EXPECT_EQ(hooks.status(), " Ready");
  ExpectUnchangedAndClosed();
}

// One row per combination of bank 1's state and the answer given to the question.
struct UnconfirmedCase {
  const char* name;
  bool bank1_erased;  // else its check words are consistent but its data damaged
  bool answer;
};

// Lets gtest print a row by its name.
void PrintTo(const UnconfirmedCase& row, std::ostream* out) {
  *out << row.name;
}

class UnconfirmedData : public ReadModuleTest,
                        public ::testing::WithParamInterface<UnconfirmedCase> {};

TEST_P(UnconfirmedData, AsksBeforeTakingBankZerosDamagedData) {
  module.DamageBankData(0);
  // Either way bank 1 offers no good copy, so only bank 0's damaged data remain.
  if (GetParam().bank1_erased)
    module.EraseBank(1);
  else
    module.DamageBankData(1);
  // The damaged bytes are captured before the read, so a yes can be checked to load them exactly.
  const std::vector<std::uint8_t> damaged = ImageOf(module.Bank(0));
  hooks.answers = {GetParam().answer};
  const Outcome outcome = ReadModule(context, program);
  const Message question{"Data Can not be confirmed ! Are you sure to copy it ?", "Version",
                         Icon::Exclamation};
  EXPECT_EQ(hooks.questions, std::vector<Message>{question});
  // Neither answer writes anything: a yes takes the damaged data as they are instead of repairing
  // them.
  EXPECT_TRUE(module.Received(kCmdWrite).empty());
  if (GetParam().answer) {
    EXPECT_EQ(outcome, Outcome::kSuccess);
    EXPECT_EQ(Program(), damaged);
  } else {
    EXPECT_EQ(outcome, Outcome::kFailed);
    // A no shows no message of its own.
    EXPECT_TRUE(hooks.messages.empty());
    EXPECT_EQ(hooks.status(), " Ready");
    EXPECT_EQ(hooks.write1, std::vector<bool>{true});
    ExpectUnchangedAndClosed();
  }
}

// The last argument names each instantiated test after its row.
INSTANTIATE_TEST_SUITE_P(Banks, UnconfirmedData,
                         ::testing::Values(UnconfirmedCase{"ErasedBankOneYes", true, true},
                                           UnconfirmedCase{"ErasedBankOneNo", true, false},
                                           UnconfirmedCase{"DamagedBankOneYes", false, true},
                                           UnconfirmedCase{"DamagedBankOneNo", false, false}),
                         [](const ::testing::TestParamInfo<UnconfirmedCase>& row) {
                           return row.param.name;
                         });

TEST_F(ReadModuleTest, AsksForTheReadPassword) {
  // The read password sits inside the image, so the module's bank must be set again after changing
  // it.
  module_image.SetText(layout::kReadPassword, 10, "0123456789");
  module.SetBank(0, module_image);
  hooks.inputs = {std::string("0123456789")};
  EXPECT_EQ(ReadModule(context, program), Outcome::kSuccess);
  EXPECT_EQ(hooks.input_prompts,
            std::vector<std::string>{"Check Read Password|Please Input Read Password|"});
  // The typed password now appears in the program, taken along with the rest of bank 0.
  EXPECT_EQ(program.read_password(), "0123456789");
}

TEST_F(ReadModuleTest, AWrongOrCancelledReadPasswordTakesNothing) {
  module_image.SetText(layout::kReadPassword, 10, "secret");
  module.SetBank(0, module_image);
  // A password that differs only in case fails the same way as a cancelled box, and neither loads
  // anything.
  for (const std::optional<std::string>& typed :
       {std::optional<std::string>("Secret"), std::optional<std::string>()}) {
    // Messages are cleared so each pass checks only its own.
    hooks.messages.clear();
    hooks.inputs = {typed};
    EXPECT_EQ(ReadModule(context, program), Outcome::kFailed);
    EXPECT_EQ(hooks.MessageTexts(), std::vector<std::string>{"Read Password Error !"});
    ExpectUnchangedAndClosed();
  }
}

TEST_F(ReadModuleTest, DataWithoutAKnownFormatTagAreDiscardedWithoutASuccessMessage) {
  // An unknown format tag in bank 0 makes the read discard the data, with a message and no
  // success.
  module_image.SetText(layout::kSignature, 6, "FLEX  ");
  module.SetBank(0, module_image);
  EXPECT_EQ(ReadModule(context, program), Outcome::kFailed);
  EXPECT_EQ(
      hooks.MessageTexts(),
      std::vector<std::string>{"The data of VRXM is not correct format, the data will discard !"});
  ExpectUnchangedAndClosed();

  // Rewriting the tag as 'SIGN_P' makes the same read succeed, so the tag alone caused the earlier
  // failure.
  module_image.SetText(layout::kSignature, 6, "SIGN_P");
  module.SetBank(0, module_image);
  EXPECT_EQ(ReadModule(context, program), Outcome::kSuccess);
}

TEST_F(ReadModuleTest, ABlankVersionBlockIsOldFirmware) {
  // A blank version block makes the second firmware report false and hides the bandwidth field.
  module.SetVersion("blank");
  EXPECT_EQ(ReadModule(context, program), Outcome::kSuccess);
  EXPECT_EQ(hooks.new_firmware, (std::vector<bool>{true, false}));
  EXPECT_EQ(hooks.bandwidth_visible, std::vector<bool>{false});
}

TEST_F(ReadModuleTest, AFailedVersionReadEndsWithReadError) {
  // Only the frame addressed to 0xFEFF0 goes unanswered; every other frame gets an answer.
  module.react = [](const ScriptedModule::Command& c) {
    return c.address == 0xFEFF0 ? ScriptedModule::Reaction::kSilent
                                : ScriptedModule::Reaction::kAnswer;
  };
  EXPECT_EQ(ReadModule(context, program), Outcome::kFailed);
  // The transmit error of the unanswered frame comes first, then the read error.
  EXPECT_EQ(hooks.MessageTexts(), (std::vector<std::string>{"Transmit Error!", "Read Error !"}));
  EXPECT_EQ(hooks.write1, std::vector<bool>{true});
  EXPECT_EQ(hooks.status(), " Ready");
  ExpectUnchangedAndClosed();
}

TEST_F(ReadModuleTest, AVersionThatIsNoNumberEndsWithTheConversionMessage) {
  // Non-digits where the version number belongs end the read with a conversion error message.
  module.SetVersion("POCSAGVxx.yy");
  EXPECT_EQ(ReadModule(context, program), Outcome::kFailed);
  EXPECT_EQ(hooks.MessageTexts(), std::vector<std::string>{"' x' is not a valid integer value"});
  EXPECT_EQ(hooks.write1, std::vector<bool>{true});
  ExpectUnchangedAndClosed();
}

TEST_F(ReadModuleTest, AnOldVersionSetsTheFirmwareFieldsUntilTheDataReplaceThem) {
  module.SetVersion("POCSAGV01.10");
  // The version read succeeds and then the bank 0 read goes unanswered. The read therefore fails
  // after the version check has already changed the program.
  module.react = [](const ScriptedModule::Command& c) {
    return c.address == layout::BankAddress(0) ? ScriptedModule::Reaction::kSilent
                                               : ScriptedModule::Reaction::kAnswer;
  };
  EXPECT_EQ(ReadModule(context, program), Outcome::kFailed);
  // Version 1.10 sets the old-firmware field to 1 and the AES field to 0xFF in the program. A
  // completed read would have replaced them with the bank data.
  EXPECT_EQ(program.old_firmware(), 1);
  EXPECT_EQ(program.aes_off(), 0xFF);
  EXPECT_EQ(hooks.MessageTexts(), std::vector<std::string>{"Transmit Error!"});
  EXPECT_FALSE(port.IsOpen());
}

TEST_F(ReadModuleTest, NoModuleFound) {
  // With no answer on either port, the status goes to ' Error' and then back to ' Ready'.
  module.react = [](const auto&) { return ScriptedModule::Reaction::kSilent; };
  EXPECT_EQ(ReadModule(context, program), Outcome::kFailed);
  EXPECT_EQ(hooks.MessageTexts(), std::vector<std::string>{"The target board is not found !"});
  EXPECT_EQ(hooks.statuses, (std::vector<std::string>{" Error", " Ready"}));
  ExpectUnchangedAndClosed();
}

}  // namespace
}  // namespace ledsign
