/*
 * Reads typed numbers and builds number texts and conversion error messages. ParseInteger hands
 * its text to ParseIntegerText with kTypedInteger, ParseDecimal screens the characters before
 * strtod reads them, and ShortestDecimal formats with "%.15g".
 */
#include "rules/number.h"

#include <cmath>
#include <cstdlib>

#include "common/integer_text.h"
#include "common/text.h"

namespace ledsign {

namespace {

bool IsDigit(char ch) {
  return ch >= '0' && ch <= '9';
}

}  // namespace

std::optional<std::int32_t> ParseInteger(std::string_view text) {
  const auto value = ParseIntegerText(text, kTypedInteger);
  return value ? std::optional<std::int32_t>(static_cast<std::int32_t>(*value)) : std::nullopt;
}

std::optional<double> ParseDecimal(std::string_view text) {
  const std::string trimmed(Trim(text));
  if (trimmed.empty())
    return std::nullopt;
  // strtod also reads hexadecimal floats, infinities and NaN: allow only plain decimal notation.
  bool digit_seen = false;
  // The screen checks which characters appear, not their order, so "1-2" passes here and is
  // refused below, where strtod stops at the '-' before the end of the text.
  for (const char ch : trimmed) {
    if (IsDigit(ch)) {
      digit_seen = true;
      continue;
    }
    if (ch != '.' && ch != '+' && ch != '-' && ch != 'e' && ch != 'E')
      return std::nullopt;
  }
  if (!digit_seen)
    return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(trimmed.c_str(), &end);
  // Both tests are needed: the end test catches text strtod did not consume, and the finite test
  // catches overflow such as "1e999", which strtod turns into an infinity.
  if (end != trimmed.c_str() + trimmed.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

std::string ShortestDecimal(double value) {
  return Format("%.15g", value);
}

Message IntegerConversionError(std::string_view text) {
  return Message{NotAnIntegerText(text), kAppTitle, Icon::Error};
}

Message DecimalConversionError(std::string_view text) {
  return Message{"'" + std::string(text) + "' is not a valid floating point value", kAppTitle,
                 Icon::Error};
}

}  // namespace ledsign
