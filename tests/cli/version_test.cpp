// The three programs as installed tools: --version, and the window's command line refused before
// any window opens.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "common/build_info.h"

namespace ledsign {
namespace {

struct ProgramRun {
  int status = -1;
  std::string out;
};

// The program's standard output and exit status; its error output is let through.
ProgramRun RunProgram(const std::string& command_line) {
  ProgramRun run;
  std::FILE* pipe = ::popen((command_line + " 2>/dev/null").c_str(), "r");
  if (pipe == nullptr)
    return run;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
    run.out += buffer;
  const int status = ::pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

struct Program {
  const char* row;  // the test's name
  const char* name;
  const char* path;
};

class VersionOf : public ::testing::TestWithParam<Program> {};

TEST_P(VersionOf, PrintsTheProjectVersionAndTheCommit) {
  const ProgramRun run = RunProgram(std::string(GetParam().path) + " --version");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, VersionLine(GetParam().name) + "\n");
  EXPECT_EQ(run.out.rfind(std::string(GetParam().name) + " 1.4", 0), 0u) << run.out;
}

INSTANTIATE_TEST_SUITE_P(, VersionOf,
                         ::testing::Values(Program{"Window", "ledsign", LEDSIGN_GUI},
                                           Program{"Cli", "ledsign-cli", LEDSIGN_CLI},
                                           Program{"Vmodule", "ledsign-vmodule", LEDSIGN_VMODULE}),
                         [](const auto& row) { return std::string(row.param.row); });

TEST(WindowCommandLine, MoreThanOneFileOrAnUnknownOptionIsRefusedBeforeTheWindow) {
  for (const char* args : {" a.tbl b.tbl", " --bogus", " -- "}) {
    const ProgramRun run = RunProgram(std::string(LEDSIGN_GUI) + args);
    EXPECT_EQ(run.status, 2) << args;
  }
}

}  // namespace
}  // namespace ledsign
