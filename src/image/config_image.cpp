/*
 * Keeps the module's configuration as a fixed byte image and reads and writes its fields at layout
 * offsets. Every byte access is bounds-checked, and every per-item index is checked by Index. A
 * fresh image is the built-in default; StartupStamp writes start-up values and the signature, then
 * erases everything after the signature. Before a transfer, the 16-bit sum of the bytes ahead of
 * kChecksum is stored big-endian at kChecksum, and the transfer block adds two words derived from
 * it that BankValid checks. Intact checks a loaded image's sum.
 */
#include "image/config_image.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "common/text.h"

namespace ledsign {

using namespace layout;

ConfigImage::ConfigImage() {
  Reset();
}

void ConfigImage::Reset() {
  bytes_ = BuiltInDefaultImage();
}

void ConfigImage::StartupStamp() {
  for (int s = 0; s < kSlots; ++s) {
    const auto code = DefaultFunctionCode(s);
    for (int j = 0; j < 4; ++j)
      set_fun_code(s, j, code[static_cast<std::size_t>(j)]);
  }
  set_uart_divisor(52);
  set_uart_parity('N');
  set_uart_stop_bits(1);
  set_uart_data_bits(8);
  set_fc_as_password_off(kFlagOff);
  set_rts_off(kFlagOff);
  StampSignature();
  // Everything after the signature's 16 bytes starts erased, as in the module's flash.
  std::fill(bytes_.begin() + kSignature + kSignatureSize, bytes_.end(), 0xFF);
}

// Throws std::out_of_range for an index outside 0..count-1, so the per-item accessors reject a bad
// index before any byte is touched.
std::size_t ConfigImage::Index(int i, int count) {
  if (i < 0 || i >= count) {
    throw std::out_of_range(Format("field index %d outside 0..%d", i, count - 1));
  }
  return static_cast<std::size_t>(i);
}

std::uint8_t ConfigImage::Byte(std::size_t offset) const {
  return bytes_.at(offset);
}

void ConfigImage::SetByte(std::size_t offset, std::uint8_t value) {
  bytes_.at(offset) = value;
}

// width must stay below 32. For example, shift 3 with width 1 reads bit 3 alone.
unsigned ConfigImage::GetBits(std::size_t offset, unsigned shift, unsigned width) const {
  const unsigned mask = (1u << width) - 1u;
  return (static_cast<unsigned>(Byte(offset)) >> shift) & mask;
}

// Bits outside the field are kept and value is cut to width: shift 2 with width 1 gives the mask
// 0x04.
void ConfigImage::SetBits(std::size_t offset, unsigned shift, unsigned value, unsigned width) {
  const unsigned mask = ((1u << width) - 1u) << shift;
  const unsigned old = Byte(offset);
  SetByte(offset, static_cast<std::uint8_t>((old & ~mask) | ((value << shift) & mask)));
}

std::uint32_t ConfigImage::capcode(int c) const {
  // Each capcode takes three bytes, with the 21-bit capcode in their top bits: bytes 00 00 08 read
  // as 8 >> 3 = 1.
  const std::size_t at = kCapcode + 3 * Index(c, kCapcodes);
  return GetBigEndian(at, 3) >> 3;
}

void ConfigImage::set_capcode(int c, std::uint32_t capcode) {
  const std::size_t at = kCapcode + 3 * Index(c, kCapcodes);
  const std::uint32_t word = (capcode & 0x1FFFFF) << 3;
  SetByte(at, static_cast<std::uint8_t>(word >> 16));
  SetByte(at + 1, static_cast<std::uint8_t>(word >> 8));
  // The low three bits of the third byte are not part of the capcode, so they are kept.
  SetByte(at + 2, static_cast<std::uint8_t>((Byte(at + 2) & 0x07) | (word & 0xF8)));
}

bool ConfigImage::capcode_off(int c) const {
  // Called only to range-check c. Capcode 0 uses bit 0 of the low byte; capcodes 1..5 use bits
  // 4..0 of the high byte, with capcode 1 at bit 4.
  Index(c, kCapcodes);
  if (c == 0)
    return GetBits(kCapcodeOffLow, 0, 1) != 0;
  return GetBits(kCapcodeOffHigh, static_cast<unsigned>(5 - c), 1) != 0;
}

void ConfigImage::set_capcode_off(int c, bool off) {
  Index(c, kCapcodes);
  if (c == 0) {
    SetBits(kCapcodeOffLow, 0, off ? 1 : 0, 1);
  } else {
    SetBits(kCapcodeOffHigh, static_cast<unsigned>(5 - c), off ? 1 : 0, 1);
  }
}

void ConfigImage::StampSignature() {
  // 12 characters and one zero byte; bytes 2822-2824 of the field stay as they are.
  const std::size_t n = std::strlen(kProgramSignature);
  std::memcpy(bytes_.data() + kSignature, kProgramSignature, n);
  bytes_[kSignature + n] = 0;
}

bool ConfigImage::SignatureAccepted(std::span<const std::uint8_t> data) {
  // Either six-character tag is accepted, and data too short to hold one is refused.
  if (data.size() < kSignature + 6)
    return false;
  const auto* tag = data.data() + kSignature;
  return std::memcmp(tag, "POCSAG", 6) == 0 || std::memcmp(tag, "SIGN_P", 6) == 0;
}

namespace {
// Sums the bytes ahead of kChecksum and keeps the low 16 bits. The data must hold at least
// kChecksum bytes.
std::uint16_t SumOfBody(std::span<const std::uint8_t> data) {
  unsigned sum = 0;
  for (std::size_t n = 0; n < kChecksum; ++n)
    sum += data[n];
  return static_cast<std::uint16_t>(sum & 0xFFFF);
}
}  // namespace

std::uint16_t ConfigImage::ComputeChecksum() const {
  return SumOfBody(bytes_);
}

void ConfigImage::StampChecksum() {
  SetBigEndian(kChecksum, 2, ComputeChecksum());
}

bool ConfigImage::Intact(std::span<const std::uint8_t> data) {
  if (data.size() < kImageSize)
    return false;
  // The stored sum is read big-endian.
  const unsigned stored = (static_cast<unsigned>(data[kChecksum]) << 8) | data[kChecksum + 1];
  return SumOfBody(data) == stored;
}

TransferBlock ConfigImage::MakeTransferBlock() {
  // Stamping first makes the block carry the image's current sum.
  StampChecksum();
  TransferBlock block{};
  std::copy(bytes_.begin(), bytes_.end(), block.begin());
  const unsigned sum = checksum();
  // For a sum of 0x1234 the two words are 0x4761 and 0xB89E, stored big-endian at bytes
  // 4096..4099.
  const unsigned w1 = sum ^ 0x5555u;
  const unsigned w2 = sum ^ 0xAAAAu;
  block[4096] = static_cast<std::uint8_t>(w1 >> 8);
  block[4097] = static_cast<std::uint8_t>(w1);
  block[4098] = static_cast<std::uint8_t>(w2 >> 8);
  block[4099] = static_cast<std::uint8_t>(w2);
  return block;
}

bool ConfigImage::BankValid(std::span<const std::uint8_t> six) {
  if (six.size() < 6)
    return false;
  const auto word = [&](std::size_t i) {
    return static_cast<unsigned>((six[i] << 8) | six[i + 1]);
  };
  const unsigned sum = word(0);
  // The first word is the sum, and the next two must be that sum XOR 0x5555 and XOR 0xAAAA: 12 34
  // 47 61 B8 9E passes.
  return (word(2) ^ 0x5555u) == sum && (word(4) ^ 0xAAAAu) == sum;
}

bool ConfigImage::Load(std::span<const std::uint8_t> data) {
  // Data of any other size leaves the image unchanged.
  if (data.size() != kImageSize)
    return false;
  std::copy(data.begin(), data.end(), bytes_.begin());
  return true;
}

void ConfigImage::SetActiveLow(std::size_t offset, bool on) {
  SetByte(offset, on ? kFlagOn : kFlagOff);
}

std::uint32_t ConfigImage::GetBigEndian(std::size_t offset, int width) const {
  std::uint32_t value = 0;
  for (int i = 0; i < width; ++i)
    value = (value << 8) | Byte(offset + static_cast<std::size_t>(i));
  return value;
}

void ConfigImage::SetBigEndian(std::size_t offset, int width, std::uint32_t value) {
  // Writes from the last byte back, so 0x1234 with width 2 gives 12 34.
  for (int i = width - 1; i >= 0; --i) {
    SetByte(offset + static_cast<std::size_t>(i), static_cast<std::uint8_t>(value & 0xFF));
    value >>= 8;
  }
}

std::string ConfigImage::GetText(std::size_t offset, std::size_t max) const {
  std::string text;
  for (std::size_t i = 0; i < max; ++i) {
    const std::uint8_t b = Byte(offset + i);
    if (b == 0)
      break;
    text.push_back(static_cast<char>(b));
  }
  return text;
}

std::size_t ConfigImage::SetText(std::size_t offset, std::size_t max, const std::string& text) {
  // No terminator is written, and bytes past the text keep their old values. Returns the number of
  // bytes written.
  const std::size_t n = std::min(max, text.size());
  for (std::size_t i = 0; i < n; ++i)
    SetByte(offset + i, static_cast<std::uint8_t>(text[i]));
  return n;
}

namespace {
std::string FixedText(const ImageBytes& bytes, std::size_t offset, std::size_t count) {
  // Returns exactly count bytes, zero bytes included, unlike GetText.
  return std::string(reinterpret_cast<const char*>(bytes.data() + offset), count);
}
}  // namespace

std::string ConfigImage::fc_password1() const {
  // The stored length is capped at 10 characters.
  return FixedText(bytes_, kFcPassword1, std::min<std::size_t>(fc_password1_len(), 10));
}

std::string ConfigImage::fc_password2() const {
  return FixedText(bytes_, kFcPassword2, std::min<std::size_t>(fc_password2_len(), 10));
}

std::uint16_t ConfigImage::msg_delay() const {
  // Read little-endian, unlike the capcodes and the checksum: bytes 2C 01 give 300.
  return static_cast<std::uint16_t>(Byte(kMsgDelay) | (Byte(kMsgDelay + 1) << 8));
}

void ConfigImage::set_msg_delay(std::uint16_t v) {
  SetByte(kMsgDelay, static_cast<std::uint8_t>(v & 0xFF));
  SetByte(kMsgDelay + 1, static_cast<std::uint8_t>(v >> 8));
}

std::string ConfigImage::aes_key(int k) const {
  return FixedText(bytes_, kAesKey + Index(k, kAesKeys) * kAesKeyLength, kAesKeyLength);
}

}  // namespace ledsign
