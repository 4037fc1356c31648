#include "platform/report/PagePainter.h"

#include "platform/report/PageStream.h"
#include "platform/report/ReferenceFont.h"

#include <QFont>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <vector>

namespace report {
namespace {

constexpr double RuleWidthInches = 0.01;

QPointF at(float x, float y) {
    return {x * ReferenceUnitsPerInch, y * ReferenceUnitsPerInch};
}

} // namespace

void paintPage(QPainter& painter, const PageStream& stream, int pageIndex,
               const PaintOptions& options) {
    const PageStream::Page& page = stream.page(pageIndex);
    const double scale = options.pixelsPerInch / ReferenceUnitsPerInch;

    // Fonts live in the reference space and the painter is scaled into it, so glyphs keep the
    // widths they were measured with whatever the device's resolution.
    std::vector<QFont> fonts;
    fonts.reserve(static_cast<std::size_t>(stream.fontCount()));
    for (int i = 0; i < stream.fontCount(); ++i)
        fonts.push_back(referenceFont(stream.font(i)));

    painter.save();
    painter.scale(scale, scale);
    // A rule is never thinner than one device pixel, so it shows at any zoom.
    const double ruleWidth = std::max(RuleWidthInches * options.pixelsPerInch, 1.0) / scale;
    const QPen rulePen(Qt::black, ruleWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    painter.setBrush(Qt::NoBrush);

    painter.setPen(rulePen);
    for (const PageStream::RuleStep& rule : page.rules) {
        if (rule.box)
            painter.drawRect(QRectF(at(rule.x1, rule.y1), at(rule.x2, rule.y2)));
        else
            painter.drawLine(at(rule.x1, rule.y1), at(rule.x2, rule.y2));
    }

    int currentFont = -1;
    for (const PageStream::TextStep& text : page.texts) {
        if (text.font != currentFont) {
            currentFont = text.font;
            painter.setFont(fonts[text.font]);
            const QColor color = stream.font(text.font).color;
            painter.setPen(options.monochrome || !color.isValid() ? QColor(Qt::black) : color);
        }
        painter.drawText(at(text.x, text.y), page.text.mid(text.start, text.length));
    }
    painter.restore();
}

} // namespace report
