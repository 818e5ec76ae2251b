#pragma once
// A receiver module in memory, answering the frames the host writes to a FakeSerialDevice: flash
// with erase to 0xFF and bit-programming writes, the two configuration banks, the model and
// version blocks, acknowledgements and reply frames. A test can refuse or ignore any command.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "image/config_image.h"
#include "image/image_layout.h"
#include "protocol/frame.h"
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
      if (byte != 0x03) {
        pending_.push_back(byte);
        continue;
      }
      const std::vector<std::uint8_t> frame = Unstuff(pending_);
      pending_.clear();
      Handle(frame);
    }
  }

  void Handle(const std::vector<std::uint8_t>& f) {
    if (f.size() < kFrameHeaderSize + 2)
      return;
    Command c{f[1],
              f[4],
              static_cast<std::uint32_t>(f[16] | (f[17] << 8) | (f[18] << 16)),
              static_cast<std::uint16_t>(f[22] | (f[23] << 8)),
              {}};
    if (c.command == kCmdWrite || c.command == kCmdData)
      c.data.assign(f.begin() + kFrameHeaderSize, f.begin() + kFrameHeaderSize + c.count);
    received.push_back(c);
    const Reaction reaction = react ? react(c) : Reaction::kAnswer;
    if (reaction == Reaction::kSilent)
      return;
    if (reaction == Reaction::kRefuse) {
      device_.Queue({0x02, 0x15, c.sequence, 0x03});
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
      case kCmdRead: {
        std::vector<std::uint8_t> reply(f.begin(), f.begin() + kReplyDataOffset);
        const std::vector<std::uint8_t> data = Load(c.address, c.count);
        reply.insert(reply.end(), data.begin(), data.end());
        unsigned sum = 0;
        for (const std::uint8_t b : reply)
          sum += b;
        reply.push_back(static_cast<std::uint8_t>(sum));
        reply.push_back(static_cast<std::uint8_t>(sum >> 8));
        device_.Queue(EncodeFrame(reply));
        return;
      }
      default:
        break;
    }
    device_.Queue({0x02, kAckAccepted, c.sequence, 0x03});
  }

  FakeSerialDevice& device_;
  std::string path_;
  std::vector<std::uint8_t> flash_;
  std::vector<std::uint8_t> pending_;
};

}  // namespace ledsign::testing
