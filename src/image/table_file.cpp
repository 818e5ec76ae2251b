#include "image/table_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace ledsign {

Message OpenErrorMessage() {
  return Message{"Open Error!", "Qird", Icon::Exclamation};
}

Message SaveErrorMessage() {
  return Message{"Save Error!", "Qird", Icon::Exclamation};
}

Message FormatErrorMessage(const std::string& name) {
  return PlainMessage("The [" + name + "] is not correct format, the file will discard !");
}

namespace {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0)
      ::close(fd_);
  }
  int get() const { return fd_; }
  // Closes now and reports whether the close succeeded (a delayed write error shows up here).
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

// Reads up to `want` bytes; returns how many were read, or -1 on a read error.
long ReadUpTo(int fd, std::uint8_t* buffer, std::size_t want) {
  std::size_t got = 0;
  while (got < want) {
    const ssize_t n = ::read(fd, buffer + got, want - got);
    if (n < 0) {
      if (errno == EINTR)
        continue;
      return -1;
    }
    if (n == 0)
      break;
    got += static_cast<std::size_t>(n);
  }
  return static_cast<long>(got);
}

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd, data + done, size - done);
    if (n < 0) {
      if (errno == EINTR)
        continue;
      return false;
    }
    if (n == 0)
      return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::optional<Message> LoadTableFile(const std::string& path, ConfigImage& image) {
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0)
    return OpenErrorMessage();
  std::vector<std::uint8_t> data(layout::kImageSize);
  const long got = ReadUpTo(file.get(), data.data(), data.size());
  if (got < 0)
    return OpenErrorMessage();  // a folder, or a device that refuses reads
  // A short file would leave part of the image as it was and part from the file: refuse it.
  if (static_cast<std::size_t>(got) < layout::kImageSize || !ConfigImage::SignatureAccepted(data)) {
    return FormatErrorMessage(path);
  }
  image.Load(data);
  image.set_sign_output_off(layout::kFlagOn);
  image.set_uart_divisor(25);
  image.set_serial_output_on(1);
  return std::nullopt;
}

std::optional<Message> SaveTableFile(const std::string& path, const ConfigImage& image) {
  // No O_TRUNC: an existing longer file keeps what lies beyond the image.
  FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666));
  if (file.get() < 0)
    return SaveErrorMessage();
  const auto& bytes = image.Dump();
  if (!WriteAll(file.get(), bytes.data(), bytes.size()))
    return SaveErrorMessage();
  // A full disk may only show when the data reaches it; devices that cannot sync are fine.
  if (::fsync(file.get()) != 0 && errno != EINVAL && errno != EROFS)
    return SaveErrorMessage();
  if (!file.Close())
    return SaveErrorMessage();
  return std::nullopt;
}

std::string CaptionWithFileName(const std::string& caption, const std::string& name) {
  const auto bracket = caption.find('[');
  if (bracket == std::string::npos)
    return caption + " - [" + name + "]";
  return caption.substr(0, bracket + 1) + name + "]";
}

}  // namespace ledsign
