#pragma once
// Turns the traced byte streams into one line per frame, acknowledgement or reply. The serial
// link knows nothing of frames, so the program hands the trace a decoder from the protocol layer.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace ledsign {

class TraceFrameDecoder {
 public:
  virtual ~TraceFrameDecoder() = default;
  // A line for every frame that `bytes`, sent by the host, complete.
  virtual std::vector<std::string> Sent(std::span<const std::uint8_t> bytes) = 0;
  // A line for every answer that `bytes`, received, complete; an answer may arrive in pieces.
  virtual std::vector<std::string> Received(std::span<const std::uint8_t> bytes) = 0;
  // The receive queue was discarded, the port closed, or the host sends again: what was begun of
  // an answer is reported and forgotten.
  virtual std::vector<std::string> Discard() = 0;
};

}  // namespace ledsign
