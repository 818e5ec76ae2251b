#pragma once
// Where a serial trace goes, one line at a time. The program writes a file; tests keep the lines.

#include <string_view>

namespace ledsign {

class TraceSink {
 public:
  virtual ~TraceSink() = default;
  // One line, without its line end.
  virtual void WriteLine(std::string_view line) = 0;
};

}  // namespace ledsign
