#include "link/system_port_facts.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace ledsign {
namespace {

// A child process that holds a pseudo-terminal's device open is found through /proc, by the
// device's path; this process itself is never listed.
TEST(SystemPortFacts, FindsTheProcessThatHoldsTheDevice) {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  const std::string slave = ::ptsname(master);
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    const int fd = ::open(slave.c_str(), O_RDWR | O_NOCTTY);
    const char byte = fd >= 0 ? 'y' : 'n';
    (void)!::write(ready[1], &byte, 1);
    ::pause();
    ::_exit(0);
  }
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  ASSERT_EQ(byte, 'y');
  const int own = ::open(slave.c_str(), O_RDWR | O_NOCTTY);

  SystemPortFacts facts;
  const PortFacts found = facts.FactsAbout(slave);
  ::kill(child, SIGTERM);
  ::waitpid(child, nullptr, 0);
  ::close(own);
  ::close(master);
  ::close(ready[0]);
  ::close(ready[1]);

  ASSERT_EQ(found.holders.size(), 1u);
  EXPECT_EQ(found.holders[0].pid, child);
  EXPECT_FALSE(found.holders[0].name.empty());
}

// /proc may hold folders whose all-digit names are no process ID this system could have; they are
// passed over instead of ending the search.
TEST(SystemPortFacts, PassesOverFoldersWhoseNumberIsNoProcessId) {
  namespace fs = std::filesystem;
  const fs::path root = fs::path(::testing::TempDir()) / "proc_with_odd_numbers";
  fs::remove_all(root);
  const fs::path device = root / "ttyTEST";
  fs::create_directories(root);
  std::ofstream(device).put('x');
  for (const char* pid : {"99999999999", "42"}) {
    fs::create_directories(root / pid / "fd");
    fs::create_symlink(device, root / pid / "fd" / "3");
    std::ofstream(root / pid / "comm") << "holder\n";
  }

  const PortFacts found = SystemPortFacts(root).FactsAbout(device.string());
  fs::remove_all(root);

  ASSERT_EQ(found.holders.size(), 1u);
  EXPECT_EQ(found.holders[0].pid, 42);
  EXPECT_EQ(found.holders[0].name, "holder");
}

// A file this process made belongs to its own group, which the session has.
TEST(SystemPortFacts, NamesTheDevicesGroupAndTheSessionsMembership) {
  std::string path = (std::filesystem::temp_directory_path() / "ledsign-facts-XXXXXX").string();
  const int fd = ::mkstemp(path.data());
  ASSERT_GE(fd, 0);
  ::close(fd);
  const PortFacts found = SystemPortFacts().FactsAbout(path);
  ::unlink(path.c_str());
  EXPECT_FALSE(found.group.empty());
  EXPECT_TRUE(found.session_in_group);
  EXPECT_TRUE(found.holders.empty());
}

}  // namespace
}  // namespace ledsign
