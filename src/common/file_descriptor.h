#pragma once
// Owning file descriptors and the read and write loops every file and device user shares: a read
// or write interrupted by a signal is repeated, a short write is continued. Results are
// errno-style (0 or the error number) on every system: on Windows the descriptors are the C
// runtime's, each owning a Win32 file handle, and the Win32 errors are given as errno values. The
// raw calls go through FdCalls, which a test replaces to interrupt them or cut them short.

#include <cstddef>

namespace ledsign {

// The system calls the loops make. The default forwards to the operating system.
class FdCalls {
 public:
  virtual ~FdCalls() = default;
  // As ::read and ::write: the byte count, or -1 with errno set.
  virtual long Read(int fd, void* buffer, std::size_t size);
  virtual long Write(int fd, const void* data, std::size_t size);
  // As ::mkstemp on a UTF-8 name ending in "XXXXXX": the new file's descriptor, or -1 with errno
  // set.
  virtual int CreateTemporary(char* name_template);
};

// Makes `calls` the calls in use while the object lives (tests only; not thread-safe).
class ScopedFdCalls {
 public:
  explicit ScopedFdCalls(FdCalls& calls);
  ~ScopedFdCalls();
  ScopedFdCalls(const ScopedFdCalls&) = delete;
  ScopedFdCalls& operator=(const ScopedFdCalls&) = delete;

 private:
  FdCalls* previous_;
};

// The calls in use.
FdCalls& CurrentFdCalls();

// Closes `fd`: 0, or the error of the close, where a delayed write error can still show.
int CloseDescriptor(int fd);

// Closes its descriptor when it goes.
class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.Release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept;
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  ~UniqueFd();

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  int Release();
  // Closes now: 0, or the error of close(), where a delayed write error can still show.
  int Close();

 private:
  int fd_ = -1;
};

struct IoResult {
  std::size_t bytes = 0;  // how many bytes were moved before the result
  int error = 0;          // 0 or an errno value

  bool ok() const { return error == 0; }
};

// Reads until `size` bytes are in or the end of the file is reached (then bytes < size, error 0).
IoResult ReadFull(int fd, void* buffer, std::size_t size);

// Writes all bytes. On a non-blocking descriptor that is full the result is EAGAIN with the count
// written so far, so that the caller can wait and go on from there.
IoResult WriteAll(int fd, const void* data, std::size_t size);

}  // namespace ledsign
