/*
 * Queries the filesystem through the error-code overloads, so that a failed query returns false or
 * "." instead of throwing.
 */
#include "common/file_path.h"

#include <system_error>

namespace ledsign {

bool FileExists(const std::string& path) {
  std::error_code error;
  return std::filesystem::exists(PathFromUtf8(path), error);
}

std::string CurrentFolder() {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::current_path(error);
  return error ? std::string(".") : Utf8FromPath(folder);
}

}  // namespace ledsign
