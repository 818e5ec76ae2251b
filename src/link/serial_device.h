#pragma once
// The operating system's serial device as the port object needs it. Every call returns 0 on
// success or the operating system's error number, so that the port object can raise its own
// error codes. A POSIX implementation talks to /dev/tty*; tests use a scripted fake.

#include <cstddef>
#include <cstdint>
#include <string>

namespace ledsign {

class SerialDevice {
 public:
  virtual ~SerialDevice() = default;

  // Opens the device at `path` for reading and writing, for this program only.
  virtual int Open(const std::string& path) = 0;
  // Reads the device's current line settings (kept for ApplyLineSettings).
  virtual int ReadLineSettings() = 0;
  // Raw 8 data bits, no parity, one stop bit, no flow control at `baud`; RTS asserted, DTR
  // cleared. A device without modem lines (a pseudo-terminal) is not an error.
  virtual int ApplyLineSettings(int baud) = 0;
  virtual int BytesWaiting(int& count) = 0;
  // Returns as soon as at least one byte is waiting (`readable` true), or once `timeout_ms` has
  // passed without one (`readable` false). A line whose other end has gone waits out the whole
  // time like a silent one, so that the callers' time-outs keep their length.
  virtual int WaitReadable(int timeout_ms, bool& readable) = 0;
  // Reads up to `size` bytes that are already waiting; `got` is how many arrived.
  virtual int Read(std::uint8_t* buffer, std::size_t size, std::size_t& got) = 0;
  // Writes the whole buffer, blocking until it is accepted.
  virtual int Write(const std::uint8_t* buffer, std::size_t size) = 0;
  // Discards the receive queue, then the transmit queue.
  virtual int Purge() = 0;
  virtual int Close() = 0;
};

}  // namespace ledsign
