/*
 * Builds the POSIX-side implementations for this build: the POSIX serial device, the sysfs port
 * list and the /proc-based port facts, each owned by the caller.
 */
#include "link/posix_serial_device.h"
#include "link/sysfs_port_enumerator.h"
#include "link/system_port_facts.h"
#include "link/system_ports.h"

namespace ledsign {

std::unique_ptr<SerialDevice> MakeSystemSerialDevice() {
  return std::make_unique<PosixSerialDevice>();
}

std::unique_ptr<PortEnumerator> MakeSystemPortEnumerator() {
  return std::make_unique<SysfsPortEnumerator>();
}

std::unique_ptr<PortFactsSource> MakeSystemPortFacts() {
  return std::make_unique<SystemPortFacts>();
}

}  // namespace ledsign
