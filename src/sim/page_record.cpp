/*
 * Decodes the page record carried in a data frame and renders it as one printed line.
 * DecodePageRecord drops the end byte and un-stuffs the rest. It then checks size, start byte,
 * big-endian length and big-endian checksum in that order, stopping at the first failure with a
 * message. DescribePage formats the fields, quotes the text and appends what SignMeaning makes of
 * it.
 */
#include "sim/page_record.h"

#include <string_view>

#include "common/text.h"
#include "sim/module_frame.h"

namespace ledsign::sim {

namespace {

constexpr std::size_t kRecordHeader = 10;
constexpr std::string_view kSignKeyPrefix = "TXLED";
constexpr std::string_view kSignReset = "TXLEDDEFAULT";
constexpr std::string_view kSignMessageKey = "TXLEDMESG";

// Quote and backslash get a backslash, printable ASCII passes as it is, and other bytes become
// \xNN: the bytes A and 0x0A give "A\x0A".
std::string Quoted(std::span<const std::uint8_t> bytes) {
  std::string out = "\"";
  for (const std::uint8_t b : bytes) {
    if (b == '"' || b == '\\') {
      out += '\\';
      out += static_cast<char>(b);
    } else if (b >= 0x20 && b < 0x7F) {
      out += static_cast<char>(b);
    } else {
      out += Format("\\x%02X", b);
    }
  }
  return out + "\"";
}

// What the sign makes of a command text, or an empty text for an ordinary page.
std::string SignMeaning(std::span<const std::uint8_t> text) {
  const std::string_view s(reinterpret_cast<const char*>(text.data()), text.size());
  if (s == kSignReset)
    return "sign reset to its defaults";
  if (!s.starts_with(kSignKeyPrefix))
    return {};
  // The key is everything before the first '=' and the value every byte after it. TXLEDMESG=Hi
  // gives the default message "Hi"; any other key gives a generic setting line.
  const auto eq = s.find('=');
  if (eq == std::string_view::npos)
    return "unknown sign command";
  const auto key = s.substr(0, eq);
  const auto value = text.subspan(eq + 1);
  if (key == kSignMessageKey)
    return "sign default message " + Quoted(value);
  return "sign setting " + std::string(key) + " = " + Quoted(value);
}

}  // namespace

DecodedPage DecodePageRecord(std::span<const std::uint8_t> data) {
  DecodedPage result;
  if (data.empty() || data.back() != kEndByte) {
    result.error = "page record without its end byte";
    return result;
  }
  const auto plain = Unstuff(data.first(data.size() - 1));
  if (!plain) {
    result.error = "page record with bad byte stuffing";
    return result;
  }
  const std::span<const std::uint8_t> r(*plain);
  // Ten header bytes plus two checksum bytes, so even a record with no text needs 12 bytes.
  if (r.size() < kRecordHeader + 2) {
    result.error = "page record too short";
    return result;
  }
  if (r[0] != kStartByte) {
    result.error = "page record with a bad start byte";
    return result;
  }
  const std::size_t length = static_cast<std::size_t>((r[8] << 8) | r[9]);
  // The length must account for every byte: a 3-byte text needs a 15-byte record.
  if (r.size() != kRecordHeader + length + 2) {
    result.error = Format("page record length %zu does not match its %zu text bytes", length,
                          r.size() - kRecordHeader - 2);
    return result;
  }
  // Big-endian here, unlike the frame checksum. The sum covers everything from the start byte to
  // the last text byte.
  const unsigned stored = static_cast<unsigned>((r[r.size() - 2] << 8) | r[r.size() - 1]);
  if (stored != Sum16(r.first(r.size() - 2))) {
    result.error = "page record with a bad checksum";
    return result;
  }
  PageRecord page;
  page.sequence = r[1];
  // Adding 256 keeps the result non-negative: byte 0x21 gives ID 0 and byte 0x20 gives 255.
  page.id = (r[2] + 256 - 33) % 256;
  page.type = static_cast<char>(r[3]);
  page.month = r[4] - 32;
  page.day = r[5] - 32;
  page.hour = r[6] - 32;
  page.minute = r[7] - 32;
  page.text.assign(r.begin() + kRecordHeader, r.end() - 2);
  result.page = std::move(page);
  return result;
}

std::string DescribePage(const PageRecord& page) {
  const char* kind = page.type == 'a' ? "normal" : page.type == 'r' ? "russian" : "unknown type";
  std::string line =
      Format("page id %d, %s ('%c'), %02d-%02d %02d:%02d, seq 0x%02X, %zu bytes: ", page.id, kind,
             page.type >= 0x20 && page.type < 0x7F ? page.type : '?', page.month, page.day,
             page.hour, page.minute, page.sequence, page.text.size());
  line += Quoted(page.text);
  const std::string meaning = SignMeaning(page.text);
  if (!meaning.empty())
    line += " -> " + meaning;
  return line;
}

}  // namespace ledsign::sim
