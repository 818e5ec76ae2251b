#pragma once
// TCommPort: the one serial port object of the program. Every failing operation raises
// ECommError with its code and the operating system's error number.

#include <cstddef>
#include <cstdint>
#include <string>

#include "link/comm_error.h"
#include "link/serial_device.h"

namespace ledsign {

inline constexpr int kModuleBaud = 19200;

class TCommPort {
 public:
  // The device stays owned by the caller and must outlive the port.
  explicit TCommPort(SerialDevice& device) : device_(device) {}
  ~TCommPort();
  TCommPort(const TCommPort&) = delete;
  TCommPort& operator=(const TCommPort&) = delete;

  // Does nothing when already open; otherwise opens and configures the device (codes 8, 14, 15).
  void Open();
  // Does nothing when closed (code 11 when the device refuses).
  void Close();
  bool IsOpen() const { return open_; }
  // Stores the rate and applies it at once when open (code 1, the previous rate kept).
  void SetBaud(int baud);
  // Refused while open (code 6).
  void SetPortName(const std::string& name);
  void Reopen(int baud, const std::string& name);

  // The whole buffer in one blocking write; nothing for a zero length or a missing buffer.
  void WriteBlock(const std::uint8_t* buffer, std::size_t length);
  // One byte; called only after BytesWaiting reported one.
  std::uint8_t ReadByte();
  int BytesWaiting();
  // Waits up to `timeout_ms` for a byte; true as soon as one is waiting (code 18 on failure).
  bool WaitReadable(int timeout_ms);
  // Discards the receive queue, then the transmit queue.
  void Purge();

  const std::string& port_name() const { return port_name_; }
  int baud() const { return baud_; }

 private:
  void RequireOpen() const;

  SerialDevice& device_;
  bool open_ = false;
  // The device path; the first built-in port until the module search names another.
  std::string port_name_ = "/dev/ttyS0";
  int baud_ = 9600;
};

}  // namespace ledsign
