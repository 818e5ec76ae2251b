// The host's side of the frame format: stuffing, un-stuffing and taking the data out of a read
// reply, and the identification texts made from a reply. Input: a count wanted (two bytes), then
// the raw reply bytes. Un-stuffing undoes stuffing; a stuffed frame holds no end byte but its
// last; the data of any reply are exactly the count wanted; and a reply the virtual module builds
// gives back the bytes it carries.

#include <algorithm>
#include <string>
#include <variant>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "protocol/frame.h"
#include "protocol/identification.h"
#include "sim/module_frame.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The biggest read the host makes (a bank) and a little more.
constexpr std::size_t kLargestCount = 5000;

void CheckStuffing(std::span<const std::uint8_t> bytes) {
  const Bytes encoded = ledsign::EncodeFrame(bytes);
  FUZZ_CHECK(!encoded.empty() && encoded.back() == 0x03);
  FUZZ_CHECK(std::count(encoded.begin(), encoded.end(), 0x03) == 1);
  FUZZ_CHECK(encoded.size() <= 2 * bytes.size() + 1);
  const std::span<const std::uint8_t> stuffed(encoded.data(), encoded.size() - 1);
  FUZZ_CHECK(ledsign::Unstuff(stuffed) == Bytes(bytes.begin(), bytes.end()));
  // The module's strict un-stuffing reads every frame the host stuffs.
  FUZZ_CHECK(ledsign::sim::Unstuff(stuffed) == Bytes(bytes.begin(), bytes.end()));
}

void CheckReplyData(std::span<const std::uint8_t> raw, std::size_t count) {
  const Bytes data = ledsign::ReplyData(raw, count);
  FUZZ_CHECK(data.size() == count);
  const Bytes plain = ledsign::Unstuff(raw);
  for (std::size_t n = 0; n < count; ++n) {
    const std::size_t at = ledsign::kReplyDataOffset + n;
    FUZZ_CHECK(data[n] == (at < plain.size() ? plain[at] : 0));
  }
}

// What the virtual module sends for a read of `count` bytes, carrying (up to) `payload`. The host
// takes whatever follows the header as data, a short reply's checksum included: only the bytes
// the reply really carries are known.
void CheckModuleReply(std::uint8_t sequence, std::uint32_t address, std::size_t count,
                      std::span<const std::uint8_t> payload) {
  payload = payload.first(std::min(payload.size(), count));
  ledsign::sim::HostFrame request;
  request.sequence = sequence;
  request.command = ledsign::sim::kCmdRead;
  request.address = address;
  request.count = static_cast<std::uint16_t>(count);
  const Bytes reply = ledsign::sim::ReadReply(request, payload);
  FUZZ_CHECK(reply.back() == 0x03);
  FUZZ_CHECK(std::count(reply.begin(), reply.end(), 0x03) == 1);
  const Bytes data = ledsign::ReplyData(std::span(reply).first(reply.size() - 1), count);
  FUZZ_CHECK(std::equal(payload.begin(), payload.end(), data.begin()));
}

void CheckIdentification(std::span<const std::uint8_t> raw) {
  std::uint8_t block[ledsign::kIdentificationSize] = {};
  std::copy_n(raw.begin(), std::min(raw.size(), sizeof block), block);
  const std::string text = ledsign::IdentificationText(block);
  FUZZ_CHECK(!text.empty());
  FUZZ_CHECK(text.size() <= 40);  // one line of the Check Firmware message
  // The texts are cut apart by position: any text, not only one made from a block, is read
  // without touching a character that is not there.
  const std::string any(raw.begin(), raw.end());
  for (const std::string* candidate : {&text, &any}) {
    ledsign::IsFlexModel(*candidate);
    const auto value = ledsign::FirmwareValue(*candidate);
    if (const std::string* piece = std::get_if<std::string>(&value))
      FUZZ_CHECK(piece->size() <= 2);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ledsign::fuzz::InputReader input(data, size);
  const std::size_t count = input.Word() % (kLargestCount + 1);
  const std::uint8_t sequence = input.Byte();
  const std::uint32_t address = input.Word() | (static_cast<std::uint32_t>(input.Byte()) << 16);
  const auto raw = input.Rest();

  CheckStuffing(raw);
  CheckReplyData(raw, count);
  CheckModuleReply(sequence, address, count, raw);
  CheckIdentification(raw);
  return 0;
}
