/*
 * Checks IniText, an in-memory INI document that edits single entries while keeping every other
 * byte. It also checks the file wrappers ReadProfileString, WriteProfileString and WriteIniBytes.
 * Sections and keys match case-insensitively. Writes keep the file's own line ends and quote
 * values that would not read back unchanged. Reads strip blanks and one pair of quotes, and cut
 * values to 254 characters.
 */
#include "signcmd/ini_profile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "support/files.h"
#include "support/hex.h"

namespace ledsign {
namespace {

using testing::ReadFileText;
using testing::TempDir;
using testing::WriteFileText;

TEST(IniText, WritingAnEntryKeepsEveryOtherLineAndItsLineEnd) {
  // Mixed line ends, comments, foreign sections, odd spacing and a last line without an end.
  const std::string before =
      "; written by another tool\r\n"
      "[Other]\n"
      "TXLEDBZ=keep\r\n"
      "\r\n"
      "[led sign]\r\n"
      "  txledbz =  OFF \r\n"
      "# note\n"
      "TXLEDTM=ON\r\n"
      "\r\n"
      "[Tail]\r\n"
      "x=\xE9t\xE9";
  IniText text(before);
  // "LED Sign" finds "[led sign]" and "TXLEDBZ" finds "  txledbz ". Only the text after "=" is
  // replaced, and the old value's trailing blank is dropped. A new key goes after the section's
  // last entry, before its blank line, using that entry's line end.
  text.Write("LED Sign", "TXLEDBZ", "ON");
  text.Write("LED Sign", "TXLEDSHTM", "3");
  // The last line had no end, so it gains CRLF before the new entry, and the new entry becomes the
  // last line with no end of its own.
  text.Write("Tail", "y", "1");
  EXPECT_EQ(text.Bytes(),
            "; written by another tool\r\n"
            "[Other]\n"
            "TXLEDBZ=keep\r\n"
            "\r\n"
            "[led sign]\r\n"
            "  txledbz =  ON\r\n"  // only the value changes
            "# note\n"
            "TXLEDTM=ON\r\n"
            "TXLEDSHTM=3\r\n"
            "\r\n"
            "[Tail]\r\n"
            "x=\xE9t\xE9\r\n"
            "y=1");
  EXPECT_EQ(text.Read("Other", "txledbz"), "keep");
  EXPECT_EQ(text.Read("Tail", "X"), "\xE9t\xE9");
  // Comment lines are never taken as keys.
  EXPECT_EQ(text.Read("LED Sign", "# note"), std::nullopt);
  EXPECT_EQ(text.Read("Missing", "x"), std::nullopt);
}

// A missing section is appended at the end using the file's line ends. An empty document defaults
// to CRLF.
TEST(IniText, NewSectionGoesToTheEndWithTheFileLineEnds) {
  IniText lf("[A]\nk=v\n");
  lf.Write("LED Sign", "TXLEDTM", "OFF");
  EXPECT_EQ(lf.Bytes(), "[A]\nk=v\n[LED Sign]\nTXLEDTM=OFF\n");

  IniText empty;
  empty.Write("LED Sign", "TXLEDTM", "OFF");
  empty.Write("LED Sign", "TXLEDDT", "OFF");
  EXPECT_EQ(empty.Bytes(), "[LED Sign]\r\nTXLEDTM=OFF\r\nTXLEDDT=OFF\r\n");
}

// Values with outer blanks, or that start and end with a quote character, are wrapped in double
// quotes, and reading strips exactly one pair. Inner quotes, an empty value and a lone quote are
// written bare.
TEST(IniText, ValuesThatWouldNotReadBackAreQuoted) {
  const std::vector<std::string> values = {" lead",    "trail ",      "   ", "\"quoted\"",
                                           "'single'", "in \"side\"", "",    "\""};
  IniText text;
  for (std::size_t i = 0; i < values.size(); ++i)
    text.Write("S", "k" + std::to_string(i), values[i]);
  EXPECT_EQ(text.Bytes(),
            "[S]\r\nk0=\" lead\"\r\nk1=\"trail \"\r\nk2=\"   \"\r\nk3=\"\"quoted\"\"\r\n"
            "k4=\"'single'\"\r\nk5=in \"side\"\r\nk6=\r\nk7=\"\r\n");
  const IniText reread(text.Bytes());
  for (std::size_t i = 0; i < values.size(); ++i)
    EXPECT_EQ(reread.Read("S", "K" + std::to_string(i)), values[i]) << i;
  // Hand-written files: blanks around "=" and one pair of quotes are dropped.
  EXPECT_EQ(IniText("[S]\nk =  'v w'  \n").Read("S", "K"), "v w");
  // A stray CR left at the end of a line is not part of the value.
  EXPECT_EQ(IniText("[S]\nk=v\r").Read("S", "k"), "v");
}

// Each CR and each LF is replaced by one space, so "\r\n" becomes two spaces and no new section or
// key can appear. The leading BOM is kept as is.
TEST(IniText, LineBreaksInAValueCannotAddLinesToTheFile) {
  IniText text("\xEF\xBB\xBF[S]\r\n");
  text.Write("S", "k", "one\r\n[Other]\nx=1");
  EXPECT_EQ(text.Bytes(), "\xEF\xBB\xBF[S]\r\nk=one  [Other] x=1\r\n");
  EXPECT_EQ(IniText(text.Bytes()).Read("S", "k"), "one  [Other] x=1");
}

// Write stores all 300 characters, but Read returns at most 254. For the quoted value, the cut
// counts the leading blank, which is part of the value.
TEST(IniText, ReadsAtMost254Characters) {
  const std::string long_value(300, 'x');
  IniText text;
  text.Write("S", "k", long_value);
  EXPECT_NE(text.Bytes().find(long_value), std::string::npos);
  EXPECT_EQ(text.Read("S", "k"), long_value.substr(0, 254));
  text.Write("S", "q", " " + long_value);
  EXPECT_EQ(text.Read("S", "q"), (" " + long_value).substr(0, 254));
}

// A missing file reads as the default. The second write matches the key case-insensitively, so it
// replaces the value but keeps the first spelling "TXLEDTM".
TEST(ProfileFile, WritesCreateTheFileAndReadsFallBackToTheDefault) {
  TempDir dir;
  const std::string path = dir.File("set.ini");
  EXPECT_EQ(ReadProfileString(path, "LED Sign", "TXLEDTM", "   "), "   ");
  ASSERT_TRUE(WriteProfileString(path, "LED Sign", "TXLEDTM", "ON"));
  ASSERT_TRUE(WriteProfileString(path, "LED Sign", "txledtm", "OFF"));
  EXPECT_EQ(ReadFileText(path), "[LED Sign]\r\nTXLEDTM=OFF\r\n");
  EXPECT_EQ(ReadProfileString(path, "led sign", "TXLEDTM", "   "), "OFF");
  EXPECT_EQ(ReadProfileString(path, "LED Sign", "TXLEDDT", "   "), "   ");
}

// A missing parent folder, a folder path and a device that reports a full disk all give false.
TEST(ProfileFile, FailedWritesAreReported) {
  TempDir dir;
  EXPECT_FALSE(WriteProfileString(dir.File("missing/set.ini"), "S", "k", "v"));
  EXPECT_FALSE(WriteProfileString(dir.path().string(), "S", "k", "v"));  // a folder
  if (std::filesystem::exists("/dev/full")) {
    EXPECT_FALSE(WriteIniBytes("/dev/full", "[S]\r\nk=v\r\n"));  // disk full
  }
}

}  // namespace
}  // namespace ledsign
