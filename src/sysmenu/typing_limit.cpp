/*
 * Room for an insertion: the text minus its selection is kept. A selection longer than the text
 * counts as the whole text. Example: limit 10, text 12, selection 3 keeps 9, leaving room 1.
 */
#include "sysmenu/typing_limit.h"

namespace ledsign {

std::size_t TypingRoom(std::size_t text_length, std::size_t selected_length, std::size_t limit) {
  if (limit == 0)
    return kNoTypingLimit;
  const std::size_t kept =
      text_length - (selected_length < text_length ? selected_length : text_length);
  return kept < limit ? limit - kept : 0;
}

}  // namespace ledsign
