#pragma once
// Sending one command or data frame and waiting for the module's acknowledgement.

#include <cstdint>
#include <span>

#include "protocol/device_context.h"

namespace ledsign {

// Builds, stuffs and sends the frame for `command`. A write frame carries `count` bytes of the
// transfer block from `address` - base of `bank` (past its end: 77 11 00 00). A read returns
// once the frame is sent; the caller then reads the reply. Every other command waits for the
// acknowledgement with ReadCount; a time-out, a refusal or a closed port sets the link error flag.
bool SendCommand(DeviceContext& context, std::uint32_t address, std::uint16_t count,
                 std::uint8_t command, int bank = 0);

// A data frame (0x16, address 0) carrying `data`, acknowledged within 1001 waits of 2 ms.
bool SendData(DeviceContext& context, std::span<const std::uint8_t> data);

// ReadReply into a buffer of `buffer_size` bytes, then the `count` bytes from the reply's data
// offset (zero when the reply was short or the read failed).
std::vector<std::uint8_t> ReadReplyData(DeviceContext& context, std::size_t buffer_size,
                                        std::size_t count);

// The bytes beyond the transfer block that the second write block of a bank carries.
inline constexpr std::uint8_t kWritePadding[4] = {0x77, 0x11, 0x00, 0x00};

}  // namespace ledsign
