/*
 * Wraps a SerialDevice in the program's port object, which keeps the port name, the baud rate and
 * whether the device is open. Each nonzero error number the device returns becomes an ECommError
 * with the code for that step. The name and rate can be set while closed and take effect at Open,
 * and SetBaud also applies the rate at once when the port is open. Every I/O call first checks
 * open_ through RequireOpen, so a closed port fails with kNotOpen before the device is touched.
 */
#include "link/comm_port.h"

#include <cerrno>

namespace ledsign {

TCommPort::~TCommPort() {
  // A destructor must not throw, so the device's close result is dropped here instead of going
  // through Close.
  if (open_)
    device_.Close();
}

void TCommPort::Open() {
  if (open_)
    return;
  if (const int error = device_.Open(port_name_); error != 0)
    throw ECommError(CommErrorCode::kOpenFailed, error);
  // open_ stays false on every failure, and once the device has opened, a failing later step
  // closes it first so that no handle stays open behind a port marked closed.
  if (const int error = device_.ReadLineSettings(); error != 0) {
    device_.Close();
    throw ECommError(CommErrorCode::kGetSettings, error);
  }
  // Must follow ReadLineSettings: the device builds the new settings from the ones it read.
  if (const int error = device_.ApplyLineSettings(baud_); error != 0) {
    device_.Close();
    throw ECommError(CommErrorCode::kSetSettings, error);
  }
  open_ = true;
}

void TCommPort::Close() {
  if (!open_)
    return;
  // Cleared before the device call, so a failing close still leaves the port marked closed and a
  // later Open starts afresh.
  open_ = false;
  if (const int error = device_.Close(); error != 0)
    throw ECommError(CommErrorCode::kCloseFailed, error);
}

void TCommPort::SetBaud(int baud) {
  const int previous = baud_;
  baud_ = baud;
  // While closed the rate is only stored; SetBaud(19200) and then Open applies 19200.
  if (!open_)
    return;
  if (const int error = device_.ApplyLineSettings(baud); error != 0) {
    // The stored rate and the device both go back to the previous rate. The result of reapplying
    // it is ignored, so the error raised is the first one.
    baud_ = previous;
    device_.ApplyLineSettings(previous);
    throw ECommError(CommErrorCode::kBaudRefused, error);
  }
}

void TCommPort::SetPortName(const std::string& name) {
  if (open_)
    throw ECommError(CommErrorCode::kPortIsOpen, 0);
  port_name_ = name;
}

void TCommPort::Reopen(int baud, const std::string& name) {
  // Close must come before SetPortName, which throws kPortIsOpen while open. Any step can throw
  // and stop the sequence partway: a failing Close leaves both the rate and the name unchanged.
  Close();
  SetBaud(baud);
  SetPortName(name);
  Open();
}

void TCommPort::RequireOpen() const {
  if (!open_)
    throw ECommError(CommErrorCode::kNotOpen, 0);
}

void TCommPort::WriteBlock(const std::uint8_t* buffer, std::size_t length) {
  RequireOpen();
  // The open check comes first, so even a zero-length write on a closed port throws kNotOpen.
  if (buffer == nullptr || length == 0)
    return;
  if (const int error = device_.Write(buffer, length); error != 0)
    throw ECommError(CommErrorCode::kWriteFailed, error);
}

std::uint8_t TCommPort::ReadByte() {
  RequireOpen();
  std::uint8_t byte = 0;
  std::size_t got = 0;
  if (const int error = device_.Read(&byte, 1, got); error != 0)
    throw ECommError(CommErrorCode::kReadFailed, error);
  // A read that succeeds but brings no byte is still a failure, reported with EIO.
  if (got != 1)
    throw ECommError(CommErrorCode::kReadFailed, EIO);
  return byte;
}

int TCommPort::BytesWaiting() {
  RequireOpen();
  int count = 0;
  if (const int error = device_.BytesWaiting(count); error != 0)
    throw ECommError(CommErrorCode::kStatusFailed, error);
  return count;
}

bool TCommPort::WaitReadable(int timeout_ms) {
  RequireOpen();
  bool readable = false;
  // A failed wait is reported with the same code as a failed status read.
  if (const int error = device_.WaitReadable(timeout_ms, readable); error != 0)
    throw ECommError(CommErrorCode::kStatusFailed, error);
  return readable;
}

void TCommPort::Purge() {
  RequireOpen();
  if (const int error = device_.Purge(); error != 0)
    throw ECommError(CommErrorCode::kPurgeFailed, error);
}

}  // namespace ledsign
