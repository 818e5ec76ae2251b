#pragma once
// What the user is told: a message box's text, caption and icon. Layers below the window return
// these instead of showing anything, so that the GUI, the CLI and the tests all see the same texts.

#include <string>

namespace ledsign {

inline constexpr const char* kAppTitle = "LED Sign";

enum class Icon { None, Exclamation, Information, Question, Error };

struct Message {
  std::string text;
  std::string caption = kAppTitle;
  Icon icon = Icon::None;

  friend bool operator==(const Message&, const Message&) = default;
};

// The plain message: OK only, the application title as caption, no icon.
inline Message PlainMessage(std::string text) {
  return Message{std::move(text), kAppTitle, Icon::None};
}

}  // namespace ledsign
