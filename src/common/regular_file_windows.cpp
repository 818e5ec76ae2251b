// Included before <windows.h>, whose ReplaceFile macro would otherwise rename ours.
#include "common/regular_file.h"
// clang-format off
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// clang-format on

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include "common/file_path.h"
#include "common/windows_system.h"

#undef ReplaceFile

namespace ledsign {
namespace {

using windows::LastErrorAsErrno;
using windows::Utf16FromUtf8;

// Every handle lets others read, write, rename and delete the file, as a POSIX descriptor does:
// a file held open here never stands in the way of another program or of a replacement's rename.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

HANDLE HandleOf(int fd) {
  return reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
}

// Opens `path` with CreateFileW and hands the handle to a C runtime descriptor that owns it.
int OpenThroughHandle(const std::string& path, DWORD access, DWORD disposition, DWORD flags,
                      UniqueFd& file) {
  const HANDLE handle = ::CreateFileW(Utf16FromUtf8(path).c_str(), access, kShareAll, nullptr,
                                      disposition, flags, nullptr);
  if (handle == INVALID_HANDLE_VALUE)
    return LastErrorAsErrno();
  const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY);
  if (fd < 0) {
    const int error = errno;
    ::CloseHandle(handle);
    return error;
  }
  file = UniqueFd(fd);
  return 0;
}

// 0 and the size when `fd` is a file on a disk; kNotRegularFile for a folder, a device (NUL,
// CON, a COM port) or a pipe.
int RegularFileSize(int fd, std::uint64_t& size) {
  const HANDLE handle = HandleOf(fd);
  if (::GetFileType(handle) != FILE_TYPE_DISK)
    return kNotRegularFile;
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(handle, &info))
    return LastErrorAsErrno();
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    return kNotRegularFile;
  size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  return 0;
}

bool IsReadOnly(int fd) {
  BY_HANDLE_FILE_INFORMATION info{};
  return ::GetFileInformationByHandle(HandleOf(fd), &info) &&
         (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
}

// A folder can only be opened with backup semantics; it is then told apart as not regular.
int OpenForReading(const std::string& path, UniqueFd& file) {
  return OpenThroughHandle(path, GENERIC_READ, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, file);
}

int SyncFile(int fd) {
  return ::FlushFileBuffers(HandleOf(fd)) ? 0 : LastErrorAsErrno();
}

int SeekTo(int fd, std::uint64_t offset) {
  LARGE_INTEGER position;
  position.QuadPart = static_cast<LONGLONG>(offset);
  return ::SetFilePointerEx(HandleOf(fd), position, nullptr, FILE_BEGIN) ? 0 : LastErrorAsErrno();
}

int CutAt(int fd, std::uint64_t size) {
  if (const int error = SeekTo(fd, size))
    return error;
  return ::SetEndOfFile(HandleOf(fd)) ? 0 : LastErrorAsErrno();
}

// Copies everything from the read position of `from` to its end.
int CopyRest(int from, int to) {
  char buffer[16384];
  for (;;) {
    const IoResult got = ReadFull(from, buffer, sizeof buffer);
    if (!got.ok())
      return got.error;
    const IoResult put = WriteAll(to, buffer, got.bytes);
    if (!put.ok())
      return put.error;
    if (got.bytes < sizeof buffer)
      return 0;
  }
}

// The replacement's contents, written into the new file `out`.
int FillReplacement(int out, int old_file, std::uint64_t old_size, std::string_view head,
                    OldTail tail) {
  int error = WriteAll(out, head.data(), head.size()).error;
  if (error == 0 && tail == OldTail::kKeep && old_size > head.size()) {
    if (const int seek_error = SeekTo(old_file, head.size()))
      return seek_error;
    error = CopyRest(old_file, out);
  }
  return error != 0 ? error : SyncFile(out);
}

// Writes `head` over the start of the file without shortening it. The bytes it covers are kept
// first and written back when the write fails, so that the old text survives.
int OverwriteInPlace(const std::string& path, int old_file, std::uint64_t old_size,
                     std::string_view head) {
  UniqueFd file;
  if (const int error =
          OpenThroughHandle(path, GENERIC_WRITE, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, file))
    return error;
  std::string saved(std::min<std::uint64_t>(head.size(), old_size), '\0');
  const IoResult kept = ReadFull(old_file, saved.data(), saved.size());
  if (!kept.ok())
    return kept.error;
  saved.resize(kept.bytes);
  int error = WriteAll(file.get(), head.data(), head.size()).error;
  if (error == 0)
    error = SyncFile(file.get());
  if (error != 0) {
    if (SeekTo(file.get(), 0) == 0 && WriteAll(file.get(), saved.data(), saved.size()).ok()) {
      [[maybe_unused]] const int cut = CutAt(file.get(), old_size);
      [[maybe_unused]] const int synced = SyncFile(file.get());
    }
  }
  const int closed = file.Close();
  return error != 0 ? error : closed;
}

// A std::filesystem error as an errno value.
int ErrnoFrom(const std::error_code& error) {
  const std::error_condition condition = error.default_error_condition();
  return condition.category() == std::generic_category() ? condition.value() : EIO;
}

}  // namespace

// A file that did not exist: made with nothing but `head`, or removed again.
int CreateNewFile(const std::string& path, std::string_view head) {
  UniqueFd file;
  if (const int error =
          OpenThroughHandle(path, GENERIC_WRITE, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, file))
    return error;
  int error = WriteAll(file.get(), head.data(), head.size()).error;
  if (error == 0)
    error = SyncFile(file.get());
  const int closed = file.Close();
  if (error == 0)
    error = closed;
  if (error != 0)
    ::DeleteFileW(Utf16FromUtf8(path).c_str());
  return error;
}

int OpenRegularFile(const std::string& path, UniqueFd& file) {
  UniqueFd opened;
  if (const int error = OpenForReading(path, opened))
    return error;
  std::uint64_t size = 0;
  if (const int error = RegularFileSize(opened.get(), size))
    return error;
  file = std::move(opened);
  return 0;
}

int ReplaceFile(const std::string& path, std::string_view head, OldTail tail) {
  namespace fs = std::filesystem;
  std::error_code resolve_error;
  const fs::path target_path = fs::weakly_canonical(PathFromUtf8(path), resolve_error);
  if (resolve_error)
    return ErrnoFrom(resolve_error);
  const std::string target = Utf8FromPath(target_path);
  UniqueFd old_file;
  if (const int error = OpenForReading(target, old_file))
    return error == ENOENT ? CreateNewFile(target, head) : error;
  std::uint64_t old_size = 0;
  if (const int error = RegularFileSize(old_file.get(), old_size))
    return error;
  // A file marked read-only is kept from being written over, as Windows keeps it from being
  // replaced by a rename (not every implementation of MoveFileExW checks that).
  if (IsReadOnly(old_file.get()))
    return EACCES;

  const fs::path temporary_path =
      target_path.parent_path() / (L"." + target_path.filename().native() + L".XXXXXX");
  std::string temporary = Utf8FromPath(temporary_path);
  UniqueFd out(CurrentFdCalls().CreateTemporary(temporary.data()));
  if (!out.valid()) {
    const int error = errno;
    if (tail == OldTail::kKeep || head.size() >= old_size)
      return OverwriteInPlace(target, old_file.get(), old_size, head);
    return error;
  }
  int error = FillReplacement(out.get(), old_file.get(), old_size, head, tail);
  const int closed = out.Close();
  if (error == 0)
    error = closed;
  // The old file is let go before its name is taken over.
  old_file.Close();
  // Write-through: the call returns once the new name is on the disk.
  if (error == 0 && !::MoveFileExW(Utf16FromUtf8(temporary).c_str(), Utf16FromUtf8(target).c_str(),
                                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    error = LastErrorAsErrno();
  if (error != 0)
    ::DeleteFileW(Utf16FromUtf8(temporary).c_str());
  return error;
}

int CreateOwnerOnlyFile(const std::string& path, UniqueFd& file) {
  // Files in the user's own folders are already private to the user through their inherited
  // access rights; a new file gets those.
  return OpenThroughHandle(path, GENERIC_WRITE, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, file);
}

}  // namespace ledsign
