#include "common/file_path.h"

namespace ledsign {

// The system takes the bytes of a name as they are.
std::filesystem::path PathFromUtf8(const std::string& utf8) {
  return std::filesystem::path(utf8);
}

std::string Utf8FromPath(const std::filesystem::path& path) {
  return path.string();
}

std::string PathInFolder(const std::string& folder, const std::string& name) {
  return folder + "/" + name;
}

}  // namespace ledsign
