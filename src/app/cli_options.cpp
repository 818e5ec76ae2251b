#include "app/cli_options.h"

namespace ledsign::cli {

std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& words,
                                            std::string& error) {
  CommandLine line;
  std::size_t i = 0;
  const auto value_of = [&](const std::string& option) -> std::optional<std::string> {
    if (i + 1 >= words.size()) {
      error = option + " needs a value";
      return std::nullopt;
    }
    return words[++i];
  };
  for (; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (word == "--port") {
      const auto device = value_of(word);
      if (!device)
        return std::nullopt;
      line.options.ports.push_back(*device);
    } else if (word == "--read-password") {
      const auto text = value_of(word);
      if (!text)
        return std::nullopt;
      line.options.read_password = *text;
    } else if (word == "--yes" || word == "--no") {
      const bool yes = word == "--yes";
      if (line.options.answer && *line.options.answer != yes) {
        error = "--yes and --no exclude each other";
        return std::nullopt;
      }
      line.options.answer = yes;
    } else if (word.rfind("--", 0) == 0 && word != "--help") {
      error = "unknown option " + word;
      return std::nullopt;
    } else {
      break;
    }
  }
  if (i == words.size()) {
    error = "no command given";
    return std::nullopt;
  }
  line.command = words[i];
  line.args.assign(words.begin() + static_cast<long>(i) + 1, words.end());
  return line;
}

}  // namespace ledsign::cli
