#include "link/file_trace_sink.h"

#include <fcntl.h>

#include <cerrno>

namespace ledsign {

std::unique_ptr<FileTraceSink> FileTraceSink::Create(const std::string& path, int& error) {
  // Private to the user: a trace holds the configuration written, passwords included.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0600);
  if (fd < 0) {
    error = errno;
    return nullptr;
  }
  error = 0;
  return std::unique_ptr<FileTraceSink>(new FileTraceSink(path, UniqueFd(fd)));
}

void FileTraceSink::WriteLine(std::string_view line) {
  if (error_ != 0)
    return;
  std::string text(line);
  text.push_back('\n');
  error_ = WriteAll(file_.get(), text.data(), text.size()).error;
}

}  // namespace ledsign
