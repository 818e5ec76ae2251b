/*
 * Builds the pager test page from the window's fields. The ID text is parsed as a whole number,
 * the character set picks the type letter, the type letter picks the code page, and the text is
 * encoded in it. Each failure returns the message to show instead of a page.
 */
#include "sysmenu/pager_page.h"

#include "common/integer_text.h"
#include "common/text.h"

namespace ledsign {

std::string_view SampleTextOf(int format) {
  return format == kFormat8Bit ? kSample8Bit : kSample7Bit;
}

char TypeLetterOf(int lang) {
  return lang == kLangNormal ? 'a' : 'r';
}

CodePage CodePageOf(std::uint8_t type_letter) {
  return type_letter == 'r' ? CodePage::Windows1251 : CodePage::Windows1252;
}

std::variant<PageRequest, Message> PreparePage(std::string_view id_text, int lang, int format,
                                               std::u32string_view text) {
  const auto id = ParseIntegerText(id_text, kWholeNumber);
  if (!id)
    return PlainMessage(NotAnIntegerText(id_text));
  PageRequest page{
      static_cast<int>(*id), static_cast<std::uint8_t>(TypeLetterOf(lang)), format, {}};
  std::u32string lines;
  lines.reserve(text.size());
  // Every LF without a CR before it gets one, so "a\nb" becomes "a\r\nb", while an existing "\r\n"
  // is left as it is.
  for (const char32_t ch : text) {
    if (ch == U'\n' && (lines.empty() || lines.back() != U'\r'))
      lines.push_back(U'\r');
    lines.push_back(ch);
  }
  EncodedText encoded = EncodeText(lines, CodePageOf(page.type));
  // A single character without a byte in the code page stops the whole page; no partial text goes
  // out.
  if (encoded.unmappable)
    return PlainMessage(UnmappableCharacterText(*encoded.unmappable, CodePageOf(page.type)) +
                        " Nothing was sent.");
  page.text = std::move(encoded.bytes);
  return page;
}

}  // namespace ledsign
