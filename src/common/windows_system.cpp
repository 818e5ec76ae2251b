/*
 * Conversions between UTF-8 and UTF-16 through the two-pass Win32 calls, and a mapping from Win32
 * error codes to errno values.
 */
#include "common/windows_system.h"

#include <windows.h>

#include <cerrno>

namespace ledsign::windows {

std::wstring Utf16FromUtf8(const std::string& utf8) {
  // Empty input returns at once, so the conversion calls below never see a zero length.
  if (utf8.empty())
    return {};
  const int size = static_cast<int>(utf8.size());
  // The first call, with no output buffer, returns the number of UTF-16 units needed, and the
  // second fills a string of exactly that size; the input's length is passed explicitly, so no
  // terminator is counted or written.
  const int length = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::wstring text(static_cast<std::size_t>(length), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, text.data(), length);
  return text;
}

std::string Utf8FromUtf16(const std::wstring& utf16) {
  if (utf16.empty())
    return {};
  const int size = static_cast<int>(utf16.size());
  // Same two passes as above, counting UTF-8 bytes.
  const int length =
      ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(length), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, text.data(), length, nullptr, nullptr);
  return text;
}

int ErrnoFromWin32Error(unsigned long error) {
  // Several Win32 codes share one errno: both a missing file and a missing path give ENOENT. Codes
  // not listed fall to EIO.
  switch (error) {
    case ERROR_SUCCESS:
      return 0;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_NETWORK_ACCESS_DENIED:
      return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_WRITE_PROTECT:
      return EROFS;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_PARAMETER:
      return EINVAL;
    case ERROR_FILENAME_EXCED_RANGE:
      return ENAMETOOLONG;
    case ERROR_DIRECTORY:
      return ENOTDIR;
    case ERROR_DIR_NOT_EMPTY:
      return ENOTEMPTY;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return ENOMEM;
    case ERROR_INVALID_HANDLE:
      return EBADF;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
      return EPIPE;
    case ERROR_TOO_MANY_OPEN_FILES:
      return EMFILE;
    case ERROR_NOT_SAME_DEVICE:
      return EXDEV;
    default:
      return EIO;
  }
}

int LastErrorAsErrno() {
  const int error = ErrnoFromWin32Error(::GetLastError());
  // Set as well as returned, so callers that report through errno see the same value.
  errno = error;
  return error;
}

}  // namespace ledsign::windows
