// File modes and symbolic links, where the system has them.

#include "signcmd/ini_profile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "support/files.h"
#include "support/hex.h"

namespace ledsign {
namespace {

using testing::ReadFileText;
using testing::TempDir;
using testing::WriteFileText;

// Writing through a symbolic link replaces the target's bytes, not the link. The link stays a
// link, the target keeps mode 0640, and the folder holds only the two names afterwards, so no
// temporary file is left behind.
TEST(ProfileFile, ReplacingKeepsTheFileModeAndFollowsLinks) {
  TempDir dir;
  const std::string real = dir.File("real.ini");
  const std::string link = dir.File("link.ini");
  WriteFileText(real, "[LED Sign]\nTXLEDTM=ON\n");
  std::filesystem::permissions(real, std::filesystem::perms(0640));
  std::filesystem::create_symlink(real, link);
  ASSERT_TRUE(WriteProfileString(link, "LED Sign", "TXLEDTM", "OFF"));
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadFileText(real), "[LED Sign]\nTXLEDTM=OFF\n");
  EXPECT_EQ(std::filesystem::status(real).permissions(), std::filesystem::perms(0640));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
}

}  // namespace
}  // namespace ledsign
