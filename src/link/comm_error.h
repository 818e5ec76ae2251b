#pragma once
// The exception every failing port operation raises: what failed (a one-byte code) and the
// operating system's error number at that moment.

#include <cstdint>
#include <stdexcept>
#include <string>

namespace ledsign {

enum CommErrorCode : std::uint8_t {
  kCommBaudRefused = 1,    // SetBaud: the new settings are refused while the port is open
  kCommPortIsOpen = 6,     // SetPortName: the port is open
  kCommNotOpen = 7,        // WriteBlock, ReadByte, BytesWaiting, Purge: the port is not open
  kCommOpenFailed = 8,     // Open: the device cannot be opened
  kCommWriteFailed = 9,    // WriteBlock: the write is refused
  kCommReadFailed = 10,    // ReadByte: the read is refused
  kCommCloseFailed = 11,   // Close: the handle cannot be closed
  kCommPurgeFailed = 12,   // Purge: a queue cannot be purged
  kCommGetSettings = 14,   // Open: the current settings cannot be read
  kCommSetSettings = 15,   // Open: the new settings are refused
  kCommQueueSizes = 16,    // Open: the queue sizes are refused
  kCommStatusFailed = 18,  // BytesWaiting: the port status cannot be read
};

class ECommError : public std::runtime_error {
 public:
  ECommError(std::uint8_t code, int os_error);

  std::uint8_t code() const { return code_; }
  int os_error() const { return os_error_; }
  // "the device cannot be opened: Permission denied"
  std::string Text() const;

 private:
  std::uint8_t code_;
  int os_error_;
};

// What a code means, in words ("the read is refused").
const char* CommErrorMeaning(std::uint8_t code);
// The operating system's text for an error number; empty for 0.
std::string OsErrorText(int os_error);

}  // namespace ledsign
