#include "link/posix_serial_device.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "common/file_descriptor.h"

namespace ledsign {

speed_t BaudConstant(int baud) {
  switch (baud) {
    case 1200:
      return B1200;
    case 2400:
      return B2400;
    case 4800:
      return B4800;
    case 9600:
      return B9600;
    case 19200:
      return B19200;
    case 38400:
      return B38400;
    case 57600:
      return B57600;
    case 115200:
      return B115200;
    default:
      return B0;
  }
}

PosixSerialDevice::~PosixSerialDevice() {
  if (fd_ >= 0)
    ::close(fd_);
}

int PosixSerialDevice::Open(const std::string& path) {
  if (fd_ >= 0)
    return EBUSY;
  // Opened non-blocking so that a port waiting for its carrier line cannot hang the program;
  // blocking mode is restored once the device is known to be a serial device.
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0)
    return errno;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISCHR(info.st_mode) || !::isatty(fd)) {
    ::close(fd);
    return ENOTTY;
  }
  // One user of the port at a time, among the programs that honour the lock.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno == EWOULDBLOCK ? EBUSY : errno;
    ::close(fd);
    return error;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    const int error = errno;
    ::close(fd);
    return error;
  }
  fd_ = fd;
  return 0;
}

int PosixSerialDevice::ReadLineSettings() {
  return ::tcgetattr(fd_, &settings_) == 0 ? 0 : errno;
}

int PosixSerialDevice::ApplyLineSettings(int baud) {
  const speed_t speed = BaudConstant(baud);
  if (speed == B0)
    return EINVAL;
  termios wanted = settings_;
  ::cfmakeraw(&wanted);
  wanted.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
  wanted.c_cflag |= CS8 | CREAD | CLOCAL;
  wanted.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
  // Reads are issued only for bytes already waiting; these make a stray read return at once.
  wanted.c_cc[VMIN] = 0;
  wanted.c_cc[VTIME] = 0;
  if (::cfsetispeed(&wanted, speed) != 0 || ::cfsetospeed(&wanted, speed) != 0)
    return errno;
  if (::tcsetattr(fd_, TCSANOW, &wanted) != 0)
    return errno;
  settings_ = wanted;

  // RTS stays asserted while the port is open; DTR is cleared. A pseudo-terminal has no modem
  // lines and refuses both requests, which is fine.
  int rts = TIOCM_RTS;
  int dtr = TIOCM_DTR;
  if (::ioctl(fd_, TIOCMBIS, &rts) != 0 && errno != ENOTTY && errno != EINVAL)
    return errno;
  if (::ioctl(fd_, TIOCMBIC, &dtr) != 0 && errno != ENOTTY && errno != EINVAL)
    return errno;
  return 0;
}

int PosixSerialDevice::BytesWaiting(int& count) {
  count = 0;
  int waiting = 0;
  if (::ioctl(fd_, FIONREAD, &waiting) != 0)
    return errno;
  count = waiting;
  return 0;
}

namespace {

timespec MonotonicNow() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return now;
}

timespec AddMs(timespec t, int ms) {
  const long long ns = static_cast<long long>(t.tv_nsec) + static_cast<long long>(ms) * 1000000LL;
  t.tv_sec += static_cast<time_t>(ns / 1000000000LL);
  t.tv_nsec = static_cast<long>(ns % 1000000000LL);
  return t;
}

// Whole milliseconds from now to `deadline`, rounded up so that a wait never ends early; 0 once
// it has passed.
int MsUntil(const timespec& deadline) {
  const timespec now = MonotonicNow();
  const long long ns = (static_cast<long long>(deadline.tv_sec) - now.tv_sec) * 1000000000LL +
                       (deadline.tv_nsec - now.tv_nsec);
  return ns <= 0 ? 0 : static_cast<int>((ns + 999999LL) / 1000000LL);
}

void SleepUntil(const timespec& deadline) {
  while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
  }
}

}  // namespace

int PosixSerialDevice::WaitReadable(int timeout_ms, bool& readable) {
  readable = false;
  const timespec deadline = AddMs(MonotonicNow(), timeout_ms);
  for (;;) {
    int waiting = 0;
    if (const int error = BytesWaiting(waiting); error != 0)
      return error;
    if (waiting > 0) {
      readable = true;
      return 0;
    }
    const int left = MsUntil(deadline);
    if (left == 0)
      return 0;
    pollfd entry{fd_, POLLIN, 0};
    const int ready = ::poll(&entry, 1, left);
    if (ready < 0 && errno != EINTR)
      return errno;
    if (ready > 0) {
      if (const int error = BytesWaiting(waiting); error != 0)
        return error;
      if (waiting > 0) {
        readable = true;
        return 0;
      }
      // Ready without a byte: the line has hung up, and poll would say so again at once. Waiting
      // out the rest keeps the caller's time-out as long as on a silent line, without spinning.
      SleepUntil(deadline);
      return 0;
    }
  }
}

int PosixSerialDevice::Read(std::uint8_t* buffer, std::size_t size, std::size_t& got) {
  got = 0;
  for (;;) {
    const ssize_t n = ::read(fd_, buffer, size);
    if (n > 0) {
      got = static_cast<std::size_t>(n);
      return 0;
    }
    if (n == 0)
      return EIO;  // the other end hung up although bytes were reported waiting
    if (errno != EINTR)
      return errno;
  }
}

int PosixSerialDevice::Write(const std::uint8_t* buffer, std::size_t size) {
  return WriteAll(fd_, buffer, size).error;
}

int PosixSerialDevice::Purge() {
  if (::tcflush(fd_, TCIFLUSH) != 0)
    return errno;
  if (::tcflush(fd_, TCOFLUSH) != 0)
    return errno;
  return 0;
}

int PosixSerialDevice::Close() {
  if (fd_ < 0)
    return 0;
  const int fd = fd_;
  fd_ = -1;
  return ::close(fd) == 0 ? 0 : errno;
}

}  // namespace ledsign
