/*
 * Hex turns text into bytes two hex digits at a time, and TempDir makes a folder with a random
 * name that only its owner may use and deletes it on destruction.
 */
#pragma once
// Test helpers: bytes written as hex text ("FF 03 00"), and temporary folders.

#include <cstdint>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ledsign::testing {

inline std::vector<std::uint8_t> Hex(std::string_view text) {
  std::vector<std::uint8_t> out;
  int pending = -1;
  // Any character that is not a hex digit is skipped, so "FF03" and "FF 03" give the same bytes,
  // and a last unpaired digit is dropped.
  for (const char ch : text) {
    int digit = -1;
    if (ch >= '0' && ch <= '9')
      digit = ch - '0';
    if (ch >= 'A' && ch <= 'F')
      digit = ch - 'A' + 10;
    if (ch >= 'a' && ch <= 'f')
      digit = ch - 'a' + 10;
    if (digit < 0)
      continue;
    if (pending < 0) {
      pending = digit;
    } else {
      // For "FF 03", pending holds 15 and the next F gives 15*16+15 = 255.
      out.push_back(static_cast<std::uint8_t>(pending * 16 + digit));
      pending = -1;
    }
  }
  return out;
}

// A fresh folder under the system's temporary directory, removed with everything in it.
class TempDir {
 public:
  TempDir() {
    namespace fs = std::filesystem;
    const fs::path base = fs::temp_directory_path();
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
      const fs::path candidate = base / ("ledsign-test-" + std::to_string(random()));
      // create_directory returns false when the name already exists, so a collision just draws
      // another number until 100 tries have failed.
      if (fs::create_directory(candidate)) {
        fs::permissions(candidate, fs::perms::owner_all, fs::perm_options::replace);
        path_ = candidate;
        return;
      }
    }
    throw std::runtime_error("no temporary folder could be made");
  }
  ~TempDir() {
    std::error_code ignored;
    // Passing an error_code keeps remove_all from throwing inside a destructor, so a folder that
    // cannot be removed stays behind.
    std::filesystem::remove_all(path_, ignored);
  }
  // Copies would each remove the same folder when destroyed.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace ledsign::testing
