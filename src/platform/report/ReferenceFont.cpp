/*
 * Builds fonts and measures in the fixed reference space. referenceFont turns a point size into a
 * pixel size in that space, and FontMeasure measures on a 1×1 image whose resolution matches it,
 * then divides the results back into inches.
 */
#include "platform/report/ReferenceFont.h"

#include <QImage>

#include <algorithm>
#include <cmath>

namespace report {
namespace {

// Far beyond any page, and small enough that a damaged size cannot ask the font engine for
// glyphs metres tall.
constexpr double LargestPointSize = 1000;
// 720 / 72 = 10 units per point, so a 10.5 pt font gets 105 pixels.
constexpr double UnitsPerPoint = ReferenceUnitsPerInch / 72;

const QPaintDevice& referenceDevice() {
    // Built once on first use and shared by every FontMeasure.
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        // 720 / 0.0254 ≈ 28346.46, which rounds to 28346 dots per metre, about 720 dots per inch.
        const int dotsPerMeter = static_cast<int>(std::lround(ReferenceUnitsPerInch / 0.0254));
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return device;
}

} // namespace

QFont referenceFont(const FontSpec& spec) {
    QFont font(spec.name);
    // A non-finite size counts as 0 and is then raised to 0.1. For example, NaN gives 0.1 pt (1
    // pixel), and 5000 gives 1000 pt (10000 pixels).
    const double points =
        std::clamp(std::isfinite(spec.size) ? spec.size : 0.0, 0.1, LargestPointSize);
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(points * UnitsPerPoint))));
    // Unhinted glyphs keep their exact widths instead of snapping to device pixels.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setBold(spec.bold);
    font.setItalic(spec.italic);
    font.setUnderline(spec.underline);
    font.setStrikeOut(spec.strikeOut);
    return font;
}

FontMeasure::FontMeasure(const FontSpec& spec)
    : spec_(spec), metrics_(referenceFont(spec), &referenceDevice()),
      lineHeight_(metrics_.lineSpacing() / ReferenceUnitsPerInch),
      baselineOffset_((metrics_.leading() / 2 + metrics_.ascent()) / ReferenceUnitsPerInch) {}

double FontMeasure::width(const QString& text, int length) const {
    // When length is -1, horizontalAdvance measures the whole text.
    if (text.isEmpty() || length == 0)
        return 0;
    return metrics_.horizontalAdvance(text, length) / ReferenceUnitsPerInch;
}

} // namespace report
