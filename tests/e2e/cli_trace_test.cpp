// The serial trace of ledsign-cli read back: the built program writes a module through a real
// pseudo-terminal with --trace, and the test takes the trace apart without the program's own
// codec, using the virtual module's frame parser and what the module saw and holds.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <regex>
#include <sstream>

#include "common/text.h"
#include "e2e/e2e_support.h"
#include "sim/module_frame.h"
#include "sim/pty_module_server.h"
#include "support/cli_runner.h"
#include "support/hex.h"

namespace ledsign {
namespace {

using testing::CliRun;
using testing::RunCli;
using testing::TempDir;

struct Trace {
  std::vector<std::uint8_t> sent;            // the bytes of the ">>" lines, in order
  std::vector<std::uint8_t> received;        // the bytes of the "<<" lines
  std::vector<std::string> sent_frames;      // ">=" lines
  std::vector<std::string> received_frames;  // "<=" lines
  std::vector<std::string> events;           // "--" and "!!" lines
};

// Takes a trace apart, checking the form of every line as it goes.
Trace ReadTrace(const std::string& text) {
  static const std::regex kLine(R"(^ *(\d+) (>>|<<|>=|<=|--|!!) (.+)$)");
  static const std::regex kBytes(R"(^((?:[0-9A-F]{2} ){1,16}) *\|(.*)\|$)");
  Trace trace;
  std::istringstream lines(text);
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line.rfind("# serial trace", 0), 0u) << line;
  long long previous_ms = 0;
  while (std::getline(lines, line)) {
    std::smatch parts;
    if (!std::regex_match(line, parts, kLine)) {
      ADD_FAILURE() << "not a trace line: " << line;
      continue;
    }
    const long long ms = std::stoll(parts[1]);
    EXPECT_GE(ms, previous_ms) << line;
    previous_ms = ms;
    const std::string tag = parts[2];
    const std::string body = parts[3];
    if (tag == ">>" || tag == "<<") {
      std::smatch bytes;
      if (!std::regex_match(body, bytes, kBytes)) {
        ADD_FAILURE() << "not a line of bytes: " << line;
        continue;
      }
      const std::vector<std::uint8_t> values = testing::Hex(bytes[1].str());
      std::string printable;
      for (const std::uint8_t byte : values)
        printable.push_back(byte >= 0x20 && byte < 0x7F ? static_cast<char>(byte) : '.');
      EXPECT_EQ(bytes[2].str(), printable) << line;
      auto& stream = tag == ">>" ? trace.sent : trace.received;
      stream.insert(stream.end(), values.begin(), values.end());
    } else if (tag == ">=") {
      trace.sent_frames.push_back(body);
    } else if (tag == "<=") {
      trace.received_frames.push_back(body);
    } else {
      trace.events.push_back(tag + " " + body);
    }
  }
  return trace;
}

const char* Name(std::uint8_t command) {
  switch (command) {
    case sim::kCmdErase:
      return "erase";
    case sim::kCmdWrite:
      return "write";
    case sim::kCmdRead:
      return "read";
    case sim::kCmdData:
      return "data";
    case sim::kCmdProbe:
      return "probe";
    default:
      return "?";
  }
}

class CliTrace : public ::testing::Test {
 protected:
  void SetUp() override {
    server = std::make_unique<sim::PtyModuleServer>(sim::DemoSetup(),
                                                    sim::ServeOptions{.verbose = true});
    server->Start();
    ASSERT_EQ(RunCli(dir, {"new", "a.tbl"}).status, 0);
    ASSERT_EQ(RunCli(dir, {"edit", "a.tbl", "--set", "Edit1=2000"}).status, 0);
  }
  void TearDown() override {
    server->Stop();
    EXPECT_EQ(server->Error(), "");
  }
  CliRun Run(std::vector<std::string> args) {
    args.insert(args.begin(), {"--port", server->device_path()});
    return RunCli(dir, args);
  }
  // The frames the module took, as it printed them.
  std::vector<std::string> ModuleFrames() const {
    std::vector<std::string> frames;
    for (const std::string& line : server->Printed()) {
      for (const char* name : {"probe ", "erase ", "write ", "read ", "data "})
        if (line.rfind(name, 0) == 0)
          frames.push_back(line);
    }
    return frames;
  }

  TempDir dir;
  std::unique_ptr<sim::PtyModuleServer> server;
};

TEST_F(CliTrace, AWriteTraceHoldsEveryFrameAndItsBytesReassembleIntoTheLinesTraffic) {
  const CliRun run = Run({"--trace", "write.trace", "write", "a.tbl"});
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  const Trace trace = ReadTrace(testing::ReadFileText(dir.File("write.trace")));
  EXPECT_EQ(trace.events.front(), "-- open " + server->device_path());
  EXPECT_EQ(trace.events.back(), "-- close " + server->device_path());

  // The bytes sent are whole frames, each ended by the one unstuffed 0x03, which the module's own
  // parser takes apart; each has its decoded line, and together they are what the module saw.
  std::vector<sim::HostFrame> frames;
  std::vector<std::uint8_t> pending;
  for (const std::uint8_t byte : trace.sent) {
    if (byte != 0x03) {
      pending.push_back(byte);
      continue;
    }
    const sim::ParsedFrame parsed = sim::ParseHostFrame(pending);
    ASSERT_TRUE(parsed.frame) << sim::RefusalText(parsed.error);
    frames.push_back(*parsed.frame);
    pending.clear();
  }
  EXPECT_TRUE(pending.empty()) << "bytes after the last frame";
  ASSERT_EQ(trace.sent_frames.size(), frames.size());
  std::vector<std::string> seen_by_module;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const sim::HostFrame& frame = frames[i];
    EXPECT_EQ(
        trace.sent_frames[i],
        Format("frame %s (%02X) seq=%02X address=%06X length=%u count=%u", Name(frame.command),
               frame.command, frame.sequence, frame.address, frame.count + 10u, frame.count));
    seen_by_module.push_back(frame.command == sim::kCmdRead
                                 ? Format("read 0x%05X, %u bytes", frame.address, frame.count)
                                 : Format("%s 0x%05X, %u bytes: accepted", Name(frame.command),
                                          frame.address, frame.count));
  }
  EXPECT_EQ(seen_by_module, ModuleFrames());

  // What a Write does to each bank: erase its two sectors, write it in two 2054-byte frames,
  // read it back; the data sent are the bank's bytes as the module now holds them.
  int erases = 0;
  int writes = 0;
  std::vector<int> banks_written;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    erases += frames[i].command == sim::kCmdErase ? 1 : 0;
    writes += frames[i].command == sim::kCmdWrite ? 1 : 0;
    if (frames[i].command != sim::kCmdErase || i + 4 >= frames.size())
      continue;
    const std::uint32_t base = frames[i].address;
    const int bank = base == 0x88000 ? 0 : base == 0xA8000 ? 1 : -1;
    if (bank < 0)
      continue;
    SCOPED_TRACE(Format("bank %d", bank));
    EXPECT_EQ(frames[i + 1].command, sim::kCmdErase);
    EXPECT_EQ(frames[i + 1].address, base + 0x8000);
    // The two frames together cover the bank; each lands at its own address.
    std::vector<std::uint8_t> data(2 * 2054);
    for (const std::size_t w : {i + 2, i + 3}) {
      EXPECT_EQ(frames[w].command, sim::kCmdWrite);
      EXPECT_EQ(frames[w].count, 2054u);
      ASSERT_GE(frames[w].address, base);
      ASSERT_LE(frames[w].address - base, 2054u);
      std::copy(frames[w].data.begin(), frames[w].data.end(),
                data.begin() + (frames[w].address - base));
    }
    EXPECT_EQ(frames[i + 2].address, base);
    EXPECT_EQ(frames[i + 4].command, sim::kCmdRead);
    EXPECT_EQ(frames[i + 4].address, base);
    EXPECT_EQ(frames[i + 4].count, 4100u);
    const TransferBlock held = server->Bank(bank);
    EXPECT_TRUE(std::equal(held.begin(), held.end(), data.begin()));
    banks_written.push_back(bank);
  }
  EXPECT_EQ(erases, 4);
  EXPECT_EQ(writes, 4);
  std::sort(banks_written.begin(), banks_written.end());
  EXPECT_EQ(banks_written, (std::vector<int>{0, 1}));

  // The bytes received are the answers to those frames, one after the other: an acknowledgement
  // after each command, a reply up to its end byte after each read; the read-back carries the
  // bank's bytes.
  // (A read before the first erase is the backup of what the module held, not a read-back.)
  std::size_t first_erase = 0;
  while (first_erase < frames.size() && frames[first_erase].command != sim::kCmdErase)
    ++first_erase;
  std::size_t at = 0;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    SCOPED_TRACE(trace.sent_frames[i]);
    if (frames[i].command != sim::kCmdRead) {
      ASSERT_LE(at + 4, trace.received.size());
      EXPECT_EQ(trace.received[at + 1], 0x06);
      EXPECT_EQ(trace.received_frames[i],
                "ack accepted [" +
                    Format("%02X %02X %02X %02X", trace.received[at], trace.received[at + 1],
                           trace.received[at + 2], trace.received[at + 3]) +
                    "]");
      at += 4;
      continue;
    }
    std::size_t end = at + 15;
    while (end < trace.received.size() && trace.received[end] != 0x03)
      ++end;
    ASSERT_LT(end, trace.received.size()) << "a reply without its end byte";
    const auto reply = sim::Unstuff(std::span(trace.received).subspan(at, end - at));
    ASSERT_TRUE(reply);
    ASSERT_EQ(reply->size(), 14u + frames[i].count + 2u);
    EXPECT_EQ(trace.received_frames[i],
              Format("reply read (12) seq=%02X address=%06X length=%u count=%u data=%u",
                     frames[i].sequence, frames[i].address, frames[i].count + 10u, frames[i].count,
                     frames[i].count));
    if (i > first_erase && frames[i].count == 4100 &&
        (frames[i].address == 0x88000 || frames[i].address == 0xA8000)) {
      const TransferBlock held = server->Bank(frames[i].address == 0x88000 ? 0 : 1);
      EXPECT_TRUE(std::equal(held.begin(), held.end(), reply->begin() + 14));
    }
    at = end + 1;
  }
  EXPECT_EQ(at, trace.received.size()) << "bytes received that answer no frame";
  EXPECT_EQ(trace.received_frames.size(), frames.size());
}

TEST_F(CliTrace, TheOptionWinsOverTheEnvironmentAndATraceThatCannotBeWrittenStopsAtOnce) {
  ASSERT_EQ(::setenv("LEDSIGN_TRACE", dir.File("environment.trace").c_str(), 1), 0);
  std::size_t frames_before = ModuleFrames().size();
  CliRun run = Run({"--trace", "option.trace", "firmware"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_FALSE(std::filesystem::exists(dir.File("environment.trace")));
  const std::size_t firmware_frames = ModuleFrames().size() - frames_before;
  EXPECT_GE(firmware_frames, 2u);  // the probe, then what identifies the module
  EXPECT_EQ(ReadTrace(testing::ReadFileText(dir.File("option.trace"))).sent_frames.size(),
            firmware_frames);

  run = Run({"firmware"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadTrace(testing::ReadFileText(dir.File("environment.trace"))).sent_frames.size(),
            firmware_frames);
  ::unsetenv("LEDSIGN_TRACE");

  // Without a trace nothing is recorded anywhere.
  const auto files_before = std::distance(std::filesystem::directory_iterator(dir.path()), {});
  EXPECT_EQ(Run({"firmware"}).status, 0);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), files_before);

  frames_before = ModuleFrames().size();
  run = Run({"--yes", "--trace", "no-such-folder/t.trace", "write", "a.tbl"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "ledsign-cli: trace file no-such-folder/t.trace: No such file or directory\n");
  EXPECT_EQ(ModuleFrames().size(), frames_before) << "the module was reached";
}

}  // namespace
}  // namespace ledsign
