#pragma once
// A bare host end of a serial line for the pseudo-terminal tests: open the device raw, send
// bytes, read with a time limit.

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace ledsign::testing {

class HostPort {
 public:
  explicit HostPort(const std::string& path) {
    fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0)
      throw std::runtime_error("cannot open " + path);
    termios tio{};
    ::tcgetattr(fd_, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(fd_, TCSANOW, &tio);
  }
  ~HostPort() { Close(); }
  HostPort(const HostPort&) = delete;
  HostPort& operator=(const HostPort&) = delete;

  void Close() {
    if (fd_ >= 0)
      ::close(fd_);
    fd_ = -1;
  }

  void Send(const std::vector<std::uint8_t>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
      if (n > 0) {
        done += static_cast<std::size_t>(n);
      } else {
        pollfd p{fd_, POLLOUT, 0};
        ::poll(&p, 1, 100);
      }
    }
  }

  // Exactly `count` bytes, or fewer when `timeout_ms` passes first.
  std::vector<std::uint8_t> Read(std::size_t count, int timeout_ms = 3000) {
    const auto deadline = Deadline(timeout_ms);
    std::vector<std::uint8_t> got;
    while (got.size() < count) {
      const auto byte = ReadByte(deadline);
      if (!byte)
        break;
      got.push_back(*byte);
    }
    return got;
  }

  // A reply frame as the host takes it: bytes up to an end byte that comes after at least 15
  // stored bytes (earlier end bytes are dropped), with that end byte; without it on a time-out.
  std::vector<std::uint8_t> ReadReply(int timeout_ms = 5000) {
    const auto deadline = Deadline(timeout_ms);
    std::vector<std::uint8_t> stored;
    while (const auto byte = ReadByte(deadline)) {
      if (*byte == 0x03 && stored.size() >= 15) {
        stored.push_back(0x03);
        break;
      }
      if (*byte != 0x03)
        stored.push_back(*byte);
    }
    return stored;
  }

 private:
  using TimePoint = std::chrono::steady_clock::time_point;
  static TimePoint Deadline(int timeout_ms) {
    return std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  }
  std::optional<std::uint8_t> ReadByte(TimePoint deadline) {
    while (std::chrono::steady_clock::now() < deadline) {
      std::uint8_t byte;
      if (::read(fd_, &byte, 1) == 1)
        return byte;
      pollfd p{fd_, POLLIN, 0};
      ::poll(&p, 1, 10);
    }
    return std::nullopt;
  }

  int fd_ = -1;
};

}  // namespace ledsign::testing
