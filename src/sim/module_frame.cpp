/*
 * Encodes and decodes the frames exchanged with the host. Bytes are stuffed with an escape byte
 * followed by the byte's complement, and checked with a wrapping 16-bit sum. ParseHostFrame
 * unstuffs a frame and runs a fixed series of checks, stopping at the first failure with its
 * Refusal. Acknowledgement builds the four-byte answer. ReadReply lays out a read reply with the
 * host's field order but no signature, then stuffs it and ends it with the end byte.
 */
#include "sim/module_frame.h"

#include <cstring>

namespace ledsign::sim {

namespace {

// The sizeof result counts the array's terminating NUL, which is not part of the frame.
constexpr std::size_t kSignatureSize = sizeof(kFrameSignature) - 1;
constexpr std::uint8_t kStuffedEnd = 0xFC;     // 0x03 ^ 0xFF
constexpr std::uint8_t kStuffedEscape = 0xE4;  // 0x1B ^ 0xFF

// Low byte first: bytes 0x34 0x12 give 0x1234.
unsigned Le16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<unsigned>(b[at] | (b[at + 1] << 8));
}

std::uint32_t Le24(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16));
}

void PutLe16(std::vector<std::uint8_t>& out, unsigned value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void PutLe24(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int i = 0; i < 3; ++i)
    out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

}  // namespace

// Every enumerator has a case; the final return is reached only by a value cast outside the enum.
const char* RefusalText(Refusal reason) {
  switch (reason) {
    case Refusal::kNone:
      return "accepted";
    case Refusal::kBadStuffing:
      return "bad byte stuffing";
    case Refusal::kTooShort:
      return "frame too short";
    case Refusal::kBadStart:
      return "bad start byte";
    case Refusal::kBadSequence:
      return "sequence byte out of range";
    case Refusal::kBadLength:
      return "length field is not count + 10";
    case Refusal::kBadCommandComplement:
      return "bad command complement";
    case Refusal::kBadSignature:
      return "bad frame signature";
    case Refusal::kBadAddressComplement:
      return "bad address complement";
    case Refusal::kBadCount:
      return "data size does not match the count";
    case Refusal::kBadChecksum:
      return "bad checksum";
    case Refusal::kTooLong:
      return "frame too long";
    case Refusal::kUnknownCommand:
      return "unknown command";
    case Refusal::kBadAddress:
      return "address not allowed";
    case Refusal::kBadPageRecord:
      return "malformed page record";
    case Refusal::kInjectedFault:
      return "refused by an injected fault";
  }
  return "unknown refusal";
}

// Only frames of these two commands may carry data bytes; ParseHostFrame refuses any data on other
// commands, whatever their count field says.
bool CarriesData(std::uint8_t command) {
  return command == kCmdWrite || command == kCmdData;
}

std::vector<std::uint8_t> Stuff(std::span<const std::uint8_t> bytes) {
  std::vector<std::uint8_t> out;
  // Only a capacity hint; escapes beyond one in eight bytes just grow the vector.
  out.reserve(bytes.size() + bytes.size() / 8 + 2);
  for (const std::uint8_t b : bytes) {
    // After stuffing, neither special byte appears bare, so an end byte can only mark the frame's
    // end. For example, 0x03 becomes 0x1B 0xFC.
    if (b == kEndByte || b == kEscapeByte) {
      out.push_back(kEscapeByte);
      out.push_back(static_cast<std::uint8_t>(b ^ 0xFF));
    } else {
      out.push_back(b);
    }
  }
  return out;
}

std::optional<std::vector<std::uint8_t>> Unstuff(std::span<const std::uint8_t> bytes) {
  std::vector<std::uint8_t> out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != kEscapeByte) {
      out.push_back(bytes[i]);
      continue;
    }
    // An escape as the very last byte has nothing to undo, so the whole frame fails.
    if (i + 1 >= bytes.size())
      return std::nullopt;
    const std::uint8_t next = bytes[++i];
    if (next != kStuffedEnd && next != kStuffedEscape)
      return std::nullopt;
    out.push_back(static_cast<std::uint8_t>(next ^ 0xFF));
  }
  return out;
}

std::uint16_t Sum16(std::span<const std::uint8_t> bytes) {
  unsigned sum = 0;
  for (const std::uint8_t b : bytes)
    sum += b;
  // The cast wraps modulo 65536: 300 bytes of 0xFF sum to 76500, which gives 10964.
  return static_cast<std::uint16_t>(sum);
}

ParsedFrame ParseHostFrame(std::span<const std::uint8_t> stuffed) {
  ParsedFrame result;
  const auto fail = [&result](Refusal why) {
    result.error = why;
    return result;
  };
  // Measured on the stuffed bytes, before any unstuffing work.
  if (stuffed.size() > kMaxStuffedFrame)
    return fail(Refusal::kTooLong);
  const auto plain = Unstuff(stuffed);
  if (!plain)
    return fail(Refusal::kBadStuffing);
  const std::span<const std::uint8_t> f(*plain);
  // Filled as soon as the bytes exist, so a refusal after this point can still echo the frame's
  // sequence and command.
  if (f.size() >= 2)
    result.sequence = f[1];
  if (f.size() >= 5)
    result.command = f[4];
  // The minimum is the header plus the two checksum bytes; the fixed-offset reads below rely on
  // it.
  if (f.size() < kFrameHeaderSize + 2)
    return fail(Refusal::kTooShort);
  if (f[0] != kStartByte)
    return fail(Refusal::kBadStart);
  // Only 0x80 to 0xFE are accepted.
  if (f[1] < 0x80 || f[1] == 0xFF)
    return fail(Refusal::kBadSequence);
  const unsigned count = Le16(f, 22);
  // Compared modulo 16 bits: a count of 256 needs 266, and a count of 0xFFFF needs 9.
  if (Le16(f, 2) != ((count + 10) & 0xFFFF))
    return fail(Refusal::kBadLength);
  if ((f[4] ^ f[5]) != 0xFF)
    return fail(Refusal::kBadCommandComplement);
  if (std::memcmp(f.data() + 6, kFrameSignature, kSignatureSize) != 0)
    return fail(Refusal::kBadSignature);
  // Both fields are 24 bits: address 0x012345 needs complement 0xFEDCBA.
  if ((Le24(f, 16) ^ Le24(f, 19)) != 0xFFFFFF)
    return fail(Refusal::kBadAddressComplement);
  // Taken from the frame's actual length, so a count field that disagrees with the bytes sent is
  // caught here.
  const std::size_t data_size = f.size() - kFrameHeaderSize - 2;
  if (data_size != (CarriesData(f[4]) ? count : 0))
    return fail(Refusal::kBadCount);
  // The sum covers every unstuffed byte before the checksum, start byte included.
  if (Le16(f, f.size() - 2) != Sum16(f.first(f.size() - 2)))
    return fail(Refusal::kBadChecksum);

  HostFrame frame;
  frame.sequence = f[1];
  frame.command = f[4];
  frame.address = Le24(f, 16);
  frame.count = static_cast<std::uint16_t>(count);
  // Empty for commands that carry no data, since the count check above required it.
  frame.data.assign(f.begin() + kFrameHeaderSize, f.end() - 2);
  result.frame = std::move(frame);
  return result;
}

std::array<std::uint8_t, 4> Acknowledgement(std::uint8_t sequence, std::uint8_t command,
                                            Refusal reason) {
  // The fourth byte is the Refusal's numeric value.
  return {sequence, reason == Refusal::kNone ? kAccepted : kRefused, command,
          static_cast<std::uint8_t>(reason)};
}

std::vector<std::uint8_t> ReadReply(const HostFrame& request, std::span<const std::uint8_t> data) {
  std::vector<std::uint8_t> plain;
  plain.reserve(kReplyHeaderSize + data.size() + 2);
  plain.push_back(kStartByte);
  plain.push_back(request.sequence);
  // The count and address come from the request, not from data.size(); the length field again
  // holds count + 10.
  PutLe16(plain, request.count + 10u);
  plain.push_back(kCmdRead);
  plain.push_back(static_cast<std::uint8_t>(kCmdRead ^ 0xFF));
  PutLe24(plain, request.address);
  // PutLe24 writes only the low three bytes, so this is the 24-bit complement.
  PutLe24(plain, request.address ^ 0xFFFFFFu);
  PutLe16(plain, request.count);
  plain.insert(plain.end(), data.begin(), data.end());
  // Summed over the plain bytes, start byte included, before stuffing.
  PutLe16(plain, Sum16(plain));
  auto out = Stuff(plain);
  // Appended after stuffing, so it is the only bare end byte in the reply.
  out.push_back(kEndByte);
  return out;
}

}  // namespace ledsign::sim
