/*
 * Reads the GUI's command line into GuiOptions in one pass over the words, and picks the trace
 * file from the option or from the environment. The first malformed word sets the error and ends
 * the parse, so only that one problem is reported.
 */
#include "app/gui_options.h"

namespace ledsign::gui {

std::optional<GuiOptions> ParseGuiOptions(const std::vector<std::string>& words,
                                          std::string& error) {
  GuiOptions options;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (word == "--demo") {
      options.demo = true;
    } else if (word == "--demo-paced") {
      options.demo = true;
      options.paced = true;
    } else if (word == "--help" || word == "-h") {
      options.help = true;
    } else if (word == "--version") {
      options.version = true;
    } else if (word == "--port") {
      // A missing or empty value is refused. "--port=" with nothing after it fails the size check
      // below and is reported as an unknown argument.
      if (i + 1 >= words.size() || words[i + 1].empty()) {
        error = "--port needs a device, e.g. --port /dev/ttyUSB0";
        return std::nullopt;
      }
      options.ports.push_back(words[++i]);
    } else if (word == "--trace") {
      if (i + 1 >= words.size() || words[i + 1].empty()) {
        error = "--trace needs a file name, e.g. --trace trace.txt";
        return std::nullopt;
      }
      options.trace = words[++i];
    } else if (word.rfind("--trace=", 0) == 0 && word.size() > 8) {
      options.trace = word.substr(8);
    } else if (word.rfind("--port=", 0) == 0 && word.size() > 7) {
      options.ports.push_back(word.substr(7));
    } else if (word == "--") {
      // Everything after it is a file name, even when it starts with "-".
      if (i + 2 != words.size()) {
        error = "-- is followed by one table file";
        return std::nullopt;
      }
      options.file = words[++i];
    } else if (word.empty() || word[0] == '-') {
      error = "unknown argument: " + word;
      return std::nullopt;
    } else if (options.file) {
      error = "only one table file can be opened: " + *options.file + " and " + word;
      return std::nullopt;
    } else {
      options.file = word;
    }
  }
  // Checked after the loop, so the clash is found whatever the order of --demo and --port.
  if (options.demo && !options.ports.empty()) {
    error = "--demo uses only the virtual module; leave out --port";
    return std::nullopt;
  }
  return options;
}

std::optional<std::string> TraceFile(const GuiOptions& options, const char* environment_value) {
  // The option wins over the environment, and an empty environment value counts as unset.
  if (options.trace)
    return options.trace;
  if (environment_value != nullptr && *environment_value != '\0')
    return std::string(environment_value);
  return std::nullopt;
}

}  // namespace ledsign::gui
