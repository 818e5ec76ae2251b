#include "link/serial_link.h"

namespace ledsign {

bool SerialLink::SendRaw(std::span<const std::uint8_t> bytes) {
  if (!port_.IsOpen())
    return false;
  port_.WriteBlock(bytes.data(), bytes.size());
  hooks_.SetProgressPosition(hooks_.ProgressPosition() + static_cast<int>(bytes.size()));
  Observe(bytes.size());
  return true;
}

bool SerialLink::WaitForByte(int& empty_polls, int limit, WaitKind kind, int wait_ms) {
  hooks_.ProcessPendingEvents();
  if (kind == WaitKind::kPrecise) {
    clock_.PreciseWaitMs(wait_ms);
  } else if (empty_polls < limit) {
    // Wakes the moment a byte arrives, so a complete answer is taken at once while a silent line
    // still costs the full wait.
    if (port_.WaitReadable(wait_ms))
      return true;
  } else {
    // The last wait: the read gives up after it, whatever arrives meanwhile.
    clock_.SleepMs(wait_ms);
  }
  ++empty_polls;
  return empty_polls <= limit;
}

void SerialLink::GiveUp(bool show_message) {
  port_.Purge();
  if (show_message) {
    hooks_.ShowMessage(PlainMessage(kTransmitError));
    hooks_.SetStatus(kStatusReady);
    hooks_.SetProgressPosition(0);
  }
  link_error_ = true;
}

bool SerialLink::ReadExactly(std::span<std::uint8_t> buffer, int limit, WaitKind kind, int wait_ms,
                             bool message_on_timeout) {
  if (!port_.IsOpen())
    return false;
  std::size_t stored = 0;
  int empty_polls = 0;
  while (stored < buffer.size()) {
    if (port_.BytesWaiting() > 0) {
      buffer[stored++] = port_.ReadByte();
      Observe(1);
      empty_polls = 0;
      continue;
    }
    if (!WaitForByte(empty_polls, limit, kind, wait_ms)) {
      GiveUp(message_on_timeout);
      return false;
    }
  }
  return true;
}

bool SerialLink::ReadCount(std::span<std::uint8_t> buffer) {
  // While probing, a silent port is normal: it is skipped without a message.
  return ReadExactly(buffer, kPollLimit, WaitKind::kSleep,
                     probe_mode_ ? kProbePollWaitMs : kPollWaitMs, !probe_mode_);
}

bool SerialLink::ReadCountPrecise(std::span<std::uint8_t> buffer, int wait_ms) {
  return ReadExactly(buffer, kPrecisePollLimit, WaitKind::kPrecise, wait_ms, false);
}

bool SerialLink::ReadReply(std::span<std::uint8_t> buffer, std::size_t& stored) {
  stored = 0;
  if (!port_.IsOpen())
    return false;
  int empty_polls = 0;
  const std::int64_t started = clock_.NowMs();
  for (;;) {
    if (clock_.NowMs() - started > kReplyLimitMs) {
      GiveUp(true);  // a line that keeps talking without ever ending the reply
      return false;
    }
    if (port_.BytesWaiting() > 0) {
      const std::uint8_t byte = port_.ReadByte();
      Observe(1);
      empty_polls = 0;
      if (byte == kEndByte) {
        if (stored >= kReplyMinimumBeforeEnd)
          return true;
        continue;  // too early to be the end: dropped
      }
      if (stored == buffer.size()) {
        GiveUp(true);  // longer than the buffer: never stored past it
        return false;
      }
      buffer[stored++] = byte;
      hooks_.SetProgressPosition(hooks_.ProgressPosition() + 1);
      continue;
    }
    if (!WaitForByte(empty_polls, kPollLimit, WaitKind::kSleep, kPollWaitMs)) {
      GiveUp(true);
      return false;
    }
  }
}

}  // namespace ledsign
