#pragma once
// A receiver module in memory, answering the frames the host writes to a FakeSerialDevice: flash
// with erase to 0xFF and bit-programming writes, the two configuration banks, the model and
// version blocks, acknowledgements and reply frames. Frames are taken apart by the virtual
// module's strict parser (stuffing, complements, signature, count, checksum), never by the
// program's own codec, so a malformed frame is caught rather than read the way it was built; it
// is refused and kept in `invalid`. A test can refuse or ignore any command.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "image/config_image.h"
#include "image/image_layout.h"
#include "protocol/frame.h"
#include "sim/module_frame.h"
#include "support/fake_serial_device.h"

namespace ledsign::testing {

class ScriptedModule {
 public:
  struct Command {
    std::uint8_t sequence;
    std::uint8_t command;
    std::uint32_t address;
    std::uint16_t count;
    std::vector<std::uint8_t> data;
  };
  enum class Reaction { kAnswer, kRefuse, kSilent };

  static constexpr std::uint32_t kFlashBase = 0x80000;
  static constexpr std::uint32_t kFlashSize = 0x80000;
  static constexpr std::uint32_t kSectorSize = 0x8000;

  // Decides how the module meets each command (default: answer everything).
  std::function<Reaction(const Command&)> react;
  std::vector<Command> received;
  std::vector<sim::Refusal> invalid;  // why each malformed frame was refused

  ScriptedModule(FakeSerialDevice& device, std::string path)
      : device_(device), path_(std::move(path)), flash_(kFlashSize, 0xFF) {
    device_.on_write = [this](const std::string& written_path, std::span<const std::uint8_t> b) {
      if (written_path == path_)
        Receive(b);
    };
    SetIdentification(0xEFFE0, "POCSAGV02.43");
    SetIdentification(0xFEFF0, "POCSAGV02.43");
  }

  void SetIdentification(std::uint32_t address, const std::string& text) {
    std::vector<std::uint8_t> block(12, 0xFF);
    if (text != "blank") {
      std::fill(block.begin(), block.end(), 0);
      std::copy_n(text.begin(), std::min<std::size_t>(text.size(), 12), block.begin());
    }
    Store(address, block);
  }
  void SetModel(const std::string& text) { SetIdentification(0xEFFE0, text); }
  void SetVersion(const std::string& text) { SetIdentification(0xFEFF0, text); }

  // Bank b holds the transfer block of `image`.
  void SetBank(int bank, ConfigImage image) {
    const TransferBlock block = image.MakeTransferBlock();
    Store(layout::BankAddress(bank), block);
  }
  void EraseBank(int bank) {
    Store(layout::BankAddress(bank), std::vector<std::uint8_t>(layout::kTransferBlockSize, 0xFF));
  }
  // Changes one data byte without fixing the checksum: check words stay consistent.
  void DamageBankData(int bank, std::size_t offset = 1000) {
    flash_[layout::BankAddress(bank) + offset - kFlashBase] ^= 0x5A;
  }
  std::vector<std::uint8_t> Bank(int bank) const {
    return Load(layout::BankAddress(bank), layout::kTransferBlockSize);
  }
  std::vector<std::uint8_t> Load(std::uint32_t address, std::size_t count) const {
    std::vector<std::uint8_t> out(count, 0xFF);
    for (std::size_t n = 0; n < count; ++n)
      if (address + n >= kFlashBase && address + n < kFlashBase + kFlashSize)
        out[n] = flash_[address + n - kFlashBase];
    return out;
  }
  void Store(std::uint32_t address, std::span<const std::uint8_t> bytes) {
    for (std::size_t n = 0; n < bytes.size(); ++n)
      flash_[address + n - kFlashBase] = bytes[n];
  }
  // The commands received with a given command byte, in order.
  std::vector<Command> Received(std::uint8_t command) const {
    std::vector<Command> out;
    for (const Command& c : received)
      if (c.command == command)
        out.push_back(c);
    return out;
  }

 private:
  void Receive(std::span<const std::uint8_t> bytes) {
    for (const std::uint8_t byte : bytes) {
      if (byte != sim::kEndByte) {
        pending_.push_back(byte);
        continue;
      }
      Handle(pending_);
      pending_.clear();
    }
  }

  void Handle(std::span<const std::uint8_t> stuffed) {
    const sim::ParsedFrame parsed = sim::ParseHostFrame(stuffed);
    if (!parsed.frame) {
      invalid.push_back(parsed.error);
      device_.Queue(sim::Acknowledgement(parsed.sequence, parsed.command, parsed.error));
      return;
    }
    const sim::HostFrame& f = *parsed.frame;
    const Command c{f.sequence, f.command, f.address, f.count, f.data};
    received.push_back(c);
    const Reaction reaction = react ? react(c) : Reaction::kAnswer;
    if (reaction == Reaction::kSilent)
      return;
    if (reaction == Reaction::kRefuse) {
      device_.Queue(sim::Acknowledgement(c.sequence, c.command, sim::Refusal::kInjectedFault));
      return;
    }
    switch (c.command) {
      case kCmdErase:
        for (std::uint32_t n = 0; n < kSectorSize; ++n)
          flash_[c.address + n - kFlashBase] = 0xFF;
        break;
      case kCmdWrite:
        for (std::size_t n = 0; n < c.data.size(); ++n)
          flash_[c.address + n - kFlashBase] &= c.data[n];  // flash programs bits only
        break;
      case kCmdRead:
        device_.Queue(sim::ReadReply(f, Load(c.address, c.count)));
        return;
      default:
        break;
    }
    device_.Queue(sim::Acknowledgement(c.sequence, c.command, sim::Refusal::kNone));
  }

  FakeSerialDevice& device_;
  std::string path_;
  std::vector<std::uint8_t> flash_;
  std::vector<std::uint8_t> pending_;
};

}  // namespace ledsign::testing
