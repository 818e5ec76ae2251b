#pragma once
// The current values of the 34 sign commands, held as the sign command window's inputs hold them:
// a shown text and, for the lists, the selected item. The window binds one control to each
// command; the CLI and the tests use the same operations without a window. A set prepared
// without the window: construct it (defaults), SetDateTime with the clock's local time, then
// LoadSignIni, AssignSetting for each KEY=VALUE, SaveSignIni and SendCommandSet.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "common/clock.h"
#include "common/message.h"
#include "signcmd/command_table.h"

namespace ledsign {

struct CommandString {
  std::string text;  // key "=" value, nothing before or after
  bool changed;      // the value differs from the default (exact, case-sensitive)
};

class CommandSet {
 public:
  // Every input at its default and the default message, as the window is after start-up.
  CommandSet();

  // Sets every edit and list to its default by the load rules; the message field is not touched.
  void ApplyDefaults();

  // The value by the input kind: an edit's or list's text, a coded list's hexadecimal code, the
  // sign type's code character.
  std::string Value(int index) const;
  bool IsChanged(int index) const;
  CommandString Command(int index) const;
  // "TXLEDMESG=" and the message field's text.
  std::string MessageCommand() const { return Command(kMessageCommand).text; }

  // Puts a value into the command's input by the load rules. A coded value that is not a
  // hexadecimal number changes nothing and returns the conversion error to show.
  std::optional<Message> Assign(int index, std::string_view value);

  // The date and time commands take a moment as "%02d" year-2000, month, day and hour, minute,
  // second: what the window does each time it becomes active.
  void SetDateTime(const LocalDateTime& moment);

  // What a user does in the window. Typing into a list leaves no item selected (a sign-type list
  // takes no typed text and ignores it); selecting position -1 clears the selection.
  void TypeText(int index, std::string text);
  void SelectItem(int index, int position);

  // What the window shows: the input's text and the selected item (-1 for none).
  const std::string& Text(int index) const;
  int SelectedItem(int index) const;

 private:
  struct Input {
    std::string text;
    int selected = -1;
  };
  Input& At(int index);
  const Input& At(int index) const;

  std::array<Input, kCommandCount> inputs_;
};

// "TXLEDDATE"/"TXLEDTIME" texts of a moment.
std::string DateText(const LocalDateTime& moment);
std::string TimeText(const LocalDateTime& moment);

// Applies "KEY=VALUE" (key case-insensitive) by the load rules; the message to show when the
// assignment has no "=", names no command, or the value is refused.
std::optional<Message> AssignSetting(CommandSet& set, std::string_view assignment);

}  // namespace ledsign
