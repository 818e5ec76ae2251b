/*
 * Looks up a band, turns a typed frequency into the two synthesizer words, and decodes the stored
 * words back into read-outs. SelectBand and ConfirmFrequency set k and the channel spacing in
 * FrequencyState and write both words. RefreshFrequency reads the words back with the same state,
 * so the state's firmware format must match the one the words were written in. The data rate,
 * polarity and bandwidth rules each write one indexed setting and ignore indexes outside their
 * tables.
 */
#include "rules/band.h"

#include "common/text.h"
#include "rules/number.h"

namespace ledsign {

const std::array<Band, kBandCount>& Bands() {
  // Built once on first call and shared by every caller; the index into it is cboDft's item index.
  static const std::array<Band, kBandCount> bands = {{
      {"130-180MHz(5K)", 130, 180, 1, 2, 5000, "1590000"},
      {"130-180MHz(6.25K)", 130, 180, 1, 2, 6250, "1590125"},
      {"130-180MHz(Auto)", 130, 180, 1, 2, 5000, "1590000"},
      {"278-290MHz(12.5K)", 278, 290, 1, 3, 6250, "2780125"},
      {"400-499MHz(Auto)", 400, 499, 1, 3, 12500, "4620000"},
      {"929-932MHz(12.5k)", 929, 932, 2, 5, 12500, "9310125"},
      {"080-090MHz(5K)", 80, 90, 1, 6, 5000, "859550"},
  }};
  return bands;
}

bool IsAutoBand(int band) {
  // Indexes 2 and 4 are the two "(Auto)" items, whose spacing is found from the typed frequency
  // and not taken from the table.
  return band == 2 || band == 4;
}

std::optional<std::uint8_t> BandMultiplier(int band, bool new_firmware) {
  if (band < 0 || band >= kBandCount)
    return std::nullopt;
  const Band& b = Bands()[static_cast<std::size_t>(band)];
  return new_firmware ? b.k_new : b.k_old;
}

namespace {

// Tried in this order, so the largest spacing that divides the offset frequency wins: a value
// divisible by both 12500 and 2500 gets 12500.
constexpr std::array<std::uint32_t, 5> kAutoSpacings = {12500, 10000, 6250, 5000, 2500};

Message RxmMessage(std::string text) {
  return Message{std::move(text), "RXM", Icon::Exclamation};
}

std::uint32_t ReferenceDivider(std::uint8_t k, std::uint32_t spacing) {
  // k times the 12.8 MHz clock over the spacing, e.g. k=3 and 12500 Hz give 3072; k=1 and 5000 Hz
  // give 2560.
  return static_cast<std::uint32_t>(k) * kReferenceClock / spacing;
}

// Writes synth_ref. The old format keeps byte 15 unless the caller sets it.
void StoreReference(ConfigImage& image, bool new_firmware, std::uint32_t r) {
  if (new_firmware) {
    // The new format keeps r*4+3 in four bytes (3072 becomes 12291); the old one keeps r/4 in
    // three bytes and drops r's two low bits.
    image.SetBigEndian(layout::kSynthRef, 4, r * 4 + 3);
  } else {
    image.SetBigEndian(layout::kSynthRef, 3, r >> 2);
  }
}

}  // namespace

std::optional<FrequencyReadout> RefreshFrequency(const ConfigImage& image, FrequencyState& state) {
  const std::uint32_t w = state.new_firmware ? image.GetBigEndian(layout::kSynthRef, 4)
                                             : image.GetBigEndian(layout::kSynthRef, 3);
  const std::uint32_t m = image.GetBigEndian(layout::kSynthN, 4);
  // New format: W below 7 gives a zero divisor; old format: W = 0. Either way nothing to decode.
  const std::uint32_t divisor = state.new_firmware ? (w < 7 ? 0 : (w - 3) / 4) : w * 4;
  if (divisor == 0)
    return std::nullopt;
  // With k=3 and a divisor of 3072 this gives 12500 Hz. A k too small for a large divisor gives 0,
  // which is refused like an undecodable word.
  const std::uint32_t spacing = static_cast<std::uint32_t>(state.k) * kReferenceClock / divisor;
  if (spacing == 0)
    return std::nullopt;
  state.spacing = spacing;
  FrequencyReadout out;
  out.pllr = Format("%06X", w);
  out.plln = Format("%08X", m);
  out.mult = Format("%u", static_cast<unsigned>(state.k));
  out.channel = ShortestDecimal(spacing * 0.001) + "KHz";
  // Undoes the *4 or *128 scaling ConfirmFrequency applies to synth_n.
  const std::uint32_t channels = state.new_firmware ? m / 4 : m / 128;
  // Adds the IF offset back and divides down to 100 Hz units. Synth_n 140992 (new format) and
  // 12500 Hz give 35248 channels, and 35248*12500+21400000 = 462000000 Hz, shown as 4620000.
  out.freq = Format("%u", (channels * spacing + kIfOffset) / 100);
  return out;
}

std::string SelectBand(ConfigImage& image, FrequencyState& state, int band) {
  // The preset is stored even for an out-of-range index. k and the spacing then keep their earlier
  // values.
  image.set_band_preset(static_cast<std::uint8_t>(band));
  std::string text;
  if (band >= 0 && band < kBandCount) {
    const Band& b = Bands()[static_cast<std::size_t>(band)];
    state.k = state.new_firmware ? b.k_new : b.k_old;
    state.spacing = b.spacing;
    text = b.default_text;
  }
  // A spacing still at 0 (no band or decode has set one) leaves synth_ref untouched.
  if (state.spacing != 0)
    StoreReference(image, state.new_firmware, ReferenceDivider(state.k, state.spacing));
  return text;
}

RuleResult ConfirmFrequency(ConfigImage& image, FrequencyState& state, int band,
                            std::string_view text) {
  if (text.empty())
    return RuleResult::Done(Redisplay::Frequency);
  const auto typed = ParseInteger(text);
  if (!typed)
    return RuleResult::Rejected(IntegerConversionError(text), false);
  if (band < 0 || band >= kBandCount)
    return RuleResult::Rejected(RxmMessage("No frequency band is selected."), true);
  const Band& range = Bands()[static_cast<std::size_t>(band)];
  const std::int64_t f = *typed;
  // The typed text is in 100 Hz units, so whole MHz are multiplied by 10000: 400 MHz is 4000000.
  if (f < range.low_mhz * 10000LL || f > range.high_mhz * 10000LL) {
    // The limits as the band list writes them: three digits, "080" for 80 MHz.
    return RuleResult::Rejected(RxmMessage(Format("Frequency setting error( %03d0000 < = Frequency "
                                                  "< = %03d0000 )",
                                                  range.low_mhz, range.high_mhz)),
                                true);
  }
  // The offset from the IF. For the default 4620000 this is 462000000-21400000 = 440600000 Hz,
  // which 12500 divides, giving 35248 channels.
  const std::uint32_t d = static_cast<std::uint32_t>(f) * 100u - kIfOffset;
  const Message spacing_error = RxmMessage("Channel Spacing Error!");
  if (IsAutoBand(band)) {
    std::uint32_t found = 0;
    for (const std::uint32_t candidate : kAutoSpacings) {
      if (d % candidate == 0) {
        found = candidate;
        break;
      }
    }
    if (found == 0)
      return RuleResult::Rejected(spacing_error, true);
    state.spacing = found;
    // Dereferencing is sound here: the band was range-checked above.
    state.k = *BandMultiplier(band, state.new_firmware);
    StoreReference(image, state.new_firmware, ReferenceDivider(state.k, found));
    // The old format's StoreReference writes only three bytes, so the fourth reference byte is set
    // here on this path alone.
    if (!state.new_firmware)
      image.SetByte(layout::kSynthRef + 3, 0x11);
  } else {
    // A fixed band uses the spacing left by SelectBand or the last RefreshFrequency; 0 means none
    // is known and is refused.
    if (state.spacing == 0 || d % state.spacing != 0)
      return RuleResult::Rejected(spacing_error, true);
    // The reference word is written again in the current format with the band's k. After a
    // module of the other generation was identified it still holds the other format, and a
    // module decodes its spacing from it: both words must always be in one format.
    state.k = *BandMultiplier(band, state.new_firmware);
    StoreReference(image, state.new_firmware, ReferenceDivider(state.k, state.spacing));
  }
  const std::uint32_t n = d / state.spacing;
  image.set_synth_n(state.new_firmware ? n * 4 : n * 128);
  return RuleResult::Done(Redisplay::Frequency);
}

void WriteDataRate(ConfigImage& image, int index) {
  struct Rate {
    unsigned code;
    std::uint8_t reg_a, reg_b;
  };
  // One row per cboBaud index: the stored rate code and the two register bytes.
  static constexpr Rate kRates[] = {{1, 0x24, 0x1F}, {2, 0x44, 0x47}, {7, 0x74, 0x7F}};
  if (index < 0 || index > 2)
    return;
  const Rate& rate = kRates[index];
  image.set_pocsag_baud_index(static_cast<unsigned>(index));
  image.set_pocsag_baud_code(rate.code);
  // The register byte also holds capcode #1's off bit: a data rate must not switch that capcode
  // on behind its "ON" box.
  const bool capcode1_off = image.capcode_off(0);
  image.set_baud_reg_a(rate.reg_a);
  image.set_capcode_off(0, capcode1_off);
  image.set_baud_reg_b(rate.reg_b);
}

int DataRateIndex(const ConfigImage& image) {
  // Code 7, and any unknown or erased code, shows as the third item.
  switch (image.pocsag_baud_code()) {
    case 1:
      return 0;
    case 2:
      return 1;
    default:
      return 2;
  }
}

void WritePolarity(ConfigImage& image, int index) {
  // Indexes other than 0 and 1 leave the image unchanged.
  if (index == 0 || index == 1)
    image.set_polarity(static_cast<unsigned>(index));
}

void WriteBandwidth(ConfigImage& image, int index) {
  if (index == 0 || index == 1)
    image.set_bandwidth(static_cast<std::uint8_t>(index));
}

}  // namespace ledsign
