/*
 * Checks the sign command table and the CommandSet that holds one value per command. Lookups go by
 * key (case-insensitive) or by index. Assign applies a loaded value by each command's load rules;
 * SelectItem and TypeText mirror what the input controls do. Value gives the coded value sent to
 * the sign, Text gives what the input shows, and IsChanged compares the value with the command's
 * default.
 */
#include "signcmd/command_set.h"

#include <gtest/gtest.h>

#include <set>

namespace ledsign {
namespace {

// value() throws when the key is unknown, so a misspelt key fails the test instead of yielding a
// bogus index.
int Index(std::string_view key) {
  return FindCommand(key).value();
}

// Each index maps back to the same key through CommandByIndex. Descriptions are compared byte for
// byte, including spelling and embedded quotes.
TEST(CommandTable, HoldsThirtyFourUniqueCommandsWithEveryIndexOnce) {
  const auto commands = CommandsInControlOrder();
  ASSERT_EQ(commands.size(), 34u);
  std::set<int> indexes;
  std::set<std::string_view> keys;
  for (const CommandInfo& command : commands) {
    indexes.insert(command.index);
    keys.insert(command.key);
    EXPECT_EQ(CommandByIndex(command.index).key, command.key);
  }
  EXPECT_EQ(indexes.size(), 34u);
  EXPECT_EQ(*indexes.rbegin(), 33);
  EXPECT_EQ(keys.size(), 34u);
  EXPECT_EQ(commands.front().key, "TXLEDTM");
  EXPECT_EQ(commands.back().key, "TXLEDMESG");
  EXPECT_EQ(CommandByIndex(28).description, "Prriority Message Counter");
  EXPECT_EQ(CommandByIndex(16).description, "Clear By \"Reset\" Command");
}

TEST(CommandTable, FindsKeysCaseInsensitively) {
  // TXLEDTMD must not be matched by its prefix TXLEDTM. TXLEDDEFAULT is sent as a page but is not
  // a table entry.
  EXPECT_EQ(FindCommand("txledshtm"), 7);
  EXPECT_EQ(FindCommand("TXLEDTMD"), 6);
  EXPECT_EQ(FindCommand("TXLEDTM"), 0);
  EXPECT_EQ(FindCommand("TXLEDDEFAULT"), std::nullopt);
}

TEST(CommandSet, StartsWithEveryValueAtItsDefault) {
  const CommandSet set;
  for (const CommandInfo& command : CommandsInControlOrder()) {
    EXPECT_EQ(set.Value(command.index), command.default_value) << command.key;
    EXPECT_FALSE(set.IsChanged(command.index)) << command.key;
  }
  EXPECT_EQ(set.Text(Index("TXLEDDISM")), "B(Animation)");
  EXPECT_EQ(set.Text(Index("TXLEDTYPE")), "2(2 Lines)");
  EXPECT_EQ(set.Text(Index("TXLEDSEQU")), "LIFO");
  // The message command text is "key=value" with the value unquoted.
  EXPECT_EQ(set.MessageCommand(), "TXLEDMESG=Tarvex Wireless LED Moving Sign...");
}

TEST(CommandSet, ApplyDefaultsLeavesTheMessageAlone) {
  CommandSet set;
  set.Assign(kMessageCommand, "Hello");
  set.Assign(Index("TXLEDBZ"), "OFF");
  set.SelectItem(Index("TXLEDTYPE"), 5);
  // ApplyDefaults resets every setting but keeps the message text.
  set.ApplyDefaults();
  EXPECT_EQ(set.Value(Index("TXLEDBZ")), "ON");
  EXPECT_EQ(set.Value(Index("TXLEDTYPE")), "2");
  EXPECT_EQ(set.Value(kMessageCommand), "Hello");
}

// One assignment by the load rules: what the input then shows and what value it gives.
struct AssignCase {
  const char* name;
  const char* key;
  const char* value;
  int selected;        // item selected afterwards (-1 none)
  const char* shown;   // text the input shows
  const char* result;  // the command's value
};

// gtest uses this to name a failing row as "key=value".
void PrintTo(const AssignCase& c, std::ostream* out) {
  *out << c.key << "=" << c.value;
}

class AssignTest : public ::testing::TestWithParam<AssignCase> {};

TEST_P(AssignTest, ShowsAndCodesTheValue) {
  const AssignCase& c = GetParam();
  CommandSet set;
  const int index = Index(c.key);
  EXPECT_EQ(set.Assign(index, c.value), std::nullopt);
  EXPECT_EQ(set.SelectedItem(index), c.selected);
  EXPECT_EQ(set.Text(index), c.shown);
  EXPECT_EQ(set.Value(index), c.result);
}

// Worked cases: for TXLEDTYPE only the first character counts, and unknown text or blanks keep
// selection 1. TXLEDTMD is base one, so "1" selects item 0 and "0" selects nothing. For TXLEDAPPM,
// "F" is outside the list and codes as -1, i.e. "FFFFFFFF". "000000004" parses to 4 and selects
// item 4.
INSTANTIATE_TEST_SUITE_P(
    LoadRules, AssignTest,
    ::testing::Values(
        AssignCase{"SignTypeLowerA", "TXLEDTYPE", "a", 4,
                   "a(2 Lines With Default Msg On 2'nd Line)", "a"},
        AssignCase{"SignTypeUpperA", "TXLEDTYPE", "A", 2, "A(2 Lines With Timer On 2'nd Line)",
                   "A"},
        AssignCase{"SignTypeUnknownKeepsSelection", "TXLEDTYPE", "5", 1, "2(2 Lines)", "2"},
        AssignCase{"SignTypeBlanksKeepSelection", "TXLEDTYPE", "   ", 1, "2(2 Lines)", "2"},
        AssignCase{"SignTypeFirstCharacterCounts", "TXLEDTYPE", "bx", 5,
                   "b(2 Lines With Default Msg On 1'st Line)", "b"},
        AssignCase{"HexDigitsAnyCase", "TXLEDDISM", "b", 11, "B(Animation)", "B"},
        AssignCase{"BaseOneList", "TXLEDTMD", "1", 0, "1(After Every Msg)", "1"},
        AssignCase{"BaseOneZeroIsOutside", "TXLEDTMD", "0", -1, "", "0"},
        AssignCase{"OutsideTheListBaseZero", "TXLEDAPPM", "F", -1, "", "FFFFFFFF"},
        AssignCase{"NegativeAsSigned32Bits", "TXLEDAPPM", "FFFFFFFF", -1, "", "FFFFFFFF"},
        AssignCase{"Fifo", "TXLEDSEQU", "0", 0, "FIFO", "0"},
        AssignCase{"ZeroPaddedCode", "TXLEDAPPM", "000000004", 4, "4(Fly From Buttom)", "4"},
        AssignCase{"TextListTakesAnyText", "TXLEDBZ", "on", -1, "on", "on"},
        AssignCase{"TextListMatchesItem", "TXLEDAUCT", "07", 6, "07", "07"},
        AssignCase{"TextListTakesBlanks", "TXLEDTM", "   ", -1, "   ", "   "},
        AssignCase{"EditBeyondTypingLimit", "TXLEDSHTM", "1234567", -1, "1234567", "1234567"},
        AssignCase{"EditUnchecked", "TXLEDPRICAP", " x ", -1, " x ", " x "}),
    [](const ::testing::TestParamInfo<AssignCase>& row) { return std::string(row.param.name); });

// A refused value gets the "0x" prefix it was parsed with in the error text, and leaves the
// earlier selection 3 in place. Nine hex digits do not fit in 32 bits, and "-1" is refused because
// the value is read after the hex prefix.
TEST(CommandSet, NonHexCodedValueIsRefusedAndChangesNothing) {
  CommandSet set;
  const int index = Index("TXLEDDTMD");
  set.SelectItem(index, 3);
  for (const char* value : {"   ", "", "G", "0x4", "-1", "123456789"}) {
    const auto error = set.Assign(index, value);
    ASSERT_TRUE(error.has_value()) << value;
    EXPECT_EQ(error->text, "'0x" + std::string(value) + "' is not a valid integer value");
    EXPECT_EQ(error->caption, "LED Sign");
    EXPECT_EQ(set.SelectedItem(index), 3);
  }
}

// Text typed into a coded list that matches no item codes as no selection: -1 ("FFFFFFFF") in a
// base-zero list and "0" in a base-one list. TXLEDTYPE ignores typed text altogether.
TEST(CommandSet, TypedTextInACodedListCodesAsNoSelection) {
  CommandSet set;
  set.TypeText(Index("TXLEDDTMD"), "whatever");
  set.TypeText(Index("TXLEDTMD"), "whatever");
  set.TypeText(Index("TXLEDTYPE"), "b");  // takes no typed text
  EXPECT_EQ(set.Value(Index("TXLEDDTMD")), "FFFFFFFF");
  EXPECT_EQ(set.Value(Index("TXLEDTMD")), "0");
  EXPECT_EQ(set.Text(Index("TXLEDDTMD")), "whatever");
  EXPECT_EQ(set.Value(Index("TXLEDTYPE")), "2");
}

// Changed means the value text differs from the default exactly. "003" equals the TXLEDSHTM
// default, so it counts as unchanged, while "on" differs from "ON".
TEST(CommandSet, ChangedIsExactAndCaseSensitive) {
  CommandSet set;
  const int hold = Index("TXLEDSHTM");
  set.Assign(hold, "3");
  EXPECT_EQ(set.Command(hold).text, "TXLEDSHTM=3");
  EXPECT_TRUE(set.Command(hold).changed);
  set.Assign(hold, "003");
  EXPECT_FALSE(set.Command(hold).changed);
  set.Assign(Index("TXLEDBZ"), "on");
  EXPECT_TRUE(set.IsChanged(Index("TXLEDBZ")));
  set.SelectItem(Index("TXLEDTYPE"), 4);
  EXPECT_EQ(set.Command(Index("TXLEDTYPE")).text, "TXLEDTYPE=a");
  EXPECT_TRUE(set.IsChanged(Index("TXLEDTYPE")));
}

// The date is YYMMDD and the time HHMMSS, with each field zero-padded to two digits; the year 2026
// becomes "26".
TEST(CommandSet, DateAndTimeAreTwoDigitsEach) {
  CommandSet set;
  set.SetDateTime(LocalDateTime{2026, 12, 7, 1, 22, 5});
  EXPECT_EQ(set.Command(kDateCommand).text, "TXLEDDATE=261207");
  EXPECT_EQ(set.Command(kTimeCommand).text, "TXLEDTIME=012205");
  EXPECT_EQ(DateText(LocalDateTime{2000, 1, 1, 0, 0, 0}), "000101");
  EXPECT_EQ(TimeText(LocalDateTime{2000, 1, 1, 23, 59, 58}), "235958");
}

// The setting is split at the first '=', so the value keeps any later '=' and its trailing blank.
// A bad hex value, an unknown key or a missing '=' each return an error and leave the value as it
// was.
TEST(AssignSetting, AppliesKeyValueByTheLoadRules) {
  CommandSet set;
  EXPECT_EQ(AssignSetting(set, "txledseQU=0"), std::nullopt);
  EXPECT_EQ(set.Value(Index("TXLEDSEQU")), "0");
  EXPECT_EQ(AssignSetting(set, "TXLEDMESG=a=b "), std::nullopt);
  EXPECT_EQ(set.Value(kMessageCommand), "a=b ");

  const auto bad_hex = AssignSetting(set, "TXLEDDISM=Z");
  ASSERT_TRUE(bad_hex.has_value());
  EXPECT_EQ(bad_hex->text, "'0xZ' is not a valid integer value");
  EXPECT_TRUE(AssignSetting(set, "TXLEDNOPE=1").has_value());
  EXPECT_TRUE(AssignSetting(set, "TXLEDSEQU").has_value());
  EXPECT_EQ(set.Value(Index("TXLEDSEQU")), "0");
}

}  // namespace
}  // namespace ledsign
