#pragma once

#include "platform/report/FontDescription.h"

#include <QFont>
#include <QFontMetricsF>
#include <QString>

namespace report {

// Text is measured and painted in one fixed space of this many units per inch, with fonts sized
// in those units and unhinted, so a page lays out alike wherever it goes: the printer, a PDF
// file, the preview at any zoom, or nowhere at all (a text-file run). Ten units per point make
// every whole or tenth point size a whole pixel size.
inline constexpr double ReferenceUnitsPerInch = 720;

// The font a font block stands for in the reference space.
QFont referenceFont(const FontSpec& spec);

// A font block with its measures in inches, taken on a fixed reference device (never the
// screen or the printer, whose resolution and hinting would move the line breaks).
class FontMeasure {
public:
    explicit FontMeasure(const FontSpec& spec);

    const FontSpec& spec() const { return spec_; }
    // The width of the first length characters (all of them when length is -1).
    double width(const QString& text, int length = -1) const;
    double lineHeight() const { return lineHeight_; }
    // From the top of a line to its baseline: half the leading above the ascent.
    double baselineOffset() const { return baselineOffset_; }

private:
    FontSpec spec_;
    QFontMetricsF metrics_;
    double lineHeight_;
    double baselineOffset_;
};

} // namespace report
