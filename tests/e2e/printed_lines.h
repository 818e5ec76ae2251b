#pragma once
// What the virtual module printed while serving (every frame, when verbose).

#include <string>
#include <vector>

#include "sim/pty_module_server.h"

namespace ledsign::testing {

// The printed lines that start with `prefix`, in order.
inline std::vector<std::string> PrintedStarting(const sim::PtyModuleServer& server,
                                                const std::string& prefix) {
  std::vector<std::string> lines;
  for (const std::string& line : server.Printed()) {
    if (line.rfind(prefix, 0) == 0)
      lines.push_back(line);
  }
  return lines;
}

}  // namespace ledsign::testing
