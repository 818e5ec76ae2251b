/*
 * Tests PreparePage, which turns an id text, a language, a format and UTF-32 text into either a
 * PageRequest or a refusal Message. A PageRequest holds the id, a type letter, a format value and
 * the encoded text. Language picks the type letter and code page, format picks the format value,
 * and a bad id or an unencodable character yields a Message instead.
 */
#include "sysmenu/pager_page.h"

#include <gtest/gtest.h>

namespace ledsign {
namespace {

// A refusal becomes a test failure that shows its text. A default PageRequest is then returned, so
// the comparison fails too instead of the test crashing.
PageRequest PageOf(const std::variant<PageRequest, Message>& prepared) {
  if (const auto* message = std::get_if<Message>(&prepared))
    ADD_FAILURE() << "refused: " << message->text;
  const auto* page = std::get_if<PageRequest>(&prepared);
  return page ? *page : PageRequest{};
}

TEST(PagerPage, InitialContentsGiveAlphaToIdZeroAsTypeA) {
  EXPECT_EQ(PageOf(PreparePage("0", kLangNormal, kFormat7Bit, U"Alpha")),
            (PageRequest{0, 'a', 0, "Alpha"}));
}

TEST(PagerPage, FormatAndLanguageChooseFormatTypeLetterAndCodePage) {
  // "$10" is read as hex, giving id 16, and the 8-bit format gives format value 1.
  EXPECT_EQ(PageOf(PreparePage("$10", kLangNormal, kFormat8Bit, U"20212223")),
            (PageRequest{16, 'a', 1, "20212223"}));
  // Russian: type "r" and the text in Windows-1251.
  EXPECT_EQ(PageOf(PreparePage("5", kLangRussian, kFormat7Bit, U"\u041F\u0440\u0438")),
            (PageRequest{5, 'r', 0, "\xCF\xF0\xE8"}));
  // U+00E9 is the single byte 0xE9 in Windows-1252, the code page of the normal type.
  EXPECT_EQ(PageOf(PreparePage("5", kLangNormal, kFormat7Bit, U"Caf\u00E9")).text, "Caf\xE9");
  // Line breaks of the message box go out as CR LF.
  EXPECT_EQ(PageOf(PreparePage("1", kLangNormal, kFormat7Bit, U"a\nb")).text, "a\r\nb");
}

TEST(PagerPage, BadIdOrUnmappableCharacterStopsTheSend) {
  const auto empty_id = PreparePage("", kLangNormal, kFormat7Bit, U"Alpha");
  ASSERT_TRUE(std::holds_alternative<Message>(empty_id));
  EXPECT_EQ(std::get<Message>(empty_id), PlainMessage("'' is not a valid integer value"));
  EXPECT_EQ(std::get<Message>(PreparePage("12x", kLangNormal, kFormat7Bit, U"A")).text,
            "'12x' is not a valid integer value");

  // Cyrillic has no byte in Windows-1252: only the Russian type carries it.
  const auto cyrillic = PreparePage("0", kLangNormal, kFormat7Bit, U"\u0416");
  ASSERT_TRUE(std::holds_alternative<Message>(cyrillic));
  // The refusal names the character both as UTF-8 bytes and as its code point.
  EXPECT_EQ(std::get<Message>(cyrillic).text,
            "The character \"\xD0\x96\" (U+0416) has no byte in Windows-1252. Nothing was sent.");
  // Windows-1251 has no é, so the Russian type refuses the text that the normal type accepts.
  EXPECT_TRUE(
      std::holds_alternative<Message>(PreparePage("0", kLangRussian, kFormat7Bit, U"\u00E9")));
}

TEST(PagerPage, SampleTexts) {
  // These match the texts used in the first two tests.
  EXPECT_EQ(SampleTextOf(kFormat7Bit), "Alpha");
  EXPECT_EQ(SampleTextOf(kFormat8Bit), "20212223");
}

}  // namespace
}  // namespace ledsign
