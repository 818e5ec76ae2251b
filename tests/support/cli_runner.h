#pragma once
// Runs the built ledsign-cli (LEDSIGN_CLI, its path) in a folder with stdin from /dev/null, so
// that no question is asked interactively, and collects its exit status and output. A run that
// does not end within its time limit is killed and fails the test, so that a program that hangs
// costs one test rather than the whole run. Its data folder (XDG_DATA_HOME, where write keeps its
// backups) is the folder's ".data", never the user's own.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/hex.h"

namespace ledsign::testing {

struct CliRun {
  int status = -1;  // -1 when the program did not exit by itself
  std::string out;
  std::string err;
  bool timed_out = false;
};

// Far above any real run, even under the sanitizers on a busy machine.
inline constexpr unsigned kCliTimeLimitSeconds = 60;

// The data folder the program is given; write's backups go to its ledsign/backups.
inline std::string DataHome(const TempDir& dir) {
  return dir.File(".data");
}

// `program` with `args`, as RunCli describes. `stdout_to`, when given, takes the standard output
// instead (such as /dev/full); `out` stays empty.
inline CliRun RunProgram(const char* program, const TempDir& dir,
                         const std::vector<std::string>& args,
                         unsigned time_limit_seconds = kCliTimeLimitSeconds,
                         const std::string& stdout_to = "") {
  const std::string out_path = stdout_to.empty() ? dir.File(".out") : stdout_to;
  const std::string err_path = dir.File(".err");
  // Everything the child needs is prepared before fork: a test may run a module thread.
  std::vector<char*> argv{const_cast<char*>(program)};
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
    // The kernel ends the program when its alarm goes off: the alarm survives exec, and SIGALRM
    // is made deliverable with its default action, which terminates.
    sigset_t alarm_only;
    ::sigemptyset(&alarm_only);
    ::sigaddset(&alarm_only, SIGALRM);
    ::sigprocmask(SIG_UNBLOCK, &alarm_only, nullptr);
    ::signal(SIGALRM, SIG_DFL);
    ::alarm(time_limit_seconds);
    ::execve(program, argv.data(), envp.data());
    ::_exit(127);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  CliRun run;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.timed_out = WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM;
  if (run.timed_out) {
    ADD_FAILURE() << program << " did not finish within " << time_limit_seconds
                  << " s and was killed";
  }
  if (stdout_to.empty())
    run.out = ReadFileText(out_path);
  run.err = ReadFileText(err_path);
  return run;
}

// The error stream without the device commands' progress lines ("Writing bank 1 of 2 - 45 %",
// "Write complete - 100 %", "Reading the configuration - stopped at 99 %"): the messages alone.
inline std::string WithoutProgress(const std::string& err) {
  static const std::regex progress(".+ - ([0-9]+ %(, about [0-9]+ s left)?|stopped at [0-9]+ %)");
  std::istringstream lines(err);
  std::string kept;
  for (std::string line; std::getline(lines, line);) {
    if (!std::regex_match(line, progress))
      kept += line + "\n";
  }
  return kept;
}

inline CliRun RunCli(const TempDir& dir, const std::vector<std::string>& args,
                     const std::string& stdout_to = "") {
  return RunProgram(LEDSIGN_CLI, dir, args, kCliTimeLimitSeconds, stdout_to);
}

}  // namespace ledsign::testing
