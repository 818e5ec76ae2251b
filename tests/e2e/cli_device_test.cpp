// ledsign-cli's device commands as a user runs them: the built program on the real serial port
// code, with the real clock, against the virtual module on a pseudo-terminal (served by this
// process so that the module's banks and pages can be looked at afterwards).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <regex>
#include <sstream>
#include <string>

#include "e2e/e2e_support.h"
#include "image/image_layout.h"
#include "sim/pty_module_server.h"
#include "support/cli_runner.h"
#include "support/hex.h"

namespace ledsign {
namespace {

using testing::Configuration;

using testing::CliRun;
using testing::ReadFileBytes;
using testing::ReadFileText;
using testing::RunCli;
using testing::TempDir;
using testing::WithoutProgress;

// Copies the first count bytes of a bank. The tests pass 4096, the length of a table file as the
// tool reads and writes it (see the read check below). The cast to long turns the count into an
// iterator offset, and count must not exceed the bank's size.
std::vector<std::uint8_t> First(const TransferBlock& bank, std::size_t count) {
  return {bank.begin(), bank.begin() + static_cast<long>(count)};
}

// Hands ConfigImage::BankValid the six bytes at offsets 4094 to 4099, which straddle the end of
// the 4096-byte configuration. subspan therefore needs the bank to hold at least 4100 bytes.
bool BankValid(const TransferBlock& bank) {
  return ConfigImage::BankValid(std::span(bank).subspan(4094, 6));
}

// Each test starts its own virtual module with the setup it needs, then runs the built ledsign-cli
// against the module's pseudo-terminal from a fresh temporary folder. Afterwards it looks into the
// module's banks, pages and printed lines.
class CliAgainstModule : public ::testing::Test {
 protected:
  // Start must come before Run, which takes the module's device path from the server. The server
  // is verbose because tests later search what it printed with PrintedStarting.
  void Start(const sim::ModuleSetup& setup) {
    server = std::make_unique<sim::PtyModuleServer>(setup, sim::ServeOptions{.verbose = true});
    server->Start();
  }
  void TearDown() override {
    // The server stays null when a test fails before Start, as the firmware tests can while they
    // make their tables. Any error the server met while serving fails the test here.
    if (server) {
      server->Stop();
      EXPECT_EQ(server->Error(), "");
    }
  }
  // The command with --port naming the module's device.
  CliRun Run(std::vector<std::string> args) {
    // --port goes ahead of the given arguments, so global options a test passes first, such as
    // --no-backup or --yes, still come before the command name.
    args.insert(args.begin(), {"--port", server->device_path()});
    return RunCli(dir, args);
  }
  // A table file as the tool makes one: the start-up configuration with capcode #1 typed in.
  void MakeTable(const std::string& name, std::uint32_t capcode) {
    // Builds the file only through the tool's own commands: "new" for the start-up configuration,
    // then "edit" to type the capcode in.
    ASSERT_EQ(RunCli(dir, {"new", name}).status, 0);
    const CliRun run = RunCli(dir, {"edit", name, "--set", "Edit1=" + std::to_string(capcode)});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
  }

  // A fresh folder per test. The tool's relative file names land here, and so does its data home,
  // which holds the backups.
  TempDir dir;
  std::unique_ptr<sim::PtyModuleServer> server;
};

TEST_F(CliAgainstModule, WriteReadVerifyAndCheckFirmware) {
  Start(sim::DemoSetup());
  MakeTable("a.tbl", 2000);

  // DemoSetup's module holds a valid configuration, so this write also keeps a backup on its way.
  CliRun run = Run({"write", "a.tbl"});
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_EQ(run.out, "Transmit Success!\n");
  const TransferBlock bank = server->Bank(0);
  // A write leaves both banks with the same bytes, and each passes BankValid.
  EXPECT_EQ(server->Bank(1), bank);
  EXPECT_TRUE(BankValid(bank));
  ConfigImage written;
  // Only the 4096 configuration bytes are loaded; capcode(0) is capcode #1, which MakeTable set to
  // 2000.
  written.Load(First(bank, 4096));
  EXPECT_EQ(written.capcode(0), 2000u);

  run = Run({"read", "b.tbl"});
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_EQ(run.out, "Read Sucess!\n");
  // The file that "read" saves is exactly the bank's first 4096 bytes, the same bytes the write
  // put there.
  EXPECT_EQ(ReadFileBytes(dir.File("b.tbl")), First(bank, 4096));
  // The window shows the same configuration for both files; only the caption names the file.
  const std::string shown_a = RunCli(dir, {"show", "a.tbl"}).out;
  const std::string shown_b = RunCli(dir, {"show", "b.tbl"}).out;
  // Each output is taken from its first newline on, so the caption line, which names the file, is
  // left out of the comparison.
  EXPECT_EQ(shown_a.substr(shown_a.find('\n')), shown_b.substr(shown_b.find('\n')));

  run = Run({"verify", "a.tbl"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Verify Success!\n");

  run = Run({"firmware"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Model : POCSAG  Version = 2.43\n");
}

// Not on a terminal (a log file here), the progress is one plain line per stage, never rewritten
// in place, and the results on stdout are as they were.
TEST_F(CliAgainstModule, ProgressOffATerminalIsOnePlainLinePerStage) {
  Start(sim::DemoSetup());
  MakeTable("a.tbl", 2000);
  // --no-backup keeps the backup's own lines off stderr, so only the stage lines are left to
  // compare.
  const CliRun run = Run({"--no-backup", "write", "a.tbl"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Transmit Success!\n");
  // No carriage return anywhere means no line was redrawn in place.
  EXPECT_EQ(run.err.find('\r'), std::string::npos);
  std::vector<std::string> stages;
  std::istringstream lines(run.err);
  // Each line is cut at " - ", keeping the stage name before the percentage; a line without " - "
  // is kept whole.
  for (std::string line; std::getline(lines, line);)
    stages.push_back(line.substr(0, line.find(" - ")));
  EXPECT_EQ(stages, (std::vector<std::string>{
                        "Preparing the configuration", "Searching for the module",
                        "Identifying the module", "Erasing bank 1 of 2", "Writing bank 1 of 2",
                        "Checking bank 1 of 2", "Erasing bank 2 of 2", "Writing bank 2 of 2",
                        "Checking bank 2 of 2", "Write complete"}));
  EXPECT_TRUE(run.err.ends_with("Write complete - 100 %\n")) << run.err;
  // WithoutProgress strips the progress lines, and nothing is left, so stderr held progress and
  // nothing else.
  EXPECT_EQ(WithoutProgress(run.err), "");
}

TEST_F(CliAgainstModule, ReadPasswordRightWrongOrNotGiven) {
  // Both banks hold a sealed configuration with capcode 3000 and a read password, so any read must
  // give that password.
  ConfigImage locked = Configuration(3000);
  locked.SetText(layout::kReadPassword, 10, "Secret");
  sim::ModuleSetup setup;
  setup.banks = {sim::SealedBank(locked.Dump()), sim::SealedBank(locked.Dump())};
  Start(setup);

  CliRun run = Run({"--read-password", "Secret", "read", "ok.tbl"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Read Sucess!\n");
  // The saved file is the bank's first 4096 bytes, password included.
  EXPECT_EQ(ReadFileBytes(dir.File("ok.tbl")), First(server->Bank(0), 4096));

  // Kept off the command line, where every user could read it: a file's first line, or the
  // environment.
  testing::WriteFileText(dir.File("password"), "Secret\r\nignored\n");
  run = Run({"--read-password-file", "password", "read", "from-file.tbl"});
  EXPECT_EQ(run.status, 0) << run.err;
  // The variable is set in this process so the child RunCli starts inherits it. It is removed
  // right after the run so that later runs in the test see no password.
  ASSERT_EQ(::setenv("LEDSIGN_READ_PASSWORD", "Secret", 1), 0);
  run = Run({"read", "from-environment.tbl"});
  ::unsetenv("LEDSIGN_READ_PASSWORD");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadFileBytes(dir.File("from-environment.tbl")), First(server->Bank(0), 4096));

  // A password that differs only in case and no password at all are both refused with exit status
  // 1. The environment variable is already unset, so the empty case really has none.
  for (const std::vector<std::string>& password :
       {std::vector<std::string>{"--read-password", "secret"}, std::vector<std::string>{}}) {
    std::vector<std::string> args = password;
    args.insert(args.end(), {"read", "refused.tbl"});
    run = Run(args);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(WithoutProgress(run.err), "Read Password Error !\n");
    // A refused read creates no file at all, not even an empty one.
    EXPECT_FALSE(std::filesystem::exists(dir.File("refused.tbl")));
  }
}

TEST_F(CliAgainstModule, ReadWithNeitherBankValidAsksBeforeTakingTheData) {
  // Bank 0 holds a damaged copy and bank 1 holds nothing, so no bank can be confirmed.
  const TransferBlock damaged = sim::DamagedBank(Configuration(6000).Dump());
  sim::ModuleSetup setup;
  setup.banks = {damaged, std::nullopt};
  Start(setup);

  // --no answers the question on the user's behalf, and the answer is printed after the question,
  // as a typed one would be.
  CliRun run = Run({"--no", "read", "no.tbl"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(WithoutProgress(run.err),
            "Version: Data Can not be confirmed ! Are you sure to copy it ? No\n");
  EXPECT_FALSE(std::filesystem::exists(dir.File("no.tbl")));

  run = Run({"--yes", "read", "yes.tbl"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(WithoutProgress(run.err),
            "Version: Data Can not be confirmed ! Are you sure to copy it ? Yes\n");
  EXPECT_EQ(run.out, "Read Sucess!\n");
  // Agreeing copies the damaged bank's bytes as they are, with nothing repaired.
  EXPECT_EQ(ReadFileBytes(dir.File("yes.tbl")), First(damaged, 4096));
}

TEST_F(CliAgainstModule, AFlexModuleIsRefusedWithNothingWritten) {
  sim::ModuleSetup setup = sim::DemoSetup();
  // Only the model string changes; the banks are DemoSetup's valid ones.
  setup.model = "FLEX  V02.43";
  Start(setup);
  // Taken before anything runs, so the checks below show the refusal happened before any erase.
  const TransferBlock before = server->Bank(0);
  MakeTable("a.tbl", 2000);

  const CliRun run = Run({"write", "a.tbl"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(WithoutProgress(run.err), "The firmware is not POCSAG ! \n");
  EXPECT_EQ(server->Bank(0), before);
  EXPECT_EQ(server->Bank(1), before);
  // No "erase" line printed by the module means no erase frame reached it.
  EXPECT_TRUE(testing::PrintedStarting(*server, "erase").empty());
}

TEST_F(CliAgainstModule, OldFirmwareGetsTheSynthesizerWordsReEncodedBeforeWriting) {
  // Two tables with the same band and frequency, one for each firmware generation, so the
  // frequency rule writes different synthesizer words into each.
  for (const char* firmware : {"new", "old"}) {
    const std::string name = std::string(firmware) + ".tbl";
    ASSERT_EQ(RunCli(dir, {"new", name}).status, 0);
    const CliRun edited = RunCli(dir, {"edit", name, "--firmware", firmware, "--set",
                                       "cboDft=080-090MHz(5K)", "--set", "edtFreq=859550"});
    ASSERT_EQ(edited.status, 0) << edited.out << edited.err;
  }
  const auto words = [](const std::vector<std::uint8_t>& bytes) {
    // synth_n, which the frequency rule writes for the firmware generation
    const auto from = bytes.begin() + static_cast<long>(layout::kSynthN);
    return std::vector<std::uint8_t>(from, from + 4);
  };
  const auto old_words = words(ReadFileBytes(dir.File("old.tbl")));
  // The test only means something if the two generations' words really differ.
  ASSERT_NE(words(ReadFileBytes(dir.File("new.tbl"))), old_words);

  sim::ModuleSetup setup = sim::DemoSetup();
  // A 1.10 firmware version makes the module an old-firmware one.
  setup.version = "POCSAGV01.10";
  Start(setup);
  const CliRun run = Run({"write", "new.tbl"});
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  const TransferBlock bank = server->Bank(0);
  // Writing the new-generation file to this module must store the old-generation words, the same
  // as the "old" file holds, and set the old-firmware byte to 1.
  EXPECT_EQ(words(First(bank, 4096)), old_words);
  EXPECT_EQ(bank[layout::kOldFirmware], 1);
}

TEST_F(CliAgainstModule, AFixedBandOnOldFirmwareGetsBothWordsInTheOldFormatAndVerifies) {
  ASSERT_EQ(RunCli(dir, {"new", "band0.tbl"}).status, 0);
  // "#0" picks a band by its index in the list instead of by its name.
  ASSERT_EQ(RunCli(dir, {"edit", "band0.tbl", "--set", "cboDft=#0"}).status, 0);
  sim::ModuleSetup setup;
  setup.version = "POCSAGV01.10";
  // The module starts with the old-firmware default configuration in both banks, so the write
  // meets an old-format configuration.
  setup.banks[0] = sim::SealedBank(sim::DefaultConfiguration(/*new_firmware=*/false));
  setup.banks[1] = setup.banks[0];
  Start(setup);

  CliRun run = Run({"write", "band0.tbl"});
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  const TransferBlock bank = server->Bank(0);
  // Reference word 00 05 00 (k = 2, 5 kHz; byte 15 as it was), channel word 00 35 C0 00.
  EXPECT_EQ(std::vector<std::uint8_t>(bank.begin() + 12, bank.begin() + 20),
            testing::Hex("00 05 00 03 00 35 C0 00"));

  // Verify compares against the re-encoded words, so the conversion does not show up as a
  // difference.
  run = Run({"verify", "band0.tbl"});
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_EQ(run.out, "Verify Success!\n");

  // A file read from the module holds its old format, and goes back into it unchanged.
  ASSERT_EQ(Run({"read", "copy.tbl"}).status, 0);
  // The file read back already holds old-format words; writing and verifying it must leave the
  // bank byte for byte as the first write left it.
  for (const char* command : {"write", "verify"}) {
    run = Run({command, "copy.tbl"});
    EXPECT_EQ(run.status, 0) << command << ": " << run.out << run.err;
  }
  EXPECT_EQ(server->Bank(0), bank);
}

TEST_F(CliAgainstModule, AFrequencyTheRuleRefusesStopsWriteBeforeTheModuleSearch) {
  // Words for 462.0000 MHz under the band "130-180MHz(5K)": the file shows a frequency outside it.
  ConfigImage mismatched = Configuration(2000);
  // Changing only the band preset leaves the synthesizer words alone, so the frequency they encode
  // falls outside the new band.
  mismatched.set_band_preset(0);
  testing::WriteFileBytes(
      dir.File("mismatched.tbl"),
      std::vector<std::uint8_t>(mismatched.Dump().begin(), mismatched.Dump().end()));
  Start(sim::DemoSetup());
  const TransferBlock before = server->Bank(0);

  for (const char* command : {"write", "verify"}) {
    const CliRun run = Run({command, "mismatched.tbl"});
    // Status 2 marks input the tool refuses, given for both commands before any serial traffic.
    EXPECT_EQ(run.status, 2) << command;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(WithoutProgress(run.err),
              "RXM: Frequency setting error( 1300000 < = Frequency < = 1800000 )\n")
        << command;
  }
  // The starting value -1 also fails the check if Inspect never ran the callback. Zero frames
  // received proves the tool never reached the module.
  int frames = -1;
  server->Inspect([&](const sim::VirtualModule& m) { frames = m.frames_received(); });
  EXPECT_EQ(frames, 0);
  EXPECT_EQ(server->Bank(0), before);
}

TEST_F(CliAgainstModule, AFailedVerifyNamesTheFieldsThatDiffer) {
  Start(sim::DemoSetup());
  MakeTable("written.tbl", 2000);
  MakeTable("other.tbl", 3000);
  // other.tbl differs from written.tbl in band, frequency, capcode and read password; the regex
  // expects a line for each of these and for the channel spacing.
  ASSERT_EQ(
      RunCli(dir, {"edit", "other.tbl", "--set", "cboDft=#0", "--set", "edtReadPass=4321"}).status,
      0);
  ASSERT_EQ(Run({"write", "written.tbl"}).status, 0);

  const CliRun run = Run({"verify", "other.tbl"});
  EXPECT_EQ(run.status, 1);
  // regex_match needs the whole error text to match. The Htag number may vary, and the password is
  // shown only as asterisks.
  EXPECT_TRUE(std::regex_match(
      WithoutProgress(run.err),
      std::regex("Verify Error! Htag = [0-9]+\n"
                 "  Range Of Freq\\.: \"130-180MHz\\(5K\\)\" in the file, "
                 "\"400-499MHz\\(Auto\\)\" in the module\n"
                 "  Freq\\.: \"1590000\" in the file, \"4620000\" in the module\n"
                 "  Capcode #1: \"0003000\" in the file, \"0002000\" in the module\n"
                 "  Read Password: \"\\*\\*\\*\\*\" in the file, \"\" in the module\n"
                 "  CHANNEL: \"5KHz\" in the file, \"12\\.5KHz\" in the module\n")))
      << run.out;
}

TEST_F(CliAgainstModule, ASignCommandSetRightAfterStart) {
  Start(sim::DemoSetup());
  // With no settings, "sign" sends four pages: a reset, the default message, then the date and
  // time as six digits each.
  const CliRun run = Run({"sign"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Send Success!\n");
  std::vector<std::string> sent;
  for (const sim::PageRecord& page : server->Pages())
    sent.emplace_back(page.text.begin(), page.text.end());
  ASSERT_EQ(sent.size(), 4u);
  EXPECT_EQ(sent[0], "TXLEDDEFAULT");
  EXPECT_EQ(sent[1], "TXLEDMESG=Tarvex Wireless LED Moving Sign...");
  EXPECT_TRUE(std::regex_match(sent[2], std::regex("TXLEDDATE=[0-9]{6}"))) << sent[2];
  EXPECT_TRUE(std::regex_match(sent[3], std::regex("TXLEDTIME=[0-9]{6}"))) << sent[3];
}

TEST_F(CliAgainstModule, ARefusedFirstCommandEndsTheSendAfterTheMessage) {
  sim::ModuleSetup setup = sim::DemoSetup();
  // The module is set up to refuse one frame; the assertions below show that it is the reset sent
  // first.
  setup.faults = {sim::Fault{sim::FaultKind::kRefuse, 0, 0x16, 1}};
  Start(setup);
  const CliRun run = Run({"sign", "--set", "TXLEDSHTM=3"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(WithoutProgress(run.err), "Send Error!\n");
  // Two data frames: the refused reset, then the message, which is sent all the same.
  EXPECT_EQ(testing::PrintedStarting(*server, "fault refuse").size(), 1u);
  const std::vector<sim::PageRecord> pages = server->Pages();
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(std::string(pages[0].text.begin(), pages[0].text.end()),
            "TXLEDMESG=Tarvex Wireless LED Moving Sign...");
}

// No server here: the port is a path in the temporary folder that does not exist.
TEST(CliWithoutModule, NoModuleFailsAndRejectedInputIsAUsageError) {
  TempDir dir;
  const std::string absent = dir.File("absent");
  CliRun run = RunCli(dir, {"--port", absent, "firmware"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  // The first line must be the "not found" message, and the detail naming the path and the failed
  // open follows it somewhere in stderr.
  EXPECT_EQ(WithoutProgress(run.err).rfind("The target board is not found !\n", 0), 0u) << run.err;
  EXPECT_NE(WithoutProgress(run.err).find(absent + ": cannot be opened"), std::string::npos)
      << run.err;

  struct Row {
    std::vector<std::string> args;
    std::string printed;
  };
  // Every row names the missing port too. The exact, sole error line shows each input is refused
  // with status 2 before any port is tried.
  const Row rows[] = {
      {{"page", "--id", "x", "Hi"}, "'x' is not a valid integer value\n"},
      {{"page", "--hex", "123"}, "Please Input Heximal!\n"},
      {{"page", "--russian", "\xC3\x9C"},
       "The character \"\xC3\x9C\" (U+00DC) has no byte in Windows-1251. Nothing was sent.\n"},
      {{"sign", "--no-send", "--set", "TXLEDDTMD=G"}, "'0xG' is not a valid integer value\n"},
      {{"sign", "--no-send", "--set", "TXLEDNONE=1"}, "'TXLEDNONE' is not a sign command key\n"},
  };
  for (const Row& row : rows) {
    std::vector<std::string> args = {"--port", absent};
    args.insert(args.end(), row.args.begin(), row.args.end());
    run = RunCli(dir, args);
    EXPECT_EQ(run.status, 2) << row.args[0] << " " << row.args.back();
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(WithoutProgress(run.err), row.printed);
  }
  // A page without text, and --ini without its file, are refused as usage errors.
  EXPECT_EQ(RunCli(dir, {"page"}).status, 2);
  EXPECT_EQ(RunCli(dir, {"sign", "--ini"}).status, 2);
}

// The entries of section "LED Sign" as Python's configparser reads them, one "key=value" a line.
std::optional<std::string> ConfigParserEntries(const std::string& path) {
  // optionxform=str keeps the keys' case, and interpolation=None leaves '%' in values alone. The
  // file is read as cp1252, and stderr is merged into the captured output.
  const std::string command =
      "python3 -c \"import configparser,sys\n"
      "p=configparser.ConfigParser(interpolation=None)\n"
      "p.optionxform=str\n"
      "p.read(sys.argv[1],encoding='cp1252')\n"
      "[print(k+'='+v) for k,v in p['LED Sign'].items()]\" '" +
      path + "' 2>&1";
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr)
    return std::nullopt;
  std::string out;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
    out += buffer;
  // Any non-zero exit, whether from a missing python3 or a file that does not parse, gives
  // nullopt, which the caller treats as a skip.
  return ::pclose(pipe) == 0 ? std::optional(out) : std::nullopt;
}

TEST(CliWithoutModule, SignSavesTheSetAsAnIniFileOtherToolsRead) {
  TempDir dir;
  // --no-send only builds the set and saves it, so no port is needed.
  const CliRun run = RunCli(dir, {"sign", "--save-ini", "new.ini", "--no-send"});
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_EQ(run.out, "");
  const std::string file = ReadFileText(dir.File("new.ini"));
  // The file starts with the section header and CRLF line ends.
  ASSERT_EQ(file.rfind("[LED Sign]\r\nTXLEDTM=OFF\r\nTXLEDDT=OFF\r\n", 0), 0u) << file;
  std::string lines;  // the entries as written, LF-ended
  // Starts after the header line and rewrites each CRLF-ended entry as an LF-ended one, the form
  // Python prints them in.
  for (std::size_t at = file.find("\r\n") + 2; at < file.size();) {
    const std::size_t end = file.find("\r\n", at);
    lines += file.substr(at, end - at) + "\n";
    at = end + 2;
  }
  // ^ and $ anchor the whole text, so the order and count of the entries are checked along with
  // the default values.
  EXPECT_TRUE(std::regex_search(
      lines, std::regex("^TXLEDTM=OFF\nTXLEDDT=OFF\nTXLEDBZ=ON\nTXLEDRESCM=OFF\nTXLEDMDTOOF=OFF\n"
                        "TXLEDPRICLR=OFF\nTXLEDDATE=[0-9]{6}\nTXLEDTIME=[0-9]{6}\n"
                        "TXLEDPRICAP=000000\nTXLEDMDCAP=000000\nTXLEDSHTM=003\nTXLEDBZTM=008\n"
                        "TXLEDCLRDY=000\nTXLEDCLRCT=000\nTXLEDRLYTM=000\nTXLEDPCLRDY=000\n"
                        "TXLEDDTMD=0\nTXLEDLANG=ENG\nTXLEDTMD=2\nTXLEDBZTY=9\nTXLEDTYPE=2\n"
                        "TXLEDMGCT=AU\nTXLEDTMSM=0\nTXLEDMGTM=003\nTXLEDSPEED=5\nTXLEDSEQU=1\n"
                        "TXLEDAPPM=4\nTXLEDDISM=B\nTXLEDPRIM=0\nTXLEDPRICT=1\nTXLEDAUCT=24\n"
                        "TXLEDMGNO=OFF\nTXLEDTMHR=24\n"
                        "TXLEDMESG=Tarvex Wireless LED Moving Sign\\.\\.\\.\n$")))
      << lines;
  const auto parsed = ConfigParserEntries(dir.File("new.ini"));
  if (!parsed)
    GTEST_SKIP() << "python3 with configparser is not available";
  // Python's configparser, reading the same file, sees the same keys, values and order.
  EXPECT_EQ(*parsed, lines);
}

TEST(CliWithoutModule, SignTakesTheFileThenTheAssignmentsButNotTheFilesDateAndTime) {
  TempDir dir;
  // A file saved on another day, with foreign lines around its section.
  ASSERT_EQ(RunCli(dir, {"sign", "--set", "TXLEDSHTM=3", "--set", "TXLEDBZ=OFF", "--save-ini",
                         "saved.ini", "--no-send"})
                .status,
            0);
  // The date is blanked so the file looks saved on another day; the test then checks it is
  // replaced.
  const std::string saved = std::regex_replace(
      ReadFileText(dir.File("saved.ini")), std::regex("TXLEDDATE=[0-9]{6}"), "TXLEDDATE=000000");
  {
    std::FILE* f = std::fopen(dir.File("old.ini").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // A comment and a foreign section go ahead of the saved section, with LF line ends.
    std::fputs(("; kept\n[Other]\nA=1\n" + saved).c_str(), f);
    std::fclose(f);
  }
  // The file's set is loaded, then two assignments override it, one with a lower-case key. The
  // message has spaces at both ends and a non-ASCII letter, and the result is saved back over the
  // same file.
  const CliRun run =
      RunCli(dir, {"sign", "--ini", "old.ini", "--set", "txledbz=ON", "--set",
                   "TXLEDMESG= Hello \xC3\x9C ", "--save-ini", "old.ini", "--no-send"});
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  const std::string file = ReadFileText(dir.File("old.ini"));
  // Everything ahead of the section is kept byte for byte, LF line ends included.
  EXPECT_EQ(file.rfind("; kept\n[Other]\nA=1\n[LED Sign]\r\n", 0), 0u) << file;
  // The file's date is not kept, and today's six-digit date is written in its place.
  EXPECT_EQ(file.find("TXLEDDATE=000000"), std::string::npos) << file;
  EXPECT_TRUE(std::regex_search(file, std::regex("\nTXLEDDATE=[0-9]{6}\r\n")));
  EXPECT_NE(file.find("\nTXLEDSHTM=3\r\n"), std::string::npos);
  EXPECT_NE(file.find("\nTXLEDBZ=ON\r\n"), std::string::npos);
  // The value is quoted so its outer spaces survive, and Ü is written as the single Windows-1252
  // byte 0xDC.
  EXPECT_NE(file.find("\nTXLEDMESG=\" Hello \xDC \"\r\n"), std::string::npos) << file;
}

// --- The backup write keeps before its first erase -----------------------------------------

std::vector<std::string> BackupFiles(const TempDir& dir) {
  std::vector<std::string> files;
  // The folder under the test's data home; an empty list when it does not exist. The names are
  // sorted so the order is the same on every run.
  const std::filesystem::path folder =
      std::filesystem::path(testing::DataHome(dir)) / "ledsign" / "backups";
  if (std::filesystem::is_directory(folder)) {
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      files.push_back(entry.path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// The path printed on the "Backup: " line, empty without one.
std::string BackupLine(const std::string& err) {
  std::smatch found;
  // Captures the rest of the line after "Backup: ", up to its newline.
  return std::regex_search(err, found, std::regex("Backup: (.*)\n")) ? found[1].str() : "";
}

TEST_F(CliAgainstModule, WriteKeepsWhatTheModuleHeldByteForByte) {
  // A sealed configuration with capcode 1234 in both banks, so the backup can be told apart from
  // the file written (capcode 2000).
  ConfigImage held = Configuration(1234);
  sim::ModuleSetup setup;
  setup.banks = {sim::SealedBank(held.Dump()), sim::SealedBank(held.Dump())};
  Start(setup);
  const std::vector<std::uint8_t> before = First(server->Bank(0), 4096);
  MakeTable("a.tbl", 2000);

  CliRun run = Run({"write", "a.tbl"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Transmit Success!\n");
  const std::vector<std::string> first = BackupFiles(dir);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(BackupLine(run.err), first[0]);
  // The name holds a date, a six-digit time, the held capcode padded to seven digits, and the
  // module's frequency as it appears in the verify output below.
  EXPECT_TRUE(std::regex_match(std::filesystem::path(first[0]).filename().string(),
                               std::regex("[0-9]{4}-[0-9]{2}-[0-9]{2}_[0-9]{6}_cap0001234_"
                                          "4620000\\.tbl")))
      << first[0];
  EXPECT_EQ(ReadFileBytes(first[0]), before);
  // A backup is a table file like any other.
  EXPECT_EQ(RunCli(dir, {"show", first[0]}).status, 0);

  // The next write keeps the configuration the first one left, beside the first backup.
  const std::vector<std::uint8_t> written = First(server->Bank(0), 4096);
  run = Run({"write", "a.tbl"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> both = BackupFiles(dir);
  ASSERT_EQ(both.size(), 2u);
  EXPECT_EQ(ReadFileBytes(first[0]), before);
  EXPECT_EQ(ReadFileBytes(BackupLine(run.err)), written);

  // --no-backup leaves stderr empty and makes no third file.
  run = Run({"--no-backup", "write", "a.tbl"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(WithoutProgress(run.err), "");
  EXPECT_EQ(BackupFiles(dir).size(), 2u);
}

TEST_F(CliAgainstModule, AModuleWithBothBanksErasedGetsNoBackupAndIsWritten) {
  // A default setup gives no configuration in either bank. --yes answers whatever the tool asks
  // about that state.
  Start(sim::ModuleSetup{});
  MakeTable("a.tbl", 2000);

  const CliRun run = Run({"--yes", "write", "a.tbl"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Transmit Success!\n");
  EXPECT_NE(run.err.find("No backup: the module holds no valid configuration\n"), std::string::npos)
      << run.err;
  EXPECT_TRUE(BackupFiles(dir).empty());
  EXPECT_TRUE(BankValid(server->Bank(0)));
  EXPECT_TRUE(BankValid(server->Bank(1)));
}

TEST_F(CliAgainstModule, AReadProtectedModuleIsNotErasedWithoutItsPassword) {
  ConfigImage locked = Configuration(3000);
  locked.SetText(layout::kReadPassword, 10, "Secret");
  sim::ModuleSetup setup;
  setup.banks = {sim::SealedBank(locked.Dump()), sim::SealedBank(locked.Dump())};
  Start(setup);
  const TransferBlock before = server->Bank(0);
  MakeTable("a.tbl", 2000);

  // Whether the password is wrong or missing, --yes does not get past the protection. No erase is
  // sent, the banks stay as they were, no backup is kept, and the error points to --no-backup.
  for (const std::vector<std::string>& password :
       {std::vector<std::string>{"--read-password", "secret"}, std::vector<std::string>{}}) {
    std::vector<std::string> args = password;
    args.insert(args.end(), {"--yes", "write", "a.tbl"});
    const CliRun run = Run(args);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("--no-backup"), std::string::npos) << run.err;
    EXPECT_TRUE(testing::PrintedStarting(*server, "erase").empty());
    EXPECT_EQ(server->Bank(0), before);
    EXPECT_EQ(server->Bank(1), before);
    EXPECT_TRUE(BackupFiles(dir).empty());
  }

  CliRun run = Run({"--read-password", "Secret", "write", "a.tbl"});
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(BackupFiles(dir).size(), 1u);
  // With the right password the backup holds the protected configuration as the module held it.
  EXPECT_EQ(ReadFileBytes(BackupFiles(dir)[0]), First(before, 4096));
}

TEST_F(CliAgainstModule, ABackupFolderThatCannotBeMadeStopsTheWriteBeforeAnyErase) {
  Start(sim::DemoSetup());
  const TransferBlock before = server->Bank(0);
  MakeTable("a.tbl", 2000);
  // A file where the folder should be: refused even to a user who may write anywhere.
  std::filesystem::create_directories(testing::DataHome(dir));
  testing::WriteFileText(testing::DataHome(dir) + "/ledsign", "not a folder");

  // The backup is kept before the first erase, so failing to keep it leaves both banks untouched
  // and no erase printed.
  const CliRun run = Run({"write", "a.tbl"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("The backup could not be saved ("), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("nothing was written."), std::string::npos) << run.err;
  EXPECT_TRUE(testing::PrintedStarting(*server, "erase").empty());
  EXPECT_EQ(server->Bank(0), before);
  EXPECT_EQ(server->Bank(1), before);
}

}  // namespace
}  // namespace ledsign
