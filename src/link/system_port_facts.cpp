/*
 * Gathers what may explain a serial device that will not open. That is the group owning the device
 * node, whether the group and user databases list the user in it, whether the running session
 * actually carries that group, and which other processes hold the device. The two membership
 * answers can differ, because a session's groups are fixed when it starts. Holders are found by
 * reading every /proc/PID/fd link and comparing it with the device's resolved path.
 */
#include "link/system_port_facts.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string_view>
#include <system_error>

#include "common/integer_text.h"

namespace ledsign {
namespace fs = std::filesystem;

namespace {

bool SessionHasGroup(gid_t gid) {
  if (::getegid() == gid)
    return true;
  // A size of 0 asks only for the count; the second call fills the vector. A negative or zero
  // answer reads as not a member.
  const int count = ::getgroups(0, nullptr);
  if (count <= 0)
    return false;
  std::vector<gid_t> groups(static_cast<std::size_t>(count));
  const int got = ::getgroups(count, groups.data());
  // Only the first `got` entries were filled, so only they are searched.
  return got > 0 && std::find(groups.begin(), groups.begin() + got, gid) != groups.begin() + got;
}

// The group's name and whether the group database lists the user in it.
void ReadGroup(gid_t gid, PortFacts& facts) {
  group entry{};
  group* found = nullptr;
  // A group entry too large for this buffer makes the lookup fail, and the name and listing stay
  // at their defaults.
  std::vector<char> buffer(16384);
  if (::getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr)
    return;
  facts.group = entry.gr_name;
  passwd user{};
  passwd* me = nullptr;
  std::vector<char> user_buffer(16384);
  if (::getpwuid_r(::getuid(), &user, user_buffer.data(), user_buffer.size(), &me) != 0 ||
      me == nullptr)
    return;
  // A user's primary group is normally not listed among the group's members, so it is checked
  // first.
  if (user.pw_gid == gid) {
    facts.user_listed_in_group = true;
    return;
  }
  for (char** member = entry.gr_mem; member != nullptr && *member != nullptr; ++member) {
    if (std::string_view(*member) == user.pw_name) {
      facts.user_listed_in_group = true;
      return;
    }
  }
}

}  // namespace

PortFacts SystemPortFacts::FactsAbout(const std::string& device_path) {
  PortFacts facts;
  struct stat info {};
  // If stat fails, the group facts stay at their defaults, but holders are still looked for.
  if (::stat(device_path.c_str(), &info) == 0) {
    ReadGroup(info.st_gid, facts);
    facts.session_in_group = SessionHasGroup(info.st_gid);
  }
  std::error_code error;
  // Resolving links such as by-id names gives the path that descriptor links point at. If
  // resolving fails, the path as given is compared.
  const fs::path device = fs::weakly_canonical(device_path, error);
  facts.holders = HoldersOf(error ? fs::path(device_path) : device);
  return facts;
}

std::vector<PortHolder> SystemPortFacts::HoldersOf(const fs::path& device) const {
  std::vector<PortHolder> holders;
  const std::string own = std::to_string(::getpid());
  std::error_code error;
  for (fs::directory_iterator it(proc_, error), end; !error && it != end; it.increment(error)) {
    const std::string pid = it->path().filename().string();
    const auto pid_number = ParseIntegerText(pid, kProcessId);
    // Non-numeric entries under /proc are skipped. So is this process, since its own open of the
    // device is not a holder.
    if (!pid_number || pid == own)
      continue;
    std::error_code fd_error;
    // A process whose fd directory cannot be listed ends this inner loop through the error and is
    // passed over without a note.
    for (fs::directory_iterator fd(it->path() / "fd", fd_error), fd_end; !fd_error && fd != fd_end;
         fd.increment(fd_error)) {
      std::error_code link_error;
      if (fs::read_symlink(fd->path(), link_error) != device || link_error)
        continue;
      std::ifstream comm(it->path() / "comm");
      std::string name;
      std::getline(comm, name);
      holders.push_back(PortHolder{static_cast<int>(*pid_number), name});
      // One matching descriptor is enough, so a process that opened the device twice is listed
      // once.
      break;
    }
  }
  // Sorting by pid makes the list read the same whatever order /proc gives its entries in.
  std::sort(holders.begin(), holders.end(),
            [](const PortHolder& a, const PortHolder& b) { return a.pid < b.pid; });
  return holders;
}

}  // namespace ledsign
