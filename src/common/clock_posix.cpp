/*
 * Implements SystemClock with POSIX calls. Waits use CLOCK_MONOTONIC, so changes to the wall clock
 * neither shorten nor stretch them, and Now reads local time.
 */
#include "common/clock.h"

#include <time.h>

#include <cerrno>

namespace ledsign {
namespace {

void SleepNanoseconds(long long total) {
  timespec request{static_cast<time_t>(total / 1000000000LL),
                   static_cast<long>(total % 1000000000LL)};
  timespec remaining{};
  // clock_nanosleep returns the error instead of setting errno; after a signal, the remaining time
  // is slept.
  while (::clock_nanosleep(CLOCK_MONOTONIC, 0, &request, &remaining) == EINTR)
    request = remaining;
}

}  // namespace

void SystemClock::SleepMs(int milliseconds) {
  if (milliseconds > 0)
    SleepNanoseconds(static_cast<long long>(milliseconds) * 1000000LL);
}

void SystemClock::PreciseWaitMs(int milliseconds) {
  // An absolute deadline keeps the wait exact without burning the processor.
  timespec deadline{};
  ::clock_gettime(CLOCK_MONOTONIC, &deadline);
  long long ns =
      static_cast<long long>(deadline.tv_nsec) + static_cast<long long>(milliseconds) * 1000000LL;
  // Carries whole seconds out of the nanosecond sum: 999,000,000 ns plus 2 ms gives 1,001,000,000,
  // so one second is added and 1,000,000 ns remain.
  deadline.tv_sec += static_cast<time_t>(ns / 1000000000LL);
  deadline.tv_nsec = static_cast<long>(ns % 1000000000LL);
  while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
  }
}

std::int64_t SystemClock::NowMs() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

LocalDateTime SystemClock::Now() {
  const time_t now = ::time(nullptr);
  tm local{};
  ::localtime_r(&now, &local);
  // tm counts years from 1900 and months from 0.
  return LocalDateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                       local.tm_hour,        local.tm_min,     local.tm_sec};
}

}  // namespace ledsign
