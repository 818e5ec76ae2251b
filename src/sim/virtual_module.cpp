/*
 * Simulates the receiver module. Receive cuts raw host bytes at end bytes into frames. HandleFrame
 * parses each frame, advances the fault schedule, and then either forges a faulty answer or runs
 * Execute, whose Erase, Write and PassOnPage act on the flash memory and the list of received
 * pages. Each frame yields one ModuleAnswer, in arrival order, holding the bytes to send and how
 * long the module stays busy. Free functions build the sealed, damaged or default bank images a
 * setup starts with.
 */
#include "sim/virtual_module.h"

#include <algorithm>

#include "common/text.h"
#include "rules/band.h"
#include "sim/module_frame.h"

namespace ledsign::sim {

namespace {

// Where an early 0x03 goes into a read reply: after 14 stored bytes the host must still skip it.
constexpr std::size_t kEarlyEndPosition = 14;

const char* CommandName(std::uint8_t command) {
  switch (command) {
    case kCmdErase:
      return "erase";
    case kCmdWrite:
      return "write";
    case kCmdRead:
      return "read";
    case kCmdData:
      return "data";
    case kCmdProbe:
      return "probe";
    default:
      return "command";
  }
}

// The address must lie in the writable range before count is compared with the space left. That
// way kWritableEnd - address cannot wrap around, and address + count is never formed.
bool InWritableArea(std::uint32_t address, std::size_t count) {
  return address >= kWritableBegin && address <= kWritableEnd && count <= kWritableEnd - address;
}

// Text is copied and zero-padded, cut at the block size; no text gives an all-0xFF block, as blank
// does on the command line.
std::vector<std::uint8_t> IdBlock(const std::optional<std::string>& text) {
  std::vector<std::uint8_t> block(kIdBlockSize, text ? 0x00 : 0xFF);
  if (text)
    std::copy_n(text->begin(), std::min(text->size(), kIdBlockSize), block.begin());
  return block;
}

std::vector<std::uint8_t> Bytes(std::span<const std::uint8_t, 4> ack) {
  return {ack.begin(), ack.end()};
}

}  // namespace

TransferBlock SealedBank(const ImageBytes& image) {
  ConfigImage sealed;
  sealed.Load(image);
  return sealed.MakeTransferBlock();
}

TransferBlock DamagedBank(const ImageBytes& image) {
  TransferBlock bank = SealedBank(image);
  // The byte just before the checksum field changes, so the data sum no longer matches. A nonzero
  // byte always loses a bit (0x0C becomes 0x08), and zero becomes 0x01.
  std::uint8_t& victim = bank[layout::kChecksum - 1];
  // Clearing the lowest set bit is what a stray write does; a zero byte can only be flipped.
  victim = victim != 0 ? static_cast<std::uint8_t>(victim & (victim - 1)) : 0x01;
  return bank;
}

bool NewFirmwareVersion(const std::optional<std::string>& version_block) {
  // An absent version block counts as old firmware.
  if (!version_block)
    return false;
  // Characters 9 to 12 hold the version, as "2.43": two digits before the dot, one after it.
  const std::string version = version_block->size() > 8 ? version_block->substr(8, 4) : "";
  const std::size_t dot = version.find('.');
  if (dot == std::string::npos || dot + 1 >= version.size())
    return true;  // the host cannot read it either and stops before it decodes anything
  int major = 0;
  for (std::size_t i = dot >= 2 ? dot - 2 : 0; i < dot; ++i) {
    if (version[i] >= '0' && version[i] <= '9')
      major = major * 10 + (version[i] - '0');
  }
  const char minor = version[dot + 1];
  return minor < '0' || minor > '9' || major * 10 + (minor - '0') > 11;
}

ImageBytes DefaultConfiguration(bool new_firmware) {
  constexpr int kStartBand = 4;
  ConfigImage image;
  image.StartupStamp();
  image.set_old_firmware(new_firmware ? 0 : 1);
  // Only the old generation gets the off flag. Both generations then select and confirm band 4
  // before the image is dumped.
  if (!new_firmware)
    image.set_aes_off(layout::kFlagOff);
  FrequencyState frequency;
  frequency.new_firmware = new_firmware;
  const std::string text = SelectBand(image, frequency, kStartBand);
  ConfirmFrequency(image, frequency, kStartBand, text);
  return image.Dump();
}

ModuleSetup DemoSetup() {
  ModuleSetup setup;
  setup.banks[0] = SealedBank(DefaultConfiguration());
  // A copy, so both banks start identical.
  setup.banks[1] = setup.banks[0];
  return setup;
}

VirtualModule::VirtualModule(const ModuleSetup& setup) : faults_(setup.faults) {
  for (int b = 0; b < 2; ++b) {
    // A bank without a value is not preloaded at all; the identification blocks below always are.
    if (setup.banks[b])
      flash_.Preload(kBankBase[b], *setup.banks[b]);
  }
  flash_.Preload(kModelBlock, IdBlock(setup.model));
  flash_.Preload(kVersionBlock, IdBlock(setup.version));
}

TransferBlock VirtualModule::Bank(int b) const {
  TransferBlock bank{};
  // Any b other than 0 reads bank 1.
  const auto view = flash_.View(kBankBase[b == 0 ? 0 : 1], bank.size());
  std::copy(view.begin(), view.end(), bank.begin());
  return bank;
}

void VirtualModule::Print(const std::string& line) {
  printed_.push_back(line);
  if (printer_)
    printer_(line);
}

std::vector<ModuleAnswer> VirtualModule::Receive(std::span<const std::uint8_t> bytes) {
  std::vector<ModuleAnswer> answers;
  // Bytes after the last end byte stay in pending_ for the next call, so a frame may span several
  // reads and one read may hold several frames, each answered in order. Bytes arriving once
  // pending_ is past the limit are dropped.
  for (const std::uint8_t b : bytes) {
    if (b != kEndByte) {
      // A frame that never ends is not kept beyond what the host could ever send.
      if (pending_.size() > kMaxStuffedFrame)
        overlong_ = true;
      else
        pending_.push_back(b);
      continue;
    }
    // An overlong frame still counts and still advances the fault schedule, with no command, so
    // fault frame numbers keep matching the host's. Its refusal carries sequence and command 0 and
    // is not altered by any fault.
    if (overlong_) {
      ++frames_;
      faults_.NextFrame(std::nullopt);
      Print(Format("frame refused: %s", RefusalText(Refusal::kTooLong)));
      answers.push_back({Bytes(Acknowledgement(0, 0, Refusal::kTooLong)), 0});
    } else {
      answers.push_back(HandleFrame(pending_));
    }
    // Reset after every end byte, ready for the next frame.
    pending_.clear();
    overlong_ = false;
  }
  return answers;
}

ModuleAnswer VirtualModule::HandleFrame(std::span<const std::uint8_t> stuffed) {
  ++frames_;
  const ParsedFrame parsed = ParseHostFrame(stuffed);
  // Every frame advances the schedule; for one that cannot be parsed, the command is unknown.
  const auto fault =
      faults_.NextFrame(parsed.frame ? std::optional(parsed.frame->command) : std::nullopt);
  if (fault)
    Print(Format("fault %s at frame %d", FaultKindName(*fault), frames_));

  // For an unreadable frame, only silent and short change the answer; short keeps the sequence
  // byte and the refusal byte.
  if (!parsed.frame) {
    Print(Format("frame refused: %s", RefusalText(parsed.error)));
    ModuleAnswer refusal{Bytes(Acknowledgement(parsed.sequence, parsed.command, parsed.error)), 0};
    if (fault == FaultKind::kSilent)
      refusal.bytes.clear();
    else if (fault == FaultKind::kShort)
      refusal.bytes.resize(2);
    return refusal;
  }

  const HostFrame& frame = *parsed.frame;
  const bool is_read = frame.command == kCmdRead;
  // No fault lands in the kEarlyEnd case, which just goes on to Execute. The later checks compare
  // fault itself, so a frame without a fault is answered as Execute made it.
  switch (fault.value_or(FaultKind::kEarlyEnd)) {
    // Refuse, silent and garbage skip Execute, so an erase or write under them leaves the flash
    // unchanged.
    case FaultKind::kRefuse:
      return {Bytes(Acknowledgement(frame.sequence, frame.command, Refusal::kInjectedFault)), 0};
    case FaultKind::kSilent:
      return {};
    case FaultKind::kGarbage: {
      // Junk of the answer's size; never 0x06 in byte 1, never an end byte before the last.
      const std::size_t size = is_read ? kReplyHeaderSize + frame.count + 2 : 4;
      ModuleAnswer junk;
      for (std::size_t i = 0; i < size; ++i) {
        // junk_seed_ persists across calls, so each garbage answer differs from the last.
        junk_seed_ = junk_seed_ * 1103515245u + 12345u;
        auto b = static_cast<std::uint8_t>(junk_seed_ >> 16);
        if (b == kEndByte || (i == 1 && b == kAccepted))
          b = 0xA5;
        junk.bytes.push_back(b);
      }
      if (is_read)
        junk.bytes.push_back(kEndByte);
      return junk;
    }
    case FaultKind::kShort:
      // A valid read gets a reply with its data cut to half the count, rounded down: asking for
      // 255 gives 127 bytes. Any other frame is executed and its answer cut to two bytes below, so
      // a write or erase under short still changes the flash.
      if (is_read && FlashMemory::Contains(frame.address, frame.count)) {
        const auto data = flash_.View(frame.address, frame.count / 2u);
        return {ReadReply(frame, data), 0};
      }
      break;
    case FaultKind::kEarlyEnd:
      break;
  }

  ModuleAnswer answer = Execute(frame);
  if (fault == FaultKind::kShort && answer.bytes.size() > 2)
    answer.bytes.resize(2);
  // The stray end byte is inserted only into a reply longer than 15 bytes; a refused read's
  // four-byte acknowledgement passes unchanged.
  if (fault == FaultKind::kEarlyEnd && is_read && answer.bytes.size() > kEarlyEndPosition + 1)
    answer.bytes.insert(answer.bytes.begin() + kEarlyEndPosition, kEndByte);
  return answer;
}

ModuleAnswer VirtualModule::Execute(const HostFrame& frame) {
  Refusal result = Refusal::kNone;
  int busy_ms = 0;
  switch (frame.command) {
    // A probe carries nothing, so its count and its address must both be zero.
    case kCmdProbe:
      if (frame.count != 0)
        result = Refusal::kBadCount;
      else if (frame.address != 0)
        result = Refusal::kBadAddress;
      break;
    case kCmdErase:
      result = Erase(frame);
      // Busy time is given only to an accepted erase; the server adds it only when pacing.
      if (result == Refusal::kNone)
        busy_ms = kSectorEraseMs;
      break;
    case kCmdWrite:
      result = Write(frame);
      break;
    case kCmdRead:
      // Only a read answers with a reply instead of an acknowledgement; a read outside the memory
      // falls through to the refusal below.
      if (!FlashMemory::Contains(frame.address, frame.count)) {
        result = Refusal::kBadAddress;
        break;
      }
      if (verbose_)
        Print(Format("read 0x%05X, %u bytes", frame.address, frame.count));
      return {ReadReply(frame, flash_.View(frame.address, frame.count)), 0};
    case kCmdData:
      result = PassOnPage(frame);
      break;
    default:
      result = Refusal::kUnknownCommand;
      break;
  }
  if (result == Refusal::kBadPageRecord) {
    // PassOnPage has already said what is wrong with the record.
  } else if (result != Refusal::kNone) {
    Print(Format("%s 0x%05X refused: %s", CommandName(frame.command), frame.address,
                 RefusalText(result)));
  } else if (verbose_) {
    Print(Format("%s 0x%05X, %u bytes: accepted", CommandName(frame.command), frame.address,
                 frame.count));
  }
  // busy_ms is nonzero only for an accepted erase.
  return {Bytes(Acknowledgement(frame.sequence, frame.command, result)), busy_ms};
}

Refusal VirtualModule::Erase(const HostFrame& frame) {
  if (frame.count != 0)
    return Refusal::kBadCount;
  // The whole sector must fit in the writable area, not just its first byte.
  if (!FlashMemory::IsSectorStart(frame.address) ||
      !InWritableArea(frame.address, FlashMemory::kSectorSize))
    return Refusal::kBadAddress;
  flash_.EraseSector(frame.address);
  return Refusal::kNone;
}

Refusal VirtualModule::Write(const HostFrame& frame) {
  // Uses the size of the data received, which the frame format ties to the count.
  if (!InWritableArea(frame.address, frame.data.size()))
    return Refusal::kBadAddress;
  flash_.Program(frame.address, frame.data);
  return Refusal::kNone;
}

Refusal VirtualModule::PassOnPage(const HostFrame& frame) {
  // A data frame carries a page record rather than a memory address, so its address must be 0.
  if (frame.address != 0)
    return Refusal::kBadAddress;
  DecodedPage decoded = DecodePageRecord(frame.data);
  if (!decoded.page) {
    Print("page refused: " + decoded.error);
    return Refusal::kBadPageRecord;
  }
  Print(DescribePage(*decoded.page));
  // A page is stored only after it decodes, and its line is printed first.
  pages_.push_back(std::move(*decoded.page));
  return Refusal::kNone;
}

}  // namespace ledsign::sim
