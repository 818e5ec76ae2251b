// The device operations over the real serial port code and a real pseudo-terminal, against the
// virtual module: what the module holds afterwards and the frames it saw.

#include <gtest/gtest.h>

#include "e2e/e2e_support.h"
#include "e2e/module_on_pty.h"
#include "protocol/direct_send.h"
#include "protocol/operations.h"
#include "signcmd/device_sign_link.h"
#include "sim/virtual_module.h"

namespace ledsign {
namespace {

using testing::Configuration;

using sim::Fault;
using sim::FaultKind;

bool BankValid(const TransferBlock& bank) {
  return ConfigImage::BankValid(std::span(bank).subspan(4094, 6));
}

std::vector<std::string> EraseLines(const sim::PtyModuleServer& server) {
  return testing::PrintedStarting(server, "erase ");
}

class DeviceOverPty : public testing::ModuleOnPty {};

TEST_F(DeviceOverPty, WriteOrdersTheBanksByTheirStatusAndLeavesBothEqualAndValid) {
  const std::vector<std::string> bank1_first = {
      "erase 0xA8000, 0 bytes: accepted", "erase 0xB0000, 0 bytes: accepted",
      "erase 0x88000, 0 bytes: accepted", "erase 0x90000, 0 bytes: accepted"};
  const std::vector<std::string> bank0_first = {bank1_first[2], bank1_first[3], bank1_first[0],
                                                bank1_first[1]};
  const TransferBlock old_bank = sim::SealedBank(Configuration(1000).Dump());
  struct Row {
    const char* name;
    bool bank0_valid, bank1_valid;
    bool answer;  // to "The program data is wrong ! ..."
    std::vector<std::string> erases;
  };
  const Row rows[] = {
      {"status 1", true, false, false, bank1_first},
      {"status 2", false, true, false, bank0_first},
      {"status 3", true, true, false, bank1_first},
      {"status 0, Yes", false, false, true, bank1_first},
      {"status 0, No", false, false, false, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    sim::ModuleSetup setup;
    if (row.bank0_valid)
      setup.banks[0] = old_bank;
    if (row.bank1_valid)
      setup.banks[1] = old_bank;
    Start(setup);
    hooks.questions.clear();
    hooks.answers = {row.answer};
    ConfigImage image = Configuration(2000);

    const Outcome outcome = WriteModule(context, image);

    EXPECT_EQ(hooks.questions.size(), row.bank0_valid || row.bank1_valid ? 0u : 1u);
    EXPECT_EQ(EraseLines(*server), row.erases);
    EXPECT_FALSE(port.IsOpen());
    if (row.erases.empty()) {
      EXPECT_EQ(outcome, Outcome::kFailed);
      EXPECT_FALSE(BankValid(server->Bank(0)));
      EXPECT_FALSE(BankValid(server->Bank(1)));
      continue;
    }
    EXPECT_EQ(outcome, Outcome::kSuccess);
    EXPECT_EQ(hooks.messages.back().text, "Transmit Success!");
    EXPECT_EQ(server->Bank(0), image.MakeTransferBlock());
    EXPECT_EQ(server->Bank(1), image.MakeTransferBlock());
    EXPECT_TRUE(BankValid(server->Bank(0)));
  }
}

TEST_F(DeviceOverPty, AFailedEraseOrWriteLeavesTheOtherBankValid) {
  const ConfigImage old_config = Configuration(1000);
  const TransferBlock old_bank = sim::SealedBank(old_config.Dump());
  struct Row {
    Fault fault;
    int intact_bank;  // bank 1 is written first; a failure there leaves bank 0 as it was
    bool new_data;    // the intact bank already holds the new configuration
  };
  const Row rows[] = {
      {{FaultKind::kRefuse, 0, 0x10, 1}, 0, false},  // bank 1's first erase
      {{FaultKind::kRefuse, 0, 0x11, 2}, 0, false},  // bank 1's second block
      {{FaultKind::kSilent, 0, 0x10, 3}, 1, true},   // bank 0's first erase: no answer at all
      {{FaultKind::kRefuse, 0, 0x11, 3}, 1, true},   // bank 0's first block
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message()
                 << sim::FaultKindName(row.fault.kind) << " at command 0x" << std::hex
                 << int{*row.fault.command} << " #" << row.fault.occurrence);
    sim::ModuleSetup setup;
    setup.banks = {old_bank, old_bank};
    setup.faults = {row.fault};
    Start(setup);
    ConfigImage image = Configuration(2000);

    EXPECT_EQ(WriteModule(context, image), Outcome::kFailed);

    EXPECT_EQ(hooks.messages.back().text, "Transmit Error!");
    EXPECT_FALSE(port.IsOpen());
    const TransferBlock intact = server->Bank(row.intact_bank);
    EXPECT_TRUE(BankValid(intact));
    EXPECT_EQ(intact, row.new_data ? image.MakeTransferBlock() : old_bank);
  }
}

TEST_F(DeviceOverPty, ReadRepairsADamagedBankZeroFromBankOne) {
  const ConfigImage good = Configuration(3000);
  sim::ModuleSetup setup;
  setup.banks = {sim::DamagedBank(Configuration(1000).Dump()), sim::SealedBank(good.Dump())};
  Start(setup);
  ConfigImage image;

  EXPECT_EQ(ReadModule(context, image), Outcome::kSuccess);

  EXPECT_TRUE(hooks.questions.empty());
  const TransferBlock good_bank = sim::SealedBank(good.Dump());
  EXPECT_TRUE(std::equal(good_bank.begin(), good_bank.begin() + 4096, image.Dump().begin()));
  EXPECT_EQ(server->Bank(0), server->Bank(1));
  EXPECT_EQ(EraseLines(*server), (std::vector<std::string>{"erase 0x88000, 0 bytes: accepted",
                                                           "erase 0x90000, 0 bytes: accepted"}));
  EXPECT_EQ(hooks.MessageTexts(), std::vector<std::string>{"Read Sucess!"});
  EXPECT_FALSE(port.IsOpen());
}

TEST_F(DeviceOverPty, VerifyComparesEverythingButTheChecksumBytes) {
  ConfigImage image = Configuration(4000);
  TransferBlock bank = image.MakeTransferBlock();
  bank[4094] ^= 0xFF;  // the module's checksum bytes differ from the image's
  bank[4095] ^= 0x0F;
  sim::ModuleSetup setup;
  setup.banks = {bank, bank};
  Start(setup);
  EXPECT_EQ(VerifyModule(context, image), Outcome::kSuccess);
  EXPECT_EQ(hooks.messages.back().text, "Verify Success!");

  // One data byte that differs: the probe went out as 0x81, the read as 0x82 = 130.
  bank[4093] ^= 0x01;
  setup.banks = {bank, bank};
  Start(setup);
  DeviceContext fresh(port, clock, hooks, enumerator);
  fresh.set_port_list({server->device_path()});
  EXPECT_EQ(VerifyModule(fresh, image), Outcome::kFailed);
  EXPECT_EQ(hooks.messages.back().text, "Verify Error! Htag = 130");
}

TEST_F(DeviceOverPty, PagesReachTheModuleByteForByte) {
  Start(sim::DemoSetup());
  // Bytes that travel stuffed twice (inside the record, then in the frame), an ID that wraps.
  EXPECT_EQ(DirectSend(context, PageRequest{223, kPageTypeRussian, kPageFormatText,
                                            std::string("A\x03\x1B\xFF", 4)}),
            Outcome::kSuccess);
  EXPECT_EQ(DirectSend(context, PageRequest{0, kPageTypeNormal, kPageFormatHex, "20212223"}),
            Outcome::kSuccess);
  EXPECT_EQ(hooks.MessageTexts(), (std::vector<std::string>{"Send Success!", "Send Success!"}));

  const std::vector<sim::PageRecord> pages = server->Pages();
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].sequence, 0x81);  // the probe's, not the carrying frame's
  EXPECT_EQ(pages[0].id, 223);
  EXPECT_EQ(pages[0].type, 'r');
  EXPECT_EQ((std::vector<int>{pages[0].month, pages[0].day, pages[0].hour, pages[0].minute}),
            (std::vector<int>{12, 7, 1, 22}));
  EXPECT_EQ(pages[0].text, (std::vector<std::uint8_t>{0x41, 0x03, 0x1B, 0xFF}));
  EXPECT_EQ(pages[1].sequence, 0x83);
  EXPECT_EQ(pages[1].type, 'a');
  EXPECT_EQ(pages[1].text, (std::vector<std::uint8_t>{0x20, 0x21, 0x22, 0x23}));
  EXPECT_TRUE(port.IsOpen());  // left open; the next module search closes it
}

TEST_F(DeviceOverPty, ACommandSetSendsTheResetTheMessageAndTheChangedSettings) {
  const std::vector<std::string> always = {"TXLEDDEFAULT",
                                           "TXLEDMESG=Tarvex Wireless LED Moving Sign...",
                                           "TXLEDDATE=261207", "TXLEDTIME=012205"};
  struct Row {
    std::vector<std::string> settings;
    std::vector<std::string> more;  // after the date and time commands
  };
  const Row rows[] = {
      {{}, {}},
      {{"TXLEDSHTM=3"}, {"TXLEDSHTM=3"}},
      {{"TXLEDSHTM=003"}, {}},
      {{"TXLEDSEQU=1"}, {}},
      {{"TXLEDSEQU=0", "TXLEDTYPE=a"}, {"TXLEDTYPE=a", "TXLEDSEQU=0"}},
  };
  for (const Row& row : rows) {
    Start(sim::DemoSetup());
    CommandSet set;
    set.SetDateTime(clock.now);
    for (const std::string& setting : row.settings)
      ASSERT_EQ(AssignSetting(set, setting), std::nullopt);

    EXPECT_EQ(SendCommandSet(set, context), SendOutcome::Success);

    std::vector<std::string> sent;
    for (const sim::PageRecord& page : server->Pages()) {
      EXPECT_EQ(page.id, 0);
      EXPECT_EQ(page.type, 'a');
      sent.emplace_back(page.text.begin(), page.text.end());
    }
    std::vector<std::string> expected = always;
    expected.insert(expected.end(), row.more.begin(), row.more.end());
    EXPECT_EQ(sent, expected);
    EXPECT_EQ(hooks.messages.back().text, "Send Success!");
    EXPECT_EQ(hooks.progress_max, kSendProgressMax);
    EXPECT_TRUE(port.IsOpen());
  }
}

TEST_F(DeviceOverPty, NoOtherOperationStartsWhileACommandSetIsSent) {
  Start(sim::DemoSetup());
  ConfigImage image = Configuration(5000);
  std::vector<Outcome> attempts;
  // The send sets its progress maximum once the module is found, in the middle of the operation;
  // waiting for bytes may or may not let window events run, depending on how fast the module is.
  hooks.on_progress_max = [&](int) {
    if (attempts.empty())
      attempts.push_back(WriteModule(context, image));
  };
  EXPECT_EQ(SendCommandSet(CommandSet(), context), SendOutcome::Success);
  EXPECT_EQ(attempts, std::vector<Outcome>{Outcome::kBusy});
  EXPECT_TRUE(EraseLines(*server).empty());
  EXPECT_EQ(server->Pages().size(), 2u);  // the reset and the message
}

}  // namespace
}  // namespace ledsign
