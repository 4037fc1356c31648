/*
 * Walks the format once, copying each character and replacing each code with its value; a matched
 * code consumes two characters, so the index skips the second one at the end of the loop.
 */
#include "platform/report/StatusText.h"

namespace report {

QString statusText(const QString& format, int pageNumber, const QStringList& lines) {
    QString text;
    text.reserve(format.size() + 16);
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == u'\r') {
            text += u'\n';
            // A CR LF pair gives one line break, not two: "a\r\nb" becomes "a\nb".
            if (i + 1 < format.size() && format[i + 1] == u'\n')
                ++i;
            continue;
        }
        // A '%' as the format's last character has no code after it and is kept as it stands.
        if (c != u'%' || i + 1 == format.size()) {
            text += c;
            continue;
        }
        const QChar code = format[i + 1];
        if (code == u'p') {
            text += QString::number(pageNumber);
        } else if (code == u'%') {
            text += u'%';
        } else if (code >= u'0' && code <= u'9') {
            const qsizetype line = code.unicode() - u'0';
            if (line < lines.size())
                text += lines[line];
        } else {
            // An unknown code such as "%x" keeps the '%' and leaves the 'x' to be copied on the
            // next pass.
            text += c;
            continue;
        }
        ++i;
    }
    return text;
}

} // namespace report
