#pragma once
// The program's copy of the receiver module's configuration memory: exactly 4096 bytes. Only the
// bytes (and within a byte, the bits) of the named fields are ever changed by the program; every
// other byte belongs to the module and is carried unchanged from wherever it came.

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "image/image_layout.h"

namespace ledsign {

using ImageBytes = std::array<std::uint8_t, layout::kImageSize>;
using TransferBlock = std::array<std::uint8_t, layout::kTransferBlockSize>;

class ConfigImage {
 public:
  // Starts out holding the built-in default image.
  ConfigImage();

  // --- The image's operations -------------------------------------------------------------
  void Reset();         // the built-in default image
  void StartupStamp();  // the changes applied once while the program starts

  std::uint8_t Byte(std::size_t offset) const;
  void SetByte(std::size_t offset, std::uint8_t value);

  // `width` bits starting at bit `shift` (bit 0 = least significant) of one byte.
  unsigned GetBits(std::size_t offset, unsigned shift, unsigned width) const;
  void SetBits(std::size_t offset, unsigned shift, unsigned value, unsigned width);

  // Capcode c (0..5): a 21-bit number stored as (capcode << 3) in a 3-byte big-endian word whose
  // low three bits belong to the module.
  std::uint32_t capcode(int c) const;
  void set_capcode(int c, std::uint32_t capcode);

  void StampSignature();  // "POCSAGV02.43" and one zero byte; the rest of the field is kept
  static bool SignatureAccepted(std::span<const std::uint8_t> data);

  std::uint16_t ComputeChecksum() const;
  void StampChecksum();
  static bool Intact(std::span<const std::uint8_t> data);

  // The 4100 bytes sent to a configuration bank; stamps the checksum into the image first.
  TransferBlock MakeTransferBlock();
  // The six bytes at bank address + 4094: checksum, checksum ^ 0x5555, checksum ^ 0xAAAA.
  static bool BankValid(std::span<const std::uint8_t> six);

  // Replaces every byte; `data` must hold exactly 4096 bytes (anything else is refused).
  bool Load(std::span<const std::uint8_t> data);
  const ImageBytes& Dump() const { return bytes_; }

  // --- Generic encodings ------------------------------------------------------------------
  // Active-low flag: only 0x00 counts as on; writes exactly 0x00 or 0xFF.
  bool ActiveLowOn(std::size_t offset) const { return Byte(offset) == layout::kFlagOn; }
  void SetActiveLow(std::size_t offset, bool on);
  // Check state: any nonzero byte counts as checked; writes 1 or 0.
  bool CheckState(std::size_t offset) const { return Byte(offset) != 0; }
  void SetCheckState(std::size_t offset, bool checked) { SetByte(offset, checked ? 1 : 0); }
  std::uint32_t GetBigEndian(std::size_t offset, int width) const;
  void SetBigEndian(std::size_t offset, int width, std::uint32_t value);
  // Text of up to `max` bytes, cut at the first zero byte.
  std::string GetText(std::size_t offset, std::size_t max) const;
  // Writes the bytes of `text` (at most `max`) without a terminator; returns how many were written.
  std::size_t SetText(std::size_t offset, std::size_t max, const std::string& text);

  // --- Named fields -----------------------------------------------------------------------
  std::uint8_t uart_divisor() const { return Byte(layout::kUartDivisor); }
  void set_uart_divisor(std::uint8_t v) { SetByte(layout::kUartDivisor, v); }
  std::uint8_t out_of_range_timeout() const { return Byte(layout::kOutOfRangeTimeout); }
  void set_out_of_range_timeout(std::uint8_t v) { SetByte(layout::kOutOfRangeTimeout, v); }
  std::uint8_t language() const { return Byte(layout::kLanguage); }
  void set_language(std::uint8_t v) { SetByte(layout::kLanguage, v); }
  std::uint8_t test_mode_off() const { return Byte(layout::kTestModeOff); }
  void set_test_mode_off(std::uint8_t v) { SetByte(layout::kTestModeOff, v); }
  std::uint8_t band_preset() const { return Byte(layout::kBandPreset); }
  void set_band_preset(std::uint8_t v) { SetByte(layout::kBandPreset, v); }
  std::uint32_t synth_ref() const { return GetBigEndian(layout::kSynthRef, 4); }
  void set_synth_ref(std::uint32_t v) { SetBigEndian(layout::kSynthRef, 4, v); }
  std::uint32_t synth_n() const { return GetBigEndian(layout::kSynthN, 4); }
  void set_synth_n(std::uint32_t v) { SetBigEndian(layout::kSynthN, 4, v); }
  std::uint8_t roe_off() const { return Byte(layout::kRoeOff); }
  void set_roe_off(std::uint8_t v) { SetByte(layout::kRoeOff, v); }
  std::uint8_t orc_off() const { return Byte(layout::kOrcOff); }
  void set_orc_off(std::uint8_t v) { SetByte(layout::kOrcOff, v); }
  std::uint8_t sign_output_off() const { return Byte(layout::kSignOutputOff); }
  void set_sign_output_off(std::uint8_t v) { SetByte(layout::kSignOutputOff, v); }
  std::uint8_t end_code() const { return Byte(layout::kEndCode); }
  void set_end_code(std::uint8_t v) { SetByte(layout::kEndCode, v); }
  std::uint8_t uart_parity() const { return Byte(layout::kUartParity); }
  void set_uart_parity(std::uint8_t v) { SetByte(layout::kUartParity, v); }
  std::uint8_t uart_stop_bits() const { return Byte(layout::kUartStopBits); }
  void set_uart_stop_bits(std::uint8_t v) { SetByte(layout::kUartStopBits, v); }
  std::uint8_t uart_data_bits() const { return Byte(layout::kUartDataBits); }
  void set_uart_data_bits(std::uint8_t v) { SetByte(layout::kUartDataBits, v); }
  std::uint8_t fun_type(int s) const { return Byte(layout::kFunType + Slot(s)); }
  void set_fun_type(int s, std::uint8_t v) { SetByte(layout::kFunType + Slot(s), v); }
  unsigned pocsag_baud_index() const { return GetBits(layout::kPocsagBaudIndex, 3, 2); }
  void set_pocsag_baud_index(unsigned v) { SetBits(layout::kPocsagBaudIndex, 3, v, 2); }
  unsigned polarity() const { return GetBits(layout::kPolarity, 4, 1); }
  void set_polarity(unsigned v) { SetBits(layout::kPolarity, 4, v, 1); }
  unsigned pocsag_baud_code() const { return GetBits(layout::kPocsagBaudCode, 5, 3); }
  void set_pocsag_baud_code(unsigned v) { SetBits(layout::kPocsagBaudCode, 5, v, 3); }
  bool capcode_off(int c) const;
  void set_capcode_off(int c, bool off);
  std::uint8_t baud_reg_a() const { return Byte(layout::kBaudRegA); }
  void set_baud_reg_a(std::uint8_t v) { SetByte(layout::kBaudRegA, v); }
  std::uint8_t baud_reg_b() const { return Byte(layout::kBaudRegB); }
  void set_baud_reg_b(std::uint8_t v) { SetByte(layout::kBaudRegB, v); }
  std::string air_password() const { return GetText(layout::kAirPassword, 10); }
  std::uint8_t output_period(int n) const { return Byte(layout::kOutputPeriod + Index(n, 9)); }
  void set_output_period(int n, std::uint8_t v) { SetByte(layout::kOutputPeriod + Index(n, 9), v); }
  std::uint8_t sequential_lock() const { return Byte(layout::kSequentialLock); }
  void set_sequential_lock(std::uint8_t v) { SetByte(layout::kSequentialLock, v); }
  std::uint8_t period_scaler() const { return Byte(layout::kPeriodScaler); }
  void set_period_scaler(std::uint8_t v) { SetByte(layout::kPeriodScaler, v); }
  std::uint8_t header_len(int s) const { return Byte(layout::kHeaderLen + Slot(s)); }
  void set_header_len(int s, std::uint8_t v) { SetByte(layout::kHeaderLen + Slot(s), v); }
  std::uint8_t trailer_len(int s) const { return Byte(layout::kTrailerLen + Slot(s)); }
  void set_trailer_len(int s, std::uint8_t v) { SetByte(layout::kTrailerLen + Slot(s), v); }
  std::uint8_t timeout_len(int s) const { return Byte(layout::kTimeoutLen + Slot(s)); }
  void set_timeout_len(int s, std::uint8_t v) { SetByte(layout::kTimeoutLen + Slot(s), v); }
  // Byte i (0..29) of a slot's header, trailer or time-out data.
  std::uint8_t header(int s, int i) const { return Byte(SlotData(layout::kHeader, s, i)); }
  void set_header(int s, int i, std::uint8_t v) { SetByte(SlotData(layout::kHeader, s, i), v); }
  std::uint8_t trailer(int s, int i) const { return Byte(SlotData(layout::kTrailer, s, i)); }
  void set_trailer(int s, int i, std::uint8_t v) { SetByte(SlotData(layout::kTrailer, s, i), v); }
  std::uint8_t timeout_chars(int s, int i) const {
    return Byte(SlotData(layout::kTimeoutChars, s, i));
  }
  void set_timeout_chars(int s, int i, std::uint8_t v) {
    SetByte(SlotData(layout::kTimeoutChars, s, i), v);
  }
  std::uint8_t fc_password1_len() const { return Byte(layout::kFcPassword1Len); }
  void set_fc_password1_len(std::uint8_t v) { SetByte(layout::kFcPassword1Len, v); }
  std::uint8_t fc_password2_len() const { return Byte(layout::kFcPassword2Len); }
  void set_fc_password2_len(std::uint8_t v) { SetByte(layout::kFcPassword2Len, v); }
  // The first `len` characters of a function-command password, never more than its 10 bytes.
  std::string fc_password1() const;
  std::string fc_password2() const;
  std::uint8_t int_fun_cmd(int s) const { return Byte(layout::kIntFunCmd + Slot(s)); }
  void set_int_fun_cmd(int s, std::uint8_t v) { SetByte(layout::kIntFunCmd + Slot(s), v); }
  std::uint8_t fun_code(int s, int j) const {
    return Byte(layout::kFunCode + Slot(s) * 4 + Index(j, 4));
  }
  void set_fun_code(int s, int j, std::uint8_t v) {
    SetByte(layout::kFunCode + Slot(s) * 4 + Index(j, 4), v);
  }
  std::uint8_t msg_delay_on() const { return Byte(layout::kMsgDelayOn); }
  void set_msg_delay_on(std::uint8_t v) { SetByte(layout::kMsgDelayOn, v); }
  std::uint8_t ctl_flag(int tag) const { return Byte(layout::kCtlFlags + Index(tag, 5)); }
  void set_ctl_flag(int tag, std::uint8_t v) { SetByte(layout::kCtlFlags + Index(tag, 5), v); }
  std::uint16_t msg_delay() const;
  void set_msg_delay(std::uint16_t v);
  std::uint8_t power_up_outputs() const { return Byte(layout::kPowerUpOutputs); }
  void set_power_up_outputs(std::uint8_t v) { SetByte(layout::kPowerUpOutputs, v); }
  unsigned power_up_output9() const { return GetBits(layout::kPowerUpOutput9, 4, 1); }
  void set_power_up_output9(unsigned v) { SetBits(layout::kPowerUpOutput9, 4, v, 1); }
  std::uint8_t serial_output_on() const { return Byte(layout::kSerialOutputOn); }
  void set_serial_output_on(std::uint8_t v) { SetByte(layout::kSerialOutputOn, v); }
  std::uint8_t power_up_off() const { return Byte(layout::kPowerUpOff); }
  void set_power_up_off(std::uint8_t v) { SetByte(layout::kPowerUpOff, v); }
  std::string read_password() const { return GetText(layout::kReadPassword, 10); }
  std::uint8_t fc_as_password_off() const { return Byte(layout::kFcAsPasswordOff); }
  void set_fc_as_password_off(std::uint8_t v) { SetByte(layout::kFcAsPasswordOff, v); }
  std::uint8_t rts_off() const { return Byte(layout::kRtsOff); }
  void set_rts_off(std::uint8_t v) { SetByte(layout::kRtsOff, v); }
  std::string signature() const { return GetText(layout::kSignature, layout::kSignatureSize); }
  std::uint8_t bandwidth() const { return Byte(layout::kBandwidth); }
  void set_bandwidth(std::uint8_t v) { SetByte(layout::kBandwidth, v); }
  std::uint8_t old_firmware() const { return Byte(layout::kOldFirmware); }
  void set_old_firmware(std::uint8_t v) { SetByte(layout::kOldFirmware, v); }
  std::uint8_t aes_off() const { return Byte(layout::kAesOff); }
  void set_aes_off(std::uint8_t v) { SetByte(layout::kAesOff, v); }
  std::uint8_t ota_off() const { return Byte(layout::kOtaOff); }
  void set_ota_off(std::uint8_t v) { SetByte(layout::kOtaOff, v); }
  std::uint8_t aes_key_select(int s) const { return Byte(layout::kAesKeySelect + Slot(s)); }
  void set_aes_key_select(int s, std::uint8_t v) { SetByte(layout::kAesKeySelect + Slot(s), v); }
  // The 16 characters of key k (0..15), as stored (padded with spaces, zero bytes kept).
  std::string aes_key(int k) const;
  std::uint8_t switch_time(int c) const { return Byte(layout::kSwitchTime + Index(c, 6)); }
  void set_switch_time(int c, std::uint8_t v) { SetByte(layout::kSwitchTime + Index(c, 6), v); }
  std::uint16_t checksum() const {
    return static_cast<std::uint16_t>(GetBigEndian(layout::kChecksum, 2));
  }

 private:
  static std::size_t Index(int i, int count);
  static std::size_t Slot(int s) { return Index(s, layout::kSlots); }
  static std::size_t SlotData(std::size_t base, int s, int i) {
    return base + Slot(s) * layout::kSlotBytes + Index(i, layout::kSlotBytes);
  }

  ImageBytes bytes_{};
};

// The fixed parts of the image the program starts from.
const ImageBytes& BuiltInDefaultImage();
inline constexpr const char* kDefaultAirPassword = "0007318426";
inline constexpr const char* kProgramSignature = "POCSAGV02.43";
// Function code bytes of slot s at start-up: 0x77 + (c mod 3), 0x10 + f, 0x00, 0x00.
std::array<std::uint8_t, 4> DefaultFunctionCode(int s);

}  // namespace ledsign
