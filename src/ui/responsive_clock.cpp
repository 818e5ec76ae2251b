#include "ui/responsive_clock.h"

#include <QCoreApplication>
#include <algorithm>

namespace ledsign {
namespace {

// Pauses up to one poll interval are the link's own waits, which already run the window's events
// before each of them.
constexpr int kLongPauseMs = 100;
constexpr int kSliceMs = 20;

}  // namespace

void ResponsiveClock::SleepMs(int milliseconds) {
  if (milliseconds < kLongPauseMs) {
    inner_.SleepMs(milliseconds);
    return;
  }
  const std::int64_t deadline = inner_.NowMs() + milliseconds;
  for (std::int64_t left = milliseconds; left > 0; left = deadline - inner_.NowMs()) {
    QCoreApplication::processEvents();
    inner_.SleepMs(static_cast<int>(std::min<std::int64_t>(left, kSliceMs)));
  }
}

}  // namespace ledsign
