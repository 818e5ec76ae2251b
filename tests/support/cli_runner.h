#pragma once
// Runs the built ledsign-cli (LEDSIGN_CLI, its path) in a folder with stdin from /dev/null, so
// that no question is asked interactively, and collects its exit status and output. Its data
// folder (XDG_DATA_HOME, where write keeps its backups) is the folder's ".data", never the
// user's own.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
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

// The data folder the program is given; write's backups go to its ledsign/backups.
inline std::string DataHome(const TempDir& dir) {
  return dir.File(".data");
}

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
  std::vector<std::string> variables;
  for (char** v = environ; *v != nullptr; ++v) {
    if (std::strncmp(*v, "XDG_DATA_HOME=", 14) != 0)
      variables.emplace_back(*v);
  }
  variables.push_back("XDG_DATA_HOME=" + DataHome(dir));
  std::vector<char*> envp;
  for (auto& v : variables)
    envp.push_back(v.data());
  envp.push_back(nullptr);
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
    ::execve(LEDSIGN_CLI, argv.data(), envp.data());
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
