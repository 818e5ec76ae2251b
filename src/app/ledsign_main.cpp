// ledsign: the main window. With --demo a virtual module runs in this process on a
// pseudo-terminal, so the whole tool can be tried without hardware.

#include <QMessageBox>
#include <QSettings>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>

#include "app/gui_options.h"
#include "common/build_info.h"
#include "common/clock.h"
#include "link/comm_error.h"
#include "link/comm_port.h"
#include "link/file_trace_sink.h"
#include "link/posix_serial_device.h"
#include "link/sysfs_port_enumerator.h"
#include "link/tracing_serial_device.h"
#include "protocol/frame_trace.h"
#include "sim/pty_module_server.h"
#include "ui/app_icon.h"
#include "ui/frm_air.h"
#include "ui/guarded_application.h"
#include "ui/qt_file_dialogs.h"
#include "ui/qt_prompter.h"

int main(int argc, char** argv) {
  std::vector<std::string> words(argv + 1, argv + argc);
  std::string error;
  const auto options = ledsign::gui::ParseGuiOptions(words, error);
  if (!options) {
    std::fprintf(stderr, "ledsign: %s\n%s", error.c_str(), ledsign::gui::kUsage);
    return 2;
  }
  if (options->help) {
    std::fputs(ledsign::gui::kUsage, stdout);
    return 0;
  }
  if (options->version) {
    std::printf("%s\n", ledsign::VersionLine("ledsign").c_str());
    return 0;
  }

  ledsign::GuardedApplication app(argc, argv);
  QApplication::setApplicationName(ledsign::kAppTitle);
  QApplication::setApplicationVersion(ledsign::ProgramVersion());
  QApplication::setWindowIcon(ledsign::AppIcon());
  // Ties the windows to the installed desktop entry (its icon, and the .tbl files it opens).
  QGuiApplication::setDesktopFileName("ledsign");
  // A trace asked for but not writable is said at once, before the user spends a session on it.
  std::unique_ptr<ledsign::FileTraceSink> trace;
  if (const auto trace_file = ledsign::gui::TraceFile(*options, std::getenv("LEDSIGN_TRACE"))) {
    int failure = 0;
    trace = ledsign::FileTraceSink::Create(*trace_file, failure);
    if (!trace) {
      const std::string text =
          "The trace file " + *trace_file + " cannot be written: " + ledsign::OsErrorText(failure);
      std::fprintf(stderr, "ledsign: %s\n", text.c_str());
      QMessageBox::critical(nullptr, ledsign::kAppTitle, QString::fromStdString(text));
      return 2;
    }
  }
  try {
    std::unique_ptr<ledsign::sim::PtyModuleServer> demo;
    std::vector<std::string> ports = options->ports;
    if (options->demo) {
      demo = std::make_unique<ledsign::sim::PtyModuleServer>(
          ledsign::sim::DemoSetup(), ledsign::sim::ServeOptions{.pace = options->paced});
      demo->Start();
      ports = {demo->device_path()};
    }
    // The device operations run on a worker thread: their pauses keep no window waiting.
    ledsign::SystemClock clock;
    ledsign::PosixSerialDevice device;
    const auto traced = ledsign::TracedDevice(device, trace.get(), clock);
    ledsign::TCommPort port(traced ? static_cast<ledsign::SerialDevice&>(*traced) : device);
    ledsign::SysfsPortEnumerator enumerator;
    ledsign::QtPrompter prompter;
    ledsign::QtFileDialogs file_dialogs;
    ledsign::TfrmAir window(prompter, file_dialogs,
                            ledsign::DeviceAccess{port, clock, enumerator, ports},
                            std::filesystem::current_path().string());
    // The recent files of the File menu; the program keeps nothing else between runs.
    QSettings settings("ledsign", "ledsign");
    window.UseSettings(&settings);
    if (options->file)
      window.OpenAtStart(*options->file);
    app.SetPrompter(&prompter);
    window.showMaximized();
    const int status = QApplication::exec();
    app.SetPrompter(nullptr);
    return status;
  } catch (const std::exception& failure) {
    // Before the event loop runs, an error ends the program after it has been shown.
    QMessageBox::critical(nullptr, ledsign::kAppTitle, QString::fromLocal8Bit(failure.what()));
    return 1;
  }
}
