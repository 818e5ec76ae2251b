#pragma once
// The command line of the GUI:
// `ledsign [--port DEVICE]... [--demo | --demo-paced] [--trace FILE] [FILE.tbl]`.

#include <optional>
#include <string>
#include <vector>

namespace ledsign::gui {

inline constexpr const char* kUsage =
    "usage: ledsign [--port DEVICE]... [--demo | --demo-paced] [--trace FILE] [FILE.tbl]\n"
    "       ledsign --version | --help\n"
    "  --port DEVICE  search the module on DEVICE (repeatable) instead of every serial port\n"
    "  --demo         start a virtual module with a valid configuration and use only it\n"
    "  --demo-paced   the same, answering no faster than a real module's 19200-baud line\n"
    "  --trace FILE   record every byte on the serial line in FILE (also LEDSIGN_TRACE=FILE)\n"
    "  FILE.tbl       open this table file once the window has started, as File > Open does\n"
    "  --version      print the program's version\n";

struct GuiOptions {
  std::vector<std::string> ports;
  bool demo = false;
  bool paced = false;  // the demo module keeps a real line's pace (about 10 s for a Write)
  bool help = false;
  bool version = false;
  std::optional<std::string> file;   // the table file to open at start
  std::optional<std::string> trace;  // --trace FILE
};

// --trace FILE when given, else `environment_value` (LEDSIGN_TRACE; null or empty when unset).
std::optional<std::string> TraceFile(const GuiOptions& options, const char* environment_value);

// nullopt with `error` set when the line is malformed.
std::optional<GuiOptions> ParseGuiOptions(const std::vector<std::string>& words,
                                          std::string& error);

}  // namespace ledsign::gui
