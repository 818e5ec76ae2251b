#pragma once
// How the layers below the window talk to the user: message boxes, Yes/No questions, the
// Save / Discard / Cancel question and the input box. The GUI shows Qt dialogs, the CLI prints and
// reads the terminal, tests record and answer from a script.

#include <optional>
#include <string>

#include "common/message.h"

namespace ledsign {

// The answers to the question asked before changes would be lost.
enum class SaveChoice { Save, Discard, Cancel };

class Prompter {
 public:
  virtual ~Prompter() = default;
  // A modal message box with an OK button.
  virtual void Show(const Message& message) = 0;
  // A failure's message with the system's reason for it ("x.tbl: not a regular file"). A window
  // shows only the message; the command-line tool prints the reason too.
  virtual void ShowWithCause(const Message& message, const std::string& /*cause*/) {
    Show(message);
  }
  // A Yes/No question; true for Yes.
  virtual bool Ask(const Message& question) = 0;
  // A Save / Discard / Cancel question about changes that would otherwise be lost.
  virtual SaveChoice AskSaveChanges(const Message& question) = 0;
  // An input box; nullopt when cancelled. `password` asks for hidden echo.
  virtual std::optional<std::string> Input(const std::string& caption, const std::string& prompt,
                                           const std::string& initial, bool password) = 0;
};

}  // namespace ledsign
