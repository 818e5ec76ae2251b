// The ledsign-vmodule program itself: started as a process, driven over its pseudo-terminal.

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/hex.h"
#include "unit/sim/host_frames.h"
#include "unit/sim/host_port.h"

extern char** environ;

namespace ledsign::sim {
namespace {

using testing::Hex;

// The program with its standard output on a pipe; killed if a test leaves it running.
class VmoduleProcess {
 public:
  // The program path becomes argv[0]. dup2 puts the pipe's write end on the child's stdout and the
  // child drops the read end. The parent then closes its own write end, so fgets reaches
  // end-of-file once the child's copy is gone.
  explicit VmoduleProcess(std::vector<std::string> args) {
    args.insert(args.begin(), LEDSIGN_VMODULE_PATH);
    int out[2];
    if (::pipe(out) != 0)
      throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    // These pointers aim into the strings of args, which outlive the posix_spawn call because args
    // lives until the constructor returns.
    std::vector<char*> argv;
    for (auto& a : args)
      argv.push_back(a.data());
    argv.push_back(nullptr);
    // posix_spawn does not search PATH, so LEDSIGN_VMODULE_PATH must be a path that can be run as
    // it stands.
    const int rc = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (rc != 0)
      throw std::runtime_error("cannot start ledsign-vmodule");
    stdout_ = ::fdopen(out[0], "r");
  }
  // pid_ is still positive only when WaitExit has not reaped the child, so only a running or
  // unreaped child is killed and waited for.
  ~VmoduleProcess() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    std::fclose(stdout_);
  }

  // Blocks until a line ends, end-of-file, or 511 characters arrive. It returns an empty string on
  // end-of-file or error, strips one trailing newline, and returns a longer line in pieces.
  std::string ReadLine() {
    char line[512];
    if (std::fgets(line, sizeof line, stdout_) == nullptr)
      return {};
    std::string text(line);
    if (!text.empty() && text.back() == '\n')
      text.pop_back();
    return text;
  }

  void Signal(int sig) { ::kill(pid_, sig); }

  // The exit status, or -1 when the process has not ended within the time.
  int WaitExit(int timeout_ms = 3000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        // Marks the child as reaped so the destructor neither kills nor waits on it.
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
  }

 private:
  pid_t pid_ = -1;
  std::FILE* stdout_ = nullptr;
};

// The first stdout line is the device path. The inner scope closes the host port before WaitExit,
// and with --exit-on-close that closing is what lets the program end with status 0.
TEST(VmoduleProgram, PrintsItsDevicePrintsPagesAndEndsWithTheHost) {
  VmoduleProcess module({"--exit-on-close", "--model", "blank"});
  const std::string device = module.ReadLine();
  ASSERT_EQ(device.rfind("/dev/", 0), 0u) << device;
  {
    testing::HostPort host(device);
    host.Send(testing::Read(0xEFFE0, 12, 0x81));
    EXPECT_EQ(testing::ReplyData(host.ReadReply(), 12), testing::Bytes(12, 0xFF));
    // Besides the byte reply, the program reports each stored page as a line on its stdout.
    host.Send(testing::Data(testing::PageRecord(5, 'a', "Hello"), 0x82));
    EXPECT_EQ(host.Read(4), Hex("82 06 16 00"));
    EXPECT_EQ(module.ReadLine(),
              "page id 5, normal ('a'), 01-01 00:00, seq 0x81, 5 bytes: \"Hello\"");
  }
  EXPECT_EQ(module.WaitExit(), 0);
}

TEST(VmoduleProgram, LinksTheDeviceAndEndsCleanlyOnSigterm) {
  testing::TempDir dir;
  const std::string link = dir.File("vmodule");
  VmoduleProcess module({"--link", link});
  // The link appears only after the program has started, so this polls up to 300 times at 10 ms,
  // about 3 s.
  for (int i = 0; i < 300 && !std::filesystem::is_symlink(link); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(std::filesystem::is_symlink(link));
  {
    testing::HostPort host(link);
    host.Send(testing::Probe());
    EXPECT_EQ(host.Read(4), Hex("81 06 18 00"));
  }
  module.Signal(SIGTERM);
  EXPECT_EQ(module.WaitExit(), 0);
  // A clean SIGTERM exit must remove the link it made.
  EXPECT_FALSE(std::filesystem::is_symlink(link));
}

TEST(VmoduleProgram, RefusesBadArguments) {
  VmoduleProcess module({"--bank0", "nowhere.tbl"});
  // For this argument the program must end by itself with status 2, not be killed.
  EXPECT_EQ(module.WaitExit(), 2);
}

}  // namespace
}  // namespace ledsign::sim
