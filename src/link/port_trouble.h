#pragma once
// Why a serial port does not open and what the user can do about it. Every text that turns an
// operating-system error into a cause and a fix lives here, so that the module search and the
// port check give the same advice.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "link/comm_error.h"

namespace ledsign {

// A process that has a device open.
struct PortHolder {
  int pid = 0;
  std::string name;  // the process's command name, e.g. "ModemManager"

  friend bool operator==(const PortHolder&, const PortHolder&) = default;
};

// What the system says about a device beyond an error number.
struct PortFacts {
  std::string group;                  // the device's group, e.g. "dialout"; empty when unknown
  bool session_in_group = false;      // this login already has that group
  bool user_listed_in_group = false;  // the group database names the user (next login has it)
  std::vector<PortHolder> holders;    // other processes that have the device open
};

class PortFactsSource {
 public:
  virtual ~PortFactsSource() = default;
  virtual PortFacts FactsAbout(const std::string& device_path) = 0;
};

struct PortTrouble {
  std::string cause;  // "permission denied"
  std::string fix;    // what to do, with the exact command where there is one; may be empty

  friend bool operator==(const PortTrouble&, const PortTrouble&) = default;
};

// The cause and fix of a port operation that failed with the port error `code` (an
// ECommError code) and the operating system's error number `os_error`.
PortTrouble OpenTrouble(CommErrorCode code, int os_error, const std::string& device_path,
                        const PortFacts& facts);

// The Windows advice where it differs from the Linux one: Windows opens a COM port for one program
// at a time and answers any other with "access denied" (which the device reports as EBUSY), and
// the ports are found in the Device Manager. nullopt where OpenTrouble gives the same on both.
std::optional<PortTrouble> WindowsOpenTrouble(int os_error);

// How to stop a process that is known to take serial adapters (ModemManager, brltty); empty for
// any other process.
std::string HolderFix(const PortHolder& holder);

// "ModemManager (pid 812), minicom (pid 4410)"
std::string HoldersText(const std::vector<PortHolder>& holders);

}  // namespace ledsign
