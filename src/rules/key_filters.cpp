/*
 * Implements the main window's per-key filters. Each filter turns one typed character into a
 * KeyVerdict and tests for Enter first, so Enter goes to the input sink or is dropped before any
 * other rule runs.
 */
#include "rules/key_filters.h"

namespace ledsign {

namespace {

char UpperCase(char ch) {
  return (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch;
}

}  // namespace

KeyVerdict NumericKeyFilter(char ch) {
  if (ch == kEnterKey)
    return KeyVerdict::Sink();
  if (ch == kBackspaceKey || ch == '.' || (ch >= '0' && ch <= '9'))
    return KeyVerdict::Keep(ch);
  return KeyVerdict::Discard(Message{"Please insert a numeric !", "RXM", Icon::Exclamation});
}

KeyVerdict AddressKeyFilter(char ch) {
  if (ch == kEnterKey)
    return KeyVerdict::Sink();
  return KeyVerdict::Keep(ch);
}

KeyVerdict HexFieldKeyFilter(char ch) {
  if (ch == kEnterKey)
    return KeyVerdict::Sink();
  // Upper-casing before the range test lets 'a'..'f' pass as 'A'..'F'. Backspace falls in neither
  // range and is dropped silently.
  const char upper = UpperCase(ch);
  if ((upper >= '0' && upper <= '9') || (upper >= 'A' && upper <= 'F'))
    return KeyVerdict::Keep(upper);
  return KeyVerdict::Discard();
}

KeyVerdict EndCodeKeyFilter(char ch) {
  if (ch == kEnterKey)
    return KeyVerdict::Sink();
  return KeyVerdict::Keep(UpperCase(ch));
}

}  // namespace ledsign
