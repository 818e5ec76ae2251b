#pragma once
// The LED sign's 34 setting commands: key, description, the kind of input that sets each one, its
// list items and its built-in default. The table stands in control order, the order in which a
// command set is written to an INI file and sent to the sign.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ledsign {

enum class InputKind {
  Edit,          // one-line text box; typing limited to 6 characters
  MessageField,  // the default message; typing limited to 2000 characters, no line breaks
  TextList,      // drop-down list that also takes typed text; the value is the shown text
  CodedList,     // drop-down list whose value is the item position plus a base, in hexadecimal
  SignTypeList,  // drop-down list without typing; the value is a character of kSignTypeCodes
};

struct CommandInfo {
  int index;                 // command index 0..33: ties key, label lblCmdN and input control
  std::string_view control;  // the input control's name in the sign command window
  std::string_view key;
  std::string_view description;  // the label's tooltip, letter for letter
  InputKind kind;
  int base;  // coded lists only: the value of the first item (0 or 1)
  std::vector<std::string> items;
  std::string_view default_value;
  int typing_limit;  // the most characters the user may type; 0 = no limit
};

inline constexpr int kCommandCount = 34;
inline constexpr std::string_view kResetCommand = "TXLEDDEFAULT";
inline constexpr std::string_view kSignTypeCodes = "12ABab";
inline constexpr std::string_view kDefaultMessage = "Tarvex Wireless LED Moving Sign...";

// Command indexes with a role of their own.
inline constexpr int kDateCommand = 2;
inline constexpr int kTimeCommand = 4;
inline constexpr int kMessageCommand = 12;

// All 34 commands in control order.
std::span<const CommandInfo> CommandsInControlOrder();

// The command with the given command index (0..33).
const CommandInfo& CommandByIndex(int index);

// The command index of a key; keys compare case-insensitively, as in an INI file.
std::optional<int> FindCommand(std::string_view key);

}  // namespace ledsign
