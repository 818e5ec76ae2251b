#pragma once
// Time as the device operations and the sign commands see it. Tests use a fake clock so that the
// long pauses cost nothing; the real one sleeps.

#include <cstdint>

namespace ledsign {

struct LocalDateTime {
  int year = 2000;  // four digits
  int month = 1;    // 1..12
  int day = 1;      // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual void SleepMs(int milliseconds) = 0;
  // A precise short wait (the 2 ms wait between polls of a data frame); may sleep rather than spin.
  virtual void PreciseWaitMs(int milliseconds) = 0;
  // Monotonic milliseconds since an arbitrary start.
  virtual std::int64_t NowMs() = 0;
  virtual LocalDateTime Now() = 0;
};

class SystemClock : public Clock {
 public:
  void SleepMs(int milliseconds) override;
  void PreciseWaitMs(int milliseconds) override;
  std::int64_t NowMs() override;
  LocalDateTime Now() override;
};

}  // namespace ledsign
