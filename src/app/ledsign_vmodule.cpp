// ledsign-vmodule: a virtual receiver module on a pseudo-terminal, for tests, demos and training.
// It prints the device path to open (or links it), then serves until SIGINT or SIGTERM.

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "sim/module_options.h"
#include "sim/pty_module_server.h"

namespace {

// The server a stop signal ends. A signal handler may only touch lock-free atomics.
std::atomic<ledsign::sim::PtyModuleServer*> g_server{nullptr};
static_assert(std::atomic<ledsign::sim::PtyModuleServer*>::is_always_lock_free);

extern "C" void OnStopSignal(int) {
  if (ledsign::sim::PtyModuleServer* server = g_server.load())
    server->RequestStop();
}

void InstallStopHandlers() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

// Points `link` at `target`, replacing an earlier link but never any other file.
bool MakeLink(const std::string& link, const std::string& target) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (fs::is_symlink(fs::symlink_status(link, ec)))
    fs::remove(link, ec);
  fs::create_symlink(target, link, ec);
  if (ec) {
    std::fprintf(stderr, "ledsign-vmodule: cannot link %s to %s: %s\n", link.c_str(),
                 target.c_str(), ec.message().c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace ledsign::sim;
  const ParsedOptions parsed = ParseModuleOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.options) {
    std::fprintf(stderr, "ledsign-vmodule: %s\n%s", parsed.error.c_str(), kModuleUsage);
    return 2;
  }
  const ModuleOptions& options = *parsed.options;
  if (options.help) {
    std::fputs(kModuleUsage, stdout);
    return 0;
  }
  try {
    PtyModuleServer server(options.setup, options.serve);
    server.SetPrinter([](const std::string& line) {
      std::fprintf(stdout, "%s\n", line.c_str());
      std::fflush(stdout);
    });
    g_server.store(&server);
    // Unhooked before the server goes, also when serving fails.
    struct Unhook {
      ~Unhook() { g_server.store(nullptr); }
    } unhook;
    InstallStopHandlers();
    if (options.link_path.empty()) {
      std::fprintf(stdout, "%s\n", server.device_path().c_str());
      std::fflush(stdout);
    } else if (!MakeLink(options.link_path, server.device_path())) {
      return 1;
    }
    server.Serve();
    if (!options.link_path.empty())
      ::unlink(options.link_path.c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ledsign-vmodule: %s\n", e.what());
    return 1;
  }
  return 0;
}
