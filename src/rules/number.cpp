#include "rules/number.h"

#include <cmath>
#include <cstdlib>

#include "common/text.h"

namespace ledsign {

namespace {

bool IsDigit(char ch) {
  return ch >= '0' && ch <= '9';
}

}  // namespace

std::optional<std::int32_t> ParseInteger(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
    ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  std::string_view rest = text.substr(i);
  std::int64_t value = 0;
  if (!rest.empty() && rest[0] == '$') {
    rest.remove_prefix(1);
  } else if (rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')) {
    rest.remove_prefix(2);
  } else {
    if (rest.empty() || rest.size() > 10)
      return std::nullopt;
    for (const char ch : rest) {
      if (!IsDigit(ch))
        return std::nullopt;
      value = value * 10 + (ch - '0');
    }
    if (negative)
      value = -value;
    if (value < INT32_MIN || value > INT32_MAX)
      return std::nullopt;
    return static_cast<std::int32_t>(value);
  }
  const auto hex = ParseHex(rest);
  if (!hex)
    return std::nullopt;
  const auto wrapped = static_cast<std::int32_t>(*hex);
  return negative ? static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(wrapped)) : wrapped;
}

std::optional<double> ParseDecimal(std::string_view text) {
  const std::string trimmed(Trim(text));
  if (trimmed.empty())
    return std::nullopt;
  // strtod also reads hexadecimal floats, infinities and NaN: allow only plain decimal notation.
  bool digit_seen = false;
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
