/*
 * Selects the FdCalls that every loop uses, and implements UniqueFd and the read and write loops.
 * A ScopedFdCalls installs its calls and restores the previous ones when it goes, so nested scopes
 * unwind in order.
 */
#include "common/file_descriptor.h"

#include <cerrno>

namespace ledsign {
namespace {

FdCalls& SystemCalls() {
  static FdCalls calls;
  return calls;
}

FdCalls* current_calls = nullptr;

}  // namespace

FdCalls& CurrentFdCalls() {
  return current_calls != nullptr ? *current_calls : SystemCalls();
}

ScopedFdCalls::ScopedFdCalls(FdCalls& calls) : previous_(current_calls) {
  current_calls = &calls;
}

ScopedFdCalls::~ScopedFdCalls() {
  current_calls = previous_;
}

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
  if (this != &other) {
    // The self check keeps a self-move from closing the descriptor it would then keep.
    Close();
    fd_ = other.Release();
  }
  return *this;
}

UniqueFd::~UniqueFd() {
  Close();
}

int UniqueFd::Release() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

int UniqueFd::Close() {
  if (fd_ < 0)
    return 0;
  // Release runs before the close, so the object holds -1 even when closing fails; an empty object
  // closes to 0.
  return CloseDescriptor(Release());
}

IoResult ReadFull(int fd, void* buffer, std::size_t size) {
  auto* bytes = static_cast<unsigned char*>(buffer);
  IoResult result;
  while (result.bytes < size) {
    const long n = CurrentFdCalls().Read(fd, bytes + result.bytes, size - result.bytes);
    if (n > 0) {
      result.bytes += static_cast<std::size_t>(n);
    } else if (n == 0) {
      // Zero bytes means the end of the file: the short count with error 0 tells the caller.
      break;
    } else if (errno != EINTR) {
      result.error = errno;
      break;
    }
  }
  return result;
}

IoResult WriteAll(int fd, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  IoResult result;
  while (result.bytes < size) {
    const long n = CurrentFdCalls().Write(fd, bytes + result.bytes, size - result.bytes);
    if (n > 0) {
      result.bytes += static_cast<std::size_t>(n);
    } else if (n == 0) {
      result.error = EIO;  // nothing taken and no error: repeating would spin
      break;
    } else if (errno != EINTR) {
      result.error = errno;
      break;
    }
  }
  return result;
}

}  // namespace ledsign
