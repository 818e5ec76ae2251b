/*
 * Turns one command into a frame on the link: SendCommand and SendData assemble the payload,
 * SendFrame numbers it with the context's next sequence byte, encodes and sends it, and
 * ReadAcknowledgement waits for the module's four-byte answer. Line failures are reported only by
 * setting the link's error flag; std::logic_error is thrown just for frames whose size or range
 * the caller got wrong.
 */
#include "protocol/commands.h"

#include <stdexcept>

#include "image/image_layout.h"
#include "protocol/frame.h"

namespace ledsign {
namespace {

std::vector<std::uint8_t> WriteData(DeviceContext& context, std::uint32_t address,
                                    std::uint16_t count, int bank) {
  const std::uint32_t base = layout::BankAddress(bank);
  const TransferBlock& block = context.transfer_block();
  const std::size_t limit = block.size() + sizeof kWritePadding;
  // The address is absolute; subtracting the bank base gives the block offset, and the limit
  // admits the four padding bytes. A frame at base+2050 with count 2054 ends at offset 4104, which
  // must not exceed the block size plus 4.
  if (address < base || address - base + count > limit)
    throw std::logic_error("write frame reaches outside the transfer block");
  std::vector<std::uint8_t> data(count);
  for (std::size_t n = 0; n < count; ++n) {
    const std::size_t offset = address - base + n;
    // An offset past the block picks padding byte offset minus block size, so block size + 1 gives
    // 0x11.
    data[n] = offset < block.size() ? block[offset] : kWritePadding[offset - block.size()];
  }
  return data;
}

bool SendFrame(DeviceContext& context, std::uint8_t command, std::uint32_t address,
               std::uint16_t count, std::span<const std::uint8_t> data) {
  // The sequence advances before the frame is built, so a frame that fails to send still uses up
  // its number.
  const std::uint8_t sequence = context.AdvanceSequence();
  const std::vector<std::uint8_t> frame =
      EncodeFrame(BuildFrame(sequence, command, address, count, data));
  // Checked after stuffing, since escaping can nearly double a frame's length.
  if (frame.size() > kFrameBufferSize)
    throw std::logic_error("frame does not fit the frame buffer");
  if (!context.link().SendRaw(frame)) {
    context.link().set_link_error(true);
    return false;
  }
  return true;
}

// How the acknowledgement is waited for: polls of 50 ms (3 ms while probing), or precise 2 ms waits
// after a data frame.
enum class AckWait { kPolls, kPreciseWaits };

// Reads the 4-byte acknowledgement; a time-out or a refusal (byte 1 not 0x06) sets the link error
// flag. The result is whether the four bytes arrived.
bool ReadAcknowledgement(DeviceContext& context, AckWait wait) {
  SerialLink& link = context.link();
  std::uint8_t ack[kAckSize] = {};
  const bool received =
      wait == AckWait::kPreciseWaits ? link.ReadCountPrecise(ack) : link.ReadCount(ack);
  // A refusal still returns true when four bytes came; callers learn of it only through the error
  // flag.
  if (!received || ack[1] != kAckAccepted)
    link.set_link_error(true);
  return received;
}

}  // namespace

bool SendCommand(DeviceContext& context, std::uint32_t address, std::uint16_t count,
                 std::uint8_t command, int bank) {
  std::vector<std::uint8_t> data;
  if (command == kCmdWrite)
    data = WriteData(context, address, count, bank);
  if (!SendFrame(context, command, address, count, data))
    return false;
  // A read frame gets no acknowledgement here; the caller collects the reply, as CheckBank does
  // with ReadReplyData.
  if (command == kCmdRead)
    return true;
  return ReadAcknowledgement(context, AckWait::kPolls);
}

bool SendData(DeviceContext& context, std::span<const std::uint8_t> data) {
  // The frame's count field holds only 16 bits.
  if (data.size() > 0xFFFF)
    throw std::logic_error("data frame too large");
  if (!SendFrame(context, kCmdData, 0, static_cast<std::uint16_t>(data.size()), data))
    return false;
  return ReadAcknowledgement(context, AckWait::kPreciseWaits);
}

std::vector<std::uint8_t> ReadReplyData(DeviceContext& context, std::size_t buffer_size,
                                        std::size_t count) {
  std::vector<std::uint8_t> buffer(buffer_size, 0);
  std::size_t stored = 0;
  // ReadReply's result is not looked at; stored starts at 0, and ReplyData fills with zeros
  // whatever the reply did not supply.
  context.link().ReadReply(buffer, stored);
  return ReplyData(std::span<const std::uint8_t>(buffer.data(), stored), count);
}

}  // namespace ledsign
