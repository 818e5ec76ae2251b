#pragma once
// What a device command of ledsign-cli works with: the real serial device and port, the ports
// present (or those given with --port), the system clock and the terminal hooks over a headless
// main window.

#include <memory>

#include "app/cli_device_hooks.h"
#include "app/command.h"
#include "common/clock.h"
#include "form/backup_folder.h"
#include "form/main_form.h"
#include "link/comm_port.h"
#include "link/system_ports.h"
#include "link/tracing_serial_device.h"
#include "protocol/device_context.h"

namespace ledsign::cli {

class DeviceSession {
 public:
  // The form starts as after a start without default.tbl, as for the file commands.
  explicit DeviceSession(CommandContext& command);
  DeviceSession(const DeviceSession&) = delete;
  DeviceSession& operator=(const DeviceSession&) = delete;

  MainForm& form() { return form_; }
  DeviceContext& context() { return context_; }
  Clock& clock() { return clock_; }
  // Where write keeps the module's configuration before erasing it.
  BackupFolder& backup() { return backup_; }

 private:
  MainForm form_;
  SystemClock clock_;
  BackupFolder backup_;
  std::unique_ptr<SerialDevice> device_;
  std::unique_ptr<TracingSerialDevice> traced_;  // in front of the device only when tracing
  TCommPort port_;
  std::unique_ptr<PortEnumerator> enumerator_;
  CliDeviceHooks hooks_;
  DeviceContext context_;
};

}  // namespace ledsign::cli
