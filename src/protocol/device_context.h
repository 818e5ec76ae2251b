#pragma once
// Everything a device operation works with: the link (port, clock, hooks, link error flag, probe
// mode), the sequence byte, the transfer block, waiting mode, the ports to search and what the
// last search found. The program keeps one; tests make fresh ones.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "image/config_image.h"
#include "link/port_enumerator.h"
#include "link/serial_link.h"
#include "protocol/device_hooks.h"
#include "protocol/overall_progress.h"

namespace ledsign {

// Why a port of the module search did not lead to the module.
struct PortAttempt {
  enum class Failure { kPermissionDenied, kBusy, kCannotOpen, kNoAnswer };
  std::string path;
  Failure failure = Failure::kNoAnswer;
  std::string os_text;  // for kCannotOpen: the operating system's words
  int os_error = 0;     // the operating system's error number when the port did not open
  // The port list's readable name for the port ("USB Serial Port"); may be empty.
  std::string description = {};

  friend bool operator==(const PortAttempt&, const PortAttempt&) = default;
};

class DeviceContext;

// Held for the length of one device operation; a second one cannot start meanwhile.
class OperationScope {
 public:
  explicit OperationScope(DeviceContext& context);
  OperationScope(OperationScope&& other) noexcept;
  OperationScope& operator=(OperationScope&&) = delete;
  OperationScope(const OperationScope&) = delete;
  OperationScope& operator=(const OperationScope&) = delete;
  ~OperationScope();

 private:
  DeviceContext* context_;
};

class DeviceContext {
 public:
  DeviceContext(TCommPort& port, Clock& clock, DeviceHooks& hooks, PortEnumerator& enumerator);
  DeviceContext(const DeviceContext&) = delete;
  DeviceContext& operator=(const DeviceContext&) = delete;

  SerialLink& link() { return link_; }
  TCommPort& port() { return link_.port(); }
  Clock& clock() { return link_.clock(); }
  DeviceHooks& hooks() { return hooks_; }
  PortEnumerator& enumerator() { return enumerator_; }
  // The running operation's overall progress; fed with every byte on the line.
  OverallProgressTracker& overall() { return overall_; }

  // Devices given by the user replace the enumerated list when not empty.
  void set_port_list(std::vector<std::string> paths) { port_list_ = std::move(paths); }
  const std::vector<std::string>& port_list() const { return port_list_; }

  // The value carried by the frame sent last; 0x80 before the first.
  std::uint8_t sequence() const { return sequence_; }
  std::uint8_t AdvanceSequence();

  TransferBlock& transfer_block() { return transfer_block_; }
  // Changes only the status texts of WriteBank.
  bool waiting_mode() const { return waiting_mode_; }
  void set_waiting_mode(bool on) { waiting_mode_ = on; }

  std::vector<PortAttempt>& last_search() { return last_search_; }

  bool busy() const { return busy_; }
  // nullopt while another operation runs.
  std::optional<OperationScope> TryBeginOperation();

 private:
  friend class OperationScope;

  SerialLink link_;
  DeviceHooks& hooks_;
  PortEnumerator& enumerator_;
  std::vector<std::string> port_list_;
  std::uint8_t sequence_ = 0x80;
  TransferBlock transfer_block_{};
  bool waiting_mode_ = false;
  std::vector<PortAttempt> last_search_;
  bool busy_ = false;
  OverallProgressTracker overall_;
};

}  // namespace ledsign
