/*
 * Tests BackupFolder, which saves a configuration image under a name built from the time, the
 * capcode and the frequency, and the functions that choose the default folder on Linux and on
 * Windows. A RecordingClock gives every save the same fixed time, so two saves in a row fall in
 * the same second and must still get names of their own. Each configuration comes from a MainForm
 * shown with a folder that does not exist, so it holds the form's start values.
 */
#include "form/backup_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "form/main_form.h"
#include "support/files.h"
#include "support/hex.h"
#include "support/recording_clock.h"
#include "support/recording_prompter.h"

namespace ledsign {
namespace {

namespace fs = std::filesystem;

// The configuration a start without default.tbl holds (462.0000 MHz), with capcode #1 set.
ConfigImage Configuration(std::uint32_t capcode) {
  // The folder does not exist, so FormShow finds no default.tbl and keeps its built-in values.
  testing::RecordingPrompter prompter;
  MainForm form(prompter, "/nonexistent-folder");
  form.FormShow();
  ConfigImage image = form.image();
  // Index 0 is the capcode that appears in the file name, zero-padded to seven digits, as in
  // cap0001234.
  image.set_capcode(0, capcode);
  return image;
}

class BackupFolderTest : public ::testing::Test {
 protected:
  BackupFolderTest() { clock.now = {2026, 12, 12, 20, 30, 15}; }
  std::string Folder() const { return dir.File("data/ledsign/backups"); }

  testing::TempDir dir;
  testing::RecordingClock clock;
};

TEST_F(BackupFolderTest, NamesTheFileByTimeCapcodeAndFrequency) {
  EXPECT_EQ(BackupFileName(Configuration(1234), clock.now),
            "2026-12-12_203015_cap0001234_4620000.tbl");
  ConfigImage erased;
  // An image of all 0xFF bytes still gets a name: it shows as cap2097151, and as unknown for the
  // frequency.
  erased.Load(std::vector<std::uint8_t>(layout::kImageSize, 0xFF));
  EXPECT_EQ(BackupFileName(erased, LocalDateTime{2027, 1, 2, 3, 4, 5}),
            "2027-01-02_030405_cap2097151_unknown.tbl");
}

TEST_F(BackupFolderTest, MakesTheFolderAndNeverWritesOverAnEarlierBackup) {
  BackupFolder folder(Folder(), clock);
  std::string reason;
  const ConfigImage first = Configuration(1234);
  // Save returns the full path of the file it wrote, or nothing, with reason filled in.
  const auto a = folder.Save(first, reason);
  ASSERT_TRUE(a) << reason;
  EXPECT_EQ(*a, (fs::path(Folder()) / "2026-12-12_203015_cap0001234_4620000.tbl").string());
  EXPECT_EQ(testing::ReadFileBytes(*a),
            std::vector<std::uint8_t>(first.Dump().begin(), first.Dump().end()));

  // Within the same second: a name of its own, the first file as it was.
  ConfigImage second = Configuration(1234);
  // One changed byte lets the two files' contents be told apart.
  second.SetByte(100, 0x42);
  const auto b = folder.Save(second, reason);
  ASSERT_TRUE(b) << reason;
  // The name is already taken, so _2 goes before the extension, and the first backup still reads
  // as it did.
  EXPECT_EQ(*b, (fs::path(Folder()) / "2026-12-12_203015_cap0001234_4620000_2.tbl").string());
  EXPECT_EQ(testing::ReadFileBytes(*a),
            std::vector<std::uint8_t>(first.Dump().begin(), first.Dump().end()));
  EXPECT_EQ(testing::ReadFileBytes(*b),
            std::vector<std::uint8_t>(second.Dump().begin(), second.Dump().end()));
#ifndef _WIN32  // a folder has no owner-only mode on Windows: its access list is inherited
  // The folder Save makes has owner-only access, mode 0700.
  EXPECT_EQ((fs::status(Folder()).permissions() & fs::perms::all), fs::perms::owner_all);
#endif
}

TEST_F(BackupFolderTest, AFolderThatCannotBeMadeGivesTheReason) {
  // A file named data blocks the path, so making the folder fails. The reason starts with the
  // folder's path, and nothing is made under data.
  testing::WriteFileText(dir.File("data"), "a file where the folder should be");
  BackupFolder folder(Folder(), clock);
  std::string reason;
  EXPECT_FALSE(folder.Save(Configuration(1), reason));
  EXPECT_EQ(reason.rfind(Folder() + ": ", 0), 0u) << reason;
  EXPECT_FALSE(fs::exists(dir.File("data/ledsign")));

  // An empty folder name is refused with a reason of its own.
  BackupFolder nowhere("", clock);
  EXPECT_FALSE(nowhere.Save(Configuration(1), reason));
  EXPECT_EQ(reason.rfind("no folder for backups: ", 0), 0u) << reason;
}

TEST_F(BackupFolderTest, SavesIntoAFolderWithANonAsciiName) {
  // "Bücher/Прошивки", UTF-8 as every name in the program.
  const std::string name = dir.File(
      "B\xC3\xBC"
      "cher/\xD0\x9F\xD1\x80\xD0\xBE\xD1\x88\xD0\xB8\xD0\xB2\xD0\xBA\xD0\xB8");
  BackupFolder folder(name, clock);
  std::string reason;
  const auto saved = folder.Save(Configuration(7), reason);
  ASSERT_TRUE(saved) << reason;
  EXPECT_EQ(saved->rfind(name, 0), 0u) << *saved;
  // The path is rebuilt from a u8string, so the check treats its bytes as UTF-8 whatever the
  // system's narrow encoding is.
  const std::u8string utf8(saved->begin(), saved->end());
  EXPECT_TRUE(fs::is_regular_file(fs::path(utf8))) << *saved;
}

TEST(DefaultBackupFolder, FollowsTheDataHomeOfTheDesktop) {
#ifdef _WIN32
  GTEST_SKIP() << "the data home of the Linux desktop";
#endif
  // The data home is used only when it is set and absolute. Otherwise the folder goes under
  // .local/share in the home, and with neither set the result is empty.
  EXPECT_EQ(DefaultBackupFolder("/data", "/home/tech"), "/data/ledsign/backups");
  EXPECT_EQ(DefaultBackupFolder(nullptr, "/home/tech"), "/home/tech/.local/share/ledsign/backups");
  // A relative data home is not taken: it would depend on the working directory.
  EXPECT_EQ(DefaultBackupFolder("data", "/home/tech"), "/home/tech/.local/share/ledsign/backups");
  EXPECT_EQ(DefaultBackupFolder("", "/home/tech"), "/home/tech/.local/share/ledsign/backups");
  EXPECT_EQ(DefaultBackupFolder(nullptr, nullptr), "");
}

TEST(WindowsBackupFolder, LivesInTheLocalApplicationData) {
  EXPECT_EQ(WindowsBackupFolder("C:\\Users\\tech\\AppData\\Local"),
            "C:\\Users\\tech\\AppData\\Local\\ledsign\\backups");
  // A trailing backslash is not doubled, and a network share root counts as absolute.
  EXPECT_EQ(WindowsBackupFolder("D:\\Data\\"), "D:\\Data\\ledsign\\backups");
  EXPECT_EQ(WindowsBackupFolder("\\\\server\\home"), "\\\\server\\home\\ledsign\\backups");
  // Missing, empty or relative: no folder rather than one beside the working directory.
  EXPECT_EQ(WindowsBackupFolder(nullptr), "");
  EXPECT_EQ(WindowsBackupFolder(""), "");
  // A drive letter alone is relative to that drive's current directory, so it is refused as well.
  EXPECT_EQ(WindowsBackupFolder("AppData\\Local"), "");
  EXPECT_EQ(WindowsBackupFolder("C:"), "");
}

}  // namespace
}  // namespace ledsign
