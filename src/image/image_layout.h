#pragma once
// Where each field of the module's configuration memory lives. Offsets are decimal byte offsets
// from the start of the 4096-byte image; per-slot tables are indexed by slot s = 4c + f
// (capcode c = 0..5, function bit f = 0..3).

#include <cstddef>
#include <cstdint>

namespace ledsign::layout {

inline constexpr std::size_t kImageSize = 4096;
inline constexpr std::size_t kTransferBlockSize = 4100;
inline constexpr int kCapcodes = 6;
inline constexpr int kFunctionBits = 4;
inline constexpr int kSlots = kCapcodes * kFunctionBits;
inline constexpr int kSlotBytes = 30;  // header, trailer and time-out data per slot
inline constexpr int kOutputs = 9;
inline constexpr int kAesKeys = 16;
inline constexpr int kAesKeyLength = 16;
inline constexpr int kPasswordLength = 10;

inline constexpr std::size_t kUartDivisor = 3;
inline constexpr std::size_t kOutOfRangeTimeout = 6;
inline constexpr std::size_t kLanguage = 7;
inline constexpr std::size_t kTestModeOff = 8;
inline constexpr std::size_t kBandPreset = 11;
inline constexpr std::size_t kSynthRef = 12;
inline constexpr std::size_t kSynthN = 16;
inline constexpr std::size_t kRoeOff = 23;
inline constexpr std::size_t kOrcOff = 24;
inline constexpr std::size_t kSignOutputOff = 25;
inline constexpr std::size_t kEndCode = 26;
inline constexpr std::size_t kUartParity = 27;
inline constexpr std::size_t kUartStopBits = 28;
inline constexpr std::size_t kUartDataBits = 29;
inline constexpr std::size_t kFunType = 56;
inline constexpr std::size_t kPocsagBaudIndex = 97;  // bits 3..4
inline constexpr std::size_t kCapcode = 104;         // 3 bytes per capcode
inline constexpr std::size_t kPolarity = 122;        // bit 4
inline constexpr std::size_t kPocsagBaudCode = 123;  // bits 5..7
inline constexpr std::size_t kCapcodeOffHigh = 123;  // capcodes 2..6: bit (5 - c)
inline constexpr std::size_t kCapcodeOffLow = 124;   // capcode 1: bit 0
inline constexpr std::size_t kBaudRegA = 124;
inline constexpr std::size_t kBaudRegB = 128;
inline constexpr std::size_t kAirPassword = 129;
inline constexpr std::size_t kOutputPeriod = 385;
inline constexpr std::size_t kSequentialLock = 404;
inline constexpr std::size_t kPeriodScaler = 406;
inline constexpr std::size_t kHeaderLen = 407;
inline constexpr std::size_t kHeader = 431;
inline constexpr std::size_t kTrailerLen = 1151;
inline constexpr std::size_t kTrailer = 1175;
inline constexpr std::size_t kTimeoutLen = 1895;
inline constexpr std::size_t kTimeoutChars = 1919;
inline constexpr std::size_t kFcPassword1Len = 2639;
inline constexpr std::size_t kFcPassword1 = 2640;
inline constexpr std::size_t kFcPassword2Len = 2650;
inline constexpr std::size_t kFcPassword2 = 2651;
inline constexpr std::size_t kIntFunCmd = 2661;
inline constexpr std::size_t kFunCode = 2685;  // 4 bytes per slot
inline constexpr std::size_t kMsgDelayOn = 2781;
inline constexpr std::size_t kCtlFlags = 2783;  // chkCtl0..chkCtl4
inline constexpr std::size_t kMsgDelay = 2788;  // little-endian
inline constexpr std::size_t kPowerUpOutputs = 2792;
inline constexpr std::size_t kPowerUpOutput9 = 2793;  // bit 4
inline constexpr std::size_t kSerialOutputOn = 2794;
inline constexpr std::size_t kPowerUpOff = 2795;
inline constexpr std::size_t kReadPassword = 2796;
inline constexpr std::size_t kFcAsPasswordOff = 2807;
inline constexpr std::size_t kRtsOff = 2808;
inline constexpr std::size_t kSignature = 2809;
inline constexpr std::size_t kSignatureSize = 16;
inline constexpr std::size_t kBandwidth = 2843;
inline constexpr std::size_t kOldFirmware = 2844;
inline constexpr std::size_t kAesOff = 2845;
inline constexpr std::size_t kOtaOff = 2846;
inline constexpr std::size_t kAesKeySelect = 2847;
inline constexpr std::size_t kAesKey = 2879;
inline constexpr std::size_t kSwitchTime = 3156;
inline constexpr std::size_t kChecksum = 4094;

// The module keeps two copies of the transfer block.
inline constexpr std::uint32_t kBankAddress0 = 0x88000;
inline constexpr std::uint32_t kBankStride = 0x20000;
inline constexpr std::uint32_t BankAddress(int bank) {
  return kBankAddress0 + kBankStride * static_cast<std::uint32_t>(bank);
}

// Active-low flags hold 0x00 for on and 0xFF for off.
inline constexpr std::uint8_t kFlagOn = 0x00;
inline constexpr std::uint8_t kFlagOff = 0xFF;

}  // namespace ledsign::layout
