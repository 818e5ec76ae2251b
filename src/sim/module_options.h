#pragma once
// The command line of ledsign-vmodule, parsed without touching the terminal.

#include <optional>
#include <string>
#include <vector>

#include "sim/pty_module_server.h"
#include "sim/virtual_module.h"

namespace ledsign::sim {

struct ModuleOptions {
  ModuleSetup setup = DemoSetup();
  ServeOptions serve;
  std::string link_path;  // empty: print the device path instead
  bool help = false;
};

struct ParsedOptions {
  std::optional<ModuleOptions> options;
  std::string error;  // a message naming the bad argument, when options is empty
};

// `args` without the program name.
ParsedOptions ParseModuleOptions(const std::vector<std::string>& args);

// A bank's starting state: "erased", "default", "damaged" (the default configuration for the
// module's firmware generation), "damaged:FILE.tbl" or "FILE.tbl". A table file gives its first
// 4096 bytes, taken as they are.
std::optional<std::optional<TransferBlock>> ParseBankState(const std::string& text,
                                                           bool new_firmware, std::string& error);

extern const char kModuleUsage[];

}  // namespace ledsign::sim
