#include "link/comm_error.h"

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
  return "unknown port error";
}

std::string OsErrorText(int os_error) {
  if (os_error == 0)
    return {};
  return ErrnoText(os_error);
}

namespace {
std::string Describe(CommErrorCode code, int os_error) {
  std::string text =
      Format("%s (port error %u)", CommErrorMeaning(code), static_cast<unsigned>(code));
  if (os_error != 0)
    text += ": " + OsErrorText(os_error);
  return text;
}
}  // namespace

ECommError::ECommError(CommErrorCode code, int os_error)
    : std::runtime_error(Describe(code, os_error)), code_(code), os_error_(os_error) {}

std::string ECommError::Text() const {
  return what();
}

}  // namespace ledsign
