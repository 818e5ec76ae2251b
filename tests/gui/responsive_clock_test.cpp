// Long pauses of device operations keep the window's events running and last as long as asked;
// short poll waits are passed through untouched.

#include <QtTest>

#include "ui/responsive_clock.h"

using namespace ledsign;

namespace {

// Counts the sleeps it is given and moves its own time on by them.
class CountingClock : public Clock {
 public:
  void SleepMs(int milliseconds) override {
    sleeps.push_back(milliseconds);
    now += milliseconds;
  }
  void PreciseWaitMs(int milliseconds) override { now += milliseconds; }
  std::int64_t NowMs() override { return now; }
  LocalDateTime Now() override { return {}; }

  std::int64_t now = 0;
  std::vector<int> sleeps;
};

}  // namespace

class ResponsiveClockTest : public QObject {
  Q_OBJECT

 private slots:
  void LongPauseRunsEventsAndLastsAsLong() {
    SystemClock system;
    ResponsiveClock clock(system);
    bool timer_ran = false;
    QTimer::singleShot(10, [&] { timer_ran = true; });
    const std::int64_t start = system.NowMs();
    clock.SleepMs(500);
    QVERIFY(timer_ran);
    QVERIFY(system.NowMs() - start >= 500);
  }

  void PauseIsSlicedExactlyAndPollWaitsPassThrough() {
    CountingClock inner;
    ResponsiveClock clock(inner);
    clock.SleepMs(1500);
    QCOMPARE(inner.now, std::int64_t{1500});
    QCOMPARE(inner.sleeps.size(), std::size_t{75});
    inner.sleeps.clear();
    clock.SleepMs(50);
    QCOMPARE(inner.sleeps, std::vector<int>{50});
  }
};

QTEST_MAIN(ResponsiveClockTest)
#include "responsive_clock_test.moc"
