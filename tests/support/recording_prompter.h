#pragma once
// A Prompter for tests: records every message, question and input prompt, and answers from
// scripts (No, Cancel, or a cancelled input box, when a script runs out).

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "common/prompter.h"

namespace ledsign::testing {

class RecordingPrompter : public Prompter {
 public:
  void Show(const Message& message) override { shown.push_back(message); }
  void ShowWithCause(const Message& message, const std::string& cause) override {
    shown.push_back(message);
    causes.push_back(cause);
  }
  bool Ask(const Message& question) override {
    asked.push_back(question);
    if (answers.empty())
      return false;
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
  }
  SaveChoice AskSaveChanges(const Message& question) override {
    asked.push_back(question);
    if (save_choices.empty())
      return SaveChoice::Cancel;
    const SaveChoice choice = save_choices.front();
    save_choices.pop_front();
    return choice;
  }
  std::optional<std::string> Input(const std::string&, const std::string& prompt,
                                   const std::string&, bool) override {
    asked.push_back(PlainMessage(prompt));
    if (inputs.empty())
      return std::nullopt;
    std::optional<std::string> answer = inputs.front();
    inputs.pop_front();
    return answer;
  }

  std::vector<Message> shown;
  std::vector<std::string> causes;  // what ShowWithCause gave beside its message
  std::vector<Message> asked;
  std::deque<bool> answers;
  std::deque<SaveChoice> save_choices;
  std::deque<std::optional<std::string>> inputs;
};

}  // namespace ledsign::testing
