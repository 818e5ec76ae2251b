#pragma once
// The "Frequency" group: band presets, the receive frequency and its two synthesizer words, the
// POCSAG data rate, polarity and bandwidth. Every rule writes the image at once.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "image/config_image.h"
#include "rules/rule_result.h"

namespace ledsign {

inline constexpr int kBandCount = 7;
inline constexpr std::uint32_t kReferenceClock = 12800000;  // Hz
inline constexpr std::uint32_t kIfOffset = 21400000;        // Hz

struct Band {
  const char* item;          // the cboDft item, e.g. "400-499MHz(Auto)"
  int low_mhz;               // the accepted frequencies, whole MHz (the item's first number)
  int high_mhz;              // ... up to this one (the item's second number)
  std::uint8_t k_new;        // band multiplier with new firmware
  std::uint8_t k_old;        // band multiplier with old firmware
  std::uint32_t spacing;     // channel spacing chosen with the band, Hz
  const char* default_text;  // frequency put into edtFreq when the band is chosen
};

const std::array<Band, kBandCount>& Bands();
bool IsAutoBand(int band);

// Program state kept beside the image for the frequency words.
struct FrequencyState {
  bool new_firmware = true;
  std::uint8_t k = 3;         // band multiplier
  std::uint32_t spacing = 0;  // channel spacing, Hz
};

// k for a band and firmware; nullopt for a band above 6 (k then keeps its value).
std::optional<std::uint8_t> BandMultiplier(int band, bool new_firmware);

// What the read-outs below the pages and edtFreq show.
struct FrequencyReadout {
  std::string pllr;     // lblPLLR
  std::string plln;     // lblPLLN
  std::string mult;     // lblMULT
  std::string channel;  // lblCHANNEL, e.g. "12.5KHz"
  std::string freq;     // edtFreq, units of 100 Hz
};

// Decodes the stored words with the current k and firmware format and sets the channel spacing.
// Words that cannot be decoded (an erased or foreign image) give nullopt and leave the spacing.
std::optional<FrequencyReadout> RefreshFrequency(const ConfigImage& image, FrequencyState& state);

// cboDftClick: stores the band, sets k and the spacing, writes synth_ref and returns the band's
// default frequency text, which the window puts into edtFreq and confirms (empty for an unknown
// band: that only shows the stored frequency again).
std::string SelectBand(ConfigImage& image, FrequencyState& state, int band);

// edtFreqExit: checks `text` against the selected band (`band` = cboDft's index, -1 for none) and
// stores both words in the current firmware format: synth_n, and synth_ref from the band's k and
// the channel spacing (found by the search for the Auto bands, kept for the fixed ones; the old
// format's byte 15 becomes 0x11 only on the Auto path). On success the window shows the
// frequency again.
RuleResult ConfirmFrequency(ConfigImage& image, FrequencyState& state, int band,
                            std::string_view text);

// cboBaudClick, and the index cboBaud shows for the stored rate.
void WriteDataRate(ConfigImage& image, int index);
int DataRateIndex(const ConfigImage& image);

// cboPolarityClick / cboBandWidthClick and what the boxes show.
void WritePolarity(ConfigImage& image, int index);
inline int PolarityIndex(const ConfigImage& image) {
  return static_cast<int>(image.polarity());
}
void WriteBandwidth(ConfigImage& image, int index);
inline int BandwidthIndex(const ConfigImage& image) {
  return image.bandwidth() != 0 ? 1 : 0;
}

}  // namespace ledsign
