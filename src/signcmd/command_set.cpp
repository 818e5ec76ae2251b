/*
 * Keeps one Input, a text and a selected position, for each command index and translates between
 * inputs and command values. Assign is the load path: it turns a value into a text or a selection
 * according to the command's InputKind. Value is the reverse path, which Command and IsChanged use
 * to build "KEY=VALUE" and compare it with the default. TypeText and SelectItem copy what a user
 * does and keep text and selection consistent. AssignSetting splits a "KEY=VALUE" line and passes
 * it to Assign.
 */
#include "signcmd/command_set.h"

#include <cstdint>
#include <stdexcept>

#include "common/integer_text.h"
#include "common/text.h"

namespace ledsign {
namespace {

// Matches exactly, with case counting, so "on" against the items "ON", "OFF" gives -1.
int ItemPosition(const CommandInfo& command, std::string_view text) {
  for (std::size_t i = 0; i < command.items.size(); ++i) {
    if (command.items[i] == text)
      return static_cast<int>(i);
  }
  return -1;
}

// A hexadecimal code; zeros in front of its digits do not count towards the eight a number holds.
std::optional<std::uint32_t> ParseCode(std::string_view value) {
  const auto code = ParseIntegerText(value, kPaddedHexDigits);
  return code ? std::optional<std::uint32_t>(static_cast<std::uint32_t>(*code)) : std::nullopt;
}

// The position is a long long because a 32-bit code minus the base can fall below the int range,
// as 80000000 with base 1 does.
bool InList(const CommandInfo& command, long long position) {
  return position >= 0 && position < static_cast<long long>(command.items.size());
}

}  // namespace

CommandSet::CommandSet() {
  // The message is set here because ApplyDefaults skips the message field.
  At(kMessageCommand).text = std::string(kDefaultMessage);
  ApplyDefaults();
}

CommandSet::Input& CommandSet::At(int index) {
  CommandByIndex(index);  // throws for an index outside 0..33
  return inputs_[static_cast<std::size_t>(index)];
}

const CommandSet::Input& CommandSet::At(int index) const {
  CommandByIndex(index);
  return inputs_[static_cast<std::size_t>(index)];
}

// Each default goes through Assign, so a coded default such as "B" is read as a hexadecimal code
// and selects position 11, "B(Animation)", of the disappear list.
void CommandSet::ApplyDefaults() {
  for (const CommandInfo& command : CommandsInControlOrder()) {
    if (command.kind != InputKind::MessageField)
      Assign(command.index, command.default_value);
  }
}

std::string CommandSet::Value(int index) const {
  const CommandInfo& command = CommandByIndex(index);
  const Input& input = At(index);
  switch (command.kind) {
    case InputKind::Edit:
    case InputKind::MessageField:
    case InputKind::TextList:
      return input.text;
    // With base 1 and item 1 selected (ComboBox9), the code is 2 and the value is "2".
    case InputKind::CodedList: {
      // With no item selected the position counts as -1, so base 0 gives "FFFFFFFF".
      const auto code = static_cast<std::uint32_t>(input.selected + command.base);
      return Format("%X", code);
    }
    case InputKind::SignTypeList:
      // No selection, or a position past the end of kSignTypeCodes, gives an empty value.
      if (input.selected < 0 || input.selected >= static_cast<int>(kSignTypeCodes.size()))
        return {};
      return std::string(1, kSignTypeCodes[static_cast<std::size_t>(input.selected)]);
  }
  return {};
}

bool CommandSet::IsChanged(int index) const {
  // Values are compared as text, so an edit holding "3" counts as changed against its default
  // "003".
  return Value(index) != CommandByIndex(index).default_value;
}

CommandString CommandSet::Command(int index) const {
  const CommandInfo& command = CommandByIndex(index);
  // For example, the buzzer at its default gives {"TXLEDBZ=ON", false}.
  return {std::string(command.key) + "=" + Value(index), IsChanged(index)};
}

std::optional<Message> CommandSet::Assign(int index, std::string_view value) {
  const CommandInfo& command = CommandByIndex(index);
  Input& input = At(index);
  switch (command.kind) {
    case InputKind::Edit:
    case InputKind::MessageField:
      input.text = std::string(value);
      break;
    case InputKind::TextList:
      input.text = std::string(value);
      // The text is kept even when it matches no item; in that case nothing is selected.
      input.selected = ItemPosition(command, value);
      break;
    case InputKind::CodedList: {
      const auto number = ParseCode(value);
      // The error is returned before the input is touched, so the previous text and selection stay
      // as they were.
      if (!number)
        return PlainMessage(NotAnIntegerText("0x" + std::string(value)));
      // The number is a signed 32-bit integer, so codes from 80000000 on count as negative.
      const long long position =
          static_cast<long long>(static_cast<std::int32_t>(*number)) - command.base;
      SelectItem(index, InList(command, position) ? static_cast<int>(position) : -1);
      break;
    }
    case InputKind::SignTypeList:
      // Only the first character counts ("Ab" selects "A..."). An empty value or an unknown
      // character leaves the previous selection in place.
      if (!value.empty()) {
        const auto position = kSignTypeCodes.find(value.front());
        if (position != std::string_view::npos)
          SelectItem(index, static_cast<int>(position));
      }
      break;
  }
  return std::nullopt;
}

void CommandSet::SetDateTime(const LocalDateTime& moment) {
  // Both targets are plain edits, for which Assign always returns nullopt, so the results can be
  // ignored.
  Assign(kDateCommand, DateText(moment));
  Assign(kTimeCommand, TimeText(moment));
}

void CommandSet::TypeText(int index, std::string text) {
  const CommandInfo& command = CommandByIndex(index);
  if (command.kind == InputKind::SignTypeList)
    return;
  Input& input = At(index);
  input.text = std::move(text);
  // Typed text clears the selection even when it equals an item, so a coded list then reports -1
  // plus its base as its value.
  input.selected = -1;
}

void CommandSet::SelectItem(int index, int position) {
  const CommandInfo& command = CommandByIndex(index);
  if (command.kind != InputKind::TextList && command.kind != InputKind::CodedList &&
      command.kind != InputKind::SignTypeList)
    throw std::logic_error("command has no list");
  // -1 is accepted and means no selection; it also clears the text.
  if (position < -1 || position >= static_cast<int>(command.items.size()))
    throw std::out_of_range("list position out of range");
  Input& input = At(index);
  input.selected = position;
  input.text = position < 0 ? std::string() : command.items[static_cast<std::size_t>(position)];
}

const std::string& CommandSet::Text(int index) const {
  return At(index).text;
}

int CommandSet::SelectedItem(int index) const {
  return At(index).selected;
}

std::string DateText(const LocalDateTime& moment) {
  // The year is written as its distance from 2000, so it gives two digits only for the years 2000
  // through 2099.
  return Format("%02d%02d%02d", moment.year - 2000, moment.month, moment.day);
}

std::string TimeText(const LocalDateTime& moment) {
  return Format("%02d%02d%02d", moment.hour, moment.minute, moment.second);
}

std::optional<Message> AssignSetting(CommandSet& set, std::string_view assignment) {
  // Only the first "=" splits the text, so the value may contain further "=" signs.
  const auto equals = assignment.find('=');
  if (equals == std::string_view::npos)
    return PlainMessage(
        Format("'%.*s' is not KEY=VALUE", static_cast<int>(assignment.size()), assignment.data()));
  const std::string_view key = assignment.substr(0, equals);
  // The key lookup ignores case; the value is passed on unchanged.
  const auto index = FindCommand(key);
  if (!index)
    return PlainMessage(
        Format("'%.*s' is not a sign command key", static_cast<int>(key.size()), key.data()));
  return set.Assign(*index, assignment.substr(equals + 1));
}

}  // namespace ledsign
