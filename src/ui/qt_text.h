#pragma once
// Text between Qt's strings and the bytes the system carries.

#include <QString>
#include <string>
#include <string_view>

#include "common/codepage.h"

namespace ledsign {

QString FromCodePage(std::string_view bytes, CodePage page);
std::u32string ToUtf32(const QString& text);
// A message's text: UTF-8, or Windows-1252 bytes (a value read from a file) when it is not UTF-8.
QString FromMessageText(const std::string& text);

}  // namespace ledsign
