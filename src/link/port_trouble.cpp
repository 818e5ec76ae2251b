/*
 * Maps a failed port operation to a cause and a fix for the user. On Windows OpenTrouble first
 * asks WindowsOpenTrouble, then chooses by error number. Permission and busy errors get advice
 * built from the PortFacts gathered about the device, and a missing, non-serial or unresponsive
 * device gets fixed advice. Any other number falls back to the port error's own meaning. HolderFix
 * and HoldersText turn the processes holding a device into advice and a list, and BusyTrouble uses
 * both.
 */
#include "link/port_trouble.h"

#include <cerrno>
#include <optional>

#include "common/text.h"
#include "link/comm_error.h"

namespace ledsign {
namespace {

constexpr const char* kSerialGroup = "dialout";

PortTrouble PermissionTrouble(const std::string& path, const PortFacts& facts) {
  PortTrouble trouble{"permission denied", ""};
  // With root as the device's group, joining that group is not suggested; the advice names the
  // usual serial group instead.
  if (facts.group == "root") {
    trouble.fix = Format(
        "only root may open it (ls -l %s); the module's adapter is normally in the '%s' group",
        path.c_str(), kSerialGroup);
    return trouble;
  }
  // An unknown (empty) group is named as dialout in the advice.
  const std::string group = facts.group.empty() ? kSerialGroup : facts.group;
  // The branches follow the login's state. Already in the group means the device's mode is at
  // fault, and listed but not in this session means a new login is needed. Neither means the user
  // must be added.
  if (facts.session_in_group) {
    trouble.fix = Format("the '%s' group may not read and write it; check with: ls -l %s",
                         group.c_str(), path.c_str());
  } else if (facts.user_listed_in_group) {
    trouble.fix = Format(
        "the user is in the '%s' group, but this login began before that: log out and in "
        "again (or start a shell with the group: newgrp %s)",
        group.c_str(), group.c_str());
  } else {
    trouble.fix = Format(
        "add the user to the '%s' group: sudo usermod -aG %s $USER, then log "
        "out and in again",
        group.c_str(), group.c_str());
  }
  return trouble;
}

PortTrouble BusyTrouble(const std::string& path, const PortFacts& facts) {
  // With no holder known, only the commands to find one are given.
  if (facts.holders.empty())
    return {"busy: another program is using the port",
            Format("close that program; see which one with: sudo fuser -v %s (or: sudo lsof %s)",
                   path.c_str(), path.c_str())};
  PortTrouble trouble{"busy: held by " + HoldersText(facts.holders), ""};
  // The first holder with known advice, in list order, gives the fix: holders minicom then
  // ModemManager give the ModemManager advice.
  for (const PortHolder& holder : facts.holders) {
    trouble.fix = HolderFix(holder);
    if (!trouble.fix.empty())
      return trouble;
  }
  // No holder had known advice, so the first one is named with a kill of its pid; holders is not
  // empty here.
  const PortHolder& first = facts.holders.front();
  trouble.fix = Format("close %s, or end it: kill %d", first.name.c_str(), first.pid);
  return trouble;
}

}  // namespace

// Covers only busy or refused and missing devices; every other number gives nullopt, so
// OpenTrouble applies its shared cases.
std::optional<PortTrouble> WindowsOpenTrouble(int os_error) {
  switch (os_error) {
    case EACCES:
    case EPERM:
    case EBUSY:
      return PortTrouble{"busy or no permission: another program is using the port",
                         "close the program that has it open (a terminal program, another copy "
                         "of ledsign, the adapter's own tool), then try again"};
    case ENOENT:
    case ENODEV:
    case ENXIO:
      return PortTrouble{"not present (" + OsErrorText(os_error) + ")",
                         "plug the adapter in and look for its COM port with: ledsign-cli ports "
                         "(or in the Device Manager under Ports (COM & LPT))"};
    default:
      return std::nullopt;
  }
}

PortTrouble OpenTrouble(CommErrorCode code, int os_error, const std::string& device_path,
                        const PortFacts& facts) {
#ifdef _WIN32
  // On Windows its advice wins wherever it has one, so permission and busy errors never reach the
  // PortFacts-based advice there.
  if (std::optional<PortTrouble> trouble = WindowsOpenTrouble(os_error))
    return *trouble;
#endif
  switch (os_error) {
    case EACCES:
    case EPERM:
      return PermissionTrouble(device_path, facts);
    case EBUSY:
      return BusyTrouble(device_path, facts);
    case ENOENT:
    case ENODEV:
    case ENXIO:
      return {"not present (" + OsErrorText(os_error) + ")",
              "plug the adapter in and look for its name with: ls /dev/serial/by-id; an adapter "
              "that vanishes right after plugging in is taken by brltty: sudo apt-get remove "
              "brltty"};
    // PosixSerialDevice::Open returns ENOTTY for a path that is not a terminal character device.
    case ENOTTY:
      return {"not a serial device",
              "name the module's serial port with --port (ledsign-cli ports lists the ports)"};
    case EIO:
      return {"input/output error: the device does not respond",
              "unplug the adapter and plug it in again"};
    default:
      break;
  }
  // Fallback for any other number. For example, kSetSettings with EINVAL, which is what
  // ApplyLineSettings returns for a rate BaudConstant does not know, gives "the line settings are
  // refused: " followed by the system's text, plus the line-settings fix.
  std::string cause = CommErrorMeaning(code);
  if (os_error != 0)
    cause += ": " + OsErrorText(os_error);
  std::string fix;
  // Only the two settings codes get a fix; every other code here leaves fix empty.
  if (code == CommErrorCode::kSetSettings || code == CommErrorCode::kGetSettings)
    fix =
        "the device does not take the module's line settings (19200 baud, 8N1); check that it "
        "is a serial port";
  return {cause, fix};
}

std::string HolderFix(const PortHolder& holder) {
  // Matched on the exact command name; any other name, including a differently cased one, gets an
  // empty text.
  if (holder.name == "ModemManager")
    return "ModemManager tries every new serial port as a modem; stop it: sudo systemctl stop "
           "ModemManager (keep it off with: sudo systemctl disable ModemManager)";
  if (holder.name == "brltty")
    return "brltty takes USB serial adapters for braille displays; remove it: sudo apt-get "
           "remove brltty (or stop it: sudo systemctl stop brltty-udev.service brltty.service)";
  return {};
}

std::string HoldersText(const std::vector<PortHolder>& holders) {
  std::string text;
  for (const PortHolder& holder : holders) {
    // The separator goes before every entry but the first, and an empty list gives an empty text.
    if (!text.empty())
      text += ", ";
    text += Format("%s (pid %d)", holder.name.c_str(), holder.pid);
  }
  return text;
}

}  // namespace ledsign
