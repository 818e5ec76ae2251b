#pragma once
// The module's side of the frame format: taking a host frame apart (un-stuff, validate) and
// building what the module sends back (acknowledgements and stuffed read replies).
//
// Host frame, un-stuffed (numbers little-endian):
//   0 start 0x02 | 1 sequence 0x80..0xFE | 2 length = count + 10 | 4 command | 5 command ^ 0xFF
//   6 "TarvexLink" | 16 address (3) | 19 address ^ 0xFFFFFF (3) | 22 count (2)
//   24 data (count bytes, write and data frames only) | checksum (2): sum of all bytes before it
// The stuffed frame is followed by one end byte 0x03.
//
// Acknowledgement, 4 bytes, never stuffed:
//   0 sequence byte of the frame answered (0x00 when it could not be read)
//   1 0x06 accepted, 0x15 refused
//   2 command answered (0x00 when it could not be read)
//   3 0x00 when accepted, else the refusal reason (see Refusal)
//
// Read reply, un-stuffed (numbers little-endian), then stuffed and ended by 0x03:
//   0 start 0x02 | 1 sequence byte of the read frame | 2 length = count + 10 | 4 0x12 | 5 0xED
//   6 address (3) | 9 address complement (3) | 12 count (2) | 14 data (count bytes) | checksum (2)

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace ledsign::sim {

inline constexpr std::uint8_t kStartByte = 0x02;
inline constexpr std::uint8_t kEndByte = 0x03;
inline constexpr std::uint8_t kEscapeByte = 0x1B;
inline constexpr std::uint8_t kAccepted = 0x06;
inline constexpr std::uint8_t kRefused = 0x15;
inline constexpr char kFrameSignature[] = "TarvexLink";

inline constexpr std::uint8_t kCmdErase = 0x10;
inline constexpr std::uint8_t kCmdWrite = 0x11;
inline constexpr std::uint8_t kCmdRead = 0x12;
inline constexpr std::uint8_t kCmdData = 0x16;
inline constexpr std::uint8_t kCmdProbe = 0x18;

// Header bytes before the data of a host frame and of a read reply.
inline constexpr std::size_t kFrameHeaderSize = 24;
inline constexpr std::size_t kReplyHeaderSize = 14;
// The largest stuffed frame the host ever builds fits this; anything longer is refused.
inline constexpr std::size_t kMaxStuffedFrame = 10000;

// Byte 3 of a refusal.
enum class Refusal : std::uint8_t {
  kNone = 0x00,
  kBadStuffing = 0x01,           // 0x1B followed by anything but 0xFC or 0xE4, or at the very end
  kTooShort = 0x02,              // fewer bytes than a header and a checksum
  kBadStart = 0x04,              // not 0x02 (0x03 is skipped: it would look like an end byte)
  kBadSequence = 0x05,           // outside 0x80..0xFE
  kBadLength = 0x06,             // not count + 10
  kBadCommandComplement = 0x07,  //
  kBadSignature = 0x08,          // not "TarvexLink"
  kBadAddressComplement = 0x09,  //
  kBadCount = 0x0A,     // data size does not match the count, or a count the command forbids
  kBadChecksum = 0x0B,  //
  kTooLong = 0x0C,      // more than kMaxStuffedFrame bytes before an end byte
  kUnknownCommand = 0x20,
  kBadAddress = 0x21,     // outside the memory, not a sector start, or in the protected area
  kBadPageRecord = 0x22,  // a data frame whose page record is malformed
  kInjectedFault = 0x30,  // a refusal ordered by a fault
};

const char* RefusalText(Refusal reason);

struct HostFrame {
  std::uint8_t sequence = 0;
  std::uint8_t command = 0;
  std::uint32_t address = 0;
  std::uint16_t count = 0;
  std::vector<std::uint8_t> data;  // write and data frames only
};

struct ParsedFrame {
  std::optional<HostFrame> frame;  // set when the frame is valid
  Refusal error = Refusal::kNone;
  // What could be read of the header, for the refusal's bytes 0 and 2 (0 when unknown).
  std::uint8_t sequence = 0;
  std::uint8_t command = 0;
};

// Whether frames with this command carry `count` data bytes (write and data frames).
bool CarriesData(std::uint8_t command);

// `stuffed` is everything received before the end byte.
ParsedFrame ParseHostFrame(std::span<const std::uint8_t> stuffed);

std::vector<std::uint8_t> Stuff(std::span<const std::uint8_t> bytes);
// Strict un-stuffing: nullopt when 0x1B is followed by anything but 0xFC or 0xE4.
std::optional<std::vector<std::uint8_t>> Unstuff(std::span<const std::uint8_t> bytes);

std::uint16_t Sum16(std::span<const std::uint8_t> bytes);

std::array<std::uint8_t, 4> Acknowledgement(std::uint8_t sequence, std::uint8_t command,
                                            Refusal reason);

// The complete reply to a read frame: stuffed, with its end byte. `data` may be shorter than the
// count asked for (a reply cut short); the count field keeps the number asked for.
std::vector<std::uint8_t> ReadReply(const HostFrame& request, std::span<const std::uint8_t> data);

}  // namespace ledsign::sim
