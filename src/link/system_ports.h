#pragma once
// The serial device, the list of ports and the facts about a port that will not open, as the
// system the program runs on provides them. Each platform has its own source file making them
// (system_ports_posix.cpp; on Windows system_ports_windows.cpp), chosen by the build, so that
// the programs name no platform's classes.

#include <memory>

#include "link/port_enumerator.h"
#include "link/port_trouble.h"
#include "link/serial_device.h"

namespace ledsign {

std::unique_ptr<SerialDevice> MakeSystemSerialDevice();
std::unique_ptr<PortEnumerator> MakeSystemPortEnumerator();
std::unique_ptr<PortFactsSource> MakeSystemPortFacts();

}  // namespace ledsign
