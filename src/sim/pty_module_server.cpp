#include "sim/pty_module_server.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "common/file_descriptor.h"
#include "common/text.h"

namespace ledsign::sim {

namespace {

using Clock = std::chrono::steady_clock;
// One byte on a 19200-baud line with 10 bits per byte.
constexpr auto kByteTime = std::chrono::nanoseconds(1'000'000'000 / 1920);
// Paced answers go out in slices of this many bytes, each at its due time.
constexpr std::size_t kPaceSlice = 16;
// A host that takes nothing for this long is not waited for any more.
constexpr auto kWriteStall = std::chrono::seconds(2);
// Between checks for a host that has the device closed.
constexpr int kHangupPollMs = 20;
constexpr int kIdlePollMs = 200;

[[noreturn]] void Fail(const char* what) {
  throw std::runtime_error(Format("virtual module: %s: %s", what, std::strerror(errno)));
}

int ToTimeout(Clock::duration d) {
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(d).count();
  return ms < 0 ? 0 : static_cast<int>(std::min<long long>(ms, 1000));
}

}  // namespace

PtyModuleServer::PtyModuleServer(const ModuleSetup& setup, ServeOptions options)
    : options_(options), module_(setup) {
  module_.set_verbose(options.verbose);
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0)
    Fail("cannot open a pseudo-terminal");
  try {
    if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
      Fail("cannot unlock the pseudo-terminal");
    char name[128];
    if (::ptsname_r(master_, name, sizeof name) != 0)
      Fail("cannot name the pseudo-terminal");
    device_path_ = name;
    // Settings made on the master apply to the slave: raw from the start, so that nothing the
    // module sends is echoed back before the host has configured the port itself.
    termios tio{};
    if (::tcgetattr(master_, &tio) != 0)
      Fail("cannot read the terminal settings");
    ::cfmakeraw(&tio);
    ::cfsetispeed(&tio, B19200);
    ::cfsetospeed(&tio, B19200);
    if (::tcsetattr(master_, TCSANOW, &tio) != 0)
      Fail("cannot set raw mode");
    const int flags = ::fcntl(master_, F_GETFL);
    if (flags < 0 || ::fcntl(master_, F_SETFL, flags | O_NONBLOCK) != 0)
      Fail("cannot make the pseudo-terminal non-blocking");
    if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0)
      Fail("cannot create the wake-up pipe");
  } catch (...) {
    ::close(master_);
    throw;
  }
}

PtyModuleServer::~PtyModuleServer() {
  Stop();
  ::close(master_);
  if (wake_[0] >= 0) {
    ::close(wake_[0]);
    ::close(wake_[1]);
  }
}

void PtyModuleServer::SetPrinter(VirtualModule::LinePrinter printer) {
  std::lock_guard lock(mutex_);
  module_.set_printer(std::move(printer));
}

void PtyModuleServer::Start() {
  if (thread_.joinable())
    return;
  stop_ = false;
  thread_ = std::thread([this] {
    try {
      Serve();
    } catch (const std::exception& e) {
      std::lock_guard lock(mutex_);
      error_ = e.what();
    }
  });
}

void PtyModuleServer::Stop() {
  RequestStop();
  if (thread_.joinable())
    thread_.join();
}

// RequestStop runs inside signal handlers, where only lock-free atomics may be touched.
static_assert(std::atomic<bool>::is_always_lock_free);

void PtyModuleServer::RequestStop() noexcept {
  stop_ = true;
  const char byte = 1;
  [[maybe_unused]] const auto ignored = ::write(wake_[1], &byte, 1);
}

void PtyModuleServer::DrainWake() {
  char buffer[64];
  while (::read(wake_[0], buffer, sizeof buffer) > 0) {
  }
}

bool PtyModuleServer::WaitUntil(TimePoint until) {
  while (!stop_) {
    const auto left = until - Clock::now();
    if (left <= Clock::duration::zero())
      return true;
    pollfd wake{wake_[0], POLLIN, 0};
    if (::poll(&wake, 1, ToTimeout(left)) > 0)
      DrainWake();
  }
  return false;
}

void PtyModuleServer::Serve() {
  bool host_seen = false;
  std::uint8_t buffer[4096];
  while (!stop_) {
    pollfd fds[2] = {{master_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    const int ready = ::poll(fds, 2, kIdlePollMs);
    if (ready < 0) {
      if (errno == EINTR)
        continue;
      Fail("poll failed");
    }
    if (fds[1].revents != 0) {
      DrainWake();
      continue;
    }
    if (ready == 0) {
      // No hang-up: the slave is open, so the host is there.
      host_seen = true;
      continue;
    }
    if (fds[0].revents & POLLIN) {
      const ssize_t n = ::read(master_, buffer, sizeof buffer);
      if (n > 0) {
        host_seen = true;
        HandleBytes(buffer, static_cast<std::size_t>(n));
        continue;
      }
      if (n < 0 && errno != EAGAIN && errno != EINTR && errno != EIO)
        Fail("read failed");
    }
    if (fds[0].revents & (POLLHUP | POLLERR)) {
      // Nobody has the device open; the host may come back for its next operation.
      if (host_seen && options_.exit_on_host_close)
        return;
      WaitUntil(Clock::now() + std::chrono::milliseconds(kHangupPollMs));
    }
  }
}

void PtyModuleServer::HandleBytes(const std::uint8_t* bytes, std::size_t count) {
  std::vector<ModuleAnswer> answers;
  {
    std::lock_guard lock(mutex_);
    answers = module_.Receive(std::span(bytes, count));
  }
  TimePoint due = Clock::now();
  if (options_.pace) {
    // The bytes have arrived faster than the line would have carried them.
    rx_line_free_ = std::max(rx_line_free_, due) + kByteTime * static_cast<long>(count);
    due = rx_line_free_;
  }
  for (const auto& answer : answers) {
    if (options_.pace)
      due += std::chrono::milliseconds(answer.busy_ms);
    SendAnswer(answer, due);
  }
}

void PtyModuleServer::SendAnswer(const ModuleAnswer& answer, TimePoint due) {
  if (!options_.pace) {
    WriteAll(answer.bytes.data(), answer.bytes.size());
    return;
  }
  if (!WaitUntil(due))
    return;
  TimePoint slot = std::max(tx_line_free_, due);
  for (std::size_t at = 0; at < answer.bytes.size(); at += kPaceSlice) {
    const std::size_t n = std::min(kPaceSlice, answer.bytes.size() - at);
    if (!WaitUntil(slot) || !WriteAll(answer.bytes.data() + at, n))
      return;
    slot += kByteTime * static_cast<long>(n);
  }
  tx_line_free_ = slot;
  WaitUntil(slot);  // the last slice is on the line only once its bytes are through
}

bool PtyModuleServer::WriteAll(const std::uint8_t* bytes, std::size_t count) {
  auto last_progress = Clock::now();
  while (count > 0 && !stop_) {
    const IoResult written = ledsign::WriteAll(master_, bytes, count);
    if (written.bytes > 0) {
      bytes += written.bytes;
      count -= written.bytes;
      last_progress = Clock::now();
      continue;
    }
    if (written.error != EAGAIN)
      return false;  // the host is gone; what it missed is lost, as on a real line
    if (Clock::now() - last_progress > kWriteStall)
      return false;
    pollfd fds[2] = {{master_, POLLOUT, 0}, {wake_[0], POLLIN, 0}};
    ::poll(fds, 2, 100);
  }
  return count == 0;
}

TransferBlock PtyModuleServer::Bank(int b) const {
  std::lock_guard lock(mutex_);
  return module_.Bank(b);
}

std::vector<PageRecord> PtyModuleServer::Pages() const {
  std::lock_guard lock(mutex_);
  return module_.pages();
}

std::vector<std::string> PtyModuleServer::Printed() const {
  std::lock_guard lock(mutex_);
  return module_.printed();
}

std::string PtyModuleServer::Error() const {
  std::lock_guard lock(mutex_);
  return error_;
}

void PtyModuleServer::Inspect(const std::function<void(const VirtualModule&)>& look) const {
  std::lock_guard lock(mutex_);
  look(module_);
}

}  // namespace ledsign::sim
