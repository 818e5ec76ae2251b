#pragma once
// The frames of the module's link as a trace shows them: one line per frame the host sends and per
// acknowledgement or reply the module gives. The decoder only reads fields: it reports what a
// frame says, and what looks wrong in it, without deciding for the program what is valid.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "common/clock.h"
#include "link/serial_device.h"
#include "link/trace_frame_decoder.h"
#include "link/trace_sink.h"
#include "link/tracing_serial_device.h"

namespace ledsign {

class FrameTraceDecoder : public TraceFrameDecoder {
 public:
  std::vector<std::string> Sent(std::span<const std::uint8_t> bytes) override;
  std::vector<std::string> Received(std::span<const std::uint8_t> bytes) override;
  std::vector<std::string> Discard() override;

 private:
  enum class Awaiting { kNothing, kAcknowledgement, kReply };

  std::vector<std::uint8_t> sent_;      // a frame begun, up to its end byte
  std::vector<std::uint8_t> received_;  // an answer begun
  Awaiting awaiting_ = Awaiting::kNothing;
  std::size_t stray_ = 0;  // bytes received that answer no frame
};

// One line for a host frame: everything before its end byte, still stuffed.
std::string DescribeHostFrame(std::span<const std::uint8_t> stuffed);
// One line for a read reply: everything before its end byte, still stuffed.
std::string DescribeReply(std::span<const std::uint8_t> stuffed);

// The recorder, decoding frames, in front of `device` when the run is traced; nothing when `sink`
// is null, so that an untraced run pays nothing for it.
std::unique_ptr<TracingSerialDevice> TracedDevice(SerialDevice& device, TraceSink* sink,
                                                  Clock& clock);

}  // namespace ledsign
