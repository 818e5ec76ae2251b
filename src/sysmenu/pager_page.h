#pragma once
// The test page of the pager message sender, prepared from what its window shows: the receiver
// ID text, the chosen character set and format, and the message text. Window-free.

#include <string>
#include <string_view>
#include <variant>

#include "common/codepage.h"
#include "common/message.h"
#include "protocol/page.h"

namespace ledsign {

// cboForm positions and the text each one puts into the message box.
inline constexpr int kFormat7Bit = 0;  // "ASCII(7 bits)": the text goes out one byte per character
inline constexpr int kFormat8Bit = 1;  // "ASCII(8 bits)": the text is hexadecimal digit pairs
inline constexpr std::string_view kSample7Bit = "Alpha";
inline constexpr std::string_view kSample8Bit = "20212223";

// cboLang positions.
inline constexpr int kLangNormal = 0;
inline constexpr int kLangRussian = 1;

// The sample text that picking a format puts into the message box.
std::string_view SampleTextOf(int format);

char TypeLetterOf(int lang);
CodePage CodePageOf(std::uint8_t type_letter);

// The page to send, or the message that stops the send: the ID text that is no whole number
// ("'%s' is not a valid integer value"), or a character of the text without a byte in the code
// page of the type letter. Line breaks of the multi-line text go out as CR LF.
std::variant<PageRequest, Message> PreparePage(std::string_view id_text, int lang, int format,
                                               std::u32string_view text);

}  // namespace ledsign
