/*
 * Hides typed characters by clearing ECHO in the terminal's settings. The settings read before
 * that change are kept, so that Show() or the destructor can put them back.
 */
#include <termios.h>
#include <unistd.h>

#include "common/terminal.h"

namespace ledsign {

struct TypingEcho::Saved {
  termios settings{};
};

bool IsTerminal(std::FILE* stream) {
  return ::isatty(::fileno(stream)) != 0;
}

TypingEcho::TypingEcho(std::FILE* input) : input_(input) {}

TypingEcho::~TypingEcho() {
  Show();
}

bool TypingEcho::Hide() {
  auto saved = std::make_unique<Saved>();
  const int fd = ::fileno(input_);
  if (::tcgetattr(fd, &saved->settings) != 0)
    return false;
  termios quiet = saved->settings;
  quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
  ::tcsetattr(fd, TCSANOW, &quiet);
  // Stored only after tcgetattr succeeds, so Show() restores nothing when the input is no
  // terminal.
  saved_ = std::move(saved);
  return true;
}

void TypingEcho::Show() {
  if (!saved_)
    return;
  ::tcsetattr(::fileno(input_), TCSANOW, &saved_->settings);
  saved_.reset();
}

}  // namespace ledsign
