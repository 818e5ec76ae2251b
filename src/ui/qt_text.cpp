/*
 * Converts between QString and the program's byte and UTF-32 text. Code-page bytes are decoded
 * through DecodeText, and message text is read as UTF-8 when valid and as Windows-1252 otherwise.
 */
#include "ui/qt_text.h"

#include <QUtf8StringView>

namespace ledsign {

QString FromCodePage(std::string_view bytes, CodePage page) {
  return QString::fromStdU32String(DecodeText(bytes, page));
}

std::u32string ToUtf32(const QString& text) {
  return text.toStdU32String();
}

QString FromMessageText(const std::string& text) {
  if (QUtf8StringView(text.data(), static_cast<qsizetype>(text.size())).isValidUtf8())
    return QString::fromStdString(text);
  return FromCodePage(text, CodePage::Windows1252);
}

}  // namespace ledsign
