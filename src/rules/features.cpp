/*
 * Reads and writes the "features" settings: byte fields, message delay, end code, output periods
 * and their scaler, passwords, switches, power-up outputs, UART settings and language. Each
 * Confirm rule checks the typed text and returns a RuleResult telling the window what to show
 * again. Each Write rule maps a box index or check state onto image bytes, with a matching reader
 * for what the box shows. Output periods are stored in units of the period scaler, so the scaler
 * and the periods must change together through ChangeScaler.
 */
#include "rules/features.h"

#include <algorithm>
#include <cmath>

#include "common/text.h"
#include "rules/number.h"

namespace ledsign {

using namespace layout;

namespace {

Message RxmMessage(std::string text) {
  return Message{std::move(text), "RXM", Icon::Exclamation};
}

// The byte rule and the message delay rule differ only in the limit and where they store.
std::optional<RuleResult> CheckWholeNumber(std::string_view text, long limit, long& value) {
  if (text.empty())
    return RuleResult::Done(Redisplay::Features);
  const auto parsed = ParseInteger(text);
  // A parsed -1 is refused with the non-numeric message, like unparsable text.
  if (!parsed || *parsed == -1) {
    return RuleResult::Rejected(PlainMessage("Please insert a numeric!"), true,
                                Redisplay::Features);
  }
  if (*parsed < 0 || *parsed > limit) {
    return RuleResult::Rejected(
        RxmMessage(Format("Please insert a number between 0 and %ld !", limit)), true,
        Redisplay::Features);
  }
  value = *parsed;
  return std::nullopt;
}

std::size_t ByteFieldOffset(int tag) {
  // Tag 0 is the sequential lock; every other tag means the out-of-range timeout.
  return tag == 0 ? kSequentialLock : kOutOfRangeTimeout;
}

}  // namespace

RuleResult ConfirmByteField(ConfigImage& image, int tag, std::string_view text) {
  long value = 0;
  if (auto stop = CheckWholeNumber(text, 255, value))
    return *stop;
  image.SetByte(ByteFieldOffset(tag), static_cast<std::uint8_t>(value));
  return RuleResult::Done(Redisplay::Field);
}

std::uint8_t ByteFieldValue(const ConfigImage& image, int tag) {
  return image.Byte(ByteFieldOffset(tag));
}

RuleResult ConfirmMessageDelay(ConfigImage& image, std::string_view text) {
  long value = 0;
  if (auto stop = CheckWholeNumber(text, 65000, value))
    return *stop;
  image.set_msg_delay(static_cast<std::uint16_t>(value));
  // The on flag follows the delay, so a delay of 0 also switches the feature off.
  image.set_msg_delay_on(value != 0 ? 1 : 0);
  return RuleResult::Done(Redisplay::Field);
}

RuleResult ConfirmEndCode(ConfigImage& image, std::string_view text) {
  if (text.empty())
    return RuleResult::Done(Redisplay::Field);
  const auto value = ParseInteger("0x" + std::string(text));
  if (!value)
    return RuleResult::Rejected(PlainMessage("Please Input Heximal!"), true);
  // Only the low byte is kept, so a value above 0xFF wraps.
  image.set_end_code(static_cast<std::uint8_t>(*value & 0xFF));
  return RuleResult::Done(Redisplay::Field);
}

std::string EndCodeText(const ConfigImage& image) {
  return Format("%02X", image.end_code());
}

int ScalerIndex(std::uint8_t period_scaler) {
  const auto it = std::find(kScalerValues.begin(), kScalerValues.end(), period_scaler);
  // -1 when the stored scaler is not one of the listed values, so no item is selected.
  return it == kScalerValues.end() ? -1 : static_cast<int>(it - kScalerValues.begin());
}

std::string ChangeScaler(ConfigImage& image, double& prescaler, int index) {
  const unsigned old_scaler = image.period_scaler();
  // An out-of-range index leaves prescaler as it was and only restores that value into the image.
  if (index >= 0 && index < static_cast<int>(kScalerValues.size()))
    prescaler = kScalerValues[static_cast<std::size_t>(index)];
  const auto new_scaler = static_cast<unsigned>(prescaler);
  image.set_period_scaler(static_cast<std::uint8_t>(new_scaler));
  // The same time in the new unit; a stored scaler of 0 turns every period into 0.
  for (int n = 0; n < kOutputs; ++n) {
    const unsigned converted =
        new_scaler == 0 ? 0 : image.output_period(n) * old_scaler / new_scaler;
    image.set_output_period(n, static_cast<std::uint8_t>(std::min(converted, 255u)));
  }
  // A period byte of 255 times the scaler times 0.1 s: scaler 1 gives "Max.=25.5 sec".
  return "Max.=" + ShortestDecimal(prescaler * 25.5) + " sec";
}

RuleResult ConfirmPeriod(ConfigImage& image, int n, double prescaler, std::string_view text) {
  if (text.empty())
    return RuleResult::Done(Redisplay::Features);
  const auto value = ParseDecimal(text);
  if (!value)
    return RuleResult::Rejected(DecimalConversionError(text), false);
  const double max = prescaler * 25.5;
  // A negative period cannot be stored in a byte: it gets the range message like a large one.
  if (*value > max || *value < 0 || prescaler <= 0) {
    return RuleResult::Rejected(
        RxmMessage("Please insert a number between 0 and " + ShortestDecimal(max)), true,
        Redisplay::Features);
  }
  // The value is truncated into scaler units: with prescaler 2, 3.75 s gives 18 units, shown again
  // as 3.6 s.
  const double units = std::trunc(*value * 10 / prescaler);
  image.set_output_period(n, static_cast<std::uint8_t>(std::min(units, 255.0)));
  return RuleResult::Done(Redisplay::Features);
}

std::string PeriodText(const ConfigImage& image, int n) {
  // Decodes as byte times scaler times 0.1 s, the reverse of ConfirmPeriod's scaling.
  return ShortestDecimal(image.output_period(n) * image.period_scaler() * 0.1);
}

namespace {
std::size_t PasswordOffset(int tag) {
  // Tag 0 is the air password; any other tag is the read password.
  return tag == 0 ? kAirPassword : kReadPassword;
}
}  // namespace

void WritePassword(ConfigImage& image, int tag, std::string_view text) {
  const std::size_t at = PasswordOffset(tag);
  const std::size_t n = image.SetText(at, kPasswordLength, std::string(text));
  // SetText returns how many bytes it stored, and the terminator goes right after them.
  image.SetByte(at + n, 0);  // a 10-character text puts its zero into the byte after the field
}

std::string PasswordText(const ConfigImage& image, int tag) {
  return image.GetText(PasswordOffset(tag), kPasswordLength);
}

void WriteFcPassword(ConfigImage& image, int which, std::string_view text) {
  // Each FC password has a length byte followed by its text; `which` 1 picks the first, any other
  // value the second.
  const std::size_t len_at = which == 1 ? kFcPassword1Len : kFcPassword2Len;
  const std::size_t n = image.SetText(len_at + 1, kPasswordLength, std::string(text));
  // The stored length is the count SetText actually wrote, not the text's own length.
  image.SetByte(len_at, static_cast<std::uint8_t>(n));
}

std::string FcPasswordText(const ConfigImage& image, int which) {
  return which == 1 ? image.fc_password1() : image.fc_password2();
}

void WriteControlSwitch(ConfigImage& image, int tag, bool checked) {
  // Tag 5 is the serial output switch; every other tag indexes the control flags.
  if (tag == 5) {
    image.set_serial_output_on(checked ? 1 : 0);
  } else {
    image.set_ctl_flag(tag, checked ? 1 : 0);
  }
}

bool ControlSwitchChecked(const ConfigImage& image, int tag) {
  return tag == 5 ? image.serial_output_on() != 0 : image.ctl_flag(tag) != 0;
}

void WritePowerUpOutput(ConfigImage& image, int n, bool on) {
  // The ninth output (n == 8) has its own field; outputs 0 to 7 are single bits of one byte.
  if (n == 8) {
    image.set_power_up_output9(on ? 1 : 0);
  } else {
    image.SetBits(kPowerUpOutputs, static_cast<unsigned>(n), on ? 1 : 0, 1);
  }
}

bool PowerUpOutputOn(const ConfigImage& image, int n) {
  if (n == 8)
    return image.power_up_output9() != 0;
  return image.GetBits(kPowerUpOutputs, static_cast<unsigned>(n), 1) != 0;
}

namespace {
constexpr std::array<std::uint8_t, 5> kUartDivisors = {208, 104, 52, 25, 12};
// Parity is stored as the ASCII letter itself.
constexpr std::array<char, 3> kParities = {'N', 'O', 'E'};

template <typename Array, typename Value>
int IndexOf(const Array& values, Value value) {
  const auto it = std::find(values.begin(), values.end(), value);
  return it == values.end() ? -1 : static_cast<int>(it - values.begin());
}
}  // namespace

void WriteUartBaud(ConfigImage& image, int index) {
  if (index >= 0 && index < static_cast<int>(kUartDivisors.size()))
    image.set_uart_divisor(kUartDivisors[static_cast<std::size_t>(index)]);
}

int UartBaudIndex(const ConfigImage& image) {
  return IndexOf(kUartDivisors, image.uart_divisor());
}

void WriteParity(ConfigImage& image, int index) {
  if (index >= 0 && index < static_cast<int>(kParities.size()))
    image.set_uart_parity(static_cast<std::uint8_t>(kParities[static_cast<std::size_t>(index)]));
}

int ParityIndex(const ConfigImage& image) {
  return IndexOf(kParities, static_cast<char>(image.uart_parity()));
}

void WriteLineNumber(ConfigImage& image, int tag, std::string_view item_text) {
  const auto value = ParseInteger(item_text);
  // Tags 1 and 2 store the item's number in the two bytes after the parity byte; other tags and
  // unparsable text do nothing.
  if (value && (tag == 1 || tag == 2))
    image.SetByte(kUartParity + static_cast<std::size_t>(tag), static_cast<std::uint8_t>(*value));
}

int StopBitsIndex(const ConfigImage& image) {
  const int index = image.uart_stop_bits() - 1;
  // A stored 1 or 2 maps to items 0 and 1; anything else shows no item.
  return index >= 0 && index <= 1 ? index : -1;
}

int DataBitsIndex(const ConfigImage& image) {
  const int index = image.uart_data_bits() - 7;
  // A stored 7 or 8 maps to items 0 and 1.
  return index >= 0 && index <= 1 ? index : -1;
}

void WriteLanguage(ConfigImage& image, int index) {
  if (index == 0) {
    // The first item is stored as 0xFF; items 1 to 10 are stored as 0 to 9.
    image.set_language(0xFF);
  } else if (index >= 1 && index <= 10) {
    image.set_language(static_cast<std::uint8_t>(index - 1));
  }
}

int LanguageIndex(const ConfigImage& image) {
  const int value = image.language();
  if (value == 0xFF)
    return 0;
  // The reverse mapping: 0xFF gives item 0, 0 to 9 give items 1 to 10, and any other value gives
  // -1.
  return value <= 9 ? value + 1 : -1;
}

}  // namespace ledsign
