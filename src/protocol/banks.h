#pragma once
// The module's two configuration banks: sealing the transfer block, checking a bank's check
// words, and erasing and writing one bank.

#include <cstdint>

#include "protocol/device_context.h"

namespace ledsign {

inline constexpr std::uint32_t kBankCheckOffset = 4094;  // checksum and the two check words
inline constexpr std::size_t kBankCheckSize = 6;
inline constexpr std::uint32_t kSecondSectorAddress0 = 0x90000;
inline constexpr std::uint16_t kWriteBlockSize = 2054;
inline constexpr std::uint32_t kSecondWriteBlockOffset = 2050;

// The second erase sector of bank b.
constexpr std::uint32_t SecondSectorAddress(int bank) {
  return kSecondSectorAddress0 + layout::kBankStride * static_cast<std::uint32_t>(bank);
}

// Stamps the checksum of bytes 0..4093 at 4094 and the check words at 4096..4099.
void SealTransferBlock(TransferBlock& block);

// Whether bank b's check bytes are consistent (its data are not summed). A failed read, or a link
// error already set in this operation, makes it false.
bool CheckBank(DeviceContext& context, int bank);

// 1 when bank 0 is valid, plus 2 when bank 1 is; bank 0 is checked first.
int BankStatus(DeviceContext& context);

// Erases bank b and writes the context's transfer block into it, without reading it back. A
// failed step leaves the link error flag set and closes the port.
void WriteBank(DeviceContext& context, int bank);

}  // namespace ledsign
