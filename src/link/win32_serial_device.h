#pragma once
// The serial device on Windows: a COM port opened as "\\.\COMn" and driven with the Win32 comm
// calls. Results are errno numbers, as on Linux, so that the port object, the module search and
// the advice on a failed port read the same values on both systems.

#include <windows.h>

#include <string>
#include <string_view>

#include "link/serial_device.h"

namespace ledsign {

// The Win32 calls the device makes. Each returns ERROR_SUCCESS or the system's error code, so a
// test can replace them and play a port that fails at any step.
class CommCalls {
 public:
  virtual ~CommCalls() = default;
  virtual DWORD Open(const std::wstring& device, HANDLE& handle);
  virtual DWORD GetState(HANDLE handle, DCB& settings);
  virtual DWORD SetState(HANDLE handle, DCB& settings);
  virtual DWORD SetQueues(HANDLE handle, DWORD receive, DWORD transmit);
  virtual DWORD SetTimeouts(HANDLE handle, COMMTIMEOUTS& timeouts);
  // ClearCommError: clears the port's error state and tells the bytes in the receive queue.
  virtual DWORD Status(HANDLE handle, DWORD& waiting);
  virtual DWORD Read(HANDLE handle, void* buffer, DWORD size, DWORD& got);
  virtual DWORD Write(HANDLE handle, const void* data, DWORD size, DWORD& written);
  virtual DWORD Purge(HANDLE handle, DWORD flags);
  virtual DWORD Close(HANDLE handle);
  // A monotonic millisecond count and a sleep, for WaitReadable.
  virtual ULONGLONG NowMs();
  virtual void SleepMs(DWORD ms);
};

// The calls that reach the system.
CommCalls& SystemCommCalls();

class Win32SerialDevice : public SerialDevice {
 public:
  explicit Win32SerialDevice(CommCalls& calls = SystemCommCalls()) : calls_(calls) {}
  ~Win32SerialDevice() override;
  Win32SerialDevice(const Win32SerialDevice&) = delete;
  Win32SerialDevice& operator=(const Win32SerialDevice&) = delete;

  // `path` is a port name ("COM5") or a full device name ("\\.\COM5").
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
  CommCalls& calls_;
  HANDLE handle_ = INVALID_HANDLE_VALUE;
  DCB settings_{};
};

// The device name CreateFileW opens for a port name: "COM5" and "COM12" become "\\.\COM5" and
// "\\.\COM12" (without the prefix Windows finds only COM1 to COM9); a name that already starts
// with "\\" is kept. UTF-8 in, UTF-16 out.
std::wstring ComDeviceName(std::string_view port_name);

// The errno number that stands for a Win32 error code of a comm call, so that the texts and the
// advice are those of Linux: a port held by another program (access denied, Windows opens COM
// ports for one program only) is EBUSY, a missing port ENOENT, a port that is not a serial device
// ENOTTY, an adapter that stopped answering or was pulled EIO. Codes without a closer match
// become EIO.
int ErrnoFromWin32Error(DWORD error);

}  // namespace ledsign
