// Page records, both ways. Input: ID (two bytes), type letter, format, sequence byte, month, day,
// hour, minute, then the text. The host builds a record (or refuses the text with a message),
// and the module decodes every record the host builds into exactly what was asked for; the same
// bytes taken as a record received are decoded or refused without harm, and a record the module
// accepts is the one the host would build from what was decoded.

#include <algorithm>
#include <string>
#include <variant>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "protocol/frame.h"
#include "protocol/page.h"
#include "sim/page_record.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

int HexDigit(char ch) {
  if (ch >= '0' && ch <= '9')
    return ch - '0';
  if (ch >= 'a' && ch <= 'f')
    return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F')
    return ch - 'A' + 10;
  return -1;
}

// The text bytes a request stands for, or nothing when format 1 holds anything but whole pairs
// of hexadecimal digits.
std::optional<Bytes> TextBytes(const ledsign::PageRequest& request) {
  if (request.format != ledsign::kPageFormatHex)
    return Bytes(request.text.begin(), request.text.end());
  if (request.text.size() % 2 != 0)
    return std::nullopt;
  Bytes bytes;
  for (std::size_t n = 0; n < request.text.size(); n += 2) {
    const int high = HexDigit(request.text[n]), low = HexDigit(request.text[n + 1]);
    if (high < 0 || low < 0)
      return std::nullopt;
    bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
  }
  return bytes;
}

void CheckHostRecord(const ledsign::PageRequest& request, std::uint8_t sequence,
                     const ledsign::LocalDateTime& time) {
  const auto built = ledsign::BuildPageRecord(request, sequence, time);
  const Bytes* record = std::get_if<Bytes>(&built);
  const std::optional<Bytes> text = TextBytes(request);
  if (!record) {
    // Refused: not hexadecimal, or too long for the record limit once stuffed.
    if (text) {
      const Bytes plain(text->begin(), text->end());
      FUZZ_CHECK(ledsign::Stuff(plain).size() + 13 > ledsign::kPageRecordLimit);
    }
    return;
  }
  FUZZ_CHECK(text.has_value());
  FUZZ_CHECK(record->size() <= ledsign::kPageRecordLimit);
  const ledsign::sim::DecodedPage decoded = ledsign::sim::DecodePageRecord(*record);
  FUZZ_CHECK(decoded.page.has_value());
  const ledsign::sim::PageRecord& page = *decoded.page;
  FUZZ_CHECK(page.sequence == sequence);
  FUZZ_CHECK(page.id == request.id % 256);
  FUZZ_CHECK(static_cast<std::uint8_t>(page.type) == request.type);
  FUZZ_CHECK(page.month == time.month && page.day == time.day);
  FUZZ_CHECK(page.hour == time.hour && page.minute == time.minute);
  FUZZ_CHECK(page.text == *text);
  FUZZ_CHECK(!ledsign::sim::DescribePage(page).empty());
}

void CheckReceivedRecord(std::span<const std::uint8_t> bytes) {
  const ledsign::sim::DecodedPage decoded = ledsign::sim::DecodePageRecord(bytes);
  FUZZ_CHECK(decoded.page.has_value() != !decoded.error.empty());
  if (!decoded.page)
    return;
  const ledsign::sim::PageRecord& page = *decoded.page;
  FUZZ_CHECK(!ledsign::sim::DescribePage(page).empty());
  // An end byte inside the record is taken as a text byte by the decoder but would be stuffed by
  // the host: compare only records the host could have sent.
  if (std::count(bytes.begin(), bytes.end(), 0x03) != 1)
    return;
  ledsign::PageRequest request;
  request.id = page.id;
  request.type = static_cast<std::uint8_t>(page.type);
  request.text.assign(page.text.begin(), page.text.end());
  ledsign::LocalDateTime time;
  time.month = page.month;
  time.day = page.day;
  time.hour = page.hour;
  time.minute = page.minute;
  const auto built = ledsign::BuildPageRecord(request, page.sequence, time);
  if (const Bytes* record = std::get_if<Bytes>(&built))
    FUZZ_CHECK(std::equal(record->begin(), record->end(), bytes.begin(), bytes.end()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ledsign::fuzz::InputReader input(data, size);
  ledsign::PageRequest request;
  request.id = input.Word();
  request.type = input.Byte();
  request.format = input.Byte() % 2;
  const std::uint8_t sequence = input.Byte();
  ledsign::LocalDateTime time;
  time.month = input.Byte() % 12 + 1;
  time.day = input.Byte() % 31 + 1;
  time.hour = input.Byte() % 24;
  time.minute = input.Byte() % 60;
  const auto text = input.Rest();
  request.text.assign(text.begin(), text.end());

  CheckHostRecord(request, sequence, time);
  CheckReceivedRecord(std::span<const std::uint8_t>(data, size));
  return 0;
}
