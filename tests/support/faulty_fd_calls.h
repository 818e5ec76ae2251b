#pragma once
// FdCalls that misbehave as a busy or full system does: every other call interrupted by a signal,
// reads and writes cut short, a disk that fills up, a folder where no new file can be made.
// Install with ScopedFdCalls for one test.

#ifdef _WIN32
#include <io.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <optional>

#include "common/file_descriptor.h"

namespace ledsign::testing {

class FaultyFdCalls : public FdCalls {
 public:
  bool interrupt = false;                 // every other read or write fails with EINTR
  std::size_t chunk = 0;                  // at most this many bytes per call (0: no limit)
  std::optional<std::size_t> disk_space;  // free bytes on the disk; then ENOSPC
  std::optional<int> temporary_error;     // CreateTemporary fails with this errno

  int interruptions = 0;
  int short_calls = 0;

  long Read(int fd, void* buffer, std::size_t size) override {
    if (Interrupted())
      return -1;
    return FdCalls::Read(fd, buffer, Cut(size));
  }

  long Write(int fd, const void* data, std::size_t size) override {
    if (Interrupted())
      return -1;
    std::size_t allowed = Cut(size);
    // Only bytes beyond the end of the file take space; overwriting its bytes takes none.
    const std::size_t inside = BytesBeforeTheEnd(fd);
    if (disk_space) {
      if (allowed > inside && *disk_space == 0) {
        errno = ENOSPC;
        return -1;
      }
      allowed = std::min(allowed, inside + *disk_space);
    }
    const long n = FdCalls::Write(fd, data, allowed);
    if (n > 0 && disk_space && static_cast<std::size_t>(n) > inside)
      *disk_space -= static_cast<std::size_t>(n) - inside;
    return n;
  }

  int CreateTemporary(char* name_template) override {
    if (temporary_error) {
      errno = *temporary_error;
      return -1;
    }
    return FdCalls::CreateTemporary(name_template);
  }

 private:
  bool Interrupted() {
    if (!interrupt || (calls_++ % 2) != 0)
      return false;
    ++interruptions;
    errno = EINTR;
    return true;
  }

  // For a regular file, how many bytes lie between the write position and the end; 0 for pipes.
  static std::size_t BytesBeforeTheEnd(int fd) {
#ifdef _WIN32
    // The descriptors own Win32 handles, whose file position these C runtime calls use.
    const long long at = ::_lseeki64(fd, 0, SEEK_CUR);
    const long long size = ::_filelengthi64(fd);
    if (at < 0 || size <= at)
      return 0;
    return static_cast<std::size_t>(size - at);
#else
    struct stat info {};
    const off_t at = ::lseek(fd, 0, SEEK_CUR);
    if (at < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= at)
      return 0;
    return static_cast<std::size_t>(info.st_size - at);
#endif
  }

  std::size_t Cut(std::size_t size) {
    if (chunk == 0 || size <= chunk)
      return size;
    ++short_calls;
    return chunk;
  }

  long calls_ = 0;
};

}  // namespace ledsign::testing
