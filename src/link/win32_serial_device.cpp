/*
 * Implements the serial device on the Win32 comm API, with every system call made through the
 * CommCalls object the device holds; SystemCommCalls gives the one that calls the system. Win32
 * error codes are turned into errno values, so callers check the same codes on every platform. A
 * port is opened first. ReadLineSettings then captures the port's current DCB, and
 * ApplyLineSettings starts from that DCB and keeps its changes only when the system accepts them.
 * Reads never block; WaitReadable polls the input queue count against a tick-count deadline.
 */
#include "link/win32_serial_device.h"

#include <algorithm>
#include <cerrno>
#include <limits>

namespace ledsign {
namespace {

DWORD Result(BOOL ok) {
  // The last error is read immediately after the failing call, before any other call can replace
  // it.
  return ok ? ERROR_SUCCESS : ::GetLastError();
}

bool IsStandardBaud(int baud) {
  // A rate outside this list is refused with EINVAL before the port is touched.
  constexpr int kRates[] = {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
  return std::find(std::begin(kRates), std::end(kRates), baud) != std::end(kRates);
}

// The queue sizes the module's largest transfers fit in.
constexpr DWORD kReceiveQueue = 32768;
constexpr DWORD kTransmitQueue = 9216;

// The longest sleep between two looks at the receive queue while waiting for a byte.
constexpr DWORD kPollMs = 1;

}  // namespace

DWORD CommCalls::Open(const std::wstring& device, HANDLE& handle) {
  handle = ::CreateFileW(device.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0,
                         nullptr);
  // A sharing mode of 0 opens the port exclusively, so a port already open elsewhere fails here.
  return handle == INVALID_HANDLE_VALUE ? ::GetLastError() : ERROR_SUCCESS;
}

DWORD CommCalls::GetState(HANDLE handle, DCB& settings) {
  // GetCommState needs DCBlength set before the call.
  settings.DCBlength = sizeof settings;
  return Result(::GetCommState(handle, &settings));
}

DWORD CommCalls::SetState(HANDLE handle, DCB& settings) {
  return Result(::SetCommState(handle, &settings));
}

DWORD CommCalls::SetQueues(HANDLE handle, DWORD receive, DWORD transmit) {
  return Result(::SetupComm(handle, receive, transmit));
}

DWORD CommCalls::SetTimeouts(HANDLE handle, COMMTIMEOUTS& timeouts) {
  return Result(::SetCommTimeouts(handle, &timeouts));
}

DWORD CommCalls::Status(HANDLE handle, DWORD& waiting) {
  DWORD errors = 0;
  COMSTAT status{};
  // ClearCommError reports the input queue count and also clears the port's error state; the error
  // flags it returns are not passed on. On failure the count is 0.
  const DWORD result = Result(::ClearCommError(handle, &errors, &status));
  waiting = result == ERROR_SUCCESS ? status.cbInQue : 0;
  return result;
}

DWORD CommCalls::Read(HANDLE handle, void* buffer, DWORD size, DWORD& got) {
  got = 0;
  // Without an OVERLAPPED structure the read is synchronous; with the time-outs set in Open it
  // returns whatever is queued.
  return Result(::ReadFile(handle, buffer, size, &got, nullptr));
}

DWORD CommCalls::Write(HANDLE handle, const void* data, DWORD size, DWORD& written) {
  written = 0;
  return Result(::WriteFile(handle, data, size, &written, nullptr));
}

DWORD CommCalls::Purge(HANDLE handle, DWORD flags) {
  return Result(::PurgeComm(handle, flags));
}

DWORD CommCalls::Close(HANDLE handle) {
  return Result(::CloseHandle(handle));
}

ULONGLONG CommCalls::NowMs() {
  return ::GetTickCount64();
}

void CommCalls::SleepMs(DWORD ms) {
  ::Sleep(ms);
}

CommCalls& SystemCommCalls() {
  // One instance, made on first use, is shared by every caller.
  static CommCalls calls;
  return calls;
}

std::wstring ComDeviceName(std::string_view port_name) {
  std::string name(port_name);
  // A name already starting with two backslashes is kept as is. Any other name gets the device
  // namespace prefix, so "COM10" becomes "\\.\COM10", a form ports above COM9 need.
  if (name.rfind("\\\\", 0) != 0)
    name = "\\\\.\\" + name;
  const int length =
      ::MultiByteToWideChar(CP_UTF8, 0, name.data(), static_cast<int>(name.size()), nullptr, 0);
  // A name that cannot be converted gives an empty wide string.
  std::wstring wide(static_cast<std::size_t>(std::max(length, 0)), L'\0');
  if (length > 0)
    ::MultiByteToWideChar(CP_UTF8, 0, name.data(), static_cast<int>(name.size()), wide.data(),
                          length);
  return wide;
}

int ErrnoFromWin32Error(DWORD error) {
  switch (error) {
    case ERROR_SUCCESS:
      return 0;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
      return ENOENT;
    // Windows reports a COM port held by another program as access denied or a sharing violation,
    // so these map to EBUSY rather than EACCES.
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_BUSY:
      return EBUSY;
    case ERROR_DEV_NOT_EXIST:
    case ERROR_DEVICE_NOT_CONNECTED:
    case ERROR_DEVICE_REMOVED:
      return ENODEV;
    case ERROR_INVALID_FUNCTION:
    case ERROR_NOT_SUPPORTED:
      return ENOTTY;
    case ERROR_INVALID_PARAMETER:
      return EINVAL;
    case ERROR_INVALID_HANDLE:
      return EBADF;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return ENOMEM;
    case ERROR_SEM_TIMEOUT:
    case WAIT_TIMEOUT:
      return ETIMEDOUT;
    default:
      // Any code not listed becomes EIO.
      return EIO;
  }
}

Win32SerialDevice::~Win32SerialDevice() {
  if (handle_ != INVALID_HANDLE_VALUE)
    calls_.Close(handle_);
}

int Win32SerialDevice::Open(const std::string& path) {
  // Opening again without a close is refused, and the open handle is kept.
  if (handle_ != INVALID_HANDLE_VALUE)
    return EBUSY;
  HANDLE handle = INVALID_HANDLE_VALUE;
  if (const DWORD error = calls_.Open(ComDeviceName(path), handle); error != ERROR_SUCCESS)
    return ErrnoFromWin32Error(error);
  // Reads take only what is waiting and return at once; writes have no time-out and block until
  // the whole buffer is accepted, as on Linux.
  COMMTIMEOUTS timeouts{};
  timeouts.ReadIntervalTimeout = MAXDWORD;
  if (const DWORD error = calls_.SetTimeouts(handle, timeouts); error != ERROR_SUCCESS) {
    // The handle is closed when the time-outs cannot be set, so a failed Open leaves no port held.
    calls_.Close(handle);
    return ErrnoFromWin32Error(error);
  }
  handle_ = handle;
  return 0;
}

int Win32SerialDevice::ReadLineSettings() {
  // The DCB is cleared first, so a failed read leaves no earlier port's settings behind to be
  // applied.
  settings_ = DCB{};
  return ErrnoFromWin32Error(calls_.GetState(handle_, settings_));
}

int Win32SerialDevice::ApplyLineSettings(int baud) {
  if (!IsStandardBaud(baud))
    return EINVAL;
  // Binary mode, the parity check and the XON, XOFF and error characters keep what the port had.
  DCB wanted = settings_;
  wanted.DCBlength = sizeof wanted;
  wanted.BaudRate = static_cast<DWORD>(baud);
  wanted.ByteSize = 8;
  wanted.Parity = NOPARITY;
  wanted.StopBits = ONESTOPBIT;
  wanted.fOutxCtsFlow = FALSE;
  wanted.fOutxDsrFlow = FALSE;
  wanted.fDtrControl = DTR_CONTROL_DISABLE;
  wanted.fDsrSensitivity = FALSE;
  wanted.fTXContinueOnXoff = FALSE;
  wanted.fOutX = FALSE;
  wanted.fInX = FALSE;
  wanted.fErrorChar = FALSE;
  wanted.fNull = FALSE;
  // RTS stays asserted for as long as the port is open.
  wanted.fRtsControl = RTS_CONTROL_ENABLE;
  wanted.fAbortOnError = FALSE;
  wanted.XonLim = 2048;
  wanted.XoffLim = 512;
  wanted.EofChar = 0;
  wanted.EvtChar = 0;
  if (const DWORD error = calls_.SetState(handle_, wanted); error != ERROR_SUCCESS)
    return ErrnoFromWin32Error(error);
  // The stored settings change only after SetCommState succeeds. The queue sizes are asked for
  // afterwards, and if that fails its error is returned even though the line settings already took
  // effect.
  settings_ = wanted;
  return ErrnoFromWin32Error(calls_.SetQueues(handle_, kReceiveQueue, kTransmitQueue));
}

int Win32SerialDevice::BytesWaiting(int& count) {
  count = 0;
  DWORD waiting = 0;
  if (const DWORD error = calls_.Status(handle_, waiting); error != ERROR_SUCCESS)
    return ErrnoFromWin32Error(error);
  // Clamped so that a queue count above INT_MAX cannot turn negative.
  count = static_cast<int>(std::min<DWORD>(waiting, std::numeric_limits<int>::max()));
  return 0;
}

int Win32SerialDevice::WaitReadable(int timeout_ms, bool& readable) {
  readable = false;
  // The comm calls have no wait with a time-out on a port opened without overlapped I/O, so the
  // queue is looked at every millisecond; a complete answer is still taken at once.
  const ULONGLONG deadline = calls_.NowMs() + static_cast<ULONGLONG>(std::max(timeout_ms, 0));
  for (;;) {
    int waiting = 0;
    if (const int error = BytesWaiting(waiting); error != 0)
      return error;
    if (waiting > 0) {
      readable = true;
      return 0;
    }
    const ULONGLONG now = calls_.NowMs();
    if (now >= deadline)
      return 0;
    // Each sleep lasts at most kPollMs and never past the deadline.
    calls_.SleepMs(static_cast<DWORD>(std::min<ULONGLONG>(deadline - now, kPollMs)));
  }
}

int Win32SerialDevice::Read(std::uint8_t* buffer, std::size_t size, std::size_t& got) {
  got = 0;
  DWORD read = 0;
  // A request larger than a DWORD can count reads only MAXDWORD bytes; `got` tells the caller how
  // many came.
  const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(size, MAXDWORD));
  if (const DWORD error = calls_.Read(handle_, buffer, wanted, read); error != ERROR_SUCCESS)
    return ErrnoFromWin32Error(error);
  got = read;
  return 0;
}

int Win32SerialDevice::Write(const std::uint8_t* buffer, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    // Buffers larger than a DWORD can count are written in pieces, and the loop runs until every
    // byte is accepted.
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size - done, MAXDWORD));
    DWORD written = 0;
    if (const DWORD error = calls_.Write(handle_, buffer + done, chunk, written);
        error != ERROR_SUCCESS)
      return ErrnoFromWin32Error(error);
    // Without a write time-out the driver takes everything; a call that takes nothing would
    // otherwise be repeated for ever.
    if (written == 0)
      return EIO;
    // Each call may accept fewer bytes than asked; the next call starts where it stopped.
    done += written;
  }
  return 0;
}

int Win32SerialDevice::Purge() {
  // The receive side is aborted and emptied first, then the transmit side. If the first purge
  // fails, the output queue is left as it was.
  if (const DWORD error = calls_.Purge(handle_, PURGE_RXABORT | PURGE_RXCLEAR);
      error != ERROR_SUCCESS)
    return ErrnoFromWin32Error(error);
  return ErrnoFromWin32Error(calls_.Purge(handle_, PURGE_TXABORT | PURGE_TXCLEAR));
}

int Win32SerialDevice::Close() {
  if (handle_ == INVALID_HANDLE_VALUE)
    return 0;
  const HANDLE handle = handle_;
  // handle_ is reset before the close, so even a failed close leaves the device free to Open
  // again, and the destructor will not close the handle a second time.
  handle_ = INVALID_HANDLE_VALUE;
  return ErrnoFromWin32Error(calls_.Close(handle));
}

}  // namespace ledsign
