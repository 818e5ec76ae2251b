/*
 * Tests the file functions shared by every system: opening, reading with a size limit, creating
 * new and owner-only files, and ReplaceFile, which writes new text over a file with the old tail
 * kept or dropped. FaultyFdCalls, active while a ScopedFdCalls lives, interrupts calls, cuts them
 * to a few bytes, limits the disk space and can refuse the temporary file. The failure table
 * checks that each such failure leaves the old file unchanged and the folder without extra
 * entries.
 */
#include "common/regular_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "common/file_path.h"
#include "support/faulty_fd_calls.h"
#include "support/files.h"
#include "support/hex.h"

namespace ledsign {
namespace {

using testing::FaultyFdCalls;
using testing::ReadFileText;
using testing::TempDir;
using testing::WriteFileText;

// Sorting lets the expected list compare equal whatever order the directory gives.
std::vector<std::string> FolderEntries(const TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A name outside ASCII reaches the system whole: the file made, replaced and read is the one the
// folder lists under the same UTF-8 name (where the system takes names in UTF-16, a conversion
// through a code page would lose or change characters).
TEST(RegularFile, NamesOutsideAsciiAreKeptWhole) {
  TempDir dir;
  const std::string name = "Z\xC3\xA4hler \xE2\x82\xAC \xE6\x97\xA5.tbl";  // "Zähler € 日.tbl"
  // Going through PathFromUtf8 and Utf8FromPath keeps the name in UTF-8 on every system.
  const std::string path = Utf8FromPath(dir.path() / PathFromUtf8(name));
  EXPECT_FALSE(FileExists(path));
  ASSERT_EQ(CreateNewFile(path, "first text"), 0);
  EXPECT_TRUE(FileExists(path));
  // CreateNewFile refuses an existing name with EEXIST and does not write over it.
  EXPECT_EQ(CreateNewFile(path, "x"), EEXIST);
  std::string bytes;
  ASSERT_EQ(ReplaceFile(path, "FIRST", OldTail::kKeep), 0);
  ASSERT_EQ(ReadRegularFile(path, 100, bytes), 0);
  EXPECT_EQ(bytes, "FIRST text");
  ASSERT_EQ(ReplaceFile(path, "new", OldTail::kDrop), 0);
  ASSERT_EQ(ReadRegularFile(path, 100, bytes), 0);
  EXPECT_EQ(bytes, "new");

  UniqueFd trace;  // emptied, not appended to
  // CreateOwnerOnlyFile opens the existing file emptied. After one byte is written, the whole file
  // reads t, with none of the old text after it.
  ASSERT_EQ(CreateOwnerOnlyFile(path, trace), 0);
  ASSERT_TRUE(WriteAll(trace.get(), "t", 1).ok());
  ASSERT_EQ(trace.Close(), 0);
  ASSERT_EQ(ReadRegularFile(path, 100, bytes), 0);
  EXPECT_EQ(bytes, "t");

  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    names.push_back(Utf8FromPath(entry.path().filename()));
  // The folder lists exactly one entry, under the same UTF-8 name, so no second file was made
  // under an altered name.
  EXPECT_EQ(names, std::vector<std::string>{name});
}

// A folder fails the regular-file check both on open and on replace, and a missing parent folder
// gives ENOENT.
TEST(RegularFile, AFolderIsNoRegularFileAndAMissingFolderIsReported) {
  TempDir dir;
  UniqueFd file;
  std::string bytes;
  EXPECT_EQ(OpenRegularFile(dir.path().string(), file), kNotRegularFile);
  EXPECT_EQ(ReplaceFile(dir.path().string(), "x", OldTail::kDrop), kNotRegularFile);
  EXPECT_EQ(ReadRegularFile(dir.File("missing"), 10, bytes), ENOENT);
  EXPECT_EQ(ReplaceFile(dir.File("missing/f"), "x", OldTail::kDrop), ENOENT);
  EXPECT_FALSE(file.valid());
  EXPECT_EQ(FileErrorText(ENOENT), "No such file or directory");
}

TEST(RegularFile, ReadingStopsAtTheSizeLimit) {
  TempDir dir;
  WriteFileText(dir.File("f"), "0123456789");
  FaultyFdCalls calls;  // the read loop copes with interruptions and short reads
  calls.interrupt = true;
  calls.chunk = 3;
  const ScopedFdCalls scope(calls);
  std::string bytes = "old";
  // With a limit of 9, the 10-byte file gives EFBIG and bytes keeps its old content. A limit of 10
  // succeeds, so a file exactly at the limit is read.
  EXPECT_EQ(ReadRegularFile(dir.File("f"), 9, bytes), EFBIG);
  EXPECT_EQ(bytes, "old");
  EXPECT_EQ(ReadRegularFile(dir.File("f"), 10, bytes), 0);
  EXPECT_EQ(bytes, "0123456789");
}

// One failing save: whether an old file exists, the tail rule, the new text, whether a temporary
// file can be made, the disk space left, and the error ReplaceFile must return.
struct FailedSave {
  const char* name;
  bool exists;  // an old file is there
  OldTail tail;
  std::string new_text;
  bool no_temporary;       // no new file can be made in the folder
  std::size_t disk_space;  // bytes that can still be written
  int error;
};

class ReplaceFileFailure : public ::testing::TestWithParam<FailedSave> {};

// Whatever fails, the old file stays byte for byte, and no new or temporary file is left.
TEST_P(ReplaceFileFailure, LeavesTheOldFileWholeAndNothingBehind) {
  const FailedSave& c = GetParam();
  TempDir dir;
  const std::string path = dir.File("f");
  const std::string old_text = "the old text, which must survive";
  // Without an old file the folder must end empty, so a failed first save leaves no half-written
  // file.
  if (c.exists)
    WriteFileText(path, old_text);
  FaultyFdCalls calls;
  calls.interrupt = true;
  calls.chunk = 5;
  calls.disk_space = c.disk_space;
  // With the temporary file refused, a shorter text with kDrop is expected to fail with this same
  // EACCES.
  if (c.no_temporary)
    calls.temporary_error = EACCES;
  {
    const ScopedFdCalls scope(calls);
    EXPECT_EQ(ReplaceFile(path, c.new_text, c.tail), c.error);
  }
  if (c.exists) {
    EXPECT_EQ(ReadFileText(path), old_text);
    EXPECT_EQ(FolderEntries(dir), std::vector<std::string>{"f"});
  } else {
    EXPECT_EQ(FolderEntries(dir), std::vector<std::string>{});
  }
}

// This text is longer than the old one, so with kDrop the file must grow, and the disk limits of
// 10 and 12 bytes in the table stop it partway.
const std::string kLonger = "a new text that is longer than the old one was";

// DiskFullOnAnEmptyNewFile allows no space at all, so even one byte fails with ENOSPC and no empty
// file may remain.
INSTANTIATE_TEST_SUITE_P(
    Table, ReplaceFileFailure,
    ::testing::Values(
        FailedSave{"DiskFullReplacing", true, OldTail::kDrop, kLonger, false, 10, ENOSPC},
        FailedSave{"DiskFullKeepingTheTail", true, OldTail::kKeep, "NEW", false, 20, ENOSPC},
        FailedSave{"DiskFullOnANewFile", false, OldTail::kDrop, kLonger, false, 10, ENOSPC},
        FailedSave{"DiskFullOnAnEmptyNewFile", false, OldTail::kKeep, "x", false, 0, ENOSPC},
        FailedSave{"NoTemporaryAndAShorterText", true, OldTail::kDrop, "short", true, 1000, EACCES},
        FailedSave{"NoTemporaryAndDiskFullInPlace", true, OldTail::kDrop, kLonger, true, 12,
                   ENOSPC}),
    [](const auto& row) { return std::string(row.param.name); });

// The temporary file is refused, yet a text at least as long as the old one still succeeds.
TEST(ReplaceFile, WithoutATemporaryFileANotShorterTextIsWrittenInPlace) {
  TempDir dir;
  const std::string path = dir.File("f");
  WriteFileText(path, "old text");
  FaultyFdCalls calls;
  calls.temporary_error = EROFS;
  const ScopedFdCalls scope(calls);
  EXPECT_EQ(ReplaceFile(path, "new text!", OldTail::kDrop), 0);
  EXPECT_EQ(ReadFileText(path), "new text!");
  // With kKeep, the three bytes go over the start and the rest stays, so the file reads NEW text!.
  EXPECT_EQ(ReplaceFile(path, "NEW", OldTail::kKeep), 0);
  EXPECT_EQ(ReadFileText(path), "NEW text!");
}

}  // namespace
}  // namespace ledsign
