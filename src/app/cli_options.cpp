/*
 * Turns the argument words into a CommandLine and then completes its read password.
 * ParseCommandLine walks the words with one shared index, which its value_of helper also moves
 * past an option's value. It stops at the first word that is not a global option: that word is the
 * command, and every later word is an argument. ResolveReadPassword must run after parsing,
 * because it fills read_password from the options the parse found, or else from the environment.
 */
#include "app/cli_options.h"

#include "common/regular_file.h"

namespace ledsign::cli {

std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& words,
                                            std::string& error) {
  CommandLine line;
  std::size_t i = 0;
  // Takes the next word as the value and moves the shared i onto it, so the loop's ++i then steps
  // past it. For {"--port","COM5","read"}, i goes from 0 to 1 here, the loop moves it to 2, and
  // "read" ends the options.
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
      // value_of only checks that a next word exists, so an empty word would pass through to here.
      if (device->empty()) {
        error = "--port needs a device name, not an empty text";
        return std::nullopt;
      }
      line.options.ports.push_back(*device);
    } else if (word == "--read-password" || word == "--read-password-file") {
      const auto text = value_of(word);
      if (!text)
        return std::nullopt;
      // Refused when either source is already set; a second --read-password is refused too.
      if (line.options.read_password || line.options.read_password_file) {
        error = "give the read password once: --read-password or --read-password-file";
        return std::nullopt;
      }
      if (word == "--read-password")
        line.options.read_password = *text;
      else
        line.options.read_password_file = *text;
    } else if (word == "--no-backup") {
      line.options.no_backup = true;
    } else if (word == "--trace") {
      const auto file = value_of(word);
      if (!file)
        return std::nullopt;
      if (file->empty()) {
        error = "--trace needs a file name, not an empty text";
        return std::nullopt;
      }
      line.options.trace = *file;
    } else if (word == "--yes" || word == "--no") {
      const bool yes = word == "--yes";
      // Repeating the same answer is allowed; only --yes together with --no is refused.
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
  // Everything after the command is passed on unchanged, including words that look like options.
  line.args.assign(words.begin() + static_cast<long>(i) + 1, words.end());
  return line;
}

bool ResolveReadPassword(GlobalOptions& options, const char* environment_value,
                         std::string& error) {
  if (options.read_password_file) {
    const std::string& path = *options.read_password_file;
    std::string bytes;
    // A password file holds one short line; anything large is not one.
    if (const int failure = ReadRegularFile(path, 4096, bytes)) {
      error = "--read-password-file " + path + ": " + FileErrorText(failure);
      return false;
    }
    // When there is no newline, npos makes substr keep the whole text. Example: "1234\r\nx"
    // becomes "1234\r", and the CR is then removed to give "1234". An empty file gives an empty
    // password, not none.
    std::string password = bytes.substr(0, bytes.find('\n'));
    if (!password.empty() && password.back() == '\r')
      password.pop_back();
    options.read_password = password;
  } else if (!options.read_password && environment_value != nullptr) {
    options.read_password = std::string(environment_value);
  }
  return true;
}

}  // namespace ledsign::cli
