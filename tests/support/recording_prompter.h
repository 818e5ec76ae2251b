#pragma once
// A Prompter for tests: records every message and answers questions from a script (No when the
// script runs out).

#include <deque>
#include <vector>

#include "common/prompter.h"

namespace ledsign::testing {

class RecordingPrompter : public Prompter {
 public:
  void Show(const Message& message) override { shown.push_back(message); }
  bool Ask(const Message& question) override {
    asked.push_back(question);
    if (answers.empty())
      return false;
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
  }
  std::optional<std::string> Input(const std::string&, const std::string&, const std::string&,
                                   bool) override {
    return std::nullopt;
  }

  std::vector<Message> shown;
  std::vector<Message> asked;
  std::deque<bool> answers;
};

}  // namespace ledsign::testing
