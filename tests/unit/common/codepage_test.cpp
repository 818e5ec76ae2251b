/*
 * Checks conversion between Unicode characters and the bytes of the Windows-1252 and Windows-1251
 * code pages, one character at a time and as whole texts, and also UTF-8 reading and writing. A
 * parameter table pairs each character with its expected byte, or with -1 where the page has none.
 * A sweep over all 256 bytes of both pages checks that decoding and then encoding gives each byte
 * back. Further tests cover a text refused at an unmappable character, the error message and
 * malformed UTF-8.
 */
#include "common/codepage.h"

#include <gtest/gtest.h>

namespace ledsign {
namespace {

// One row gives the case name used as the test's label, the code page, the character and the byte
// expected for it.
struct CharCase {
  const char* name;
  CodePage page;
  char32_t ch;
  int byte;  // -1: the code page has no byte for it
};

class CodePageChars : public ::testing::TestWithParam<CharCase> {};

TEST_P(CodePageChars, EncodesAndDecodes) {
  const CharCase& c = GetParam();
  const auto byte = EncodeChar(c.ch, c.page);
  // The round trip back through DecodeByte is checked only where a byte is expected, since a
  // character without a byte has nothing to decode.
  if (c.byte < 0) {
    EXPECT_FALSE(byte.has_value());
    return;
  }
  ASSERT_TRUE(byte.has_value());
  EXPECT_EQ(*byte, c.byte);
  EXPECT_EQ(DecodeByte(static_cast<std::uint8_t>(c.byte), c.page), c.ch);
}

// Bytes the page leaves undefined, 0x81 in 1252 and 0x98 in 1251 among them, are expected to map
// to the character of the same number; the all-bytes sweep below relies on that.
INSTANTIATE_TEST_SUITE_P(
    Table, CodePageChars,
    ::testing::Values(CharCase{"Ascii", CodePage::Windows1252, U'A', 0x41},
                      CharCase{"Euro1252", CodePage::Windows1252, U'\u20AC', 0x80},
                      CharCase{"ZCaron", CodePage::Windows1252, U'\u017D', 0x8E},
                      CharCase{"YDiaeresis", CodePage::Windows1252, U'\u0178', 0x9F},
                      CharCase{"Latin1Upper", CodePage::Windows1252, U'\u00E9', 0xE9},
                      CharCase{"NoBreakSpace", CodePage::Windows1252, U'\u00A0', 0xA0},
                      CharCase{"Undefined81StaysItself", CodePage::Windows1252, U'\u0081', 0x81},
                      CharCase{"CyrillicNotIn1252", CodePage::Windows1252, U'\u0416', -1},
                      CharCase{"GreekNotIn1252", CodePage::Windows1252, U'\u03A9', -1},
                      CharCase{"CyrillicA", CodePage::Windows1251, U'\u0410', 0xC0},
                      CharCase{"CyrillicYa", CodePage::Windows1251, U'\u044F', 0xFF},
                      CharCase{"CyrillicYo", CodePage::Windows1251, U'\u0401', 0xA8},
                      CharCase{"Euro1251", CodePage::Windows1251, U'\u20AC', 0x88},
                      CharCase{"Numero", CodePage::Windows1251, U'\u2116', 0xB9},
                      CharCase{"Undefined98StaysItself", CodePage::Windows1251, U'\u0098', 0x98},
                      CharCase{"LatinAccentNotIn1251", CodePage::Windows1251, U'\u00E9', -1},
                      CharCase{"OutsideBmp", CodePage::Windows1252, U'\U0001F600', -1}),
    [](const ::testing::TestParamInfo<CharCase>& row) { return row.param.name; });

// For every byte b of both pages, EncodeChar(DecodeByte(b)) must give b: decoding never yields a
// character the same page cannot encode.
TEST(CodePage, EveryByteReadsBackAsItself) {
  for (const CodePage page : {CodePage::Windows1252, CodePage::Windows1251}) {
    for (int b = 0; b < 256; ++b) {
      const auto byte = EncodeChar(DecodeByte(static_cast<std::uint8_t>(b), page), page);
      ASSERT_TRUE(byte.has_value()) << CodePageName(page) << " byte " << b;
      EXPECT_EQ(*byte, b) << CodePageName(page);
    }
  }
}

TEST(CodePage, TextWithAnUnmappableCharacterGivesNoBytes) {
  const EncodedText ok = EncodeText(U"Caf\u00E9 \u20AC5", CodePage::Windows1252);
  EXPECT_EQ(ok.bytes,
            "Caf\xE9 \x80"
            "5");
  EXPECT_FALSE(ok.unmappable.has_value());

  // The text holds two unmappable characters. The result names the first one met, U+03A9, and
  // carries no bytes at all, not the bytes before it.
  const EncodedText refused = EncodeText(U"ab\u03A9c\u0416", CodePage::Windows1252);
  EXPECT_EQ(refused.bytes, "");
  EXPECT_EQ(refused.unmappable, U'\u03A9');

  EXPECT_EQ(EncodeText(U"\u041F\u0440\u0438", CodePage::Windows1251).bytes, "\xCF\xF0\xE8");
  EXPECT_EQ(DecodeText("\xCF\xF0\xE8", CodePage::Windows1251), U"\u041F\u0440\u0438");
}

TEST(CodePage, MessageNamesTheCharacterAndTheCodePage) {
  EXPECT_EQ(UnmappableCharacterText(U'\u03A9', CodePage::Windows1252),
            "The character \"\xCE\xA9\" (U+03A9) has no byte in Windows-1252.");
  EXPECT_EQ(Utf8Of(U'\U0001F600'), "\xF0\x9F\x98\x80");
}

TEST(CodePage, DecodesUtf8AndRefusesWhatIsNotUtf8) {
  EXPECT_EQ(DecodeUtf8("A\xC3\x9C\xD0\x96\xE2\x82\xAC\xF0\x9F\x98\x80"),
            std::u32string(U"A\u00DC\u0416\u20AC\U0001F600"));
  EXPECT_EQ(DecodeUtf8(""), std::u32string());
  // Each of these strings is refused as a whole with nullopt and is not decoded in part.
  for (const char* bad :
       {"\xC3", "\xE2\x82", "\x80", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xC3\x41"})
    EXPECT_EQ(DecodeUtf8(bad), std::nullopt) << bad;
}

}  // namespace
}  // namespace ledsign
