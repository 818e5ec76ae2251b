#pragma once
// Typed numbers as the main window reads them, and numbers shown as the shortest decimal text.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/message.h"

namespace ledsign {

// A whole number of 32 bits: optional leading blanks, an optional sign, then decimal digits, or
// hexadecimal digits after "$" or "0x" (eight hex digits wrap into the signed range, so "$FFFFFFFF"
// reads as -1). nullopt for anything else, including a decimal value outside the 32-bit range.
std::optional<std::int32_t> ParseInteger(std::string_view text);

// A decimal number with an optional fraction and exponent ("25.5", ".5", "1e2"), blanks allowed
// around it; no infinities, no NaN.
std::optional<double> ParseDecimal(std::string_view text);

// Up to 15 significant digits without trailing zeros: 25.5 -> "25.5", 255 -> "255".
std::string ShortestDecimal(double value);

// The error reports of a conversion that failed; the general error handler shows them.
Message IntegerConversionError(std::string_view text);
Message DecimalConversionError(std::string_view text);

}  // namespace ledsign
