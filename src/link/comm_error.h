#pragma once
// The exception every failing port operation raises: what failed (a one-byte code) and the
// operating system's error number at that moment.

#include <cstdint>
#include <stdexcept>
#include <string>

namespace ledsign {

enum class CommErrorCode : std::uint8_t {
  kBaudRefused = 1,    // SetBaud: the new settings are refused while the port is open
  kPortIsOpen = 6,     // SetPortName: the port is open
  kNotOpen = 7,        // WriteBlock, ReadByte, BytesWaiting, Purge: the port is not open
  kOpenFailed = 8,     // Open: the device cannot be opened
  kWriteFailed = 9,    // WriteBlock: the write is refused
  kReadFailed = 10,    // ReadByte: the read is refused
  kCloseFailed = 11,   // Close: the handle cannot be closed
  kPurgeFailed = 12,   // Purge: a queue cannot be purged
  kGetSettings = 14,   // Open: the current settings cannot be read
  kSetSettings = 15,   // Open: the new settings are refused
  kQueueSizes = 16,    // Open: the queue sizes are refused
  kStatusFailed = 18,  // BytesWaiting: the port status cannot be read
};

class ECommError : public std::runtime_error {
 public:
  ECommError(CommErrorCode code, int os_error);

  CommErrorCode code() const { return code_; }
  int os_error() const { return os_error_; }
  // "the device cannot be opened: Permission denied"
  std::string Text() const;

 private:
  CommErrorCode code_;
  int os_error_;
};

// What a code means, in words ("the read is refused").
const char* CommErrorMeaning(CommErrorCode code);
// The operating system's text for an error number; empty for 0.
std::string OsErrorText(int os_error);

}  // namespace ledsign
