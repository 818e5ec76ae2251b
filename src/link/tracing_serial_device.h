#pragma once
// A serial device that records what passes through another one: every byte sent and received
// (time, direction, hex and printable text), a decoded line per frame and answer, the opening and
// closing of ports, and every error with the operating system's text. It is put in front of the
// real device only when a trace is asked for, so that a run without one pays nothing.
//
// A line is "TIME TAG TEXT": TIME is milliseconds since the trace began, right-aligned in eight
// columns; TAG is ">>" for bytes sent, "<<" for bytes received (up to 16 a line, then the
// printable ones between bars), ">=" and "<=" for the frame or answer those bytes make, "--" for
// port events and "!!" for errors.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "common/clock.h"
#include "link/serial_device.h"
#include "link/trace_frame_decoder.h"
#include "link/trace_sink.h"

namespace ledsign {

class TracingSerialDevice : public SerialDevice {
 public:
  // `device`, `sink` and `clock` stay owned by the caller; `decoder` may be null (no frame lines).
  // The trace's time starts now; its first line says how to read it.
  TracingSerialDevice(SerialDevice& device, TraceSink& sink, Clock& clock,
                      std::unique_ptr<TraceFrameDecoder> decoder);
  ~TracingSerialDevice() override;
  TracingSerialDevice(const TracingSerialDevice&) = delete;
  TracingSerialDevice& operator=(const TracingSerialDevice&) = delete;

  int Open(const std::string& path) override;
  int ReadLineSettings() override;
  int ApplyLineSettings(int baud) override;
  int BytesWaiting(int& count) override;
  int WaitReadable(int timeout_ms, bool& readable) override;
  int Read(std::uint8_t* buffer, std::size_t size, std::size_t& got) override;
  int Write(const std::uint8_t* buffer, std::size_t size) override;
  int Purge() override;
  int Close() override;

  // How many bytes a hex line holds.
  static constexpr std::size_t kBytesPerLine = 16;

 private:
  std::int64_t Elapsed();
  void Line(std::int64_t time, const char* tag, const std::string& text);
  // Writes out what is held back: received bytes not yet on a line, and a stretch of silence.
  void Flush();
  void Error(const std::string& call, int error);
  void Bytes(std::int64_t time, const char* tag, std::span<const std::uint8_t> bytes);
  void Decoded(const char* tag, const std::vector<std::string>& lines);

  SerialDevice& device_;
  TraceSink& sink_;
  Clock& clock_;
  std::unique_ptr<TraceFrameDecoder> decoder_;
  std::int64_t start_ms_;
  std::string path_;
  // Received bytes wait here until a line is full or something else happens, since the link
  // reads them one at a time.
  std::vector<std::uint8_t> received_;
  std::int64_t received_time_ = 0;
  // Waits that ended without a byte, from the first of them on.
  bool silent_ = false;
  std::int64_t silent_since_ = 0;
};

}  // namespace ledsign
