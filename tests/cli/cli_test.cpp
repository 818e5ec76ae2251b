/*
 * Runs the command-line program in a temporary directory and checks its exit status, both of its
 * outputs and the bytes of the table files it saves. The cases show the status rules: 0 for
 * success or an identical diff. 1 is for an open or save failure, output that cannot be written,
 * or a diff with differences. 2 is for refused input, usage errors and a diff file that cannot be
 * read. Byte checks compare fixed offsets with expected values.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "support/cli_runner.h"
#include "support/hex.h"

namespace ledsign {
namespace {

using testing::CliRun;
using testing::Hex;
using testing::ReadFileBytes;
using testing::ReadFileText;
using testing::RunCli;
using testing::TempDir;

// Copies count bytes starting at offset from. from + count must not pass the end of bytes, since
// the iterators are not checked.
std::vector<std::uint8_t> Slice(const std::vector<std::uint8_t>& bytes, std::size_t from,
                                std::size_t count) {
  return {bytes.begin() + static_cast<long>(from), bytes.begin() + static_cast<long>(from + count)};
}

TEST(Cli, NewWritesTheStartUpImage) {
  TempDir dir;
  const CliRun run = RunCli(dir, {"new", "start.tbl"});
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  const auto bytes = ReadFileBytes(dir.File("start.tbl"));
  // The size is asserted before any indexing, so a short file stops the test instead of reading
  // past the vector.
  ASSERT_EQ(bytes.size(), 4096u);
  EXPECT_EQ(bytes[11], 4);
  EXPECT_EQ(Slice(bytes, 12, 8), Hex("00 00 10 03 00 02 26 C0"));
  EXPECT_EQ(Slice(bytes, 2825, 19), std::vector<std::uint8_t>(19, 0xFF));
  EXPECT_EQ(Slice(bytes, 2845, 1251), std::vector<std::uint8_t>(1251, 0xFF));
  // new writes only the named file.
  EXPECT_FALSE(std::filesystem::exists(dir.File("default.tbl")));

  // An existing file is replaced only when the question is answered Yes.
  EXPECT_EQ(RunCli(dir, {"new", "start.tbl"}).status, 1);
  // --yes answers the replace question Yes, so the same command succeeds.
  EXPECT_EQ(RunCli(dir, {"--yes", "new", "start.tbl"}).status, 0);
}

TEST(Cli, EditReproducesTheOldFirmwareWordsOfBandSix) {
  TempDir dir;
  ASSERT_EQ(RunCli(dir, {"new", "t.tbl"}).status, 0);
  const CliRun run = RunCli(dir, {"edit", "t.tbl", "--firmware", "old", "--set",
                                  "cboDft=080-090MHz(5K)", "--set", "edtFreq=859550"});
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  // A successful edit prints nothing.
  EXPECT_EQ(run.out, "");
  const auto bytes = ReadFileBytes(dir.File("t.tbl"));
  EXPECT_EQ(Slice(bytes, 12, 3), Hex("00 0F 00"));
  EXPECT_EQ(Slice(bytes, 16, 4), Hex("00 19 37 80"));
}

TEST(Cli, RejectedInputPrintsTheMessageExitsTwoAndSavesNothing) {
  struct Row {
    std::vector<std::string> settings;
    std::string printed;
  };
  // Each row is one edit run. An empty printed text means only that something must appear on
  // stderr.
  const Row rows[] = {
      {{"edtFreq=3999999"}, "RXM: Frequency setting error( 4000000 < = Frequency < = 4990000 )\n"},
      {{"edtFreq=46x"}, "RXM: Please insert a numeric !\n"},
      {{"Edit2=2097152"}, "Please insert a number between 0000007 to 2097151\n"},
      {{"edtSLC=256"}, "RXM: Please insert a number between 0 and 255 !\n"},
      {{"Edit1=99", "edtSWTM0=26"}, "VRXM.S: Please input numeric between 0 - 25\n"},
      {{"Edit7=G1"}, "Please Input Heximal!\n"},
      {{"edtHeader0=2G"}, ""},
      {{"cboDft=nowhere"}, ""},
      {{"edtPlsPer0=1"}, ""},    // hidden
      {{"ComboBox5=2400"}, ""},  // hidden while the sign output is on
  };
  for (const Row& row : rows) {
    // Each row gets a fresh directory and start-up file, so one refused edit cannot affect the
    // next.
    TempDir dir;
    ASSERT_EQ(RunCli(dir, {"new", "x.tbl"}).status, 0);
    const auto before = ReadFileBytes(dir.File("x.tbl"));
    std::vector<std::string> args = {"edit", "x.tbl"};
    for (const auto& s : row.settings) {
      args.push_back("--set");
      args.push_back(s);
    }
    const CliRun run = RunCli(dir, args);
    // Status 2 and no standard output; the last setting labels any failure.
    EXPECT_EQ(run.status, 2) << row.settings.back();
    EXPECT_EQ(run.out, "") << row.settings.back();
    if (row.printed.empty()) {
      EXPECT_NE(run.err, "") << row.settings.back();
    } else {
      EXPECT_EQ(run.err, row.printed) << row.settings.back();
    }
    // A refused edit leaves the file byte for byte as it was.
    EXPECT_EQ(ReadFileBytes(dir.File("x.tbl")), before) << row.settings.back();
  }
}

TEST(Cli, EditWritesWhatTheWindowWouldWrite) {
  TempDir dir;
  ASSERT_EQ(RunCli(dir, {"new", "x.tbl"}).status, 0);
  const auto x = ReadFileBytes(dir.File("x.tbl"));
  // Writes the edited image to y.tbl so it can be compared with the untouched x.tbl.
  const CliRun run = RunCli(dir, {"edit",  "x.tbl",
                                  "--out", "y.tbl",
                                  "--set", "Edit3=42",
                                  "--set", "CheckBox3=on",
                                  "--set", "cboBaud=#0",
                                  "--set", "edtMDly=300",
                                  "--set", "CheckBox8=off",
                                  "--set", "ComboBox5=2400",
                                  "--set", "edtHeader0=0d;0a",
                                  "--set", "edtTrailer0=0d0a41",
                                  "--set", "edtFC0=0d0a41",
                                  "--set", "cboLng=United Kingdom"});
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  const auto y = ReadFileBytes(dir.File("y.tbl"));
  EXPECT_EQ(Slice(y, 110, 3), Hex("00 01 50"));
  EXPECT_EQ(y[123] & 0x08, 0);  // capcode #3 on
  EXPECT_EQ(y[124], 0x24);      // 512 bps
  EXPECT_EQ(Slice(y, 2788, 2), Hex("2C 01"));
  EXPECT_EQ(y[25], 0xFF);
  EXPECT_EQ(y[3], 208);
  EXPECT_EQ(y[407], 2);
  EXPECT_EQ(Slice(y, 431, 2), Hex("0D 0A"));
  EXPECT_EQ(Slice(y, 1151, 1), Hex("03"));  // a masked box: the digits fill one field after another
  EXPECT_EQ(Slice(y, 1175, 3), Hex("0D 0A 41"));
  EXPECT_EQ(Slice(y, 2685, 4), Hex("0D 0A 41 00"));
  EXPECT_EQ(y[7], 9);
  EXPECT_EQ(ReadFileBytes(dir.File("x.tbl")), x);  // --out leaves the input file as it was
}

TEST(Cli, EditKeepsTypedFunctionBitsThroughARefreshAndClearsTheReadPasswordWhenAsked) {
  TempDir dir;
  ASSERT_EQ(RunCli(dir, {"new", "x.tbl"}).status, 0);
  CliRun run = RunCli(dir, {"edit", "x.tbl", "--set", "edtReadPass=1234", "--set",
                            "edtHeader0=41;42", "--set", "edtMDly="});
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  auto bytes = ReadFileBytes(dir.File("x.tbl"));
  // The header typed in the same run is still in place after the run's other settings.
  EXPECT_EQ(bytes[407], 2);
  EXPECT_EQ(Slice(bytes, 431, 2), Hex("41 42"));
  EXPECT_EQ(Slice(bytes, 2796, 5), Hex("31 32 33 34 00"));

  // An empty value is a box emptied by the user: no read password.
  run = RunCli(dir, {"edit", "x.tbl", "--set", "edtReadPass="});
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  bytes = ReadFileBytes(dir.File("x.tbl"));
  EXPECT_EQ(bytes[2796], 0);
  // A later edit of another box keeps the earlier header byte.
  EXPECT_EQ(bytes[407], 2);
}

TEST(Cli, ShowPrintsTheWindowOfASavedFile) {
  TempDir dir;
  ASSERT_EQ(RunCli(dir, {"new", "x.tbl"}).status, 0);
  // The frequency is set first so that show has a known value to print.
  ASSERT_EQ(RunCli(dir, {"edit", "x.tbl", "--set", "edtFreq=4625125"}).status, 0);
  const CliRun run = RunCli(dir, {"show", "x.tbl"});
  ASSERT_EQ(run.status, 0) << run.err;
  // rfind with position 0 checks that the output starts with the title line naming the file.
  EXPECT_EQ(run.out.rfind("Tarvex LED Sign Programmer Version 1.4 - [x.tbl]\n", 0), 0u);
  EXPECT_NE(run.out.find("\nedtFreq  Freq. = 4625125 00Hz\n"), std::string::npos);
  EXPECT_NE(run.out.find("\nlblCHANNEL  CHANNEL: 12.5KHz\n"), std::string::npos);
  // Hidden controls are still listed, marked (hidden).
  EXPECT_NE(run.out.find("\nedtPlsPer0  Output 1 Period = 0 S  (hidden)\n"), std::string::npos);

  const CliRun json = RunCli(dir, {"show", "x.tbl", "--json"});
  ASSERT_EQ(json.status, 0);
  // The JSON form gives the control's name, kind, parent, tag, caption and text, in that order.
  EXPECT_NE(json.out.find("{\"name\": \"edtFreq\", \"kind\": \"edit\", \"parent\": \"GroupBox2\", "
                          "\"tag\": 0, \"caption\": \"Freq.\", \"text\": \"4625125\""),
            std::string::npos);
}

TEST(Cli, ExitStatusOfFailuresAndUsage) {
  TempDir dir;
  // A missing file prints the program's open error and the system's cause, and exits with 1.
  EXPECT_EQ(RunCli(dir, {"show", "missing.tbl"}).err,
            "Qird: Open Error!\nmissing.tbl: No such file or directory\n");
  EXPECT_EQ(RunCli(dir, {"show", "missing.tbl"}).status, 1);
  // No command, an unknown command, an option without its value and a --set without '=' are usage
  // errors with status 2.
  EXPECT_EQ(RunCli(dir, {}).status, 2);
  EXPECT_EQ(RunCli(dir, {"frobnicate"}).status, 2);
  EXPECT_EQ(RunCli(dir, {"--port"}).status, 2);
  EXPECT_EQ(RunCli(dir, {"edit", "x.tbl", "--set", "nothing"}).status, 2);
  // Global options come before the command. controls lists visible controls only, so edtPlsPer0,
  // which is hidden here, is absent.
  const CliRun controls =
      RunCli(dir, {"--port", "/dev/ttyUSB0", "--no", "--read-password", "1", "controls"});
  EXPECT_EQ(controls.status, 0);
  EXPECT_NE(controls.out.find("edtFreq"), std::string::npos);
  EXPECT_EQ(controls.out.find("edtPlsPer0"), std::string::npos);
}

TEST(Cli, NamedPipesAreRefusedWithTheirCauseInsteadOfWaitedFor) {
  TempDir dir;
  // mkfifo makes a named pipe. Opening one to read blocks until a writer appears, so the program
  // must refuse it by its file type.
  ASSERT_EQ(::mkfifo(dir.File("pipe").c_str(), 0600), 0);
  struct Row {
    std::vector<std::string> args;
    std::string err;
  };
  // missing.ini is a plain missing file for comparison: it gets the same status 1 and an open
  // error with the system's cause.
  const Row rows[] = {
      {{"show", "pipe"}, "Qird: Open Error!\npipe: not a regular file\n"},
      {{"--yes", "new", "pipe"},
       "pipe already exists. Replace it? Yes\n"
       "Qird: Save Error!\npipe: not a regular file\n"},
      {{"sign", "--no-send", "--ini", "pipe"}, "Open Error!\npipe: not a regular file\n"},
      {{"sign", "--no-send", "--save-ini", "pipe"}, "Save Error!\npipe: not a regular file\n"},
      {{"sign", "--no-send", "--ini", "missing.ini"},
       "Open Error!\nmissing.ini: No such file or directory\n"},
  };
  for (const Row& row : rows) {
    const CliRun run = RunCli(dir, row.args);
    // Every row fails with status 1 and nothing on standard output; the second argument labels the
    // row.
    EXPECT_EQ(run.status, 1) << row.args[1];
    EXPECT_EQ(run.out, "") << row.args[1];
    EXPECT_EQ(run.err, row.err) << row.args[1];
  }
}

TEST(Cli, OutputThatCannotBeWrittenIsAFailure) {
  TempDir dir;
  ASSERT_EQ(RunCli(dir, {"new", "x.tbl"}).status, 0);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"show", "x.tbl"}, std::vector<std::string>{"controls"},
        std::vector<std::string>{"--help"}}) {
    // The third argument sends standard output to /dev/full, where each write fails with no space
    // left on the device.
    const CliRun run = RunCli(dir, args, "/dev/full");
    EXPECT_EQ(run.status, 1) << args[0];
    // The cause is named when the last write failed; an earlier failed write leaves none.
    EXPECT_EQ(run.err.rfind("ledsign-cli: the output could not be written: ", 0), 0u) << args[0];
  }
}

TEST(Cli, MessagesSayWhatHappened) {
  TempDir dir;
  ASSERT_EQ(RunCli(dir, {"new", "x.tbl"}).status, 0);
  struct Row {
    std::vector<std::string> args;
    int status;
    std::string err;
  };
  // 3000 characters, refused with the size message before the absent port is tried.
  const std::string long_message(3000, 'M');
  // The second edtSLC value has more than three characters and is refused by length. The third
  // fits but fails the number check. Rows with an empty err must print the program's prefix and
  // the usage text instead of an exact message.
  const Row rows[] = {
      // Three characters fit a box of three, whatever their UTF-8 length.
      {{"edit", "x.tbl", "--set", "edtSLC=\xEF\xBC\x91\xEF\xBC\x92\xEF\xBC\x93"},
       2,
       "ledsign-cli: The character \"\xEF\xBC\x91\" (U+FF11) has no byte in Windows-1252.\n"},
      {{"edit", "x.tbl", "--set", "edtSLC=\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"},
       2,
       "ledsign-cli: edtSLC holds at most 3 characters\n"},
      {{"edit", "x.tbl", "--set", "edtSLC=\xC3\xA9"}, 2, "Please insert a numeric!\n"},
      // Refused before any module is searched, so before the sign could be reset.
      {{"--port", "absent", "sign", "--set", "TXLEDMESG=" + long_message},
       2,
       "The page is too long to send: it takes more than 3000 bytes on the link. Please "
       "shorten the text.\n"},
      {{"--port", "", "controls"}, 2, ""},
      {{"--read-password", "1", "--read-password-file", "f", "controls"}, 2, ""},
      {{"--read-password-file", "missing", "controls"},
       2,
       "ledsign-cli: --read-password-file missing: No such file or directory\n"},
  };
  for (const Row& row : rows) {
    const CliRun run = RunCli(dir, row.args);
    // Every row fails without standard output; the last argument labels it.
    EXPECT_EQ(run.status, row.status) << row.args.back();
    EXPECT_EQ(run.out, "") << row.args.back();
    if (row.err.empty()) {
      EXPECT_NE(run.err.find("ledsign-cli: "), std::string::npos) << row.args.back();
      EXPECT_NE(run.err.find("usage: "), std::string::npos) << row.args.back();
    } else {
      EXPECT_EQ(run.err, row.err) << row.args.back();
    }
  }
}

TEST(Cli, DiffNamesExactlyTheFieldsThatDiffer) {
  TempDir dir;
  ASSERT_EQ(RunCli(dir, {"new", "a.tbl"}).status, 0);
  // b.tbl differs from a.tbl in exactly three fields.
  ASSERT_EQ(RunCli(dir, {"edit", "a.tbl", "--out", "b.tbl", "--set", "Edit1=1234", "--set",
                         "Edit2=5678", "--set", "edtReadPass=4321"})
                .status,
            0);

  CliRun run = RunCli(dir, {"diff", "a.tbl", "b.tbl"});
  // Differences give status 1 and are listed on standard output with the field's name and both
  // values. Capcodes appear as seven digits with leading zeros, and the read password only as
  // asterisks.
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out,
            "Capcode #1: \"1234567\" in a.tbl, \"0001234\" in b.tbl\n"
            "Capcode #2: \"1234561\" in a.tbl, \"0005678\" in b.tbl\n"
            "Read Password: \"\" in a.tbl, \"****\" in b.tbl\n");
  EXPECT_EQ(run.err, "");

  // The JSON form lists the same three differences in the same order.
  run = RunCli(dir, {"diff", "a.tbl", "b.tbl", "--json"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out,
            "{\n  \"a\": \"a.tbl\",\n  \"b\": \"b.tbl\",\n  \"differences\": [\n"
            "    {\"field\": \"Capcode #1\", \"a\": \"1234567\", \"b\": \"0001234\"},\n"
            "    {\"field\": \"Capcode #2\", \"a\": \"1234561\", \"b\": \"0005678\"},\n"
            "    {\"field\": \"Read Password\", \"a\": \"\", \"b\": \"****\"}\n  ]\n}\n");

  run = RunCli(dir, {"diff", "b.tbl", "b.tbl"});
  // Identical files give status 0 and no output.
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "");
}

TEST(Cli, DiffOfAFileThatCannotBeTakenIsBadInput) {
  TempDir dir;
  ASSERT_EQ(RunCli(dir, {"new", "a.tbl"}).status, 0);
  ASSERT_EQ(::mkfifo(dir.File("pipe").c_str(), 0600), 0);
  // A file holding text instead of a table must fail the format check.
  testing::WriteFileText(dir.File("text.tbl"), "no table file");
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  // Unlike show, diff reports a missing or unreadable file with status 2, as bad input. A
  // directory is refused as not a regular file.
  for (const Case& row : std::vector<Case>{
           {{"diff", "a.tbl", "missing.tbl"},
            "Qird: Open Error!\nmissing.tbl: No such file or directory\n"},
           {{"diff", ".", "a.tbl"}, "Qird: Open Error!\n.: not a regular file\n"},
           {{"diff", "a.tbl", "pipe"}, "Qird: Open Error!\npipe: not a regular file\n"},
           {{"diff", "a.tbl", "text.tbl"},
            "The [text.tbl] is not correct format, the file will discard !\n"},
           {{"diff", "a.tbl"}, "ledsign-cli: usage: diff A.tbl B.tbl [--json]\n"},
       }) {
    const CliRun run = RunCli(dir, row.args);
    EXPECT_EQ(run.status, 2) << row.args.back();
    EXPECT_EQ(run.out, "") << row.args.back();
    EXPECT_EQ(run.err, row.err) << row.args.back();
  }
}

}  // namespace
}  // namespace ledsign
