#pragma once
// The Prompter of the command-line tool: every message is one line ("Caption: text", or only the
// text under the application's own title); questions are answered by --yes/--no, else asked on an
// interactive terminal, else answered No.
//
// Results go to the output stream, errors and questions to the error stream. A command's outcome
// is the last message it shows: that one is held back until the command ends and goes to the
// output when the command succeeded; every message before it went to the error stream.

#include <cstdio>
#include <optional>
#include <string>

#include "common/prompter.h"

namespace ledsign::cli {

class TerminalPrompter : public Prompter {
 public:
  // `input` is read only when it is an interactive terminal.
  TerminalPrompter(std::FILE* out, std::FILE* err, std::FILE* input, std::optional<bool> answer);

  void Show(const Message& message) override;
  // Both go to the error stream at once: the message's line, then the cause as it is.
  void ShowWithCause(const Message& message, const std::string& cause) override;
  bool Ask(const Message& question) override;
  SaveChoice AskSaveChanges(const Message& question) override;
  std::optional<std::string> Input(const std::string& caption, const std::string& prompt,
                                   const std::string& initial, bool password) override;

  // Lines that explain the message just shown (a failure's details): the message and they go to
  // the error stream together, in that order.
  void ShowDetail(const std::string& lines);
  // A line for the record that is no message ("Backup: PATH"): to the error stream at once, after
  // the messages shown before it.
  void Note(const std::string& line);

  // The command has ended with `exit_status`: the held-back message goes out.
  void Finish(int exit_status);

  // How many messages were shown so far: a command compares it before and after a step.
  int shown() const { return shown_; }

  static std::string Line(const Message& message);

 private:
  std::optional<std::string> ReadLine();
  // The held-back message was not the last one: it goes to the error stream.
  void ReleasePending();

  std::FILE* out_;
  std::FILE* err_;
  std::FILE* input_;
  std::optional<bool> answer_;
  std::optional<std::string> pending_;
  int shown_ = 0;
};

}  // namespace ledsign::cli
