/*
 * Builds, escapes and un-escapes the frames exchanged with the module. BuildFrame lays out the raw
 * frame with its checksum, EncodeFrame stuffs it and appends the end byte, and Unstuff and
 * ReplyData undo the stuffing on replies. NextSequence steps the sequence byte carried by each
 * frame.
 */
#include "protocol/frame.h"

#include <cstring>

namespace ledsign {

std::vector<std::uint8_t> BuildFrame(std::uint8_t sequence, std::uint8_t command,
                                     std::uint32_t address, std::uint16_t count,
                                     std::span<const std::uint8_t> data) {
  std::vector<std::uint8_t> frame;
  frame.reserve(kFrameHeaderSize + data.size() + 2);
  // The length field is count + 10 kept to 16 bits: count 0 gives 10, 2054 gives 2064, and a count
  // above 0xFFF5 wraps.
  const unsigned length = (count + 10u) & 0xFFFFu;
  frame.push_back(kStartByte);
  frame.push_back(sequence);
  frame.push_back(static_cast<std::uint8_t>(length));
  frame.push_back(static_cast<std::uint8_t>(length >> 8));
  frame.push_back(command);
  frame.push_back(static_cast<std::uint8_t>(command ^ 0xFF));
  // strlen leaves out the terminating zero of the signature.
  frame.insert(frame.end(), kFrameSignature, kFrameSignature + std::strlen(kFrameSignature));
  // Only the low three address bytes go out, least significant first: 0x90000 gives 00 00 09, then
  // its complement FF FF F6.
  for (int shift = 0; shift < 24; shift += 8)
    frame.push_back(static_cast<std::uint8_t>(address >> shift));
  for (int shift = 0; shift < 24; shift += 8)
    frame.push_back(static_cast<std::uint8_t>((address >> shift) ^ 0xFF));
  frame.push_back(static_cast<std::uint8_t>(count));
  frame.push_back(static_cast<std::uint8_t>(count >> 8));
  frame.insert(frame.end(), data.begin(), data.end());
  unsigned sum = 0;
  // Sums every byte from the start byte on, before stuffing; the low 16 bits go out least
  // significant first.
  for (const std::uint8_t byte : frame)
    sum += byte;
  frame.push_back(static_cast<std::uint8_t>(sum));
  frame.push_back(static_cast<std::uint8_t>(sum >> 8));
  return frame;
}

std::vector<std::uint8_t> Stuff(std::span<const std::uint8_t> bytes) {
  std::vector<std::uint8_t> out;
  out.reserve(bytes.size() + bytes.size() / 8 + 2);
  for (const std::uint8_t byte : bytes) {
    // 0x03 ends a frame, so it may not appear inside one, and the escape byte itself must be
    // escaped: 0x03 becomes 1B FC.
    if (byte == 0x03 || byte == kEscapeByte) {
      out.push_back(kEscapeByte);
      out.push_back(static_cast<std::uint8_t>(byte ^ 0xFF));
    } else {
      out.push_back(byte);
    }
  }
  return out;
}

std::vector<std::uint8_t> Unstuff(std::span<const std::uint8_t> bytes) {
  std::vector<std::uint8_t> out;
  out.reserve(bytes.size());
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    if (bytes[n] == kEscapeByte) {
      // A trailing escape with nothing after it is dropped.
      if (n + 1 == bytes.size())
        break;
      out.push_back(static_cast<std::uint8_t>(bytes[++n] ^ 0xFF));
    } else {
      out.push_back(bytes[n]);
    }
  }
  return out;
}

std::vector<std::uint8_t> EncodeFrame(std::span<const std::uint8_t> frame) {
  std::vector<std::uint8_t> out = Stuff(frame);
  out.push_back(0x03);
  return out;
}

std::vector<std::uint8_t> ReplyData(std::span<const std::uint8_t> raw_reply, std::size_t count) {
  const std::vector<std::uint8_t> reply = Unstuff(raw_reply);
  std::vector<std::uint8_t> data(count, 0);
  // Stops at the reply's end, leaving the rest of the count as zeros.
  for (std::size_t n = 0; n < count && kReplyDataOffset + n < reply.size(); ++n)
    data[n] = reply[kReplyDataOffset + n];
  return data;
}

std::uint8_t NextSequence(std::uint8_t current) {
  const unsigned next = current + 1u;
  // 0xFE steps to 0x80, so 0xFF is never produced; a context starting at 0x80 sends 0x81 first.
  return next >= 0xFF ? 0x80 : static_cast<std::uint8_t>(next);
}

}  // namespace ledsign
