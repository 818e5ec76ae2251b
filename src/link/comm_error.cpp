#include "link/comm_error.h"

#include <cstring>

#include "common/text.h"

namespace ledsign {

const char* CommErrorMeaning(std::uint8_t code) {
  switch (code) {
    case kCommBaudRefused:
      return "the new baud rate is refused";
    case kCommPortIsOpen:
      return "the port name cannot change while the port is open";
    case kCommNotOpen:
      return "the port is not open";
    case kCommOpenFailed:
      return "the device cannot be opened";
    case kCommWriteFailed:
      return "the write is refused";
    case kCommReadFailed:
      return "the read is refused";
    case kCommCloseFailed:
      return "the device cannot be closed";
    case kCommPurgeFailed:
      return "the queues cannot be purged";
    case kCommGetSettings:
      return "the line settings cannot be read";
    case kCommSetSettings:
      return "the line settings are refused";
    case kCommQueueSizes:
      return "the queue sizes are refused";
    case kCommStatusFailed:
      return "the port status cannot be read";
    default:
      return "unknown port error";
  }
}

std::string OsErrorText(int os_error) {
  if (os_error == 0)
    return {};
  char buffer[256] = {};
  // The GNU strerror_r returns the text, which may or may not live in the buffer.
  return ::strerror_r(os_error, buffer, sizeof buffer);
}

namespace {
std::string Describe(std::uint8_t code, int os_error) {
  std::string text = Format("%s (port error %u)", CommErrorMeaning(code), unsigned{code});
  if (os_error != 0)
    text += ": " + OsErrorText(os_error);
  return text;
}
}  // namespace

ECommError::ECommError(std::uint8_t code, int os_error)
    : std::runtime_error(Describe(code, os_error)), code_(code), os_error_(os_error) {}

std::string ECommError::Text() const {
  return what();
}

}  // namespace ledsign
