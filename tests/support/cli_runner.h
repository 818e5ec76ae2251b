#pragma once
// Runs the built ledsign-cli (LEDSIGN_CLI, its path) in a folder with stdin from /dev/null, so
// that no question is asked interactively, and collects its exit status and output.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/hex.h"

namespace ledsign::testing {

struct CliRun {
  int status = -1;
  std::string out;
  std::string err;
};

// `stdout_to`, when given, takes the standard output instead (such as /dev/full); `out` stays
// empty.
inline CliRun RunCli(const TempDir& dir, const std::vector<std::string>& args,
                     const std::string& stdout_to = "") {
  const std::string out_path = stdout_to.empty() ? dir.File(".out") : stdout_to;
  const std::string err_path = dir.File(".err");
  // Everything the child needs is prepared before fork: a test may run a module thread.
  std::vector<char*> argv{const_cast<char*>(LEDSIGN_CLI)};
  for (const auto& a : args)
    argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const std::string folder = dir.path().string();
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(folder.c_str()) != 0)
      ::_exit(127);
    const int in = ::open("/dev/null", O_RDONLY);
    const int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    ::execv(LEDSIGN_CLI, argv.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  CliRun run;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (stdout_to.empty())
    run.out = ReadFileText(out_path);
  run.err = ReadFileText(err_path);
  return run;
}

}  // namespace ledsign::testing
