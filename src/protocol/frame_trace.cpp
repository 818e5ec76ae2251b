// What the trace reads in the bytes on the line. Numbers are little-endian.
//
// Host frame, un-stuffed:
//   0 start 0x02 | 1 sequence | 2 length (2) = count + 10 | 4 command | 5 command ^ 0xFF
//   6 "TarvexLink" (10) | 16 address (3) | 19 address ^ 0xFFFFFF (3) | 22 count (2)
//   24 data (count bytes, write 0x11 and data 0x16 frames only) | checksum (2): sum of all before
// On the line it is stuffed (0x03 -> 1B FC, 0x1B -> 1B E4, so 0x1B x stands for x ^ 0xFF) and
// followed by one end byte 0x03, the only 0x03 the host sends unstuffed.
//
// Acknowledgement, after every command but read: 4 bytes, never stuffed. Byte 1 is 0x06 when the
// command was accepted; the module fills the others (sequence, command, reason), shown as they are.
//
// Read reply: stuffed bytes up to an 0x03 that comes after at least 15 bytes (an earlier 0x03 is
// dropped by the host, and so here). Un-stuffed:
//   0 start 0x02 | 1 sequence | 2 length (2) | 4 command 0x12 | 5 0xED | 6 address (3)
//   9 address complement (3) | 12 count (2) | 14 data | checksum (2): sum of all before
// A reply whose header does not look like this is shown by its size only.

#include "protocol/frame_trace.h"

#include <cstring>

#include "common/text.h"

namespace ledsign {
namespace {

constexpr std::uint8_t kStart = 0x02;
constexpr std::uint8_t kEnd = 0x03;
constexpr std::uint8_t kEscape = 0x1B;
constexpr std::uint8_t kAccepted = 0x06;
constexpr std::uint8_t kRead = 0x12;
constexpr std::size_t kAcknowledgementSize = 4;
constexpr std::size_t kHostHeaderSize = 24;
constexpr std::size_t kReplyHeaderSize = 14;
constexpr std::size_t kReplyMinimumBeforeEnd = 15;
constexpr char kSignature[] = "TarvexLink";
constexpr std::size_t kSignatureSize = sizeof(kSignature) - 1;

std::vector<std::uint8_t> Unstuffed(std::span<const std::uint8_t> stuffed) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(stuffed.size());
  for (std::size_t i = 0; i < stuffed.size(); ++i) {
    if (stuffed[i] == kEscape && i + 1 < stuffed.size())
      bytes.push_back(static_cast<std::uint8_t>(stuffed[++i] ^ 0xFF));
    else
      bytes.push_back(stuffed[i]);
  }
  return bytes;
}

unsigned Number(const std::vector<std::uint8_t>& bytes, std::size_t at, std::size_t size) {
  unsigned value = 0;
  for (std::size_t i = size; i-- > 0;)
    value = (value << 8) | bytes[at + i];
  return value;
}

unsigned Sum(const std::vector<std::uint8_t>& bytes, std::size_t size) {
  unsigned sum = 0;
  for (std::size_t i = 0; i < size; ++i)
    sum += bytes[i];
  return sum & 0xFFFF;
}

const char* CommandName(unsigned command) {
  switch (command) {
    case 0x10:
      return "erase";
    case 0x11:
      return "write";
    case 0x12:
      return "read";
    case 0x16:
      return "data";
    case 0x18:
      return "probe";
    default:
      return "unknown";
  }
}

bool CarriesData(unsigned command) {
  return command == 0x11 || command == 0x16;
}

std::string HexBytes(std::span<const std::uint8_t> bytes) {
  std::string text;
  for (const std::uint8_t byte : bytes)
    text += Format(text.empty() ? "%02X" : " %02X", byte);
  return text;
}

// " [checksum ...]": what does not fit the layout's rules, empty when all fit.
std::string Checksum(const std::vector<std::uint8_t>& bytes, std::size_t size) {
  if (bytes.size() < size + 2)
    return "";
  const unsigned expected = Sum(bytes, size);
  const unsigned carried = Number(bytes, size, 2);
  if (expected == carried)
    return "";
  return Format(" [checksum %04X, the bytes sum to %04X]", carried, expected);
}

}  // namespace

std::string DescribeHostFrame(std::span<const std::uint8_t> stuffed) {
  const std::vector<std::uint8_t> bytes = Unstuffed(stuffed);
  if (bytes.size() < kHostHeaderSize + 2 || bytes[0] != kStart)
    return Format("not a frame: %zu bytes before the end byte", bytes.size());
  const unsigned command = bytes[4];
  const unsigned length = Number(bytes, 2, 2);
  const unsigned address = Number(bytes, 16, 3);
  const unsigned count = Number(bytes, 22, 2);
  std::string text = Format("frame %s (%02X) seq=%02X address=%06X length=%u count=%u",
                            CommandName(command), command, bytes[1], address, length, count);
  if ((bytes[5] ^ 0xFF) != command)
    text += Format(" [command complement %02X]", bytes[5]);
  if (std::memcmp(bytes.data() + 6, kSignature, kSignatureSize) != 0)
    text += " [signature wrong]";
  if ((Number(bytes, 19, 3) ^ 0xFFFFFF) != address)
    text += Format(" [address complement %06X]", Number(bytes, 19, 3));
  if (length != count + 10)
    text += " [length is not count + 10]";
  const std::size_t data = bytes.size() - kHostHeaderSize - 2;
  if (data != (CarriesData(command) ? count : 0)) {
    text += Format(" [%zu data bytes]", data);
    return text;
  }
  return text + Checksum(bytes, bytes.size() - 2);
}

std::string DescribeReply(std::span<const std::uint8_t> stuffed) {
  const std::vector<std::uint8_t> bytes = Unstuffed(stuffed);
  if (bytes.size() < kReplyHeaderSize + 2 || bytes[0] != kStart || bytes[4] != kRead ||
      bytes[5] != (kRead ^ 0xFF))
    return Format("reply of %zu bytes, header not recognised", bytes.size());
  const std::size_t data = bytes.size() - kReplyHeaderSize - 2;
  std::string text =
      Format("reply read (12) seq=%02X address=%06X length=%u count=%u data=%zu", bytes[1],
             Number(bytes, 6, 3), Number(bytes, 2, 2), Number(bytes, 12, 2), data);
  return text + Checksum(bytes, bytes.size() - 2);
}

std::vector<std::string> FrameTraceDecoder::Sent(std::span<const std::uint8_t> bytes) {
  std::vector<std::string> lines;
  for (const std::uint8_t byte : bytes) {
    if (byte != kEnd) {
      sent_.push_back(byte);
      continue;
    }
    lines.push_back(DescribeHostFrame(sent_));
    // Un-stuffed whole: a length of 0x03 or 0x1B (a read of 17 bytes) is stuffed too.
    const std::vector<std::uint8_t> head = Unstuffed(sent_);
    awaiting_ = head.size() > 4 && head[0] == kStart && head[4] == kRead
                    ? Awaiting::kReply
                    : Awaiting::kAcknowledgement;
    sent_.clear();
  }
  return lines;
}

std::vector<std::string> FrameTraceDecoder::Received(std::span<const std::uint8_t> bytes) {
  std::vector<std::string> lines;
  for (const std::uint8_t byte : bytes) {
    switch (awaiting_) {
      case Awaiting::kNothing:
        ++stray_;
        break;
      case Awaiting::kAcknowledgement:
        received_.push_back(byte);
        if (received_.size() == kAcknowledgementSize) {
          lines.push_back(Format("ack %s [%s]", received_[1] == kAccepted ? "accepted" : "refused",
                                 HexBytes(received_).c_str()));
          received_.clear();
          awaiting_ = Awaiting::kNothing;
        }
        break;
      case Awaiting::kReply:
        if (byte == kEnd && received_.size() >= kReplyMinimumBeforeEnd) {
          lines.push_back(DescribeReply(received_));
          received_.clear();
          awaiting_ = Awaiting::kNothing;
        } else if (byte != kEnd) {
          received_.push_back(byte);
        }
        break;
    }
  }
  return lines;
}

std::vector<std::string> FrameTraceDecoder::Discard() {
  std::vector<std::string> lines;
  if (awaiting_ == Awaiting::kAcknowledgement && !received_.empty())
    lines.push_back(Format("incomplete ack: %zu of 4 bytes [%s]", received_.size(),
                           HexBytes(received_).c_str()));
  else if (awaiting_ == Awaiting::kReply && !received_.empty())
    lines.push_back(Format("incomplete reply: %zu bytes, no end byte", received_.size()));
  else if (awaiting_ == Awaiting::kAcknowledgement)
    lines.push_back("no ack");
  else if (awaiting_ == Awaiting::kReply)
    lines.push_back("no reply");
  if (stray_ > 0)
    lines.push_back(Format("%zu bytes received that answer no frame", stray_));
  received_.clear();
  stray_ = 0;
  awaiting_ = Awaiting::kNothing;
  return lines;
}

std::unique_ptr<TracingSerialDevice> TracedDevice(SerialDevice& device, TraceSink* sink,
                                                  Clock& clock) {
  if (sink == nullptr)
    return nullptr;
  return std::make_unique<TracingSerialDevice>(device, *sink, clock,
                                               std::make_unique<FrameTraceDecoder>());
}

}  // namespace ledsign
