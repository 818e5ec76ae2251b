// How smoothly the main window keeps running its events while it writes a module: the window,
// offscreen, writes a virtual module paced like a 19200-baud line; a 5 ms timer on the GUI thread
// notes the time between its ticks from the start of the Write to its end. Prints the median, the
// 95th percentile and the largest gap in milliseconds. Run by scripts/bench.

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "common/clock.h"
#include "common/file_dialogs.h"
#include "link/comm_port.h"
#include "link/port_enumerator.h"
#include "link/posix_serial_device.h"
#include "sim/pty_module_server.h"
#include "support/recording_prompter.h"
#include "ui/frm_air.h"

namespace {

class NoFileDialogs : public ledsign::FileDialogs {
 public:
  std::optional<std::string> AskOpenFile(const ledsign::FileDialogRequest&) override {
    return std::nullopt;
  }
  std::optional<std::string> AskSaveFile(const ledsign::FileDialogRequest&) override {
    return std::nullopt;
  }
};

class NoPorts : public ledsign::PortEnumerator {
 public:
  std::vector<ledsign::PortInfo> Enumerate() override { return {}; }
};

double Percentile(const std::vector<double>& sorted, double fraction) {
  const auto rank =
      static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(sorted.size())));
  return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);

  ledsign::sim::PtyModuleServer module(ledsign::sim::DemoSetup(),
                                       ledsign::sim::ServeOptions{.pace = true});
  module.Start();
  QTemporaryDir dir;
  ledsign::testing::RecordingPrompter prompter;
  NoFileDialogs dialogs;
  ledsign::PosixSerialDevice device;
  ledsign::TCommPort port(device);
  ledsign::SystemClock clock;
  NoPorts enumerator;
  ledsign::TfrmAir window(
      prompter, dialogs,
      ledsign::DeviceAccess{
          port, clock, enumerator, {module.device_path()}, dir.filePath("backups").toStdString()},
      dir.path().toStdString());
  window.show();

  std::vector<double> gaps;
  QElapsedTimer since_tick;
  bool started = false;
  QTimer tick;
  tick.setTimerType(Qt::PreciseTimer);
  tick.setInterval(5);
  QObject::connect(&tick, &QTimer::timeout, [&] {
    if (!started)
      return;
    gaps.push_back(static_cast<double>(since_tick.nsecsElapsed()) / 1e6);
    since_tick.restart();
    if (!window.OperationRunning())
      app.quit();
  });
  tick.start();
  QTimer::singleShot(100, [&] {
    started = true;
    since_tick.start();
    window.findChild<QAction*>("Write1")->trigger();
  });
  app.exec();
  module.Stop();

  const bool written = !prompter.shown.empty() && prompter.shown.back().text == "Transmit Success!";
  if (!written || gaps.empty()) {
    std::fprintf(stderr, "repaint bench: the Write did not succeed\n");
    return 1;
  }
  std::sort(gaps.begin(), gaps.end());
  std::printf("%.1f %.1f %.1f %zu\n", Percentile(gaps, 0.5), Percentile(gaps, 0.95), gaps.back(),
              gaps.size());
  return 0;
}
