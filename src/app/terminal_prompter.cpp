/*
 * Writes messages, questions and typed input as single lines on stdio streams. Show holds each
 * message in pending_ and pushes the one before it to the error stream, so the last one waits for
 * Finish. Every other output call releases the held message first, which keeps the lines in the
 * order they were shown. Questions take the fixed answer when one was given, else a line read by
 * ReadLine.
 */
#include "app/terminal_prompter.h"

#include "common/terminal.h"

namespace ledsign::cli {

TerminalPrompter::TerminalPrompter(std::FILE* out, std::FILE* err, std::FILE* input,
                                   std::optional<bool> answer)
    : out_(out), err_(err), input_(input), answer_(answer) {}

std::string TerminalPrompter::Line(const Message& message) {
  // A caption equal to the application title adds nothing, so "Title: text" shrinks to the bare
  // text.
  if (message.caption.empty() || message.caption == kAppTitle)
    return message.text;
  return message.caption + ": " + message.text;
}

void TerminalPrompter::Show(const Message& message) {
  ++shown_;
  ReleasePending();
  pending_ = Line(message);
}

void TerminalPrompter::ShowWithCause(const Message& message, const std::string& cause) {
  ++shown_;
  ReleasePending();
  std::fprintf(err_, "%s\n%s\n", Line(message).c_str(), cause.c_str());
  std::fflush(err_);
}

void TerminalPrompter::ShowDetail(const std::string& lines) {
  ReleasePending();
  std::fputs(lines.c_str(), err_);
  std::fflush(err_);
}

void TerminalPrompter::Note(const std::string& line) {
  ReleasePending();
  std::fprintf(err_, "%s\n", line.c_str());
  std::fflush(err_);
}

void TerminalPrompter::ReleasePending() {
  if (!pending_)
    return;
  std::fprintf(err_, "%s\n", pending_->c_str());
  std::fflush(err_);
  pending_.reset();
}

void TerminalPrompter::Finish(int exit_status) {
  if (!pending_)
    return;
  // Exit status 0 sends the held message to the output, and any other status sends it to the error
  // stream.
  std::FILE* to = exit_status == 0 ? out_ : err_;
  std::fprintf(to, "%s\n", pending_->c_str());
  std::fflush(to);
  pending_.reset();
}

std::optional<std::string> TerminalPrompter::ReadLine() {
  // Without an interactive terminal no line is read, and callers take that as no reply.
  if (input_ == nullptr || !IsTerminal(input_))
    return std::nullopt;
  std::string line;
  int ch;
  while ((ch = std::fgetc(input_)) != EOF && ch != '\n')
    line.push_back(static_cast<char>(ch));
  // EOF after some text still returns that text, while EOF before any text is no reply. The
  // newline is not kept.
  if (ch == EOF && line.empty())
    return std::nullopt;
  return line;
}

bool TerminalPrompter::Ask(const Message& question) {
  ReleasePending();
  if (answer_) {
    std::fprintf(err_, "%s %s\n", Line(question).c_str(), *answer_ ? "Yes" : "No");
    std::fflush(err_);
    return *answer_;
  }
  std::fprintf(err_, "%s [y/N] ", Line(question).c_str());
  std::fflush(err_);
  const auto reply = ReadLine();
  // Ends the prompt line, which was printed without a newline, when no reply came.
  if (!reply)
    std::fprintf(err_, "No\n");
  // Only y, Y, yes and Yes count as consent; an empty or any other reply is No.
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
  ReleasePending();
  if (input_ == nullptr || !IsTerminal(input_))
    return std::nullopt;
  std::fprintf(err_, "%s: %s%s%s ", caption.c_str(), prompt.c_str(), initial.empty() ? "" : " ",
               initial.c_str());
  std::fflush(err_);
  TypingEcho echo(input_);
  // Echo is hidden only for a password and only when Hide succeeds. The Enter typed then was not
  // echoed, so a newline is written after echo is shown again.
  const bool hide = password && echo.Hide();
  auto line = ReadLine();
  if (hide) {
    echo.Show();
    std::fprintf(err_, "\n");
  }
  return line;
}

}  // namespace ledsign::cli
