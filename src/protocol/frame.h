#pragma once
// The one frame format between the program and the module: start byte, sequence byte, length,
// command and complement, the link signature, address and complement, count, data, an additive
// checksum (little-endian), byte stuffing and the end byte.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace ledsign {

enum ModuleCommand : std::uint8_t {
  kCmdErase = 0x10,
  kCmdWrite = 0x11,
  kCmdRead = 0x12,
  kCmdData = 0x16,
  kCmdProbe = 0x18,
};

inline constexpr std::uint8_t kStartByte = 0x02;
inline constexpr std::uint8_t kEscapeByte = 0x1B;
inline constexpr std::uint8_t kAckAccepted = 0x06;
inline constexpr std::size_t kAckSize = 4;
inline constexpr char kFrameSignature[] = "TarvexLink";  // ten characters, sent without the zero
inline constexpr std::size_t kFrameHeaderSize = 24;
// Requested data start at this offset of an un-stuffed reply.
inline constexpr std::size_t kReplyDataOffset = 14;
// A stuffed frame with its end byte must fit this buffer.
inline constexpr std::size_t kFrameBufferSize = 10000;

// The frame before stuffing, checksum included. `data` is carried only by write and data frames.
std::vector<std::uint8_t> BuildFrame(std::uint8_t sequence, std::uint8_t command,
                                     std::uint32_t address, std::uint16_t count,
                                     std::span<const std::uint8_t> data);

// 0x03 -> 1B FC, 0x1B -> 1B E4, anything else unchanged.
std::vector<std::uint8_t> Stuff(std::span<const std::uint8_t> bytes);
// 0x1B x stands for x ^ 0xFF. A lone 0x1B at the very end is dropped.
std::vector<std::uint8_t> Unstuff(std::span<const std::uint8_t> bytes);
// Stuffed, with the end byte appended.
std::vector<std::uint8_t> EncodeFrame(std::span<const std::uint8_t> frame);

// The bytes of an un-stuffed reply from kReplyDataOffset on, exactly `count` of them; zero where
// the reply was shorter.
std::vector<std::uint8_t> ReplyData(std::span<const std::uint8_t> raw_reply, std::size_t count);

// The sequence byte after `current`: 0x80 .. 0xFE, then 0x80 again.
std::uint8_t NextSequence(std::uint8_t current);

}  // namespace ledsign
