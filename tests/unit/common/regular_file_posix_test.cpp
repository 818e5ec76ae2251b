// What only POSIX systems have: named pipes, /dev/null, file modes and symbolic links.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "common/regular_file.h"
#include "support/files.h"
#include "support/hex.h"

namespace ledsign {
namespace {

using testing::ReadFileText;
using testing::TempDir;
using testing::WriteFileText;

// Gives the sorted names of every entry in the folder, so a temporary file left beside the saved
// one makes the comparison fail.
std::vector<std::string> FolderEntries(const TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// OpenRegularFile returns kNotRegularFile for a named pipe, a folder and a device, and an errno
// value such as ENOENT for a missing name. The descriptor stays invalid after each refusal and
// becomes valid only for the plain file.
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
  // ReplaceFile and ReadRegularFile refuse the pipe with the same code. FileErrorText gives that
  // code its own wording and gives the system's text for ENOENT.
  EXPECT_EQ(ReplaceFile(pipe, "x", OldTail::kDrop), kNotRegularFile);
  EXPECT_EQ(ReadRegularFile(pipe, 100, bytes), kNotRegularFile);
  EXPECT_EQ(FileErrorText(kNotRegularFile), "not a regular file");
  EXPECT_EQ(FileErrorText(ENOENT), "No such file or directory");
}

TEST(ReplaceFile, KeepsOrDropsTheOldTailAndTheFileMode) {
  TempDir dir;
  const std::string path = dir.File("f");
  WriteFileText(path, "old old old old");
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  // kKeep overwrites only the first three bytes and keeps the rest of the old text; kDrop leaves
  // the file holding exactly the new text.
  EXPECT_EQ(ReplaceFile(path, "NEW", OldTail::kKeep), 0);
  EXPECT_EQ(ReadFileText(path), "NEW old old old");
  EXPECT_EQ(ReplaceFile(path, "new", OldTail::kDrop), 0);
  EXPECT_EQ(ReadFileText(path), "new");
  // The 0640 mode set above survives both replacements, and the folder holds only f, so no
  // temporary file is left.
  EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms::owner_read |
                                                             std::filesystem::perms::owner_write |
                                                             std::filesystem::perms::group_read);
  EXPECT_EQ(FolderEntries(dir), std::vector<std::string>{"f"});
}

// Replacing through the symbolic link writes the target and leaves the link a link. The hard link
// still reads the old text, so the target's name now points at a new file and the old one was not
// rewritten in place.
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

}  // namespace
}  // namespace ledsign
