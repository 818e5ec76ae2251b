// What only Windows has: device names that are no files, and the read-only attribute.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "common/regular_file.h"
#include "support/files.h"
#include "support/hex.h"

namespace ledsign {
namespace {

using testing::ReadFileText;
using testing::TempDir;
using testing::WriteFileText;

TEST(RegularFile, ADeviceNameIsNoRegularFile) {
  UniqueFd file;
  std::string bytes;
  EXPECT_EQ(OpenRegularFile("NUL", file), kNotRegularFile);
  EXPECT_EQ(ReadRegularFile("NUL", 10, bytes), kNotRegularFile);
  EXPECT_FALSE(file.valid());
}

// A read-only file is refused, not written over, and no temporary file is left beside it.
TEST(ReplaceFile, AReadOnlyFileStaysAsItWas) {
  namespace fs = std::filesystem;
  TempDir dir;
  const std::string path = dir.File("f");
  WriteFileText(path, "old text");
  fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  EXPECT_EQ(ReplaceFile(path, "new", OldTail::kDrop), EACCES);
  EXPECT_EQ(ReadFileText(path), "old text");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
  fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);
}

}  // namespace
}  // namespace ledsign
