/*
 * Windows console checks: IsTerminal asks the stream's handle for a console mode, and TypingEcho
 * saves the console's mode, clears its echo of typed input and later puts the saved mode back
 * through Show, which the destructor also runs.
 */
#include <io.h>
#include <windows.h>

#include "common/terminal.h"

namespace ledsign {
namespace {

HANDLE HandleOf(std::FILE* stream) {
  return reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(stream)));
}

}  // namespace

struct TypingEcho::Saved {
  DWORD mode = 0;
};

// A console, not merely a character device: _isatty() is true for NUL as well.
bool IsTerminal(std::FILE* stream) {
  DWORD mode = 0;
  return ::GetConsoleMode(HandleOf(stream), &mode) != 0;
}

TypingEcho::TypingEcho(std::FILE* input) : input_(input) {}

TypingEcho::~TypingEcho() {
  Show();
}

bool TypingEcho::Hide() {
  auto saved = std::make_unique<Saved>();
  const HANDLE console = HandleOf(input_);
  if (!::GetConsoleMode(console, &saved->mode))
    return false;
  ::SetConsoleMode(console, saved->mode & ~static_cast<DWORD>(ENABLE_ECHO_INPUT));
  // Stored only after the mode was read, so a failed Hide leaves Show with nothing to restore.
  saved_ = std::move(saved);
  return true;
}

void TypingEcho::Show() {
  if (!saved_)
    return;
  ::SetConsoleMode(HandleOf(input_), saved_->mode);
  saved_.reset();
}

}  // namespace ledsign
