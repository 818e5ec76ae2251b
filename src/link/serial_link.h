#pragma once
// The link as the device operations use it: the port, the clock, the window hooks, the link
// error flag and probe mode, and the timed reads that wait for the module's bytes.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

#include "common/clock.h"
#include "link/comm_port.h"
#include "link/link_hooks.h"

namespace ledsign {

// Waits and poll limits of the timed reads.
inline constexpr int kPollWaitMs = 50;
inline constexpr int kProbePollWaitMs = 3;
inline constexpr int kPrecisePollWaitMs = 2;
inline constexpr int kPollLimit = 100;          // ReadCount, ReadReply: 101 waits
inline constexpr int kPrecisePollLimit = 1000;  // ReadCountPrecise: 1001 waits
// A reply's end byte counts only once this many bytes have been stored.
inline constexpr std::size_t kReplyMinimumBeforeEnd = 15;
inline constexpr std::uint8_t kEndByte = 0x03;
// A reply may take this long in all, however its bytes trickle in, so that a line that never
// stops sending cannot hold the program. About twice the longest real reply: the full 5.05 s a
// first byte may take, then a 4100-byte read with every byte stuffed (8233 bytes at 1920 bytes/s,
// 4.3 s).
inline constexpr int kReplyLimitMs = 20000;

class SerialLink {
 public:
  SerialLink(TCommPort& port, Clock& clock, LinkHooks& hooks)
      : port_(port), clock_(clock), hooks_(hooks) {}

  TCommPort& port() { return port_; }
  Clock& clock() { return clock_; }
  LinkHooks& hooks() { return hooks_; }

  // Set by any failed transfer step; cleared only by the operations.
  bool link_error() const { return link_error_; }
  void set_link_error(bool value) { link_error_ = value; }
  void ClearLinkError() { link_error_ = false; }
  // Set only while the module search waits for its probe's acknowledgement.
  bool probe_mode() const { return probe_mode_; }
  void set_probe_mode(bool value) { probe_mode_ = value; }
  // Told how many bytes went over the line, either way, whenever some did.
  void set_traffic_observer(std::function<void(std::size_t)> observer) {
    traffic_observer_ = std::move(observer);
  }

  // Writes the buffer and advances the progress bar by its length; false when the port is closed.
  bool SendRaw(std::span<const std::uint8_t> bytes);
  // Exactly buffer.size() bytes, 50 ms between empty polls (3 ms in probe mode).
  bool ReadCount(std::span<std::uint8_t> buffer);
  // Exactly buffer.size() bytes, precise 2 ms waits, no message on giving up.
  bool ReadCountPrecise(std::span<std::uint8_t> buffer, int wait_ms = kPrecisePollWaitMs);
  // One reply frame up to its end byte (not stored); `stored` is how many bytes were stored. A
  // reply that does not fit the buffer, or is not complete within kReplyLimitMs, ends the read as
  // a transfer error.
  bool ReadReply(std::span<std::uint8_t> buffer, std::size_t& stored);

 private:
  enum class WaitKind { kSleep, kPrecise };
  // Lets the window run, then waits up to `wait_ms`; a wait that ends without a byte counts as an
  // empty poll. Returns false once the empty polls exceed `limit`.
  bool WaitForByte(int& empty_polls, int limit, WaitKind kind, int wait_ms);
  void GiveUp(bool show_message);
  void Observe(std::size_t bytes) {
    if (traffic_observer_)
      traffic_observer_(bytes);
  }
  // Reads exactly buffer.size() bytes, polling as the timed reads do.
  bool ReadExactly(std::span<std::uint8_t> buffer, int limit, WaitKind kind, int wait_ms,
                   bool message_on_timeout);

  TCommPort& port_;
  Clock& clock_;
  LinkHooks& hooks_;
  bool link_error_ = false;
  bool probe_mode_ = false;
  std::function<void(std::size_t)> traffic_observer_;
};

}  // namespace ledsign
