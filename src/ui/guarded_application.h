#pragma once
// The GUI's application object: an error that reaches the event loop unhandled is shown in a
// message box with its text, and the program goes on.

#include <QApplication>

#include "common/prompter.h"

namespace ledsign {

class GuardedApplication : public QApplication {
 public:
  GuardedApplication(int& argc, char** argv);

  // Where the errors are shown; until set, they are written to standard error.
  void SetPrompter(Prompter* prompter) { prompter_ = prompter; }

  bool notify(QObject* receiver, QEvent* event) override;

 private:
  void Report(const std::string& text);

  Prompter* prompter_ = nullptr;
};

}  // namespace ledsign
