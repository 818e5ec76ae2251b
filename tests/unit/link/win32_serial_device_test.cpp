/*
 * Checks Win32SerialDevice against FakeCommCalls, which records each settings call and replays
 * bytes arriving at set times on its own millisecond clock. The clock moves only through SleepMs,
 * and arrivals become readable only when Status delivers them, so waiting behavior shows in the
 * final value of now. Failures are injected per call name, and the tests check how each Windows
 * code becomes an errno value, an ECommError code and a text. The tests also cover the DCB, queue
 * sizes and timeouts set on open, looping over short writes, waits that wake as bytes arrive,
 * purge order, a single close, and device name building.
 */
#include "link/win32_serial_device.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <deque>
#include <map>
#include <utility>

#include "link/comm_port.h"
#include "link/port_trouble.h"

namespace ledsign {
namespace {

// A COM port played in memory: the calls it was given, bytes that arrive at set times on its
// own clock, writes taken a few bytes at a time, and any call failing with a chosen code.
class FakeCommCalls : public CommCalls {
 public:
  // A call listed here returns its code instead of succeeding; calls not listed succeed.
  std::map<std::string, DWORD> fail;  // call name -> its error code
  std::wstring opened;
  // GetState hands this back, so the tests can see which fields the device overwrites before
  // SetState and which it keeps.
  DCB port_settings{};  // what GetState reports
  DCB applied{};
  COMMTIMEOUTS timeouts{};
  std::pair<DWORD, DWORD> queues{};
  std::vector<DWORD> purges;
  // Entries must be in time order: Deliver stops at the first entry that is not yet due.
  std::deque<std::pair<ULONGLONG, std::uint8_t>> arriving;  // (time, byte)
  std::deque<std::uint8_t> received;
  std::vector<std::uint8_t> sent;
  // With 3, a 9-byte frame needs three WriteFile calls, so the device must loop on the count
  // written.
  DWORD write_chunk = 0;  // at most this many bytes per WriteFile (0: all)
  // Success with nothing written, which the device has to treat as an error rather than loop on
  // forever.
  bool write_takes_nothing = false;
  int closes = 0;
  ULONGLONG now = 1000;

  DWORD Open(const std::wstring& device, HANDLE& handle) override {
    opened = device;
    handle = Failing("Open") ? INVALID_HANDLE_VALUE : reinterpret_cast<HANDLE>(42);
    return fail.count("Open") ? fail["Open"] : ERROR_SUCCESS;
  }
  DWORD GetState(HANDLE, DCB& settings) override {
    settings = port_settings;
    return Result("GetState");
  }
  DWORD SetState(HANDLE, DCB& settings) override {
    if (Failing("SetState"))
      return fail["SetState"];
    applied = settings;
    return ERROR_SUCCESS;
  }
  DWORD SetQueues(HANDLE, DWORD receive, DWORD transmit) override {
    queues = {receive, transmit};
    return Result("SetQueues");
  }
  DWORD SetTimeouts(HANDLE, COMMTIMEOUTS& wanted) override {
    timeouts = wanted;
    return Result("SetTimeouts");
  }
  // Status is the only call that moves due arrivals into the receive queue; Read never does.
  DWORD Status(HANDLE, DWORD& waiting) override {
    Deliver();
    waiting = static_cast<DWORD>(received.size());
    return Result("Status");
  }
  // Never blocks: it takes at most size bytes of what has been delivered and succeeds with got 0
  // when nothing is waiting.
  DWORD Read(HANDLE, void* buffer, DWORD size, DWORD& got) override {
    got = 0;
    auto* bytes = static_cast<std::uint8_t*>(buffer);
    while (got < size && !received.empty()) {
      bytes[got++] = received.front();
      received.pop_front();
    }
    return Result("Read");
  }
  DWORD Write(HANDLE, const void* data, DWORD size, DWORD& written) override {
    written = 0;
    if (Failing("Write"))
      return fail["Write"];
    if (write_takes_nothing)
      return ERROR_SUCCESS;
    written = write_chunk == 0 ? size : std::min(size, write_chunk);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    sent.insert(sent.end(), bytes, bytes + written);
    return ERROR_SUCCESS;
  }
  DWORD Purge(HANDLE, DWORD flags) override {
    purges.push_back(flags);
    return Result("Purge");
  }
  DWORD Close(HANDLE) override {
    ++closes;
    return Result("Close");
  }
  ULONGLONG NowMs() override { return now; }
  // Time passes only here, so how far now moves shows how long the device slept while waiting.
  void SleepMs(DWORD ms) override { now += ms; }

 private:
  bool Failing(const std::string& call) { return fail.count(call) != 0; }
  DWORD Result(const std::string& call) { return Failing(call) ? fail[call] : ERROR_SUCCESS; }
  void Deliver() {
    while (!arriving.empty() && arriving.front().first <= now) {
      received.push_back(arriving.front().second);
      arriving.pop_front();
    }
  }
};

class Win32Device : public ::testing::Test {
 protected:
  FakeCommCalls calls;
  Win32SerialDevice device{calls};
};

// The port starts with handshake, flow control, abort on error and even parity all set, to show
// which of them opening clears.
TEST_F(Win32Device, OpensTheComPortAt19200EightNoneOneWithoutFlowControl) {
  calls.port_settings.fBinary = TRUE;
  calls.port_settings.fParity = TRUE;
  calls.port_settings.XonChar = 0x11;
  calls.port_settings.fOutxCtsFlow = TRUE;
  calls.port_settings.fOutX = TRUE;
  calls.port_settings.fDtrControl = DTR_CONTROL_HANDSHAKE;
  calls.port_settings.fRtsControl = RTS_CONTROL_HANDSHAKE;
  calls.port_settings.fAbortOnError = TRUE;
  calls.port_settings.Parity = EVENPARITY;
  TCommPort port(device);
  port.Reopen(kModuleBaud, "COM5");

  EXPECT_EQ(calls.opened, L"\\\\.\\COM5");
  const DCB& dcb = calls.applied;
  EXPECT_EQ(dcb.BaudRate, 19200u);
  EXPECT_EQ(dcb.ByteSize, 8);
  EXPECT_EQ(dcb.Parity, NOPARITY);
  EXPECT_EQ(dcb.StopBits, ONESTOPBIT);
  EXPECT_FALSE(dcb.fOutxCtsFlow);
  EXPECT_FALSE(dcb.fOutxDsrFlow);
  EXPECT_FALSE(dcb.fDsrSensitivity);
  EXPECT_FALSE(dcb.fOutX);
  EXPECT_FALSE(dcb.fInX);
  EXPECT_FALSE(dcb.fAbortOnError);
  EXPECT_EQ(dcb.fDtrControl, static_cast<DWORD>(DTR_CONTROL_DISABLE));
  EXPECT_EQ(dcb.fRtsControl, static_cast<DWORD>(RTS_CONTROL_ENABLE));
  EXPECT_EQ(dcb.XonLim, 2048);
  EXPECT_EQ(dcb.XoffLim, 512);
  // What the port had for binary mode, the parity check and XON is kept.
  EXPECT_TRUE(dcb.fBinary);
  EXPECT_TRUE(dcb.fParity);
  EXPECT_EQ(dcb.XonChar, 0x11);
  EXPECT_EQ(calls.queues, (std::pair<DWORD, DWORD>{32768, 9216}));
  // Reads return at once with what is waiting; writes have no time-out.
  EXPECT_EQ(calls.timeouts.ReadIntervalTimeout, MAXDWORD);
  EXPECT_EQ(calls.timeouts.ReadTotalTimeoutConstant, 0u);
  EXPECT_EQ(calls.timeouts.ReadTotalTimeoutMultiplier, 0u);
  EXPECT_EQ(calls.timeouts.WriteTotalTimeoutConstant, 0u);
  EXPECT_EQ(calls.timeouts.WriteTotalTimeoutMultiplier, 0u);
}

// The refused rate fails with kBaudRefused and EINVAL, and the applied DCB keeps 19200, so the bad
// rate never reaches SetState.
TEST_F(Win32Device, RefusesARateThatIsNotStandardAndKeepsTheOpenOne) {
  TCommPort port(device);
  port.Reopen(kModuleBaud, "COM5");
  try {
    port.SetBaud(12345);
    FAIL() << "a rate of 12345 was taken";
  } catch (const ECommError& error) {
    EXPECT_EQ(error.code(), CommErrorCode::kBaudRefused);
    EXPECT_EQ(error.os_error(), EINVAL);
  }
  EXPECT_EQ(calls.applied.BaudRate, 19200u);
}

// One row per open step that fails: the Windows code injected into that call, and the error code,
// errno value and text expected from it.
struct OpenFailureCase {
  const char* name;
  const char* call;  // the call that fails
  DWORD error;
  CommErrorCode code;
  int os_error;
  const char* text;
};

void PrintTo(const OpenFailureCase& row, std::ostream* out) {
  *out << row.name;
}

class OpenFailure : public Win32Device, public ::testing::WithParamInterface<OpenFailureCase> {};

// No close is expected when Open itself fails, since there is no handle. Any later failure must
// close the handle Open returned.
TEST_P(OpenFailure, RaisesTheCodeAndTheTextOfLinuxAndClosesWhatWasOpened) {
  const OpenFailureCase& row = GetParam();
  calls.fail[row.call] = row.error;
  TCommPort port(device);
  try {
    port.Reopen(kModuleBaud, "COM7");
    FAIL() << "the port opened";
  } catch (const ECommError& error) {
    EXPECT_EQ(error.code(), row.code);
    EXPECT_EQ(error.os_error(), row.os_error);
    EXPECT_EQ(error.Text(), row.text);
  }
  EXPECT_FALSE(port.IsOpen());
  EXPECT_EQ(calls.closes, std::string(row.call) == "Open" ? 0 : 1);
}

// As the rows show, failures in Open or SetTimeouts report kOpenFailed, GetState reports
// kGetSettings, and SetState or SetQueues report kSetSettings. Each Windows code maps to its own
// errno value.
INSTANTIATE_TEST_SUITE_P(
    Steps, OpenFailure,
    ::testing::Values(
        OpenFailureCase{"HeldByAnotherProgram", "Open", ERROR_ACCESS_DENIED,
                        CommErrorCode::kOpenFailed, EBUSY,
                        "the device cannot be opened (port error 8): Device or resource busy"},
        OpenFailureCase{"NoSuchPort", "Open", ERROR_FILE_NOT_FOUND, CommErrorCode::kOpenFailed,
                        ENOENT,
                        "the device cannot be opened (port error 8): No such file or directory"},
        OpenFailureCase{"TimeoutsRefused", "SetTimeouts", ERROR_INVALID_PARAMETER,
                        CommErrorCode::kOpenFailed, EINVAL,
                        "the device cannot be opened (port error 8): Invalid argument"},
        OpenFailureCase{"NotASerialDevice", "GetState", ERROR_INVALID_FUNCTION,
                        CommErrorCode::kGetSettings, ENOTTY,
                        "the line settings cannot be read (port error 14): Inappropriate ioctl "
                        "for device"},
        OpenFailureCase{"AdapterPulled", "SetState", ERROR_GEN_FAILURE, CommErrorCode::kSetSettings,
                        EIO, "the line settings are refused (port error 15): Input/output error"},
        OpenFailureCase{"QueuesRefused", "SetQueues", ERROR_NOT_ENOUGH_MEMORY,
                        CommErrorCode::kSetSettings, ENOMEM,
                        "the line settings are refused (port error 15): Cannot allocate memory"}),
    [](const ::testing::TestParamInfo<OpenFailureCase>& row) { return row.param.name; });

TEST_F(Win32Device, WritesTheWholeBufferThroughShortWrites) {
  ASSERT_EQ(device.Open("COM5"), 0);
  calls.write_chunk = 3;
  const std::vector<std::uint8_t> frame{0x02, 0x81, 0x0A, 0x00, 0x18, 0xE7, 0x1B, 0xFC, 0x03};
  EXPECT_EQ(device.Write(frame.data(), frame.size()), 0);
  EXPECT_EQ(calls.sent, frame);
}

// A write that makes no progress returns EIO; ERROR_DEVICE_REMOVED becomes ENODEV.
TEST_F(Win32Device, AWriteThatTakesNothingOrFailsIsAnError) {
  ASSERT_EQ(device.Open("COM5"), 0);
  const std::uint8_t byte = 0x55;
  calls.write_takes_nothing = true;
  EXPECT_EQ(device.Write(&byte, 1), EIO);
  calls.write_takes_nothing = false;
  calls.fail["Write"] = ERROR_DEVICE_REMOVED;
  EXPECT_EQ(device.Write(&byte, 1), ENODEV);
}

// Two bytes are due at 1030 and one at 1200. The first wait starts at 1000 and wakes at 1030, and
// only two bytes are waiting then. The second wait runs its full 50 ms to 1080, before the third
// byte is due.
TEST_F(Win32Device, WaitsForTheFirstByteAndReadsWhatIsWaiting) {
  ASSERT_EQ(device.Open("COM5"), 0);
  calls.arriving = {{1030, 0x02}, {1030, 0x06}, {1200, 0x03}};
  bool readable = false;
  ASSERT_EQ(device.WaitReadable(50, readable), 0);
  EXPECT_TRUE(readable);
  EXPECT_EQ(calls.now, 1030u);  // woke as the byte came, not at the end of the wait
  int waiting = 0;
  ASSERT_EQ(device.BytesWaiting(waiting), 0);
  EXPECT_EQ(waiting, 2);
  std::uint8_t buffer[4] = {};
  std::size_t got = 0;
  ASSERT_EQ(device.Read(buffer, sizeof buffer, got), 0);
  EXPECT_EQ(got, 2u);
  EXPECT_EQ(buffer[1], 0x06);

  // A silent line waits out the whole time.
  ASSERT_EQ(device.WaitReadable(50, readable), 0);
  EXPECT_FALSE(readable);
  EXPECT_EQ(calls.now, 1080u);

  // A failing Status ends the wait with EIO and leaves readable false.
  calls.fail["Status"] = ERROR_GEN_FAILURE;
  EXPECT_EQ(device.WaitReadable(50, readable), EIO);
  EXPECT_FALSE(readable);
}

// A second Open while open gives EBUSY, and ERROR_INVALID_HANDLE from Purge becomes EBADF. The
// second Close succeeds without calling CloseHandle again, so closes stays 1.
TEST_F(Win32Device, PurgesTheReceiveQueueThenTheTransmitQueueAndClosesOnce) {
  ASSERT_EQ(device.Open("COM5"), 0);
  EXPECT_EQ(device.Open("COM5"), EBUSY);
  ASSERT_EQ(device.Purge(), 0);
  EXPECT_EQ(calls.purges,
            (std::vector<DWORD>{PURGE_RXABORT | PURGE_RXCLEAR, PURGE_TXABORT | PURGE_TXCLEAR}));
  calls.fail["Purge"] = ERROR_INVALID_HANDLE;
  EXPECT_EQ(device.Purge(), EBADF);
  EXPECT_EQ(device.Close(), 0);
  EXPECT_EQ(device.Close(), 0);
  EXPECT_EQ(calls.closes, 1);
}

struct DeviceNameCase {
  const char* name;
  const char* port;
  const wchar_t* device;
};

void PrintTo(const DeviceNameCase& row, std::ostream* out) {
  *out << row.name;
}

class DeviceName : public ::testing::TestWithParam<DeviceNameCase> {};

// As the rows show, the device-namespace prefix is added unless already present, UTF-8 bytes
// become one wide character, and an empty name yields the bare prefix.
TEST_P(DeviceName, PutsThePrefixOfTheDeviceNamespaceBeforeThePort) {
  EXPECT_EQ(ComDeviceName(GetParam().port), GetParam().device);
}

INSTANTIATE_TEST_SUITE_P(
    Ports, DeviceName,
    ::testing::Values(DeviceNameCase{"OneDigit", "COM5", L"\\\\.\\COM5"},
                      DeviceNameCase{"TwoDigits", "COM10", L"\\\\.\\COM10"},
                      DeviceNameCase{"AlreadyFull", "\\\\.\\COM3", L"\\\\.\\COM3"},
                      DeviceNameCase{"NotAscii", "COM\xC3\xA9", L"\\\\.\\COM\u00e9"},
                      DeviceNameCase{"Empty", "", L"\\\\.\\"}),
    [](const ::testing::TestParamInfo<DeviceNameCase>& row) { return row.param.name; });

// This device is built without a CommCalls argument, and opening COM239 through it is expected to
// report ENOENT.
TEST(Win32SerialDevice, AComPortThatIsNotThereIsNoSuchPort) {
  Win32SerialDevice device;
  EXPECT_EQ(device.Open("COM239"), ENOENT);
}

// The dereference needs WindowsOpenTrouble to give advice for EBUSY. OpenTrouble on a COM name
// must return that same advice.
TEST(Win32SerialDevice, APortErrorGetsTheWindowsAdvice) {
  EXPECT_EQ(OpenTrouble(CommErrorCode::kOpenFailed, EBUSY, "COM5", {}), *WindowsOpenTrouble(EBUSY));
}

}  // namespace
}  // namespace ledsign
