#pragma once
// One main window in a fresh working directory, on the real serial port code, its module search
// limited to the given devices (a virtual module on a pseudo-terminal), with messages and file
// dialogs going through recording fakes.

#include <QAction>
#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/clock.h"
#include "fakes.h"
#include "link/comm_port.h"
#include "link/port_enumerator.h"
#include "link/posix_serial_device.h"
#include "ui/frm_air.h"

namespace ledsign::testing {

// No serial ports; with `failure` set, the search of them fails with that error as an unexpected
// fault would.
class NoPorts : public PortEnumerator {
 public:
  std::vector<PortInfo> Enumerate() override {
    if (!failure.empty())
      throw std::runtime_error(failure);
    return {};
  }
  std::string failure;
};

// The system clock with the fixed pauses shortened (500 ms before each port of the module search,
// 1500 ms after each page); the waits for the module's answers stay real. `now` fixes the local
// time that the pages and the sign's date and time commands carry.
class QuickPauseClock : public SystemClock {
 public:
  LocalDateTime now{2026, 12, 7, 1, 22, 5};
  void SleepMs(int ms) override { SystemClock::SleepMs(ms == 500 || ms == 1500 ? 1 : ms); }
  LocalDateTime Now() override { return now; }
};

struct Fixture {
  explicit Fixture(std::vector<std::string> ports = {}) : port(device) {
    window = std::make_unique<TfrmAir>(
        prompter, dialogs, DeviceAccess{port, clock, enumerator, std::move(ports), Path("backups")},
        dir.path().toStdString());
    window->show();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window.get()))
      qWarning("the main window did not become active");
  }

  template <typename T>
  T* Find(const char* name) {
    return window->findChild<T*>(name);
  }
  QAction* Action(const char* name) { return Find<QAction>(name); }
  // Triggers a menu entry and, when it started a device operation, waits until that has ended
  // and the form holds its result.
  void Trigger(const char* name) {
    Action(name)->trigger();
    WaitForOperation();
  }
  void WaitForOperation() {
    if (!QTest::qWaitFor([&] { return !window->OperationRunning(); }, 60000))
      QTest::qFail("the device operation did not end", __FILE__, __LINE__);
  }
  QWidget* Focused() { return window->focusWidget(); }
  std::string Path(const char* file) { return dir.filePath(file).toStdString(); }

  QTemporaryDir dir;
  FakePrompter prompter;
  FakeFileDialogs dialogs;
  PosixSerialDevice device;
  TCommPort port;
  QuickPauseClock clock;
  NoPorts enumerator;
  std::unique_ptr<TfrmAir> window;
};

// Runs `step` once `dialog` is the modal window in front: exec() shows it only after the caller
// has scheduled the step. A dialog that does not come within 5 s gets the one in front closed, so
// that the test fails instead of waiting for ever.
inline void WhenModal(QWidget* dialog, std::function<void()> step, int tries_left = 500) {
  QTimer::singleShot(10, dialog, [dialog, step = std::move(step), tries_left]() mutable {
    // Active as well as modal: a window takes its activation steps (the sign window its date and
    // time) only once the platform has activated it, which a loaded machine may delay.
    if (QApplication::activeModalWidget() == dialog && dialog->isActiveWindow()) {
      step();
      return;
    }
    if (tries_left == 0) {
      qWarning("%s did not open", qPrintable(dialog->objectName()));
      if (QWidget* front = QApplication::activeModalWidget())
        front->close();
      return;
    }
    WhenModal(dialog, std::move(step), tries_left - 1);
  });
}

}  // namespace ledsign::testing
