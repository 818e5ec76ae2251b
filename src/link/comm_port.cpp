#include "link/comm_port.h"

#include <cerrno>

namespace ledsign {

TCommPort::~TCommPort() {
  if (open_)
    device_.Close();
}

void TCommPort::Open() {
  if (open_)
    return;
  if (const int error = device_.Open(port_name_); error != 0)
    throw ECommError(kCommOpenFailed, error);
  if (const int error = device_.ReadLineSettings(); error != 0) {
    device_.Close();
    throw ECommError(kCommGetSettings, error);
  }
  if (const int error = device_.ApplyLineSettings(baud_); error != 0) {
    device_.Close();
    throw ECommError(kCommSetSettings, error);
  }
  open_ = true;
}

void TCommPort::Close() {
  if (!open_)
    return;
  open_ = false;
  if (const int error = device_.Close(); error != 0)
    throw ECommError(kCommCloseFailed, error);
}

void TCommPort::SetBaud(int baud) {
  const int previous = baud_;
  baud_ = baud;
  if (!open_)
    return;
  if (const int error = device_.ApplyLineSettings(baud); error != 0) {
    baud_ = previous;
    device_.ApplyLineSettings(previous);
    throw ECommError(kCommBaudRefused, error);
  }
}

void TCommPort::SetPortName(const std::string& name) {
  if (open_)
    throw ECommError(kCommPortIsOpen, 0);
  port_name_ = name;
}

void TCommPort::Reopen(int baud, const std::string& name) {
  Close();
  SetBaud(baud);
  SetPortName(name);
  Open();
}

void TCommPort::RequireOpen() const {
  if (!open_)
    throw ECommError(kCommNotOpen, 0);
}

void TCommPort::WriteBlock(const std::uint8_t* buffer, std::size_t length) {
  RequireOpen();
  if (buffer == nullptr || length == 0)
    return;
  if (const int error = device_.Write(buffer, length); error != 0)
    throw ECommError(kCommWriteFailed, error);
}

std::uint8_t TCommPort::ReadByte() {
  RequireOpen();
  std::uint8_t byte = 0;
  std::size_t got = 0;
  if (const int error = device_.Read(&byte, 1, got); error != 0)
    throw ECommError(kCommReadFailed, error);
  if (got != 1)
    throw ECommError(kCommReadFailed, EIO);
  return byte;
}

int TCommPort::BytesWaiting() {
  RequireOpen();
  int count = 0;
  if (const int error = device_.BytesWaiting(count); error != 0)
    throw ECommError(kCommStatusFailed, error);
  return count;
}

bool TCommPort::WaitReadable(int timeout_ms) {
  RequireOpen();
  bool readable = false;
  if (const int error = device_.WaitReadable(timeout_ms, readable); error != 0)
    throw ECommError(kCommStatusFailed, error);
  return readable;
}

void TCommPort::Purge() {
  RequireOpen();
  if (const int error = device_.Purge(); error != 0)
    throw ECommError(kCommPurgeFailed, error);
}

}  // namespace ledsign
