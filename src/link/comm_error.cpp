/*
 * Turns a CommErrorCode and an operating-system error number into the text an ECommError carries:
 * the code's meaning, its number, and the system's words for the error. The constructor builds
 * that text once through Describe and hands it to runtime_error, so what() and Text() give the
 * same string. On Windows a fixed table of common errno values is used before ErrnoText, so both
 * systems word these errors alike.
 */
#include "link/comm_error.h"

#include <cerrno>
#include <cstring>

#include "common/errno_text.h"
#include "common/text.h"

namespace ledsign {

const char* CommErrorMeaning(CommErrorCode code) {
  switch (code) {
    case CommErrorCode::kBaudRefused:
      return "the new baud rate is refused";
    case CommErrorCode::kPortIsOpen:
      return "the port name cannot change while the port is open";
    case CommErrorCode::kNotOpen:
      return "the port is not open";
    case CommErrorCode::kOpenFailed:
      return "the device cannot be opened";
    case CommErrorCode::kWriteFailed:
      return "the write is refused";
    case CommErrorCode::kReadFailed:
      return "the read is refused";
    case CommErrorCode::kCloseFailed:
      return "the device cannot be closed";
    case CommErrorCode::kPurgeFailed:
      return "the queues cannot be purged";
    case CommErrorCode::kGetSettings:
      return "the line settings cannot be read";
    case CommErrorCode::kSetSettings:
      return "the line settings are refused";
    case CommErrorCode::kQueueSizes:
      return "the queue sizes are refused";
    case CommErrorCode::kStatusFailed:
      return "the port status cannot be read";
  }
  // Reached only for a value outside the listed enumerators, such as a code cast from the byte 2.
  return "unknown port error";
}

#ifdef _WIN32
namespace {
// The Windows C runtime words some errors differently ("Resource device" for EBUSY); the port's
// errors read as on Linux so that a report means the same on both systems.
const char* LinuxErrorText(int os_error) {
  switch (os_error) {
    case ENOENT:
      return "No such file or directory";
    case EBUSY:
      return "Device or resource busy";
    case EACCES:
      return "Permission denied";
    case EIO:
      return "Input/output error";
    case ENODEV:
      return "No such device";
    case ENOTTY:
      return "Inappropriate ioctl for device";
    case EINVAL:
      return "Invalid argument";
    case EBADF:
      return "Bad file descriptor";
    case ENOMEM:
      return "Cannot allocate memory";
    case ETIMEDOUT:
      return "Connection timed out";
    default:
      // nullptr lets OsErrorText fall through to ErrnoText for any number not in the table.
      return nullptr;
  }
}
}  // namespace
#endif

std::string OsErrorText(int os_error) {
  // 0 means no system error, so the result is an empty text rather than a success message.
  if (os_error == 0)
    return {};
#ifdef _WIN32
  if (const char* text = LinuxErrorText(os_error))
    return text;
#endif
  return ErrnoText(os_error);
}

namespace {
std::string Describe(CommErrorCode code, int os_error) {
  std::string text =
      Format("%s (port error %u)", CommErrorMeaning(code), static_cast<unsigned>(code));
  // A zero error number, as kNotOpen and kPortIsOpen are raised with, adds nothing after the
  // parenthesis.
  if (os_error != 0)
    text += ": " + OsErrorText(os_error);
  return text;
}
}  // namespace

ECommError::ECommError(CommErrorCode code, int os_error)
    : std::runtime_error(Describe(code, os_error)), code_(code), os_error_(os_error) {}

std::string ECommError::Text() const {
  // A copy of the message built once in the constructor.
  return what();
}

}  // namespace ledsign
