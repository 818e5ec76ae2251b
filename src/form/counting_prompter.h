#pragma once
// A Prompter that passes everything on and counts the messages shown, so that a command can tell
// whether the rules it ran told the user about a problem.

#include "common/prompter.h"

namespace ledsign {

class CountingPrompter : public Prompter {
 public:
  explicit CountingPrompter(Prompter& target) : target_(target) {}

  void Show(const Message& message) override {
    ++shown_;
    target_.Show(message);
  }
  void ShowWithCause(const Message& message, const std::string& cause) override {
    ++shown_;
    target_.ShowWithCause(message, cause);
  }
  bool Ask(const Message& question) override { return target_.Ask(question); }
  SaveChoice AskSaveChanges(const Message& question) override {
    return target_.AskSaveChanges(question);
  }
  std::optional<std::string> Input(const std::string& caption, const std::string& prompt,
                                   const std::string& initial, bool password) override {
    return target_.Input(caption, prompt, initial, password);
  }

  int shown() const { return shown_; }

 private:
  Prompter& target_;
  int shown_ = 0;
};

}  // namespace ledsign
