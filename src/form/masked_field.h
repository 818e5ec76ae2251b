#pragma once
// The function-bit boxes are masked boxes: a fixed row of two-character fields separated by ";"
// ("0D;0A;  ;  " for four fields, blanks where nothing was typed). Typing overwrites one position
// after the other and steps over the separators, so the box never loses its shape and every typed
// digit lands in a field; ";" moves on to the next field. The window and the command-line tool
// both edit through these functions, so a typed text gives the same fields everywhere.

#include <string>
#include <string_view>

namespace ledsign {

inline constexpr char kMaskSeparator = ';';
inline constexpr char kMaskBlank = ' ';

// Characters of a box of `fields` fields: two per field and one separator between fields.
int MaskedLength(int fields);
// Fields of a box that holds `length` characters.
int MaskedFields(int length);

// The box's text for a text of fields separated by ";", as if it were typed into an empty box:
// "0D;0A;" and "0D0A" both give "0D;0A;  ;  " in a box of four fields; what does not fit is
// dropped.
std::string MaskedText(std::string_view text, int fields);

// A box's text and cursor after an edit.
struct MaskedEdit {
  std::string text;
  int cursor = 0;
};

// One typed character at `cursor`, after blanking the `selected` characters from there. A field
// character fills the position (stepping over a separator first) and the cursor then steps over a
// separator that follows. ";" moves the cursor past the next separator, unless it has just stepped
// over one. At the end of the box a character is dropped.
MaskedEdit TypeIntoMask(std::string_view text, int cursor, int selected, char ch);

// Delete: blanks the selection, or the position at the cursor; separators stay, nothing moves.
MaskedEdit EraseInMask(std::string_view text, int cursor, int selected);

}  // namespace ledsign
