#include "protocol/page.h"

#include "common/integer_text.h"
#include "common/text.h"
#include "protocol/commands.h"
#include "protocol/frame.h"

namespace ledsign {
namespace {

std::optional<std::vector<std::uint8_t>> HexPairs(const std::string& text) {
  if (text.size() % 2 != 0)
    return std::nullopt;
  std::vector<std::uint8_t> bytes;
  for (std::size_t n = 0; n < text.size(); n += 2) {
    const std::string_view pair(text.data() + n, 2);
    // ParseHex alone would let a sign or blank through in some libraries; only digits count.
    for (const char ch : pair) {
      const bool hex =
          (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F');
      if (!hex)
        return std::nullopt;
    }
    bytes.push_back(static_cast<std::uint8_t>(*ParseHex(pair)));
  }
  return bytes;
}

}  // namespace

namespace {

Message TooLongMessage() {
  return PlainMessage(
      Format("The page is too long to send: it takes more than %zu bytes on "
             "the link. Please shorten the text.",
             kPageRecordLimit));
}

// The record from its start byte up to the text, before the checksum and stuffing.
std::variant<std::vector<std::uint8_t>, Message> RecordWithoutChecksum(const PageRequest& request,
                                                                       std::uint8_t sequence,
                                                                       const LocalDateTime& time) {
  std::vector<std::uint8_t> text;
  if (request.format == kPageFormatHex) {
    std::optional<std::vector<std::uint8_t>> bytes = HexPairs(request.text);
    if (!bytes)
      return PlainMessage(kNotHexText);
    text = std::move(*bytes);
  } else {
    text.assign(request.text.begin(), request.text.end());
  }
  // Anything longer could not fit the record limit even unstuffed.
  if (text.size() > kPageRecordLimit)
    text.resize(kPageRecordLimit + 1);

  std::vector<std::uint8_t> record;
  record.push_back(kStartByte);
  record.push_back(sequence);
  record.push_back(static_cast<std::uint8_t>((request.id + 33) & 0xFF));
  record.push_back(request.type);
  record.push_back(static_cast<std::uint8_t>(time.month + 32));
  record.push_back(static_cast<std::uint8_t>(time.day + 32));
  record.push_back(static_cast<std::uint8_t>(time.hour + 32));
  record.push_back(static_cast<std::uint8_t>(time.minute + 32));
  record.push_back(static_cast<std::uint8_t>(text.size() >> 8));
  record.push_back(static_cast<std::uint8_t>(text.size()));
  record.insert(record.end(), text.begin(), text.end());
  return record;
}

}  // namespace

std::variant<std::vector<std::uint8_t>, Message> BuildPageRecord(const PageRequest& request,
                                                                 std::uint8_t sequence,
                                                                 const LocalDateTime& time) {
  auto built = RecordWithoutChecksum(request, sequence, time);
  if (const Message* rejection = std::get_if<Message>(&built))
    return *rejection;
  std::vector<std::uint8_t>& record = std::get<std::vector<std::uint8_t>>(built);
  unsigned sum = 0;
  for (const std::uint8_t byte : record)
    sum += byte;
  record.push_back(static_cast<std::uint8_t>(sum >> 8));
  record.push_back(static_cast<std::uint8_t>(sum));

  std::vector<std::uint8_t> stuffed = EncodeFrame(record);
  if (stuffed.size() > kPageRecordLimit)
    return TooLongMessage();
  return stuffed;
}

std::optional<Message> PageFitCheck(const PageRequest& request) {
  // Sequence and time bytes are never stuffed, but the checksum they change is: each of its two
  // bytes may take two on the link. Counting both that way, no page that passes here is refused
  // when it is built for sending.
  const auto built = RecordWithoutChecksum(request, 0x80, LocalDateTime{});
  if (const Message* rejection = std::get_if<Message>(&built))
    return *rejection;
  const std::size_t worst = Stuff(std::get<std::vector<std::uint8_t>>(built)).size() + 2 * 2 + 1;
  if (worst > kPageRecordLimit)
    return TooLongMessage();
  return std::nullopt;
}

PageResult SendPage(DeviceContext& context, const PageRequest& request) {
  auto record = BuildPageRecord(request, context.sequence(), context.clock().Now());
  if (const Message* rejection = std::get_if<Message>(&record)) {
    context.hooks().ShowMessage(*rejection);
    return PageResult::kRejected;
  }
  const bool acknowledged_in_time = SendData(context, std::get<std::vector<std::uint8_t>>(record));
  context.clock().SleepMs(kPagePauseMs);
  return acknowledged_in_time && !context.link().link_error() ? PageResult::kSent
                                                              : PageResult::kLinkError;
}

}  // namespace ledsign
