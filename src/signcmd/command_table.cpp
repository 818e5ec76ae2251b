/*
 * Builds the command table once, in control order, through helpers that fill a CommandInfo for
 * each input kind, and keeps a second lookup from command index to table position. CommandByIndex
 * goes through that lookup, CommandsInControlOrder hands out the table itself, and FindCommand
 * scans it for a key compared without regard to ASCII case. Both tables are function-local
 * statics: they are built on first use, the language makes that first build thread-safe, and every
 * caller shares them.
 */
#include "signcmd/command_table.h"

#include <array>
#include <stdexcept>

namespace ledsign {
namespace {

// The typing limits for edits and for the message field; InputKind describes what they restrict.
constexpr int kEditLimit = 6;
constexpr int kMessageLimit = 2000;

std::vector<std::string> OnOff() {
  return {"ON", "OFF"};
}

// The numbers first..last as items, with at least `width` digits ("01".."24").
std::vector<std::string> Numbers(int first, int last, int width = 1) {
  std::vector<std::string> items;
  for (int n = first; n <= last; ++n) {
    std::string text = std::to_string(n);
    if (static_cast<int>(text.size()) < width)
      text.insert(0, static_cast<std::size_t>(width) - text.size(), '0');
    items.push_back(std::move(text));
  }
  return items;
}

// Text lists have base 0 and a typing limit of 0, meaning no limit, because their value is the
// shown text itself.
CommandInfo TextList(int index, std::string_view control, std::string_view key,
                     std::string_view description, std::vector<std::string> items,
                     std::string_view default_value) {
  return {index,         control, key, description, InputKind::TextList, 0, std::move(items),
          default_value, 0};
}

CommandInfo Edit(int index, std::string_view control, std::string_view key,
                 std::string_view description, std::string_view default_value) {
  // Edits have no items and limit typing to kEditLimit characters.
  return {index, control, key, description, InputKind::Edit, 0, {}, default_value, kEditLimit};
}

// The base is the code of the first item; the default must be a hexadecimal code, not an item's
// text.
CommandInfo CodedList(int index, std::string_view control, std::string_view key,
                      std::string_view description, int base, std::vector<std::string> items,
                      std::string_view default_value) {
  return {index,         control, key, description, InputKind::CodedList, base, std::move(items),
          default_value, 0};
}

// Entries are pushed in control order, not index order: index 8 comes after 1, and the message,
// index 12, comes last. The 34 entries cover each index 0..33 once, which PositionByIndex depends
// on.
std::vector<CommandInfo> BuildTable() {
  std::vector<CommandInfo> table;
  table.reserve(kCommandCount);
  table.push_back(TextList(0, "ComboBox1", "TXLEDTM", "Timer Display On/Off", OnOff(), "OFF"));
  table.push_back(TextList(1, "ComboBox2", "TXLEDDT", "Timer Date On/Off", OnOff(), "OFF"));
  table.push_back(TextList(8, "ComboBox3", "TXLEDBZ", "Buzzer On/Off", OnOff(), "ON"));
  table.push_back(
      TextList(16, "ComboBox4", "TXLEDRESCM", "Clear By \"Reset\" Command", OnOff(), "OFF"));
  table.push_back(
      TextList(27, "ComboBox5", "TXLEDMDTOOF", "Mail Drop Time Out Off", OnOff(), "OFF"));
  table.push_back(
      TextList(29, "ComboBox6", "TXLEDPRICLR", "Priority Message Clear", OnOff(), "OFF"));
  table.push_back(Edit(2, "Edit1", "TXLEDDATE", "Timer Date Setting", "000000"));
  table.push_back(Edit(4, "Edit2", "TXLEDTIME", "Timer Time Setting", "000000"));
  table.push_back(Edit(25, "Edit3", "TXLEDPRICAP", "Priority Message Capcode Selection", "000000"));
  table.push_back(Edit(26, "Edit4", "TXLEDMDCAP", "Mail Drop Capcode Selection", "000000"));
  table.push_back(Edit(7, "Edit5", "TXLEDSHTM", "Timer Display Hold Time", "003"));
  table.push_back(Edit(9, "Edit6", "TXLEDBZTM", "Buzzer On Time", "008"));
  table.push_back(Edit(14, "Edit7", "TXLEDCLRDY", "Auto Clear Delay Time", "000"));
  table.push_back(Edit(15, "Edit8", "TXLEDCLRCT", "Auto Clear Count Times", "000"));
  table.push_back(Edit(24, "Edit9", "TXLEDRLYTM", "Priority Message Relay On Time", "000"));
  table.push_back(
      Edit(31, "Edit10", "TXLEDPCLRDY", "Priority Message Auto Clear Delay Time", "000"));
  // The default "0" is a code, so it selects item 0, "0(DD-MMM-YY)".
  table.push_back(
      CodedList(3, "ComboBox7", "TXLEDDTMD", "Timer Date Mode", 0,
                {"0(DD-MMM-YY)", "1(MMM DD,YY)", "2(MM/DD/YY)", "3(DD/MM/YY)", "4(MM-DD-YY)",
                 "5(DD-MM-YY)", "6(MM.DD.YY)", "7(DD.MM.YY)", "8(MM DD YY)", "9(DD MM YY)"},
                "0"));
  table.push_back(
      TextList(5, "ComboBox8", "TXLEDLANG", "Timer Month Language Of Date", {"ENG", "FRA"}, "ENG"));
  // With base 1, the default "2" selects position 1, "2(After All Msg)".
  table.push_back(CodedList(6, "ComboBox9", "TXLEDTMD", "Timer Display Mode", 1,
                            {"1(After Every Msg)", "2(After All Msg)"}, "2"));
  table.push_back(TextList(10, "ComboBox10", "TXLEDBZTY", "Buzzer Music Type", Numbers(0, 9), "9"));
  // The sign type list is built inline. Its items follow the order of kSignTypeCodes, so the
  // default "2" is position 1, "2(2 Lines)".
  table.push_back(
      {11,
       "ComboBox11",
       "TXLEDTYPE",
       "LED Sign Type",
       InputKind::SignTypeList,
       0,
       {"1(1 Line)", "2(2 Lines)", "A(2 Lines With Timer On 2'nd Line)",
        "B(2 Lines With Timer On 1'st Line)", "a(2 Lines With Default Msg On 2'nd Line)",
        "b(2 Lines With Default Msg On 1'st Line)"},
       "2",
       0});
  table.push_back(
      TextList(13, "ComboBox12", "TXLEDMGCT", "Message Counter", {"01", "24", "AU"}, "AU"));
  table.push_back(CodedList(17, "ComboBox13", "TXLEDTMSM", "Time Stamp Mode", 0,
                            {"OFF", "In The Head", "In The End"}, "0"));
  table.push_back(Edit(18, "Edit11", "TXLEDMGTM", "Non Scroll Hold Time", "003"));
  table.push_back(
      TextList(19, "ComboBox14", "TXLEDSPEED", "Scroll Speed Control", Numbers(1, 5), "5"));
  // The default code "1" selects position 1, "LIFO".
  table.push_back(CodedList(20, "ComboBox15", "TXLEDSEQU", "Message Display Sequence", 0,
                            {"FIFO", "LIFO"}, "1"));
  table.push_back(
      CodedList(21, "ComboBox16", "TXLEDAPPM", "Appear Message Mode", 0,
                {"0(Fly To Left)", "1(Enter To Right)", "2(Extended To Buttom)", "3(Fly From Top)",
                 "4(Fly From Buttom)", "5(Raining)", "6(Snow Flakes)", "7(Appear)", "8(Animation)"},
                "4"));
  table.push_back(CodedList(22, "ComboBox17", "TXLEDDISM", "Disappear Message Mode", 0,
                            {"0(Continue)", "1(Run To Left)", "2(Curtain Right)", "3(Curtain Down)",
                             "4(Fly Away)", "5(Sink)", "6(Flash & Inver)", "7(Vapor)",
                             "8(Dissolve)", "9(Flash)", "A(Disappear)", "B(Animation)"},
                            "B"));
  table.push_back(TextList(23, "ComboBox18", "TXLEDPRIM", "Priority Message", Numbers(0, 4), "0"));
  table.push_back(
      TextList(28, "ComboBox19", "TXLEDPRICT", "Prriority Message Counter", Numbers(1, 5), "1"));
  // The default "24" equals the text of the last item, "24", so it is selected.
  table.push_back(TextList(30, "ComboBox20", "TXLEDAUCT", "Automatic Message Counter",
                           Numbers(1, 24, 2), "24"));
  table.push_back(
      TextList(32, "ComboBox21", "TXLEDMGNO", "Message Number Of Sequence", OnOff(), "OFF"));
  table.push_back(TextList(33, "ComboBox22", "TXLEDTMHR", "Timer Hour Type", {"12", "24"}, "24"));
  // The message field has no items and a 2000-character typing limit. ApplyDefaults skips it, and
  // the CommandSet constructor sets its default.
  table.push_back({kMessageCommand,
                   "Memo1",
                   "TXLEDMESG",
                   "Default Message",
                   InputKind::MessageField,
                   0,
                   {},
                   kDefaultMessage,
                   kMessageLimit});
  return table;
}

const std::vector<CommandInfo>& Table() {
  static const std::vector<CommandInfo> table = BuildTable();
  return table;
}

// Maps each command index to its table position. The array starts filled with -1, and at() throws
// if a table entry carries an index outside 0..33.
const std::array<int, kCommandCount>& PositionByIndex() {
  static const std::array<int, kCommandCount> positions = [] {
    std::array<int, kCommandCount> result{};
    result.fill(-1);
    const auto& table = Table();
    for (std::size_t i = 0; i < table.size(); ++i)
      result.at(static_cast<std::size_t>(table[i].index)) = static_cast<int>(i);
    return result;
  }();
  return positions;
}

char UpperAscii(char ch) {
  // ASCII only: a lowercase letter is moved down 32 to its uppercase form, and any other byte is
  // unchanged.
  return (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 32) : ch;
}

bool SameKey(std::string_view a, std::string_view b) {
  // Keys of different lengths never match, so "TXLEDTM" does not match "TXLEDTMD".
  if (a.size() != b.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (UpperAscii(a[i]) != UpperAscii(b[i]))
      return false;
  }
  return true;
}

}  // namespace

// The span views the static table, so it stays valid for the whole run.
std::span<const CommandInfo> CommandsInControlOrder() {
  return Table();
}

const CommandInfo& CommandByIndex(int index) {
  // The range check comes first, so the array lookup below is never indexed outside 0..33.
  if (index < 0 || index >= kCommandCount)
    throw std::out_of_range("command index out of range");
  return Table()[static_cast<std::size_t>(PositionByIndex()[static_cast<std::size_t>(index)])];
}

std::optional<int> FindCommand(std::string_view key) {
  // The scan runs in control order and returns the first key that matches.
  for (const CommandInfo& command : Table()) {
    if (SameKey(command.key, key))
      return command.index;
  }
  return std::nullopt;
}

}  // namespace ledsign
