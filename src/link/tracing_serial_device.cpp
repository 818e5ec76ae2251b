/*
 * Wraps a SerialDevice, forwarding every call unchanged and returning its result, while writing
 * time-stamped trace lines. Received bytes are held back and printed sixteen to a line, and a run
 * of empty waits is held as one silence note. Flush writes both out before any other kind of line,
 * which keeps the trace in time order. When a decoder is given, it is fed the bytes sent and
 * received, and at write, purge and close it is told to report and drop a half-read answer; at
 * open its report is dropped unprinted.
 */
#include "link/tracing_serial_device.h"

#include <algorithm>

#include "common/text.h"
#include "link/comm_error.h"

namespace ledsign {

TracingSerialDevice::TracingSerialDevice(SerialDevice& device, TraceSink& sink, Clock& clock,
                                         std::unique_ptr<TraceFrameDecoder> decoder)
    : device_(device),
      sink_(sink),
      clock_(clock),
      decoder_(std::move(decoder)),
      start_ms_(clock.NowMs()) {
  // The legend is always the trace's first line.
  sink_.WriteLine(
      "# serial trace: milliseconds since the start; >> bytes sent, << bytes received (hex "
      "|text|); >= <= the frame or answer they make; -- port events; !! errors");
}

TracingSerialDevice::~TracingSerialDevice() {
  // Bytes or a silence still held back would otherwise be lost when the wrapper is destroyed.
  Flush();
}

std::int64_t TracingSerialDevice::Elapsed() {
  return clock_.NowMs() - start_ms_;
}

void TracingSerialDevice::Line(std::int64_t time, const char* tag, const std::string& text) {
  // "%8lld" right-aligns the time in eight columns, so 1234 ms prints as "    1234".
  sink_.WriteLine(Format("%8lld %s %s", static_cast<long long>(time), tag, text.c_str()));
}

void TracingSerialDevice::Flush() {
  if (!received_.empty()) {
    // Held bytes carry the time their first byte arrived, not the time of the flush.
    Bytes(received_time_, "<<", received_);
    received_.clear();
  }
  // The silence note is written only once something else is to be written. Its length runs from
  // the start of the first empty wait to now.
  if (silent_) {
    silent_ = false;
    const std::int64_t now = Elapsed();
    Line(now, "--",
         Format("nothing received for %lld ms", static_cast<long long>(now - silent_since_)));
  }
}

void TracingSerialDevice::Error(const std::string& call, int error) {
  Flush();
  Line(Elapsed(), "!!",
       Format("%s failed: %s (errno %d)", call.c_str(), OsErrorText(error).c_str(), error));
}

void TracingSerialDevice::Bytes(std::int64_t time, const char* tag,
                                std::span<const std::uint8_t> bytes) {
  // Example: 40 bytes make three lines, of 16, 16 and 8 bytes.
  for (std::size_t at = 0; at < bytes.size(); at += kBytesPerLine) {
    const auto part = bytes.subspan(at, std::min(kBytesPerLine, bytes.size() - at));
    std::string hex;
    std::string printable;
    for (const std::uint8_t byte : part) {
      hex += Format("%02X ", byte);
      // Any byte outside printable ASCII shows as '.'.
      printable.push_back(byte >= 0x20 && byte < 0x7F ? static_cast<char>(byte) : '.');
    }
    // Pads the hex column to three characters per byte, 48 in all, so the bars of a short last
    // line line up with those of full lines.
    hex.resize(kBytesPerLine * 3, ' ');
    Line(time, tag, hex + "|" + printable + "|");
  }
}

void TracingSerialDevice::Decoded(const char* tag, const std::vector<std::string>& lines) {
  if (lines.empty())
    return;
  // Held-back bytes go out before the decoded lines, so a frame line follows the bytes that
  // completed it.
  Flush();
  const std::int64_t now = Elapsed();
  for (const std::string& line : lines)
    Line(now, tag, line);
}

int TracingSerialDevice::Open(const std::string& path) {
  Flush();
  const int error = device_.Open(path);
  if (error != 0) {
    Error("open " + path, error);
    return error;
  }
  path_ = path;
  // A fresh port starts with no half-read answer; whatever the decoder held is dropped without a
  // line.
  if (decoder_)
    decoder_->Discard();
  Line(Elapsed(), "--", "open " + path);
  return 0;
}

int TracingSerialDevice::ReadLineSettings() {
  const int error = device_.ReadLineSettings();
  if (error != 0)
    Error("read line settings of " + path_, error);
  return error;
}

int TracingSerialDevice::ApplyLineSettings(int baud) {
  Flush();
  const int error = device_.ApplyLineSettings(baud);
  if (error != 0)
    Error(Format("line settings %d baud", baud), error);
  else
    Line(Elapsed(), "--", Format("line settings %d baud 8N1", baud));
  return error;
}

int TracingSerialDevice::BytesWaiting(int& count) {
  // Asked before every byte: only a failure is worth a line.
  const int error = device_.BytesWaiting(count);
  if (error != 0)
    Error("bytes waiting", error);
  return error;
}

int TracingSerialDevice::WaitReadable(int timeout_ms, bool& readable) {
  const std::int64_t began = Elapsed();
  const int error = device_.WaitReadable(timeout_ms, readable);
  if (error != 0) {
    Error("wait for bytes", error);
  } else if (!readable && !silent_) {
    // A silent line is polled many times over; one line says how long it stayed silent.
    silent_ = true;
    // The silence is dated from the start of the first empty wait, not its end.
    silent_since_ = began;
  }
  return error;
}

int TracingSerialDevice::Read(std::uint8_t* buffer, std::size_t size, std::size_t& got) {
  const int error = device_.Read(buffer, size, got);
  if (error != 0) {
    Error("read", error);
    return error;
  }
  if (got == 0)
    return 0;
  const std::span<const std::uint8_t> bytes(buffer, got);
  // The first byte after a silence closes the silence note first, so the bytes are logged after
  // it.
  if (silent_) {
    Flush();
  }
  for (const std::uint8_t byte : bytes) {
    // A hex line takes the time of its first byte.
    if (received_.empty())
      received_time_ = Elapsed();
    received_.push_back(byte);
    // A full line is written at once; fewer bytes wait for the next flush.
    if (received_.size() == kBytesPerLine)
      Flush();
  }
  if (decoder_)
    Decoded("<=", decoder_->Received(bytes));
  return 0;
}

int TracingSerialDevice::Write(const std::uint8_t* buffer, std::size_t size) {
  Flush();
  // A new send ends any answer begun, so its partial state is reported under "<=" before the ">>"
  // lines.
  if (decoder_)
    Decoded("<=", decoder_->Discard());
  const std::span<const std::uint8_t> bytes(buffer, size);
  // Bytes are logged before the write, so they appear even when the write fails.
  Bytes(Elapsed(), ">>", bytes);
  const int error = device_.Write(buffer, size);
  if (error != 0) {
    Error(Format("write of %zu bytes", size), error);
    return error;
  }
  if (decoder_)
    Decoded(">=", decoder_->Sent(bytes));
  return 0;
}

int TracingSerialDevice::Purge() {
  Flush();
  if (decoder_)
    Decoded("<=", decoder_->Discard());
  // Bytes the purge throws away never reach the host; their number tells of a line that talked
  // out of turn.
  int waiting = 0;
  // The count is taken before the purge discards it; if it cannot be asked, the line just says
  // "purge".
  if (device_.BytesWaiting(waiting) != 0)
    waiting = 0;
  const int error = device_.Purge();
  if (error != 0)
    Error("purge", error);
  else if (waiting > 0)
    Line(Elapsed(), "--",
         Format("purge, %d byte%s waiting discarded", waiting, waiting == 1 ? "" : "s"));
  else
    Line(Elapsed(), "--", "purge");
  return error;
}

int TracingSerialDevice::Close() {
  Flush();
  if (decoder_)
    Decoded("<=", decoder_->Discard());
  const int error = device_.Close();
  if (error != 0)
    Error("close " + path_, error);
  else
    Line(Elapsed(), "--", "close " + path_);
  return error;
}

}  // namespace ledsign
