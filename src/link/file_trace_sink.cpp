#include "link/file_trace_sink.h"

#include "common/regular_file.h"

namespace ledsign {

std::unique_ptr<FileTraceSink> FileTraceSink::Create(const std::string& path, int& error) {
  // Private to the user: a trace holds the configuration written, passwords included.
  UniqueFd file;
  error = CreateOwnerOnlyFile(path, file);
  if (error != 0)
    return nullptr;
  return std::unique_ptr<FileTraceSink>(new FileTraceSink(path, std::move(file)));
}

void FileTraceSink::WriteLine(std::string_view line) {
  if (error_ != 0)
    return;
  std::string text(line);
  text.push_back('\n');
  error_ = WriteAll(file_.get(), text.data(), text.size()).error;
}

}  // namespace ledsign
