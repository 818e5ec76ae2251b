/*
 * Keeps the whole memory in one vector of kSize bytes, which is never resized. The range checks
 * are static. EraseSector, Program, View and Preload throw out_of_range through Require when a
 * range falls outside.
 */
#include "sim/flash_memory.h"

#include <algorithm>
#include <stdexcept>

#include "common/text.h"

namespace ledsign::sim {

namespace {

void Require(bool ok, std::uint32_t address, std::size_t count) {
  if (!ok)
    throw std::out_of_range(Format("flash access 0x%05X + %zu outside the memory", address, count));
}

}  // namespace

FlashMemory::FlashMemory() : bytes_(kSize, 0xFF) {}

bool FlashMemory::Contains(std::uint32_t address, std::size_t count) {
  // Written as a subtraction so that a huge count cannot wrap around. At 0xFFFF0, a count of 0x10
  // fits and 0x11 does not; an empty range at kSize itself counts as inside.
  return address <= kSize && count <= kSize - address;
}

bool FlashMemory::IsSectorStart(std::uint32_t address) {
  // 0x100000 is a multiple of kSectorSize, but it is rejected by the first test.
  return address < kSize && address % kSectorSize == 0;
}

void FlashMemory::EraseSector(std::uint32_t address) {
  Require(IsSectorStart(address), address, kSectorSize);
  std::fill_n(bytes_.begin() + address, kSectorSize, std::uint8_t{0xFF});
}

void FlashMemory::Program(std::uint32_t address, std::span<const std::uint8_t> data) {
  Require(Contains(address, data.size()), address, data.size());
  // Bits only clear: 0xF0 programmed with 0x0F gives 0x00, and only EraseSector brings the ones
  // back.
  for (std::size_t i = 0; i < data.size(); ++i)
    bytes_[address + i] &= data[i];
}

std::span<const std::uint8_t> FlashMemory::View(std::uint32_t address, std::size_t count) const {
  Require(Contains(address, count), address, count);
  // The span points into bytes_, so later Program or EraseSector calls show through it while this
  // object lives.
  return std::span<const std::uint8_t>(bytes_).subspan(address, count);
}

void FlashMemory::Preload(std::uint32_t address, std::span<const std::uint8_t> data) {
  Require(Contains(address, data.size()), address, data.size());
  // Plain copy, so unlike Program it can set bits back to 1.
  std::copy(data.begin(), data.end(), bytes_.begin() + address);
}

}  // namespace ledsign::sim
