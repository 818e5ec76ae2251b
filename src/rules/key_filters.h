#pragma once
// The key filters of the main window's boxes: each takes one typed character and says whether it
// reaches the box. Enter never reaches a box; where a filter knows it, it moves the focus to the
// input sink edtNull, which commits the value.

#include "rules/rule_result.h"

namespace ledsign {

inline constexpr char kEnterKey = '\r';
inline constexpr char kBackspaceKey = '\b';

// edtFreqKeyPress (edtFreq, edtReadPass, edtPassword) and edtPlsPer0KeyPress: digits, "." and
// Backspace only; anything else is refused with "Please insert a numeric !".
KeyVerdict NumericKeyFilter(char ch);

// edtAddrKeyPress (capcodes, edtMDly, edtSLC, edtORC, Edit9, Edit10): every character passes.
KeyVerdict AddressKeyFilter(char ch);

// edtHeader0KeyPress (header, trailer, time-out and FC boxes): upper-cased, hex digits only,
// everything else (Backspace included) discarded without a word.
KeyVerdict HexFieldKeyFilter(char ch);

// Edit7KeyPress: every character passes, upper-cased.
KeyVerdict EndCodeKeyFilter(char ch);

}  // namespace ledsign
