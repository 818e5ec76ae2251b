#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "common/regular_file.h"

namespace ledsign {
namespace {

constexpr int kOpenFlags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;

int SyncFile(int fd) {
  return ::fsync(fd) == 0 ? 0 : errno;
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

// The replacement's contents and attributes, written into the new file `out`.
int FillReplacement(int out, int old_file, const struct stat& old, std::string_view head,
                    OldTail tail) {
  // The owner first: changing it may clear the set-user-ID bits that the mode then restores. Only
  // a privileged user may give a file away; anyone else's file keeps the saver as its owner.
  [[maybe_unused]] const int owner = ::fchown(out, old.st_uid, old.st_gid);
  if (::fchmod(out, old.st_mode & 07777) != 0)
    return errno;
  int error = WriteAll(out, head.data(), head.size()).error;
  if (error == 0 && tail == OldTail::kKeep && old.st_size > static_cast<off_t>(head.size())) {
    if (::lseek(old_file, static_cast<off_t>(head.size()), SEEK_SET) < 0)
      return errno;
    error = CopyRest(old_file, out);
  }
  return error != 0 ? error : SyncFile(out);
}

// Writes `head` over the start of the file without shortening it. The bytes it covers are kept
// first and written back when the write fails, so that the old text survives.
int OverwriteInPlace(const std::string& path, int old_file, off_t old_size, std::string_view head) {
  UniqueFd file(::open(path.c_str(), O_WRONLY | kOpenFlags));
  if (!file.valid())
    return errno;
  std::string saved(std::min(head.size(), static_cast<std::size_t>(old_size)), '\0');
  const IoResult kept = ReadFull(old_file, saved.data(), saved.size());
  if (!kept.ok())
    return kept.error;
  saved.resize(kept.bytes);
  int error = WriteAll(file.get(), head.data(), head.size()).error;
  if (error == 0)
    error = SyncFile(file.get());
  if (error != 0) {
    if (::lseek(file.get(), 0, SEEK_SET) == 0 &&
        WriteAll(file.get(), saved.data(), saved.size()).ok()) {
      [[maybe_unused]] const int cut = ::ftruncate(file.get(), old_size);
      [[maybe_unused]] const int synced = SyncFile(file.get());
    }
  }
  const int closed = file.Close();
  return error != 0 ? error : closed;
}

}  // namespace

// A file that did not exist: made with nothing but `head`, or removed again.
int CreateNewFile(const std::string& path, std::string_view head) {
  UniqueFd file(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | kOpenFlags, 0666));
  if (!file.valid())
    return errno;
  int error = WriteAll(file.get(), head.data(), head.size()).error;
  if (error == 0)
    error = SyncFile(file.get());
  const int closed = file.Close();
  if (error == 0)
    error = closed;
  if (error != 0)
    ::unlink(path.c_str());
  return error;
}

int OpenRegularFile(const std::string& path, UniqueFd& file) {
  UniqueFd opened(::open(path.c_str(), O_RDONLY | kOpenFlags));
  if (!opened.valid())
    return errno;
  struct stat info {};
  if (::fstat(opened.get(), &info) != 0)
    return errno;
  if (!S_ISREG(info.st_mode))
    return kNotRegularFile;
  file = std::move(opened);
  return 0;
}

int ReplaceFile(const std::string& path, std::string_view head, OldTail tail) {
  namespace fs = std::filesystem;
  std::error_code resolve_error;
  const std::string target = fs::weakly_canonical(fs::path(path), resolve_error).string();
  if (resolve_error)
    return resolve_error.value();
  UniqueFd old_file(::open(target.c_str(), O_RDONLY | kOpenFlags));
  if (!old_file.valid())
    return errno == ENOENT ? CreateNewFile(target, head) : errno;
  struct stat old {};
  if (::fstat(old_file.get(), &old) != 0)
    return errno;
  if (!S_ISREG(old.st_mode))
    return kNotRegularFile;

  const fs::path folder = fs::path(target).parent_path();
  std::string temporary = (folder / ("." + fs::path(target).filename().string() + ".XXXXXX"));
  UniqueFd out(CurrentFdCalls().CreateTemporary(temporary.data()));
  if (!out.valid()) {
    const int error = errno;
    if (tail == OldTail::kKeep || head.size() >= static_cast<std::size_t>(old.st_size))
      return OverwriteInPlace(target, old_file.get(), old.st_size, head);
    return error;
  }
  int error = FillReplacement(out.get(), old_file.get(), old, head, tail);
  const int closed = out.Close();
  if (error == 0)
    error = closed;
  if (error == 0 && ::rename(temporary.c_str(), target.c_str()) != 0)
    error = errno;
  if (error != 0) {
    ::unlink(temporary.c_str());
    return error;
  }
  // The new name reaches the disk with the folder; a folder that cannot be synced is no failure.
  UniqueFd folder_fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder_fd.valid())
    ::fsync(folder_fd.get());
  return 0;
}

int CreateOwnerOnlyFile(const std::string& path, UniqueFd& file) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0600);
  if (fd < 0)
    return errno;
  file = UniqueFd(fd);
  return 0;
}

}  // namespace ledsign
