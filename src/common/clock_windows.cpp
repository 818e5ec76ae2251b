#include <windows.h>

#include <ctime>

#include "common/clock.h"

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace ledsign {
namespace {

// Waits `milliseconds` on a high-resolution timer where the system has one (Windows 10 1803 and
// later): Sleep() is bound to the system tick, 15.6 ms unless some program asks for less, which
// would stretch each 2 ms wait between polls eightfold.
void WaitPrecisely(int milliseconds) {
  const HANDLE timer = ::CreateWaitableTimerExW(
      nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS);
  if (timer == nullptr) {
    ::Sleep(static_cast<DWORD>(milliseconds));
    return;
  }
  LARGE_INTEGER due;
  due.QuadPart = -static_cast<LONGLONG>(milliseconds) * 10000;  // relative, in 100 ns
  if (::SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE))
    ::WaitForSingleObject(timer, INFINITE);
  else
    ::Sleep(static_cast<DWORD>(milliseconds));
  ::CloseHandle(timer);
}

}  // namespace

void SystemClock::SleepMs(int milliseconds) {
  if (milliseconds > 0)
    ::Sleep(static_cast<DWORD>(milliseconds));
}

void SystemClock::PreciseWaitMs(int milliseconds) {
  if (milliseconds > 0)
    WaitPrecisely(milliseconds);
}

std::int64_t SystemClock::NowMs() {
  return static_cast<std::int64_t>(::GetTickCount64());
}

LocalDateTime SystemClock::Now() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_s(&local, &now);
  return LocalDateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                       local.tm_hour,        local.tm_min,     local.tm_sec};
}

}  // namespace ledsign
