#pragma once
// The module's flash memory: 1 MiB in 32 KiB sectors. Erasing a sector sets it to 0xFF; writing
// can only clear bits (new = old AND data), so data written over something not erased come out
// damaged, exactly as on the chip.

#include <cstdint>
#include <span>
#include <vector>

namespace ledsign::sim {

class FlashMemory {
 public:
  static constexpr std::uint32_t kSize = 0x100000;
  static constexpr std::uint32_t kSectorSize = 0x8000;

  FlashMemory();  // every byte erased

  // Whether [address, address + count) lies inside the memory.
  static bool Contains(std::uint32_t address, std::size_t count);
  static bool IsSectorStart(std::uint32_t address);

  // The caller checks the ranges first (Contains, IsSectorStart); out-of-range requests throw.
  void EraseSector(std::uint32_t address);
  void Program(std::uint32_t address, std::span<const std::uint8_t> data);
  std::span<const std::uint8_t> View(std::uint32_t address, std::size_t count) const;

  // Factory content: stores bytes as they are, without the write rule (setting up a module).
  void Preload(std::uint32_t address, std::span<const std::uint8_t> data);

 private:
  std::vector<std::uint8_t> bytes_;
};

}  // namespace ledsign::sim
