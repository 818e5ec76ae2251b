#pragma once
// Page records as the module receives them inside data frames (command 0x16), and the line the
// module prints for each one it passes on.
//
// Record, un-stuffed: 0 start 0x02 | 1 sequence | 2 ID + 33 | 3 type letter ('a' normal,
// 'r' Russian) | 4 month + 32 | 5 day + 32 | 6 hour + 32 | 7 minute + 32 | 8 text length
// (big-endian) | 10 text | checksum (big-endian sum of all bytes before it). Stuffed like a frame
// and ended by 0x03.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace ledsign::sim {

struct PageRecord {
  std::uint8_t sequence = 0;
  int id = 0;  // the ID byte minus 33, modulo 256
  char type = 'a';
  int month = 0, day = 0, hour = 0, minute = 0;
  std::vector<std::uint8_t> text;
};

struct DecodedPage {
  std::optional<PageRecord> page;
  std::string error;  // why the record was refused, when it was
};

// `data` is the data of a 0x16 frame: the stuffed record and its end byte.
DecodedPage DecodePageRecord(std::span<const std::uint8_t> data);

// One readable line: the record's header fields and its text (bytes outside printable ASCII as
// \xNN), followed by what an LED sign command text means to the sign.
std::string DescribePage(const PageRecord& page);

}  // namespace ledsign::sim
