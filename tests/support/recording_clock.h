#pragma once
// A clock that never waits: it records every wait, and lets a test act at the Nth one (a byte
// that arrives during a wait).

#include <functional>
#include <vector>

#include "common/clock.h"

namespace ledsign::testing {

class RecordingClock : public Clock {
 public:
  struct Wait {
    bool precise;
    int ms;
    friend bool operator==(const Wait&, const Wait&) = default;
  };

  // Called after each wait with its 1-based number.
  std::function<void(int)> on_wait;
  std::vector<Wait> waits;
  LocalDateTime now{2024, 1, 1, 0, 0, 0};
  std::int64_t elapsed_ms = 0;

  void SleepMs(int ms) override { Record(false, ms); }
  void PreciseWaitMs(int ms) override { Record(true, ms); }
  std::int64_t NowMs() override { return elapsed_ms; }
  LocalDateTime Now() override { return now; }

  int Count(bool precise, int ms) const {
    int n = 0;
    for (const Wait& w : waits)
      n += (w.precise == precise && w.ms == ms) ? 1 : 0;
    return n;
  }

 private:
  void Record(bool precise, int ms) {
    waits.push_back(Wait{precise, ms});
    elapsed_ms += ms;
    if (on_wait)
      on_wait(static_cast<int>(waits.size()));
  }
};

}  // namespace ledsign::testing
