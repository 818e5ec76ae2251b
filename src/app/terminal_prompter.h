#pragma once
// The Prompter of the command-line tool: every message is one line ("Caption: text", or only the
// text under the application's own title); questions are answered by --yes/--no, else asked on an
// interactive terminal, else answered No.

#include <cstdio>
#include <optional>
#include <string>

#include "common/prompter.h"

namespace ledsign::cli {

class TerminalPrompter : public Prompter {
 public:
  // `input` is read only when it is an interactive terminal.
  TerminalPrompter(std::FILE* out, std::FILE* input, std::optional<bool> answer);

  void Show(const Message& message) override;
  bool Ask(const Message& question) override;
  SaveChoice AskSaveChanges(const Message& question) override;
  std::optional<std::string> Input(const std::string& caption, const std::string& prompt,
                                   const std::string& initial, bool password) override;

  // How many messages were shown so far: a command compares it before and after a step.
  int shown() const { return shown_; }

  static std::string Line(const Message& message);

 private:
  std::optional<std::string> ReadLine();

  std::FILE* out_;
  std::FILE* input_;
  std::optional<bool> answer_;
  int shown_ = 0;
};

}  // namespace ledsign::cli
