/*
 * Implements the masked-box editing declared in the header. A position whose index leaves 2 after
 * division by 3 is a separator, so a box of four fields is 11 characters long. Typing and erasing
 * only ever overwrite field positions. MaskedText builds a box's text by typing each character
 * into an empty box.
 */
#include "form/masked_field.h"

#include <algorithm>

namespace ledsign {

namespace {

bool IsSeparatorAt(int position) {
  return position % 3 == 2;
}

// The range is clipped to the text at both ends, and separators inside it are kept.
void BlankRange(std::string& text, int from, int count) {
  const int end = std::min(from + count, static_cast<int>(text.size()));
  for (int i = std::max(from, 0); i < end; ++i) {
    if (!IsSeparatorAt(i))
      text[static_cast<std::size_t>(i)] = kMaskBlank;
  }
}

// The text in the box's shape: a shorter text is completed with blank fields, a longer one cut.
std::string Shaped(std::string_view text, int length) {
  std::string shaped(static_cast<std::size_t>(std::max(length, 0)), kMaskBlank);
  for (int i = 0; i < length; ++i) {
    if (IsSeparatorAt(i))
      shaped[static_cast<std::size_t>(i)] = kMaskSeparator;
    else if (static_cast<std::size_t>(i) < text.size())
      shaped[static_cast<std::size_t>(i)] = text[static_cast<std::size_t>(i)];
  }
  return shaped;
}

}  // namespace

int MaskedLength(int fields) {
  return fields > 0 ? 3 * fields - 1 : 0;
}

// Inverse of MaskedLength: 11 characters give 4 fields, and 89 give 30.
int MaskedFields(int length) {
  return (length + 1) / 3;
}

std::string MaskedText(std::string_view text, int fields) {
  MaskedEdit edit{Shaped({}, MaskedLength(fields)), 0};
  for (const char ch : text)
    edit = TypeIntoMask(edit.text, edit.cursor, 0, ch);
  return edit.text;
}

MaskedEdit TypeIntoMask(std::string_view text, int cursor, int selected, char ch) {
  MaskedEdit edit{std::string(text), cursor};
  const int length = static_cast<int>(edit.text.size());
  edit.cursor = std::clamp(edit.cursor, 0, length);
  if (selected > 0)
    BlankRange(edit.text, edit.cursor, selected);
  int& at = edit.cursor;
  if (ch == kMaskSeparator) {
    // After typing 0D the cursor is at 3, so a following ; is absorbed here. That is why 0D0A and
    // 0D;0A fill the same fields.
    if (at > 0 && IsSeparatorAt(at - 1))
      return edit;  // the cursor has just stepped over a separator: this one is it
    while (at < length && !IsSeparatorAt(at))
      ++at;
    if (at < length)
      ++at;
    return edit;
  }
  if (at < length && IsSeparatorAt(at))
    ++at;
  if (at >= length)
    return edit;
  edit.text[static_cast<std::size_t>(at)] = ch;
  ++at;
  if (at < length && IsSeparatorAt(at))
    ++at;
  return edit;
}

MaskedEdit EraseInMask(std::string_view text, int cursor, int selected) {
  MaskedEdit edit{std::string(text), std::clamp(cursor, 0, static_cast<int>(text.size()))};
  BlankRange(edit.text, edit.cursor, selected > 0 ? selected : 1);
  return edit;
}

}  // namespace ledsign
