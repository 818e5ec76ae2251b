// The backup Write keeps before its first erase: the configuration Read would take, or none,
// and every way it can stop the Write while the module is still untouched.

#include <gtest/gtest.h>

#include <optional>

#include "image/image_layout.h"
#include "protocol/frame.h"
#include "protocol/operations.h"
#include "protocol_fixture.h"

namespace ledsign {
namespace {

// Keeps the images in memory and notes how many erases the module had seen at each save.
class MemoryBackupStore : public BackupStore {
 public:
  // Keeps a reference to the module so each save can note how many erase frames had arrived by
  // then.
  explicit MemoryBackupStore(const testing::ScriptedModule& module) : module_(module) {}
  // When failure is set, its text goes back through reason with nullopt and nothing is kept.
  // Otherwise the image is kept and named by its position, so the first save is 'backups/1.tbl'.
  std::optional<std::string> Save(const ConfigImage& image, std::string& reason) override {
    if (failure) {
      reason = *failure;
      return std::nullopt;
    }
    saved.push_back(image);
    // A recorded 0 proves the backup was taken before any erase reached the module.
    erases_before_save.push_back(module_.Received(kCmdErase).size());
    return "backups/" + std::to_string(saved.size()) + ".tbl";
  }

  std::optional<std::string> failure;
  std::vector<ConfigImage> saved;
  std::vector<std::size_t> erases_before_save;

 private:
  const testing::ScriptedModule& module_;
};

// Builds a signed image with a sealed checksum. Its first capcode shows which bank a backup came
// from.
ConfigImage WithCapcode(std::uint32_t capcode) {
  ConfigImage image;
  image.StampSignature();
  image.set_capcode(0, capcode);
  image.StampChecksum();
  return image;
}

std::vector<std::uint8_t> ImageBytesOf(const ConfigImage& image) {
  return {image.Dump().begin(), image.Dump().end()};
}

class WriteBackupTest : public testing::ProtocolTest {
 protected:
  // The program gets preset 5 and the banks get distinct capcodes. Every Write in these tests that
  // passes options uses the memory store.
  WriteBackupTest() {
    program.StampSignature();
    program.set_band_preset(5);
    module.SetBank(0, held0);
    module.SetBank(1, held1);
    options.backup = &store;
  }
  // Only the first kImageSize bytes of a bank hold the image.
  std::vector<std::uint8_t> BankImage(int bank) const {
    const std::vector<std::uint8_t> stored = module.Bank(bank);
    return {stored.begin(), stored.begin() + layout::kImageSize};
  }
  // True when both banks now hold the program's image.
  bool Written() const {
    return BankImage(0) == ImageBytesOf(program) && BankImage(1) == ImageBytesOf(program);
  }

  ConfigImage program;
  // These members are initialised before the constructor body runs, which hands them to the
  // module.
  ConfigImage held0 = WithCapcode(1111);
  ConfigImage held1 = WithCapcode(2222);
  MemoryBackupStore store{module};
  WriteOptions options;
};

TEST_F(WriteBackupTest, KeepsBankZeroBeforeTheFirstErase) {
  EXPECT_EQ(WriteModule(context, program, options), Outcome::kSuccess);
  ASSERT_EQ(store.saved.size(), 1u);
  // With both banks intact, the backup is bank 0's image.
  EXPECT_EQ(ImageBytesOf(store.saved[0]), ImageBytesOf(held0));
  EXPECT_EQ(store.erases_before_save, std::vector<std::size_t>{0});
  EXPECT_EQ(hooks.backup_reports, std::vector<std::string>{"Backup: backups/1.tbl"});
  EXPECT_EQ(hooks.MessageTexts(), std::vector<std::string>{"Transmit Success!"});
  EXPECT_TRUE(Written());
}

TEST_F(WriteBackupTest, ADamagedBankZeroIsNotRepairedFirstAndBankOneIsKept) {
  // Bank 0's data are damaged but its check words agree. The backup therefore falls to bank 1, and
  // the Write goes on without first repairing bank 0.
  module.DamageBankData(0);
  EXPECT_EQ(WriteModule(context, program, options), Outcome::kSuccess);
  ASSERT_EQ(store.saved.size(), 1u);
  EXPECT_EQ(ImageBytesOf(store.saved[0]), ImageBytesOf(held1));
  EXPECT_EQ(store.erases_before_save, std::vector<std::size_t>{0});
  EXPECT_EQ(module.Received(kCmdErase).size(), 4u);  // both banks once each: no repair
  EXPECT_TRUE(Written());
}

struct NothingToKeepCase {
  const char* name;
  // Puts the module into a state where it holds nothing worth keeping.
  std::function<void(testing::ScriptedModule&)> prepare;
};

void PrintTo(const NothingToKeepCase& row, std::ostream* out) {
  *out << row.name;
}

class NothingToKeep : public WriteBackupTest,
                      public ::testing::WithParamInterface<NothingToKeepCase> {};

TEST_P(NothingToKeep, NoBackupIsMadeAndTheModuleIsStillWritten) {
  GetParam().prepare(module);
  hooks.answers = {true};  // the overwrite question, where no bank's check words agree
  EXPECT_EQ(WriteModule(context, program, options), Outcome::kSuccess);
  EXPECT_TRUE(store.saved.empty());
  // The report says why no backup was made instead of failing the Write.
  EXPECT_EQ(hooks.backup_reports,
            std::vector<std::string>{"No backup: the module holds no valid configuration"});
  EXPECT_TRUE(Written());
}

INSTANTIATE_TEST_SUITE_P(Module, NothingToKeep,
                         ::testing::Values(NothingToKeepCase{"BothBanksErased",
                                                             [](testing::ScriptedModule& m) {
                                                               m.EraseBank(0);
                                                               m.EraseBank(1);
                                                             }},
                                           NothingToKeepCase{"BothBanksDamaged",
                                                             [](testing::ScriptedModule& m) {
                                                               m.DamageBankData(0);
                                                               m.DamageBankData(1);
                                                             }},
                                           NothingToKeepCase{"AForeignFormat",
                                                             [](testing::ScriptedModule& m) {
                                                               // Bank 0 gets an image tagged 'FLEX  ', which is not
                                                               // kept as a backup.
                                                               ConfigImage foreign;
                                                               foreign.SetText(layout::kSignature,
                                                                               6, "FLEX  ");
                                                               m.SetBank(0, foreign);
                                                             }}),
                         [](const ::testing::TestParamInfo<NothingToKeepCase>& row) {
                           return row.param.name;
                         });

struct PasswordCase {
  const char* name;
  std::optional<std::string> typed;  // nullopt: the box was cancelled
  bool refuse_without_password;      // as the command-line tool does
  bool answer;                       // to "Write without a backup?"
  // outcome is the expected result of WriteModule. saved tells whether the store should hold one
  // image. asked tells whether the 'Write without a backup?' question is expected.
  Outcome outcome;
  bool saved;
  bool asked;
};

void PrintTo(const PasswordCase& row, std::ostream* out) {
  *out << row.name;
}

class ReadProtected : public WriteBackupTest, public ::testing::WithParamInterface<PasswordCase> {
 protected:
  // The base constructor already put held0 into bank 0. After the password is added and the
  // checksum resealed, bank 0 must be set again, or the module would keep the image without the
  // password.
  ReadProtected() {
    held0.SetText(layout::kReadPassword, 10, "Secret");
    held0.StampChecksum();
    module.SetBank(0, held0);
  }
};

TEST_P(ReadProtected, TheReadPasswordDecidesBeforeAnythingIsErased) {
  const PasswordCase& row = GetParam();
  hooks.inputs = {row.typed};
  hooks.answers = {row.answer};
  // When refuse_without_password is set, a missing password ends the Write with this message
  // instead of the question.
  const Message refusal = PlainMessage("give the read password or skip the backup");
  if (row.refuse_without_password)
    options.refuse_without_password = refusal;

  EXPECT_EQ(WriteModule(context, program, options), row.outcome);
  // Every row is prompted once for the password, whether it is right or wrong.
  EXPECT_EQ(hooks.input_prompts,
            std::vector<std::string>{"Check Read Password|Please Input Read Password|"});
  EXPECT_EQ(store.saved.size(), row.saved ? 1u : 0u);
  const std::vector<Message> question{
      Message{"Write without a backup?", kAppTitle, Icon::Question}};
  EXPECT_EQ(hooks.questions, row.asked ? question : std::vector<Message>{});
  if (row.outcome == Outcome::kSuccess) {
    EXPECT_TRUE(Written());
    if (!row.saved) {
      EXPECT_EQ(hooks.backup_reports,
                std::vector<std::string>{"No backup: the read password was not given"});
    }
  } else {
    // A stopped Write has erased nothing. Bank 0 still holds held0, the port is closed, and the
    // last write1 report is true.
    EXPECT_TRUE(module.Received(kCmdErase).empty());
    EXPECT_EQ(BankImage(0), ImageBytesOf(held0));
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(hooks.write1.back(), true);
    EXPECT_EQ(hooks.messages,
              row.refuse_without_password ? std::vector<Message>{refusal} : std::vector<Message>{});
  }
}

// A right password saves the backup with no question. A wrong or cancelled one brings the
// question, unless the refusal option is set; then the Write stops with the refusal.
INSTANTIATE_TEST_SUITE_P(
    Password, ReadProtected,
    ::testing::Values(
        PasswordCase{"Right", "Secret", false, false, Outcome::kSuccess, true, false},
        PasswordCase{"WrongThenWriteWithout", "secret", false, true, Outcome::kSuccess, false,
                     true},
        PasswordCase{"CancelledThenNo", std::nullopt, false, false, Outcome::kFailed, false, true},
        PasswordCase{"WrongWhereNobodyIsAsked", "nope", true, true, Outcome::kFailed, false, false},
        PasswordCase{"RightWhereNobodyIsAsked", "Secret", true, false, Outcome::kSuccess, true,
                     false}),
    [](const ::testing::TestParamInfo<PasswordCase>& row) { return row.param.name; });

TEST_F(WriteBackupTest, ABackupThatCannotBeKeptStopsBeforeAnyErase) {
  // The store refuses the save with this reason, which the message quotes.
  store.failure = "backups: No space left on device";
  EXPECT_EQ(WriteModule(context, program, options), Outcome::kFailed);
  EXPECT_EQ(hooks.MessageTexts(),
            std::vector<std::string>{"The backup could not be saved (backups: No space left on "
                                     "device); nothing was written."});
  // Both banks untouched proves the failure stopped the Write before its first erase.
  EXPECT_TRUE(module.Received(kCmdErase).empty());
  EXPECT_EQ(BankImage(0), ImageBytesOf(held0));
  EXPECT_EQ(BankImage(1), ImageBytesOf(held1));
  EXPECT_FALSE(port.IsOpen());
  EXPECT_EQ(hooks.write1.back(), true);
  EXPECT_EQ(hooks.status(), " Ready");
}

TEST_F(WriteBackupTest, WithoutAStoreNothingIsReadBeforeTheErase) {
  // This call passes no options, so no store is given and no backup report is made.
  EXPECT_EQ(WriteModule(context, program), Outcome::kSuccess);
  EXPECT_TRUE(hooks.backup_reports.empty());
  // Only the two read-backs read a whole bank.
  std::size_t bank_reads = 0;
  // Only reads of a whole transfer block are counted; smaller reads, such as those of check words,
  // are left out.
  for (const auto& read : module.Received(kCmdRead))
    bank_reads += read.count == layout::kTransferBlockSize ? 1 : 0;
  EXPECT_EQ(bank_reads, 2u);
}

}  // namespace
}  // namespace ledsign
