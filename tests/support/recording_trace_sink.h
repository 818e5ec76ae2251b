#pragma once
// A trace sink that keeps its lines for the test to look at.

#include <string>
#include <string_view>
#include <vector>

#include "link/trace_sink.h"

namespace ledsign::testing {

class RecordingTraceSink : public TraceSink {
 public:
  std::vector<std::string> lines;

  void WriteLine(std::string_view line) override { lines.emplace_back(line); }
};

}  // namespace ledsign::testing
