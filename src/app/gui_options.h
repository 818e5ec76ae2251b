#pragma once
// The command line of the GUI: `ledsign [--port DEVICE]... [--demo] [FILE.tbl]`.

#include <optional>
#include <string>
#include <vector>

namespace ledsign::gui {

inline constexpr const char* kUsage =
    "usage: ledsign [--port DEVICE]... [--demo] [FILE.tbl]\n"
    "       ledsign --version | --help\n"
    "  --port DEVICE  search the module on DEVICE (repeatable) instead of every serial port\n"
    "  --demo         start a virtual module with a valid configuration and use only it\n"
    "  FILE.tbl       open this table file once the window has started, as File > Open does\n"
    "  --version      print the program's version\n";

struct GuiOptions {
  std::vector<std::string> ports;
  bool demo = false;
  bool help = false;
  bool version = false;
  std::optional<std::string> file;  // the table file to open at start
};

// nullopt with `error` set when the line is malformed.
std::optional<GuiOptions> ParseGuiOptions(const std::vector<std::string>& words,
                                          std::string& error);

}  // namespace ledsign::gui
