#pragma once
// The clock the window's device operations use. The long fixed pauses (the settle time of each
// port in the module search, the pause after every page) would freeze the window for their whole
// length; here they are cut into short slices with the window's pending events run in between,
// so it keeps repainting. The pauses last exactly as long; the short waits between polls are
// passed through unchanged.

#include "common/clock.h"

namespace ledsign {

class ResponsiveClock : public Clock {
 public:
  explicit ResponsiveClock(Clock& inner) : inner_(inner) {}

  void SleepMs(int milliseconds) override;
  void PreciseWaitMs(int milliseconds) override { inner_.PreciseWaitMs(milliseconds); }
  std::int64_t NowMs() override { return inner_.NowMs(); }
  LocalDateTime Now() override { return inner_.Now(); }

 private:
  Clock& inner_;
};

}  // namespace ledsign
