#pragma once
// A trace written to a file. The file is created or truncated when the program starts, so that a
// trace holds one run; every line goes out at once, so that a trace of a run that crashed or was
// killed still holds everything up to that moment.

#include <memory>
#include <string>
#include <string_view>

#include "common/file_descriptor.h"
#include "link/trace_sink.h"

namespace ledsign {

class FileTraceSink : public TraceSink {
 public:
  // The open sink, or null with `error` (an errno value) when the file cannot be created.
  static std::unique_ptr<FileTraceSink> Create(const std::string& path, int& error);

  void WriteLine(std::string_view line) override;

  const std::string& path() const { return path_; }
  // The first write error (0 when none): after it, nothing more is written.
  int error() const { return error_; }

 private:
  FileTraceSink(std::string path, UniqueFd file) : path_(std::move(path)), file_(std::move(file)) {}

  std::string path_;
  UniqueFd file_;
  int error_ = 0;
};

}  // namespace ledsign
