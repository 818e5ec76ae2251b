#pragma once
// Shared by the end-to-end tests: what the virtual module printed while serving (every frame,
// when verbose), and configurations that tell apart.

#include <string>
#include <vector>

#include "image/config_image.h"
#include "sim/pty_module_server.h"
#include "sim/virtual_module.h"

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

// The module's default configuration with capcode #1 changed, so that two configurations tell
// apart.
inline ConfigImage Configuration(std::uint32_t capcode) {
  ConfigImage image;
  image.Load(sim::DefaultConfiguration());
  image.set_capcode(0, capcode);
  return image;
}

}  // namespace ledsign::testing
