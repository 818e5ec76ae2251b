/*
 * Converts between characters and the bytes of two single-byte code pages, and between characters
 * and UTF-8. Each code page is a 128-entry table for the bytes 0x80..0xFF, built at compile time;
 * bytes below 0x80 are ASCII in both pages. Encoding searches the table for the character and
 * decoding indexes it. A zero entry stands for the byte's own value in both directions.
 */
#include "common/codepage.h"

#include <array>

#include "common/text.h"

namespace ledsign {
namespace {

// Characters of the bytes 0x80..0xFF; 0 marks a byte the code page leaves undefined.
using HighHalf = std::array<char16_t, 128>;

constexpr HighHalf MakeWindows1252() {
  HighHalf table{};
  constexpr char16_t k80To9F[32] = {
      0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 88
      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 98
  };
  for (int i = 0; i < 32; ++i)
    table[static_cast<std::size_t>(i)] = k80To9F[i];
  for (int i = 32; i < 128; ++i)  // A0..FF are the Latin-1 characters of the same value
    table[static_cast<std::size_t>(i)] = static_cast<char16_t>(0x80 + i);
  return table;
}

constexpr HighHalf MakeWindows1251() {
  HighHalf table{};
  constexpr char16_t k80ToBF[64] = {
      0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
      0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
      0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
      0,      0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
      0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
      0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
      0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
      0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
  };
  for (int i = 0; i < 64; ++i)
    table[static_cast<std::size_t>(i)] = k80ToBF[i];
  for (int i = 64; i < 128; ++i)  // C0..FF are the letters А..я in order
    table[static_cast<std::size_t>(i)] = static_cast<char16_t>(0x0410 + (i - 64));
  return table;
}

constexpr HighHalf kWindows1252 = MakeWindows1252();
constexpr HighHalf kWindows1251 = MakeWindows1251();

const HighHalf& TableOf(CodePage page) {
  // Any page other than Windows-1251 uses the Windows-1252 table.
  return page == CodePage::Windows1251 ? kWindows1251 : kWindows1252;
}

}  // namespace

const char* CodePageName(CodePage page) {
  return page == CodePage::Windows1251 ? "Windows-1251" : "Windows-1252";
}

std::optional<std::uint8_t> EncodeChar(char32_t ch, CodePage page) {
  if (ch < 0x80)
    return static_cast<std::uint8_t>(ch);
  const HighHalf& table = TableOf(page);
  // A linear search over the 128 entries. A zero entry is compared as 0x80 + i, so a character in
  // U+0080..U+00FF whose byte is undefined in the page encodes to that same byte.
  for (std::size_t i = 0; i < table.size(); ++i) {
    const char32_t mapped = table[i] != 0 ? table[i] : static_cast<char32_t>(0x80 + i);
    if (mapped == ch)
      return static_cast<std::uint8_t>(0x80 + i);
  }
  return std::nullopt;
}

char32_t DecodeByte(std::uint8_t byte, CodePage page) {
  if (byte < 0x80)
    return byte;
  const char16_t mapped = TableOf(page)[byte - 0x80u];
  // Zero entries decode to the byte's own value, the inverse of EncodeChar's fallback.
  return mapped != 0 ? mapped : static_cast<char32_t>(byte);
}

EncodedText EncodeText(std::u32string_view text, CodePage page) {
  EncodedText out;
  out.bytes.reserve(text.size());
  for (const char32_t ch : text) {
    const auto byte = EncodeChar(ch, page);
    if (!byte) {
      // A refused character drops every byte encoded so far, so the result holds either the whole
      // text or nothing. Empty input gives empty bytes and no unmappable character.
      out.bytes.clear();
      out.unmappable = ch;
      return out;
    }
    out.bytes.push_back(static_cast<char>(*byte));
  }
  return out;
}

std::u32string DecodeText(std::string_view bytes, CodePage page) {
  std::u32string out;
  out.reserve(bytes.size());
  for (const char byte : bytes)
    out.push_back(DecodeByte(static_cast<std::uint8_t>(byte), page));
  return out;
}

std::string Utf8Of(char32_t ch) {
  // Values past U+10FFFF and surrogates have no UTF-8 form and become U+FFFD.
  if (ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF))
    ch = 0xFFFD;
  std::string out;
  if (ch < 0x80) {
    out.push_back(static_cast<char>(ch));
  } else if (ch < 0x800) {
    // Two bytes cover U+0080..U+07FF: U+00E9 gives 0xC0|0x03 = 0xC3, then 0x80|0x29 = 0xA9.
    out.push_back(static_cast<char>(0xC0 | (ch >> 6)));
    out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
  } else if (ch < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (ch >> 12)));
    out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (ch >> 18)));
    out.push_back(static_cast<char>(0x80 | ((ch >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
  }
  return out;
}

std::optional<std::u32string> DecodeUtf8(std::string_view text) {
  std::u32string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int extra = 0;
    char32_t ch = 0;
    if (lead < 0x80) {
      ch = lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      extra = 1, ch = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      extra = 2, ch = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      extra = 3, ch = lead & 0x07u;
    } else {
      return std::nullopt;
    }
    // The last continuation byte, at i + extra, must lie inside the text.
    if (i + static_cast<std::size_t>(extra) >= text.size())
      return std::nullopt;  // cut short
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      if ((next & 0xC0u) != 0x80u)
        return std::nullopt;
      // Each continuation adds six bits: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
      ch = (ch << 6) | (next & 0x3Fu);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not characters.
    const char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
    // smallest[extra] is the lowest value that needs that many bytes.
    if (ch < smallest[extra] || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF))
      return std::nullopt;
    out.push_back(ch);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

std::string UnmappableCharacterText(char32_t ch, CodePage page) {
  // %04X pads the code point to at least four hex digits, as in U+00E9.
  return Format("The character \"%s\" (U+%04X) has no byte in %s.", Utf8Of(ch).c_str(),
                static_cast<unsigned>(ch), CodePageName(page));
}

}  // namespace ledsign
