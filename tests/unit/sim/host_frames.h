#pragma once
// The host's side of the frame format, written independently of the module's codec so that the
// tests do not check the module against itself.

#include <cstdint>
#include <string>
#include <vector>

namespace ledsign::testing {

using Bytes = std::vector<std::uint8_t>;

inline Bytes StuffWithEnd(const Bytes& plain) {
  Bytes out;
  for (const std::uint8_t b : plain) {
    if (b == 0x03) {
      out.insert(out.end(), {0x1B, 0xFC});
    } else if (b == 0x1B) {
      out.insert(out.end(), {0x1B, 0xE4});
    } else {
      out.push_back(b);
    }
  }
  out.push_back(0x03);
  return out;
}

inline void AppendSum(Bytes& bytes, bool big_endian) {
  unsigned sum = 0;
  for (const std::uint8_t b : bytes)
    sum += b;
  const auto lo = static_cast<std::uint8_t>(sum);
  const auto hi = static_cast<std::uint8_t>(sum >> 8);
  if (big_endian)
    bytes.insert(bytes.end(), {hi, lo});
  else
    bytes.insert(bytes.end(), {lo, hi});
}

// An un-stuffed host frame with its checksum; data only for write (0x11) and data (0x16).
inline Bytes PlainFrame(std::uint8_t sequence, std::uint8_t command, std::uint32_t address,
                        std::uint16_t count, const Bytes& data = {}) {
  Bytes f = {0x02,
             sequence,
             static_cast<std::uint8_t>(count + 10),
             static_cast<std::uint8_t>((count + 10) >> 8),
             command,
             static_cast<std::uint8_t>(command ^ 0xFF)};
  for (const char c : std::string("TarvexLink"))
    f.push_back(static_cast<std::uint8_t>(c));
  for (int i = 0; i < 3; ++i)
    f.push_back(static_cast<std::uint8_t>(address >> (8 * i)));
  for (int i = 0; i < 3; ++i)
    f.push_back(static_cast<std::uint8_t>(~(address >> (8 * i))));
  f.push_back(static_cast<std::uint8_t>(count));
  f.push_back(static_cast<std::uint8_t>(count >> 8));
  f.insert(f.end(), data.begin(), data.end());
  AppendSum(f, false);
  return f;
}

inline Bytes Probe(std::uint8_t seq = 0x81) {
  return StuffWithEnd(PlainFrame(seq, 0x18, 0, 0));
}
inline Bytes Erase(std::uint32_t address, std::uint8_t seq = 0x82) {
  return StuffWithEnd(PlainFrame(seq, 0x10, address, 0));
}
inline Bytes Write(std::uint32_t address, const Bytes& data, std::uint8_t seq = 0x83) {
  return StuffWithEnd(
      PlainFrame(seq, 0x11, address, static_cast<std::uint16_t>(data.size()), data));
}
inline Bytes Read(std::uint32_t address, std::uint16_t count, std::uint8_t seq = 0x84) {
  return StuffWithEnd(PlainFrame(seq, 0x12, address, count));
}

// A page record as the host sends it inside a data frame: stuffed, with its end byte.
inline Bytes PageRecord(int id, char type, const std::string& text, std::uint8_t seq = 0x81,
                        int month = 1, int day = 1, int hour = 0, int minute = 0) {
  // Reserved whole before anything goes in: GCC 12 at -O2 otherwise warns falsely that appending
  // to a ten-byte vector writes out of its bounds.
  Bytes r;
  r.reserve(12 + text.size());
  for (const int byte :
       {0x02, int{seq}, (id + 33) % 256, int{static_cast<std::uint8_t>(type)}, month + 32, day + 32,
        hour + 32, minute + 32, static_cast<int>(text.size() >> 8), static_cast<int>(text.size())})
    r.push_back(static_cast<std::uint8_t>(byte));
  r.insert(r.end(), text.begin(), text.end());
  AppendSum(r, true);
  return StuffWithEnd(r);
}

inline Bytes Data(const Bytes& record, std::uint8_t seq = 0x82) {
  return StuffWithEnd(PlainFrame(seq, 0x16, 0, static_cast<std::uint16_t>(record.size()), record));
}

// The read reply's data: un-stuff everything before the end byte, skip the 14 header bytes.
inline Bytes ReplyData(const Bytes& reply, std::size_t count) {
  Bytes plain;
  for (std::size_t i = 0; i + 1 < reply.size(); ++i) {
    if (reply[i] == 0x1B && i + 2 < reply.size())
      plain.push_back(static_cast<std::uint8_t>(reply[++i] ^ 0xFF));
    else
      plain.push_back(reply[i]);
  }
  if (plain.size() < 14 + count)
    return {};
  return Bytes(plain.begin() + 14, plain.begin() + 14 + static_cast<long>(count));
}

}  // namespace ledsign::testing
