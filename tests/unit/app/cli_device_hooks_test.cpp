// The command-line tool's progress on stderr: one line rewritten in place on a terminal, whose
// counter never runs past its maximum, and plain lines, one per stage, anywhere else.

#include "app/cli_device_hooks.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace ledsign::cli {
namespace {

// A stream in memory's stead: a temporary file read back whole.
class CapturedStream {
 public:
  CapturedStream() : file_(std::tmpfile()) {}
  ~CapturedStream() { std::fclose(file_); }
  CapturedStream(const CapturedStream&) = delete;
  CapturedStream& operator=(const CapturedStream&) = delete;

  std::FILE* get() const { return file_; }
  std::string Text() const {
    std::fflush(file_);
    std::string text;
    std::rewind(file_);
    for (int c = std::fgetc(file_); c != EOF; c = std::fgetc(file_))
      text.push_back(static_cast<char>(c));
    return text;
  }

 private:
  std::FILE* file_;
};

OverallProgress Running(const std::string& stage, int percent) {
  OverallProgress p;
  p.operation = OperationKind::kWrite;
  p.state = OverallProgress::State::kRunning;
  p.stage = stage;
  p.percent = percent;
  return p;
}

class CliProgress : public ::testing::Test {
 protected:
  CliDeviceHooks Hooks(ProgressStyle style) {
    return CliDeviceHooks(form, prompter, std::nullopt, progress.get(), style);
  }

  CapturedStream out;
  CapturedStream err;
  CapturedStream progress;
  TerminalPrompter prompter{out.get(), err.get(), nullptr, std::nullopt};
  MainForm form{prompter, "."};
};

// What the terminal shows: the text after the last "erase the line".
std::string LastDrawn(const std::string& text) {
  const std::size_t at = text.rfind("\r\033[K");
  return at == std::string::npos ? text : text.substr(at + 4);
}

struct CounterCase {
  const char* name;
  const char* status;
  int maximum;
  int position;
  std::string shown;
};

void PrintTo(const CounterCase& row, std::ostream* out) {
  *out << row.name;
}

class TerminalCounter : public CliProgress, public ::testing::WithParamInterface<CounterCase> {};

TEST_P(TerminalCounter, NeverShowsAPositionPastTheMaximum) {
  CliDeviceHooks hooks = Hooks(ProgressStyle::kInPlace);
  hooks.SetOverallProgress(Running("Writing bank 1 of 2", 45));
  hooks.SetStatus(GetParam().status);
  hooks.SetProgressMax(GetParam().maximum);
  hooks.SetProgressPosition(GetParam().position);
  EXPECT_EQ(LastDrawn(progress.Text()), GetParam().shown + " | Writing bank 1 of 2 - 45 %");
}

INSTANTIATE_TEST_SUITE_P(
    Cli, TerminalCounter,
    ::testing::Values(
        CounterCase{"Within", " Write ......", 4100, 2054, "Write ...... 2054/4100"},
        // Two stuffed 2054-byte frames put more than the 4100 bytes of the block on the line.
        CounterCase{"StuffedFramesOfAWrite", " Write ......", 4100, 4193, "Write ...... 4100/4100"},
        // A sign send scales the bar to 30 whatever its pages' lengths.
        CounterCase{"PagesOfASignSend", " Ready", 30, 279, "Ready 30/30"},
        CounterCase{"Reset", " Ready", 27, 0, "Ready 0/27"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(CliProgress, OnATerminalTheLineIsRewrittenAndClearedAtTheEnd) {
  CliDeviceHooks hooks = Hooks(ProgressStyle::kInPlace);
  hooks.SetStatus(" Read ......");  // before the operation reports: nothing drawn
  EXPECT_EQ(progress.Text(), "");
  hooks.SetOverallProgress(Running("Searching for the module", 0));
  hooks.SetOverallProgress(Running("Identifying the module", 5));
  EXPECT_EQ(progress.Text().find('\n'), std::string::npos);
  OverallProgress done = Running("Checking bank 2 of 2", 99);
  done.state = OverallProgress::State::kDone;
  done.percent = 100;
  hooks.SetOverallProgress(done);
  EXPECT_EQ(LastDrawn(progress.Text()), "");  // no half line left before the shell's prompt
  hooks.SetProgressPosition(0);               // the operation's last steps draw nothing
  EXPECT_EQ(LastDrawn(progress.Text()), "");
}

TEST_F(CliProgress, ElsewhereEachStageIsOnePlainLine) {
  CliDeviceHooks hooks = Hooks(ProgressStyle::kLines);
  hooks.SetOverallProgress(Running("Searching for the module", 0));
  hooks.SetStatus(" Write ......");
  hooks.SetProgressMax(4100);
  hooks.SetProgressPosition(4193);
  hooks.SetOverallProgress(Running("Searching for the module", 3));
  hooks.SetOverallProgress(Running("Writing bank 1 of 2", 45));
  hooks.SetOverallProgress(Running("Writing bank 1 of 2", 60));
  OverallProgress stopped = Running("Writing bank 1 of 2", 60);
  stopped.state = OverallProgress::State::kStopped;
  hooks.SetOverallProgress(stopped);
  EXPECT_EQ(progress.Text(),
            "Searching for the module - 0 %\n"
            "Writing bank 1 of 2 - 45 %\n"
            "Writing bank 1 of 2 - stopped at 60 %\n");
}

}  // namespace
}  // namespace ledsign::cli
