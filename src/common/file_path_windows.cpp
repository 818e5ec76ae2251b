/*
 * Converts between UTF-8 text and the wide native form through the UTF-16 helpers, and joins names
 * with a backslash.
 */
#include "common/file_path.h"
#include "common/windows_system.h"

namespace ledsign {

std::filesystem::path PathFromUtf8(const std::string& utf8) {
  return std::filesystem::path(windows::Utf16FromUtf8(utf8));
}

std::string Utf8FromPath(const std::filesystem::path& path) {
  return windows::Utf8FromUtf16(path.native());
}

std::string PathInFolder(const std::string& folder, const std::string& name) {
  return folder + "\\" + name;
}

}  // namespace ledsign
