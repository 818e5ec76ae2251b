#include "app/terminal_prompter.h"

#include <termios.h>
#include <unistd.h>

namespace ledsign::cli {

TerminalPrompter::TerminalPrompter(std::FILE* out, std::FILE* input, std::optional<bool> answer)
    : out_(out), input_(input), answer_(answer) {}

std::string TerminalPrompter::Line(const Message& message) {
  if (message.caption.empty() || message.caption == kAppTitle)
    return message.text;
  return message.caption + ": " + message.text;
}

void TerminalPrompter::Show(const Message& message) {
  ++shown_;
  std::fprintf(out_, "%s\n", Line(message).c_str());
  std::fflush(out_);
}

std::optional<std::string> TerminalPrompter::ReadLine() {
  if (input_ == nullptr || ::isatty(::fileno(input_)) == 0)
    return std::nullopt;
  std::string line;
  int ch;
  while ((ch = std::fgetc(input_)) != EOF && ch != '\n')
    line.push_back(static_cast<char>(ch));
  if (ch == EOF && line.empty())
    return std::nullopt;
  return line;
}

bool TerminalPrompter::Ask(const Message& question) {
  if (answer_) {
    std::fprintf(out_, "%s %s\n", Line(question).c_str(), *answer_ ? "Yes" : "No");
    std::fflush(out_);
    return *answer_;
  }
  std::fprintf(out_, "%s [y/N] ", Line(question).c_str());
  std::fflush(out_);
  const auto reply = ReadLine();
  if (!reply)
    std::fprintf(out_, "No\n");
  return reply && (*reply == "y" || *reply == "Y" || *reply == "yes" || *reply == "Yes");
}

// No command of the tool asks it today; --yes saves, --no discards, a terminal chooses, and
// otherwise nothing is lost: Cancel.
SaveChoice TerminalPrompter::AskSaveChanges(const Message& question) {
  if (answer_) {
    std::fprintf(out_, "%s %s\n", Line(question).c_str(), *answer_ ? "Save" : "Discard");
    std::fflush(out_);
    return *answer_ ? SaveChoice::Save : SaveChoice::Discard;
  }
  std::fprintf(out_, "%s [s]ave, [d]iscard, [C]ancel ", Line(question).c_str());
  std::fflush(out_);
  const auto reply = ReadLine();
  if (!reply)
    std::fprintf(out_, "Cancel\n");
  if (reply && (*reply == "s" || *reply == "S" || *reply == "save" || *reply == "Save"))
    return SaveChoice::Save;
  if (reply && (*reply == "d" || *reply == "D" || *reply == "discard" || *reply == "Discard"))
    return SaveChoice::Discard;
  return SaveChoice::Cancel;
}

std::optional<std::string> TerminalPrompter::Input(const std::string& caption,
                                                   const std::string& prompt,
                                                   const std::string& initial, bool password) {
  if (input_ == nullptr || ::isatty(::fileno(input_)) == 0)
    return std::nullopt;
  std::fprintf(out_, "%s: %s%s%s ", caption.c_str(), prompt.c_str(), initial.empty() ? "" : " ",
               initial.c_str());
  std::fflush(out_);
  termios saved{};
  const int fd = ::fileno(input_);
  const bool hide = password && ::tcgetattr(fd, &saved) == 0;
  if (hide) {
    termios quiet = saved;
    quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
    ::tcsetattr(fd, TCSANOW, &quiet);
  }
  auto line = ReadLine();
  if (hide) {
    ::tcsetattr(fd, TCSANOW, &saved);
    std::fprintf(out_, "\n");
  }
  return line;
}

}  // namespace ledsign::cli
