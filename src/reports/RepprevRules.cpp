/*
 * Turns preview values into box and label text and back, and fits a stored window rectangle onto a
 * screen; the functions keep no state.
 */
#include "reports/RepprevRules.h"

#include <QRegularExpression>

#include <algorithm>

namespace reports {

QString pageLabelText(int page, int firstPage, int pageCount) {
    // Page 5 of a stream starting at page 3, with 12 pages, shows "Page 3 of 12".
    return QStringLiteral("Page %1 of %2").arg(page - firstPage + 1).arg(pageCount);
}

QString zoomText(double percent, QChar decimal) {
    // 33.333 gives "33.3", or "33,3" with a comma decimal; the text is cut to ten characters.
    QString text = QString::number(percent, 'f', 1).left(10);
    text.replace(u'.', decimal);
    return text;
}

std::optional<double> readZoomText(const QString& text, QChar decimal) {
    QString plain = text.trimmed();
    plain.replace(decimal, u'.');
    // Accepts "12", "12.", ".5" and "-3.5"; rejects "1e2", "12%" and empty text.
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    if (!number.match(plain).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = plain.toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

std::optional<int> readPageText(const QString& text) {
    static const QRegularExpression number(QStringLiteral("^[+-]?\\d+$"));
    const QString plain = text.trimmed();
    if (!number.match(plain).hasMatch())
        return std::nullopt;
    bool ok = false;
    const int value = plain.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

QRect placementOnScreen(const QRect& stored, const QRect& screen, const QSize& minimum) {
    const QSize size = stored.size().boundedTo(screen.size()).expandedTo(minimum);
    // Stored (3000, 100, 800 x 600) on a 1920 x 1040 area at (0, 0): size stays 800 x 600, left
    // clamps to 1920 - 800 = 1120, top stays 100.
    const int left = std::clamp(stored.left(), screen.left(),
                                std::max(screen.left(), screen.right() + 1 - size.width()));
    const int top = std::clamp(stored.top(), screen.top(),
                               std::max(screen.top(), screen.bottom() + 1 - size.height()));
    return {QPoint(left, top), size};
}

} // namespace reports
