#pragma once
// The 8-bit code pages of the module's texts. Images, pages, sign commands and INI files carry one
// byte per character: Windows-1252 for normal text and Windows-1251 for Russian pages. Text typed
// in a window is converted here; a character with no byte in the code page is refused, never
// replaced, so that nothing is sent or stored other than what the user sees.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ledsign {

enum class CodePage { Windows1252, Windows1251 };

// "Windows-1252" or "Windows-1251".
const char* CodePageName(CodePage page);

// The byte of a character; nullopt when the code page has none. The few byte values the code page
// leaves undefined stand for the control characters U+0080..U+009F of the same value, so every
// byte reads back as itself.
std::optional<std::uint8_t> EncodeChar(char32_t ch, CodePage page);
char32_t DecodeByte(std::uint8_t byte, CodePage page);

struct EncodedText {
  std::string bytes;                   // empty when a character was refused
  std::optional<char32_t> unmappable;  // the first character without a byte
};

EncodedText EncodeText(std::u32string_view text, CodePage page);
std::u32string DecodeText(std::string_view bytes, CodePage page);

// UTF-8 of one character (U+FFFD for a value that is no character).
std::string Utf8Of(char32_t ch);
// The characters of UTF-8 text (a command line); nullopt when the bytes are not valid UTF-8.
std::optional<std::u32string> DecodeUtf8(std::string_view text);

// "The character "Ω" (U+03A9) has no byte in Windows-1252."
std::string UnmappableCharacterText(char32_t ch, CodePage page);

}  // namespace ledsign
