// The virtual module's frame parser and the module behind it. Any bytes taken as one frame are
// either refused with a reason or accepted as exactly the frame the host would build from the
// fields read; any frame the host builds is accepted with its fields (or refused as too long);
// and any byte stream fed to a module gets well-formed answers and never changes the read-only
// identification blocks.

#include <algorithm>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "protocol/frame.h"
#include "sim/module_frame.h"
#include "sim/virtual_module.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
namespace sim = ledsign::sim;

void CheckParse(std::span<const std::uint8_t> stuffed) {
  const sim::ParsedFrame parsed = sim::ParseHostFrame(stuffed);
  FUZZ_CHECK(parsed.frame.has_value() == (parsed.error == sim::Refusal::kNone));
  if (!parsed.frame)
    return;
  const sim::HostFrame& frame = *parsed.frame;
  FUZZ_CHECK(frame.sequence >= 0x80 && frame.sequence <= 0xFE);
  FUZZ_CHECK(frame.data.size() == (sim::CarriesData(frame.command) ? frame.count : 0u));
  const Bytes rebuilt = ledsign::Stuff(
      ledsign::BuildFrame(frame.sequence, frame.command, frame.address, frame.count, frame.data));
  FUZZ_CHECK(std::equal(rebuilt.begin(), rebuilt.end(), stuffed.begin(), stuffed.end()));
}

void CheckHostFrame(ledsign::fuzz::InputReader& input) {
  const std::uint8_t sequence = static_cast<std::uint8_t>(0x80 + input.Byte() % 0x7F);
  const std::uint8_t command = input.Byte();
  const std::uint32_t address =
      (input.Word() | (static_cast<std::uint32_t>(input.Byte()) << 16)) & 0xFFFFFF;
  std::uint16_t count = input.Word();
  std::span<const std::uint8_t> data;
  if (sim::CarriesData(command)) {
    data = input.Rest();
    data = data.first(std::min<std::size_t>(data.size(), 0xFFFF));
    count = static_cast<std::uint16_t>(data.size());
  }
  const Bytes encoded =
      ledsign::EncodeFrame(ledsign::BuildFrame(sequence, command, address, count, data));
  const sim::ParsedFrame parsed = sim::ParseHostFrame(std::span(encoded).first(encoded.size() - 1));
  if (encoded.size() - 1 > sim::kMaxStuffedFrame) {
    FUZZ_CHECK(parsed.error == sim::Refusal::kTooLong);
    return;
  }
  FUZZ_CHECK(parsed.frame.has_value());
  FUZZ_CHECK(parsed.frame->sequence == sequence && parsed.frame->command == command);
  FUZZ_CHECK(parsed.frame->address == address && parsed.frame->count == count);
  FUZZ_CHECK(
      std::equal(data.begin(), data.end(), parsed.frame->data.begin(), parsed.frame->data.end()));
}

void CheckModule(std::span<const std::uint8_t> stream) {
  // Every input starts from the same module; assigning reuses the flash's megabyte, which a new
  // module would allocate and fault in again each time.
  static const sim::VirtualModule fresh(sim::DemoSetup());
  static sim::VirtualModule module = fresh;
  module = fresh;
  const auto block = [](std::uint32_t address) {
    const auto view = module.flash().View(address, sim::kIdBlockSize);
    return Bytes(view.begin(), view.end());
  };
  const Bytes model = block(sim::kModelBlock), version = block(sim::kVersionBlock);
  for (const sim::ModuleAnswer& answer : module.Receive(stream)) {
    const Bytes& bytes = answer.bytes;
    FUZZ_CHECK(answer.busy_ms >= 0);
    if (bytes.size() == 4 && (bytes[1] == sim::kAccepted || bytes[1] == sim::kRefused))
      continue;  // an acknowledgement
    // Otherwise a read reply: stuffed, one end byte at its end.
    FUZZ_CHECK(bytes.size() >= sim::kReplyHeaderSize + 3);
    FUZZ_CHECK(std::count(bytes.begin(), bytes.end(), sim::kEndByte) == 1);
    FUZZ_CHECK(bytes.back() == sim::kEndByte);
  }
  FUZZ_CHECK(block(sim::kModelBlock) == model && block(sim::kVersionBlock) == version);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  CheckParse(bytes);
  ledsign::fuzz::InputReader input(data, size);
  CheckHostFrame(input);
  CheckModule(bytes);
  return 0;
}
