// The code page conversions. Input: the code page (one byte), then bytes that are read three
// ways: as 8-bit text, as UTF-8 and as characters of three bytes each. Every byte decodes to a
// character that encodes back to the same byte; valid UTF-8 decodes to characters that give back
// the same UTF-8; a text either encodes with one byte per character that decodes back to it, or
// is refused naming a character that really has no byte.

#include <string>

#include "common/codepage.h"
#include "fuzz/fuzz_support.h"

namespace {

using ledsign::CodePage;

void CheckBytes(std::string_view bytes, CodePage page) {
  const std::u32string text = ledsign::DecodeText(bytes, page);
  FUZZ_CHECK(text.size() == bytes.size());
  const ledsign::EncodedText encoded = ledsign::EncodeText(text, page);
  FUZZ_CHECK(!encoded.unmappable.has_value());
  FUZZ_CHECK(encoded.bytes == bytes);
}

void CheckUtf8(std::string_view utf8) {
  const auto text = ledsign::DecodeUtf8(utf8);
  if (!text)
    return;
  std::string again;
  for (const char32_t ch : *text) {
    FUZZ_CHECK(ch <= 0x10FFFF && (ch < 0xD800 || ch > 0xDFFF));
    again += ledsign::Utf8Of(ch);
  }
  FUZZ_CHECK(again == utf8);
}

void CheckCharacters(std::span<const std::uint8_t> raw, CodePage page) {
  std::u32string text;
  for (std::size_t n = 0; n + 3 <= raw.size(); n += 3)
    text.push_back(static_cast<char32_t>(raw[n] | (raw[n + 1] << 8) | (raw[n + 2] << 16)));
  const ledsign::EncodedText encoded = ledsign::EncodeText(text, page);
  if (encoded.unmappable) {
    FUZZ_CHECK(encoded.bytes.empty());
    FUZZ_CHECK(text.find(*encoded.unmappable) != std::u32string::npos);
    FUZZ_CHECK(!ledsign::EncodeChar(*encoded.unmappable, page).has_value());
    FUZZ_CHECK(!ledsign::UnmappableCharacterText(*encoded.unmappable, page).empty());
    return;
  }
  FUZZ_CHECK(encoded.bytes.size() == text.size());
  FUZZ_CHECK(ledsign::DecodeText(encoded.bytes, page) == text);
  for (const char32_t ch : text)
    FUZZ_CHECK(ledsign::DecodeByte(*ledsign::EncodeChar(ch, page), page) == ch);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ledsign::fuzz::InputReader input(data, size);
  const CodePage page = input.Byte() % 2 == 0 ? CodePage::Windows1252 : CodePage::Windows1251;
  const auto raw = input.Rest();
  const std::string_view bytes(reinterpret_cast<const char*>(raw.data()), raw.size());
  CheckBytes(bytes, page);
  CheckUtf8(bytes);
  CheckCharacters(raw, page);
  return 0;
}
