#pragma once
// The typing limits of the sign command window's boxes. Typing or pasting may make a box's text
// at most `limit` characters long, but a longer text put there by loading a file stays whole:
// the limit refuses new characters, it never cuts existing ones.

#include <cstddef>
#include <limits>

namespace ledsign {

inline constexpr std::size_t kNoTypingLimit = std::numeric_limits<std::size_t>::max();

// How many characters an insertion may add to a text of `text_length` characters of which
// `selected_length` are selected (and so replaced). limit 0 means no limit.
std::size_t TypingRoom(std::size_t text_length, std::size_t selected_length, std::size_t limit);

}  // namespace ledsign
