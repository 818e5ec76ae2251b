#pragma once
// The Prompter of the GUI: modal Qt message boxes, Yes/No questions and the input box.

#include <QPointer>
#include <QWidget>

#include "common/prompter.h"

namespace ledsign {

class QtPrompter : public Prompter {
 public:
  // Dialogs open over `parent`, or over the active window when there is none.
  explicit QtPrompter(QWidget* parent = nullptr);

  void Show(const Message& message) override;
  // The message's text, and below it the cause (the file and the system's reason).
  void ShowWithCause(const Message& message, const std::string& cause) override;
  bool Ask(const Message& question) override;
  SaveChoice AskSaveChanges(const Message& question) override;
  std::optional<std::string> Input(const std::string& caption, const std::string& prompt,
                                   const std::string& initial, bool password) override;

 private:
  QWidget* Parent() const;
  QPointer<QWidget> parent_;
};

}  // namespace ledsign
