// ledsign-cli ports [--probe]
//
// Each serial port, whether it opens, and when it does not, why and what to do about it; with
// --probe also whether the module answers there.

#include "app/command.h"
#include "common/clock.h"
#include "link/comm_port.h"
#include "link/system_ports.h"
#include "protocol/frame_trace.h"
#include "protocol/port_check.h"

namespace ledsign::cli {

int RunPorts(CommandContext& context) {
  bool probe = false;
  for (const std::string& arg : context.args) {
    if (arg != "--probe")
      return UsageError(context, "usage: ports [--probe]");
    probe = true;
  }
  const std::unique_ptr<SerialDevice> device = MakeSystemSerialDevice();
  SystemClock clock;
  const auto traced = TracedDevice(*device, context.trace, clock);
  TCommPort port(traced ? static_cast<SerialDevice&>(*traced) : *device);
  SilentDeviceHooks hooks;
  const std::unique_ptr<PortEnumerator> enumerator = MakeSystemPortEnumerator();
  const std::unique_ptr<PortFactsSource> facts = MakeSystemPortFacts();
  DeviceContext device_context(port, clock, hooks, *enumerator);
  device_context.set_port_list(context.options.ports);

  const std::vector<PortReport> reports = CheckPorts(device_context, *facts, probe);
  if (reports.empty()) {
    std::fprintf(context.out,
                 "No serial port was found. Connect the module's adapter, or name "
                 "its device with --port.\n");
    return kExitFailed;
  }
  for (const PortReport& report : reports) {
    for (const std::string& line : PortReportLines(report))
      std::fprintf(context.out, "%s\n", line.c_str());
  }
  return PortCheckSucceeded(reports, probe) ? kExitOk : kExitFailed;
}

}  // namespace ledsign::cli
