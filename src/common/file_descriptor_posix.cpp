#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>

#include "common/file_descriptor.h"

namespace ledsign {

long FdCalls::Read(int fd, void* buffer, std::size_t size) {
  return static_cast<long>(::read(fd, buffer, size));
}

long FdCalls::Write(int fd, const void* data, std::size_t size) {
  return static_cast<long>(::write(fd, data, size));
}

int FdCalls::CreateTemporary(char* name_template) {
  return ::mkostemp(name_template, O_CLOEXEC);
}

int CloseDescriptor(int fd) {
  // After an interrupted close the descriptor is gone on Linux: closing again could hit another.
  const int result = ::close(fd);
  return result == 0 || errno == EINTR ? 0 : errno;
}

}  // namespace ledsign
