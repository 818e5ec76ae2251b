#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>

#include "common/file_descriptor.h"
#include "common/windows_system.h"

namespace ledsign {
namespace {

HANDLE HandleOf(int fd) {
  return reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
}

// ReadFile and WriteFile take a 32-bit count.
DWORD Chunk(std::size_t size) {
  return static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
}

// -1 with errno set from GetLastError(), as the POSIX calls fail.
int Failed() {
  windows::LastErrorAsErrno();
  return -1;
}

}  // namespace

long FdCalls::Read(int fd, void* buffer, std::size_t size) {
  const HANDLE handle = HandleOf(fd);
  if (handle == INVALID_HANDLE_VALUE) {
    errno = EBADF;
    return -1;
  }
  DWORD got = 0;
  if (!::ReadFile(handle, buffer, Chunk(size), &got, nullptr)) {
    // The writer of a pipe has gone: that is the end of the data, as on POSIX.
    if (::GetLastError() == ERROR_BROKEN_PIPE)
      return 0;
    return Failed();
  }
  return static_cast<long>(got);
}

long FdCalls::Write(int fd, const void* data, std::size_t size) {
  const HANDLE handle = HandleOf(fd);
  if (handle == INVALID_HANDLE_VALUE) {
    errno = EBADF;
    return -1;
  }
  DWORD put = 0;
  if (!::WriteFile(handle, data, Chunk(size), &put, nullptr))
    return Failed();
  return static_cast<long>(put);
}

// A name not yet taken, made with CREATE_NEW so that no existing file is ever opened; the
// "XXXXXX" are replaced in `name_template` as mkstemp does.
int FdCalls::CreateTemporary(char* name_template) {
  const std::size_t length = std::strlen(name_template);
  if (length < 6 || std::strcmp(name_template + length - 6, "XXXXXX") != 0) {
    errno = EINVAL;
    return -1;
  }
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device seed;
  std::mt19937 random(seed());
  std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof kLetters) - 2);
  for (int attempt = 0; attempt < 100; ++attempt) {
    for (std::size_t i = length - 6; i < length; ++i)
      name_template[i] = kLetters[pick(random)];
    const HANDLE handle =
        ::CreateFileW(windows::Utf16FromUtf8(name_template).c_str(), GENERIC_READ | GENERIC_WRITE,
                      0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      if (::GetLastError() == ERROR_FILE_EXISTS)
        continue;
      return Failed();
    }
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY);
    if (fd < 0) {
      const int error = errno;
      ::CloseHandle(handle);
      ::DeleteFileW(windows::Utf16FromUtf8(name_template).c_str());
      errno = error;
    }
    return fd;
  }
  errno = EEXIST;
  return -1;
}

int CloseDescriptor(int fd) {
  return ::_close(fd) == 0 ? 0 : errno;
}

}  // namespace ledsign
