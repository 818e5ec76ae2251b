#include "common/regular_file.h"

#include <cerrno>
#include <cstring>

namespace ledsign {

std::string FileErrorText(int error) {
  if (error == kNotRegularFile)
    return "not a regular file";
  return std::strerror(error);
}

int ReadRegularFile(const std::string& path, std::size_t max_size, std::string& bytes) {
  UniqueFd file;
  if (const int error = OpenRegularFile(path, file))
    return error;
  // One byte more than allowed tells a file at the limit from a longer one without reading all.
  std::string read(max_size + 1, '\0');
  const IoResult got = ReadFull(file.get(), read.data(), read.size());
  if (!got.ok())
    return got.error;
  if (got.bytes > max_size)
    return EFBIG;
  read.resize(got.bytes);
  bytes = std::move(read);
  return 0;
}

}  // namespace ledsign
