#pragma once
// The terminal a command-line program talks to: whether a stream is one (a console window on
// Windows), and typing that is not shown, for passwords.

#include <cstdio>
#include <memory>

namespace ledsign {

bool IsTerminal(std::FILE* stream);

// The echo of what is typed on `input`, turned off by Hide() until Show() or the object's end.
class TypingEcho {
 public:
  explicit TypingEcho(std::FILE* input);
  ~TypingEcho();
  TypingEcho(const TypingEcho&) = delete;
  TypingEcho& operator=(const TypingEcho&) = delete;

  // false (and nothing changed) when `input` is no terminal.
  bool Hide();
  void Show();

 private:
  struct Saved;  // the terminal's settings before Hide()
  std::FILE* input_;
  std::unique_ptr<Saved> saved_;
};

}  // namespace ledsign
