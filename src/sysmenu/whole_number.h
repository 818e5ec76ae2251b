#pragma once
// Whole numbers typed by the user (the pager's receiver ID): decimal digits with an optional sign,
// or hexadecimal after "$" or "0x". The result is a 32-bit integer; eight hexadecimal digits are
// its two's complement ("$FFFFFFFF" is -1).

#include <optional>
#include <string_view>

namespace ledsign {

// nullopt for anything else: empty text, blanks, other characters, a value out of range.
std::optional<int> ParseWholeNumber(std::string_view text);

}  // namespace ledsign
