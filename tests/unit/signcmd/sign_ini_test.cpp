/*
 * Checks saving and loading a whole CommandSet as the "[LED Sign]" section of an INI file. Saving
 * writes every entry in control order, into a new file or into an existing one without disturbing
 * its other lines. Loading applies entries in that same order by the load rules and stops at the
 * first refused value, keeping what came before. Errors come back as "Save Error!" or "Open
 * Error!" messages, with an optional cause text for open failures and special files.
 */
#include "signcmd/sign_ini.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "signcmd/ini_profile.h"
#include "support/faulty_fd_calls.h"
#include "support/files.h"
#include "support/hex.h"
#include "support/special_files.h"

namespace ledsign {
namespace {

using testing::ReadFileText;
using testing::TempDir;
using testing::WriteFileText;

int Index(std::string_view key) {
  return FindCommand(key).value();
}

// The entries of a file saved right after start-up on 7 December 2026 at 01:22:05.
constexpr const char* kStartupEntries =
    "TXLEDTM=OFF\nTXLEDDT=OFF\nTXLEDBZ=ON\nTXLEDRESCM=OFF\nTXLEDMDTOOF=OFF\nTXLEDPRICLR=OFF\n"
    "TXLEDDATE=261207\nTXLEDTIME=012205\nTXLEDPRICAP=000000\nTXLEDMDCAP=000000\n"
    "TXLEDSHTM=003\nTXLEDBZTM=008\nTXLEDCLRDY=000\nTXLEDCLRCT=000\nTXLEDRLYTM=000\n"
    "TXLEDPCLRDY=000\nTXLEDDTMD=0\nTXLEDLANG=ENG\nTXLEDTMD=2\nTXLEDBZTY=9\nTXLEDTYPE=2\n"
    "TXLEDMGCT=AU\nTXLEDTMSM=0\nTXLEDMGTM=003\nTXLEDSPEED=5\nTXLEDSEQU=1\nTXLEDAPPM=4\n"
    "TXLEDDISM=B\nTXLEDPRIM=0\nTXLEDPRICT=1\nTXLEDAUCT=24\nTXLEDMGNO=OFF\nTXLEDTMHR=24\n"
    "TXLEDMESG=Tarvex Wireless LED Moving Sign...\n";

// Turns each LF into CRLF; the input must hold no CR, or it would end up with CRCRLF.
std::string WithCrlf(std::string_view lf_text) {
  std::string out;
  for (const char ch : lf_text)
    out += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
  return out;
}

// The fixed date and time make TXLEDDATE and TXLEDTIME match kStartupEntries.
class SignIniTest : public ::testing::Test {
 protected:
  SignIniTest() { set.SetDateTime(LocalDateTime{2026, 12, 7, 1, 22, 5}); }
  TempDir dir;
  CommandSet set;
};

TEST_F(SignIniTest, NewFileHoldsTheEntriesInControlOrderWithCrlf) {
  const std::string path = dir.File("new.ini");
  ASSERT_EQ(SaveSignIni(path, set), std::nullopt);
  EXPECT_EQ(ReadFileText(path), WithCrlf(std::string("[LED Sign]\n") + kStartupEntries));
}

// Checks that Python's configparser reads the same values from a cp1252 file. RawConfigParser does
// no "%" interpolation, and optionxform = str keeps the keys' case.
TEST_F(SignIniTest, PythonConfigparserReadsTheSameValues) {
  if (std::system("command -v python3 >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "python3 is not installed";
  set.SelectItem(Index("TXLEDTYPE"), 5);
  set.Assign(kMessageCommand, "Caf\xE9 50% off");
  const std::string ini = dir.File("new.ini");
  const std::string out = dir.File("out.txt");
  const std::string script = dir.File("read.py");
  ASSERT_EQ(SaveSignIni(ini, set), std::nullopt);
  WriteFileText(script,
                "import configparser, sys\n"
                "p = configparser.RawConfigParser()\n"
                "p.optionxform = str\n"
                "p.read_file(open(sys.argv[1], encoding='cp1252'))\n"
                "with open(sys.argv[2], 'w', encoding='cp1252', newline='\\n') as o:\n"
                "    for k, v in p.items('LED Sign'):\n"
                "        o.write(k + '=' + v + '\\n')\n");
  const std::string command = "python3 '" + script + "' '" + ini + "' '" + out + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::string expected = kStartupEntries;
  // 11 is the length of "TXLEDTYPE=2", and item 5 saves as "b".
  expected.replace(expected.find("TXLEDTYPE=2"), 11, "TXLEDTYPE=b");
  // 34 is the length of the default message "Tarvex Wireless LED Moving Sign...".
  expected.replace(expected.find("Tarvex"), 34, "Caf\xE9 50% off");
  EXPECT_EQ(ReadFileText(out), expected);
}

// Typed text in coded lists saves as "FFFFFFFF" (base zero) or "0" (base one). Values with outer
// blanks or quotes are quoted on save and unquoted on load, so every value comes back equal.
TEST_F(SignIniTest, SavedSetLoadsBackUnchanged) {
  set.SelectItem(Index("TXLEDTYPE"), 5);
  set.SelectItem(Index("TXLEDSEQU"), 0);
  set.TypeText(Index("TXLEDAPPM"), "typed");  // no item: "FFFFFFFF"
  set.TypeText(Index("TXLEDTMD"), "typed");   // no item, base 1: "0"
  set.Assign(Index("TXLEDBZ"), "on");
  set.Assign(Index("TXLEDSHTM"), "1234567");
  set.Assign(Index("TXLEDMDCAP"), "   ");
  set.Assign(kMessageCommand, "  \"Welcome\" to the show  ");
  const std::string path = dir.File("set.ini");
  ASSERT_EQ(SaveSignIni(path, set), std::nullopt);

  CommandSet loaded;
  ASSERT_EQ(LoadSignIni(path, loaded), std::nullopt);
  for (const CommandInfo& command : CommandsInControlOrder())
    EXPECT_EQ(loaded.Value(command.index), set.Value(command.index)) << command.key;
  EXPECT_EQ(loaded.Text(Index("TXLEDTYPE")), "b(2 Lines With Default Msg On 1'st Line)");
  EXPECT_EQ(loaded.Text(Index("TXLEDSPEED")), "5");
}

// The save is not cut, but the load goes through the 254-character read limit.
TEST_F(SignIniTest, LongMessageIsSavedWholeAndLoadsCutTo254) {
  const std::string message(300, 'M');
  set.Assign(kMessageCommand, message);
  const std::string path = dir.File("long.ini");
  ASSERT_EQ(SaveSignIni(path, set), std::nullopt);
  EXPECT_NE(ReadFileText(path).find("TXLEDMESG=" + message + "\r\n"), std::string::npos);
  CommandSet loaded;
  ASSERT_EQ(LoadSignIni(path, loaded), std::nullopt);
  EXPECT_EQ(loaded.Value(kMessageCommand), message.substr(0, 254));
}

// With no section, every read falls back to three blanks. The first 16 commands in control order
// take them, then TXLEDDTMD, a hex code, refuses "   " and the load stops. DTMD keeps its default
// "0", later commands such as TXLEDSPEED keep their values, and the message, which comes last, is
// untouched.
TEST_F(SignIniTest, FileWithoutTheSectionStopsAtTheDateMode) {
  const std::string path = dir.File("other.ini");
  WriteFileText(path, "[Other]\r\nTXLEDTM=ON\r\n");
  set.Assign(Index("TXLEDSPEED"), "2");  // after the stop: keeps this value
  const auto error = LoadSignIni(path, set);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->text, "'0x   ' is not a valid integer value");
  const auto commands = CommandsInControlOrder();
  for (std::size_t i = 0; i < 16; ++i)
    EXPECT_EQ(set.Value(commands[i].index), "   ") << commands[i].key;
  EXPECT_EQ(commands[16].key, "TXLEDDTMD");
  EXPECT_EQ(set.Value(Index("TXLEDDTMD")), "0");
  EXPECT_EQ(set.Value(Index("TXLEDSPEED")), "2");
  EXPECT_EQ(set.Value(kMessageCommand), "Tarvex Wireless LED Moving Sign...");
}

// TXLEDTMD=1 comes before the stop and is applied; TXLEDSEQU=0 comes after the failing TXLEDTMSM
// and is not.
TEST_F(SignIniTest, LoadStopsAtTheFirstNonHexCodeKeepingWhatCameBefore) {
  const std::string path = dir.File("bad.ini");
  WriteFileText(path,
                "[LED Sign]\nTXLEDBZ=OFF\nTXLEDDTMD=3\nTXLEDTMD=1\nTXLEDTMSM=x1\nTXLEDSEQU=0\n");
  const auto error = LoadSignIni(path, set);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->text, "'0xx1' is not a valid integer value");
  EXPECT_EQ(set.Value(Index("TXLEDBZ")), "OFF");
  EXPECT_EQ(set.Value(Index("TXLEDTMD")), "1");
  EXPECT_EQ(set.Text(Index("TXLEDTMD")), "1(After Every Msg)");
  EXPECT_EQ(set.Value(Index("TXLEDTYPE")), "2");  // absent: "   " leaves the sign type
  EXPECT_EQ(set.Value(Index("TXLEDSEQU")), "1");  // after the stop
}

// Foreign lines, the existing lowercase key and the LF line ends are kept. Missing entries go
// after "Extra=1", the section's last entry, ahead of its blank line and the next section.
TEST_F(SignIniTest, SavingIntoAnExistingFileKeepsEverythingElse) {
  const std::string path = dir.File("shared.ini");
  const std::string foreign = "; tool settings\n[Window]\nLeft=10\n\n";
  WriteFileText(path, foreign + "[LED Sign]\ntxledbz=OFF\nExtra=1\n\n[Last]\nk=v\n");
  set.Assign(Index("TXLEDBZ"), "OFF");
  ASSERT_EQ(SaveSignIni(path, set), std::nullopt);
  const std::string after = ReadFileText(path);
  EXPECT_EQ(after.substr(0, foreign.size()), foreign);
  EXPECT_NE(after.find("[LED Sign]\ntxledbz=OFF\nExtra=1\nTXLEDTM=OFF\n"), std::string::npos);
  EXPECT_NE(after.find("TXLEDMESG=Tarvex Wireless LED Moving Sign...\n\n[Last]\nk=v\n"),
            std::string::npos);
  EXPECT_EQ(after.find('\r'), std::string::npos);
}

// Loading a folder fails before anything is assigned, so the earlier value "OFF" survives.
TEST_F(SignIniTest, FailedSaveAndUnreadableFileAreReported) {
  const auto save_error = SaveSignIni(dir.File("no/such/folder/set.ini"), set);
  ASSERT_TRUE(save_error.has_value());
  EXPECT_EQ(save_error->text, "Save Error!");
  EXPECT_EQ(save_error->caption, "LED Sign");
  if (std::filesystem::exists("/dev/full")) {
    EXPECT_EQ(SaveSignIni("/dev/full", set), PlainMessage("Save Error!"));
  }

  set.Assign(Index("TXLEDBZ"), "OFF");
  EXPECT_EQ(LoadSignIni(dir.path().string(), set), PlainMessage("Open Error!"));
  EXPECT_EQ(set.Value(Index("TXLEDBZ")), "OFF");
}

// Each open failure reports its cause and leaves the set untouched. A file one byte over
// kMaxIniFileSize is refused as too large, and a special file is refused for both loading and
// saving.
TEST_F(SignIniTest, MissingPipesAndHugeFilesAreOpenErrorsWithTheirCause) {
  ASSERT_TRUE(testing::MakeSpecialFile(dir.File("pipe.ini")));
  WriteFileText(dir.File("huge.ini"), std::string(kMaxIniFileSize + 1, ';'));
  struct Row {
    std::string path;
    std::string cause;
  };
  const Row rows[] = {{dir.File("missing.ini"), "No such file or directory"},
                      {dir.File("pipe.ini"), "not a regular file"},
                      {dir.File("huge.ini"), "File too large"}};
  for (const Row& row : rows) {
    std::string cause;
    set.Assign(Index("TXLEDBZ"), "OFF");
    EXPECT_EQ(LoadSignIni(row.path, set, &cause), PlainMessage("Open Error!")) << row.path;
    EXPECT_EQ(cause, row.cause);
    EXPECT_EQ(set.Value(Index("TXLEDBZ")), "OFF");
  }
  std::string cause;
  EXPECT_EQ(SaveSignIni(dir.File("pipe.ini"), set, &cause), PlainMessage("Save Error!"));
  EXPECT_EQ(cause, "not a regular file");
}

// With limited disk space, a failed save leaves the old file byte for byte and creates no new
// file.
TEST_F(SignIniTest, AFullDiskLeavesTheOldFileWholeAndNoNewFile) {
  const std::string old_path = dir.File("old.ini");
  WriteFileText(old_path, "[LED Sign]\r\nTXLEDBZ=OFF\r\n");
  testing::FaultyFdCalls calls;
  calls.disk_space = 100;
  const ScopedFdCalls full_disk(calls);
  EXPECT_EQ(SaveSignIni(old_path, set), PlainMessage("Save Error!"));
  EXPECT_EQ(SaveSignIni(dir.File("new.ini"), set), PlainMessage("Save Error!"));
  EXPECT_EQ(ReadFileText(old_path), "[LED Sign]\r\nTXLEDBZ=OFF\r\n");
  EXPECT_FALSE(std::filesystem::exists(dir.File("new.ini")));

  // With no file to be made beside it, a longer text still cannot cut the old one short.
  calls.temporary_error = EACCES;
  // When the temporary file beside the target cannot be created, the save fails instead of
  // rewriting the old file in place. The folder keeps just old.ini.
  EXPECT_EQ(SaveSignIni(old_path, set), PlainMessage("Save Error!"));
  EXPECT_EQ(ReadFileText(old_path), "[LED Sign]\r\nTXLEDBZ=OFF\r\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// CR-only line ends are read. The load stops at TXLEDDTMD, so TXLEDSPEED keeps its default 5 and
// the file's 3 is overwritten on save. TXLEDTM took the three-blank fallback, so it saves quoted,
// and every line end stays CR.
TEST_F(SignIniTest, CarriageReturnLineEndsAreRead) {
  const std::string path = dir.File("mac.ini");
  WriteFileText(path, "[LED Sign]\rTXLEDBZ=OFF\rTXLEDSPEED=3\r");
  ASSERT_EQ(LoadSignIni(path, set).value_or(PlainMessage("")).text,
            "'0x   ' is not a valid integer value");  // the file has no coded entries
  EXPECT_EQ(set.Value(Index("TXLEDBZ")), "OFF");
  ASSERT_EQ(SaveSignIni(path, set), std::nullopt);
  const std::string saved = ReadFileText(path);
  EXPECT_EQ(saved.rfind("[LED Sign]\rTXLEDBZ=OFF\rTXLEDSPEED=5\rTXLEDTM=\"   \"\r", 0), 0u);
  EXPECT_EQ(saved.find('\n'), std::string::npos);
}

}  // namespace
}  // namespace ledsign
