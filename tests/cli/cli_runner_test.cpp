// The runner the command-line tests start programs with.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "support/cli_runner.h"

namespace ledsign {
namespace {

using testing::CliRun;
using testing::RunProgram;
using testing::TempDir;

TEST(CliRunner, CollectsStatusAndBothOutputs) {
  TempDir dir;
  // The shell writes one line to each stream and exits with 3, and RunProgram must report the
  // three separately.
  const CliRun run = RunProgram("/bin/sh", dir, {"-c", "echo result; echo problem >&2; exit 3"});
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.out, "result\n");
  EXPECT_EQ(run.err, "problem\n");
  EXPECT_FALSE(run.timed_out);
}

TEST(CliRunner, AProgramThatDoesNotEndIsKilledAndFailsTheTest) {
  // EXPECT_NONFATAL_FAILURE accepts no local variables.
  static TempDir dir;
  static CliRun run;
  // The last argument is the time limit in seconds. The program outlives it, so RunProgram kills
  // it and records the failure this macro expects.
  EXPECT_NONFATAL_FAILURE(run = RunProgram("/bin/sleep", dir, {"600"}, 1),
                          "/bin/sleep did not finish within 1 s and was killed");
  EXPECT_TRUE(run.timed_out);
  // A killed program gets status -1.
  EXPECT_EQ(run.status, -1);
}

}  // namespace
}  // namespace ledsign
