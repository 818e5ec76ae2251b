#pragma once
// The receiver module as the host sees it over the serial line, without the line: bytes go in,
// answers come out. It keeps a flash memory with the two configuration banks and the two
// identification blocks, validates every frame, and answers:
//   probe 0x18 (address 0, count 0)           acknowledgement
//   erase 0x10 (sector start, count 0)        erases the 32 KiB sector, acknowledgement
//   write 0x11 (address, count, data)         programs the bytes (new = old AND data), ack
//   read  0x12 (address, count)               reply frame with the bytes
//   data  0x16 (address 0, page record)       decodes and prints the page, acknowledgement
// An invalid frame, an unknown command or an address it does not allow gets a refusal (byte 1
// 0x15, byte 3 the reason), never an acceptance. Erase and write are allowed only in the data
// area 0x80000-0xDFFFF; the identification blocks above it are read-only.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "image/config_image.h"
#include "sim/faults.h"
#include "sim/flash_memory.h"
#include "sim/module_frame.h"
#include "sim/page_record.h"

namespace ledsign::sim {

inline constexpr std::uint32_t kBankBase[2] = {0x88000, 0xA8000};
inline constexpr std::uint32_t kModelBlock = 0xEFFE0;
inline constexpr std::uint32_t kVersionBlock = 0xFEFF0;
inline constexpr std::size_t kIdBlockSize = 12;
inline constexpr std::uint32_t kWritableBegin = 0x80000;
inline constexpr std::uint32_t kWritableEnd = 0xE0000;
// Model name, two unused characters, version: the host shows "Model : POCSAG  Version = 2.43".
inline constexpr char kDefaultIdText[] = "POCSAGV02.43";
// How long the module is busy erasing one sector before it acknowledges.
inline constexpr int kSectorEraseMs = 100;

struct ModuleSetup {
  std::array<std::optional<TransferBlock>, 2> banks;  // nullopt: erased
  // Up to 12 characters, zero-padded; nullopt: blank (all 0xFF, a module without the block).
  std::optional<std::string> model = kDefaultIdText;
  std::optional<std::string> version = kDefaultIdText;
  std::vector<Fault> faults;
};

// The image as a valid bank: checksum stamped, check words appended.
TransferBlock SealedBank(const ImageBytes& image);
// A bank whose check words are consistent but whose data no longer sum to the checksum: one bit
// of data byte 4093 is cleared, as a write over flash that was not erased would leave it.
TransferBlock DamagedBank(const ImageBytes& image);
// Whether a module with this version block has new firmware (a version above 1.1), as the host
// decides it; a blank block is old firmware.
bool NewFirmwareVersion(const std::optional<std::string>& version_block);
// The configuration a freshly started programmer holds (built-in default, start-up fields, band
// preset 4 at 462.0000 MHz) as its Write leaves it in a module of the given firmware generation:
// old_firmware set, and the frequency words in the format that firmware decodes.
ImageBytes DefaultConfiguration(bool new_firmware = true);
// A module ready to be read and written: both banks hold the default configuration for its own
// (new) firmware.
ModuleSetup DemoSetup();

struct ModuleAnswer {
  std::vector<std::uint8_t> bytes;  // empty when the module stays silent
  int busy_ms = 0;                  // time the command keeps the module busy before it answers
};

class VirtualModule {
 public:
  using LinePrinter = std::function<void(const std::string&)>;

  explicit VirtualModule(const ModuleSetup& setup);

  // Lines the module prints (pages always, refusals always, every frame when verbose) go to the
  // printer as well as into printed().
  void set_printer(LinePrinter printer) { printer_ = std::move(printer); }
  void set_verbose(bool verbose) { verbose_ = verbose; }

  // Bytes as they arrive on the line: one answer per frame their end bytes complete.
  std::vector<ModuleAnswer> Receive(std::span<const std::uint8_t> bytes);
  // One frame: everything received before its end byte.
  ModuleAnswer HandleFrame(std::span<const std::uint8_t> stuffed);

  TransferBlock Bank(int b) const;
  const FlashMemory& flash() const { return flash_; }
  const std::vector<PageRecord>& pages() const { return pages_; }
  const std::vector<std::string>& printed() const { return printed_; }
  int frames_received() const { return frames_; }

 private:
  ModuleAnswer Execute(const HostFrame& frame);
  Refusal Erase(const HostFrame& frame);
  Refusal Write(const HostFrame& frame);
  Refusal PassOnPage(const HostFrame& frame);
  void Print(const std::string& line);

  FlashMemory flash_;
  FaultPlan faults_;
  std::vector<std::uint8_t> pending_;
  bool overlong_ = false;
  std::vector<PageRecord> pages_;
  std::vector<std::string> printed_;
  LinePrinter printer_;
  bool verbose_ = false;
  int frames_ = 0;
  std::uint32_t junk_seed_ = 0x2545F491u;
};

}  // namespace ledsign::sim
