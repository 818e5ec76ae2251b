#include "common/regular_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "support/faulty_fd_calls.h"
#include "support/files.h"
#include "support/hex.h"

namespace ledsign {
namespace {

using testing::FaultyFdCalls;
using testing::ReadFileText;
using testing::TempDir;
using testing::WriteFileText;

std::vector<std::string> FolderEntries(const TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(RegularFile, OnlyRegularFilesAreOpenedAndNoneBlocks) {
  TempDir dir;
  const std::string pipe = dir.File("pipe");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  WriteFileText(dir.File("plain"), "text");
  UniqueFd file;
  EXPECT_EQ(OpenRegularFile(pipe, file), kNotRegularFile);  // returns at once: no writer needed
  EXPECT_EQ(OpenRegularFile(dir.path().string(), file), kNotRegularFile);
  EXPECT_EQ(OpenRegularFile("/dev/null", file), kNotRegularFile);
  EXPECT_EQ(OpenRegularFile(dir.File("missing"), file), ENOENT);
  EXPECT_FALSE(file.valid());
  EXPECT_EQ(OpenRegularFile(dir.File("plain"), file), 0);
  EXPECT_TRUE(file.valid());

  std::string bytes;
  EXPECT_EQ(ReplaceFile(pipe, "x", OldTail::kDrop), kNotRegularFile);
  EXPECT_EQ(ReadRegularFile(pipe, 100, bytes), kNotRegularFile);
  EXPECT_EQ(FileErrorText(kNotRegularFile), "not a regular file");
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
  EXPECT_EQ(ReadRegularFile(dir.File("f"), 9, bytes), EFBIG);
  EXPECT_EQ(bytes, "old");
  EXPECT_EQ(ReadRegularFile(dir.File("f"), 10, bytes), 0);
  EXPECT_EQ(bytes, "0123456789");
}

TEST(ReplaceFile, KeepsOrDropsTheOldTailAndTheFileMode) {
  TempDir dir;
  const std::string path = dir.File("f");
  WriteFileText(path, "old old old old");
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  EXPECT_EQ(ReplaceFile(path, "NEW", OldTail::kKeep), 0);
  EXPECT_EQ(ReadFileText(path), "NEW old old old");
  EXPECT_EQ(ReplaceFile(path, "new", OldTail::kDrop), 0);
  EXPECT_EQ(ReadFileText(path), "new");
  EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms::owner_read |
                                                             std::filesystem::perms::owner_write |
                                                             std::filesystem::perms::group_read);
  EXPECT_EQ(FolderEntries(dir), std::vector<std::string>{"f"});
}

TEST(ReplaceFile, ASymbolicLinkStaysAndAHardLinkKeepsTheOldText) {
  TempDir dir;
  WriteFileText(dir.File("target"), "old");
  std::filesystem::create_symlink("target", dir.File("symbolic"));
  std::filesystem::create_hard_link(dir.File("target"), dir.File("hard"));
  EXPECT_EQ(ReplaceFile(dir.File("symbolic"), "new", OldTail::kDrop), 0);
  EXPECT_TRUE(std::filesystem::is_symlink(dir.File("symbolic")));
  EXPECT_EQ(ReadFileText(dir.File("target")), "new");
  EXPECT_EQ(ReadFileText(dir.File("hard")), "old");
}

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
  if (c.exists)
    WriteFileText(path, old_text);
  FaultyFdCalls calls;
  calls.interrupt = true;
  calls.chunk = 5;
  calls.disk_space = c.disk_space;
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

const std::string kLonger = "a new text that is longer than the old one was";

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

TEST(ReplaceFile, WithoutATemporaryFileANotShorterTextIsWrittenInPlace) {
  TempDir dir;
  const std::string path = dir.File("f");
  WriteFileText(path, "old text");
  FaultyFdCalls calls;
  calls.temporary_error = EROFS;
  const ScopedFdCalls scope(calls);
  EXPECT_EQ(ReplaceFile(path, "new text!", OldTail::kDrop), 0);
  EXPECT_EQ(ReadFileText(path), "new text!");
  EXPECT_EQ(ReplaceFile(path, "NEW", OldTail::kKeep), 0);
  EXPECT_EQ(ReadFileText(path), "NEW text!");
}

}  // namespace
}  // namespace ledsign
