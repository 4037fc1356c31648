/*
 * Converts between Windows-1252 byte strings and QString by way of UTF-8, and capitalises ASCII
 * letters in shown text while leaving every other character as it stands.
 */
#include "platform/forms/AnsiText.h"

#include "platform/text/AsciiCase.h"
#include "platform/text/Cp1252.h"

#include <QByteArray>

namespace forms {

QString fromAnsi(std::string_view ansi) {
    const std::string utf8 = text::utf8FromCp1252(ansi);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string toAnsi(const QString& shown) {
    // Qt writes '?' for a lone surrogate, so that too ends up as '?'.
    const QByteArray utf8 = shown.toUtf8();
    return text::cp1252FromUtf8(
        std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

QString upperAscii(const QString& shown) {
    QString result = shown;
    // Only code units below 0x80 change, so accented letters and surrogate halves keep their case.
    for (QChar& c : result) {
        if (c.unicode() < 0x80)
            c = QChar(text::upperAscii(static_cast<char>(c.unicode())));
    }
    return result;
}

} // namespace forms
