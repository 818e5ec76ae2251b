#pragma once
// The serial device on Linux: termios on a character device (a USB adapter, a built-in port or a
// pseudo-terminal).

#include <termios.h>

#include "link/serial_device.h"

namespace ledsign {

class PosixSerialDevice : public SerialDevice {
 public:
  PosixSerialDevice() = default;
  ~PosixSerialDevice() override;
  PosixSerialDevice(const PosixSerialDevice&) = delete;
  PosixSerialDevice& operator=(const PosixSerialDevice&) = delete;

  int Open(const std::string& path) override;
  int ReadLineSettings() override;
  int ApplyLineSettings(int baud) override;
  int BytesWaiting(int& count) override;
  int WaitReadable(int timeout_ms, bool& readable) override;
  int Read(std::uint8_t* buffer, std::size_t size, std::size_t& got) override;
  int Write(const std::uint8_t* buffer, std::size_t size) override;
  int Purge() override;
  int Close() override;

 private:
  int fd_ = -1;
  termios settings_{};
};

// The termios speed constant of a baud rate; B0 when the rate is not a standard one.
speed_t BaudConstant(int baud);

}  // namespace ledsign
