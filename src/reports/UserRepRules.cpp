/*
 * Holds the report definition editor's rules that need no widgets. It builds the starting
 * definition, reads and formats what is typed in the boxes, handles switching between the 90, 120
 * and 150 character widths, and checks the margins before saving. The functions keep no state and
 * each works only on its arguments; smallestColumnWidth also measures text with the reference
 * font.
 */
#include "reports/UserRepRules.h"

#include "platform/forms/AnsiText.h"
#include "platform/report/ReferenceFont.h"
#include "reports/FontBlocks.h"
#include "reports/LineRefit.h"

#include <algorithm>
#include <cmath>

namespace reports {
namespace {

// Beyond any count or width a box can hold; keeps a long run of digits from overflowing.
constexpr int LargestReadNumber = 1000000;

// Courier New at 10 points; among the fonts a new definition gets, only boldness differs.
FontBlock courierNew(bool bold) {
    FontBlock font;
    font.Name = "Courier New";
    font.Size = 10;
    font.Bold = bold;
    return font;
}

// The word naming a margin in a fault message; the empty string is reached only for a value
// outside the four sides.
const char* sideName(MarginSide side) {
    switch (side) {
    case MarginSide::Top:
        return "Top";
    case MarginSide::Bottom:
        return "Bottom";
    case MarginSide::Left:
        return "Left";
    case MarginSide::Right:
        return "Right";
    }
    return "";
}

} // namespace

// Members not set here keep the defaults of ReportDefinition.
ReportDefinition newReportDefinition() {
    ReportDefinition definition;
    definition.ReportWidth = NarrowWidth;
    definition.TitleFont = courierNew(true);
    definition.ColumnFont = courierNew(true);
    definition.BodyFont = courierNew(false);
    definition.SpareFont = courierNew(false);
    definition.FootnoteFont = courierNew(true);
    definition.ColumnHeaders = true;
    definition.PageNumbers = true;
    definition.DateOnPage = true;
    definition.UseTotals = true;
    definition.NumLines = 1;
    definition.TotalsLine = blankLine();
    definition.TopMargin = definition.BottomMargin = 0.5;
    definition.LeftMargin = definition.RightMargin = 0.5;
    definition.VertLines = true;
    definition.HorzLines = true;
    // Every body line is blanked, not only the first, so lines shown after raising the line count
    // start blank.
    definition.BodyLines.fill(blankLine());
    definition.Level1Group = true;
    return definition;
}

int shownReportWidth(int storedWidth) {
    // For example, 120 stays 120, while 100 or 0 shows as 90.
    return storedWidth == MediumWidth || storedWidth == WideWidth ? storedWidth : NarrowWidth;
}

QString fontBoxText(const FontBlock& font) {
    return forms::fromAnsi(font.Name) + ' ' + QString::number(font.Size) + "pt";
}

// For example, "  -12ab" reads -12, and "+" or "-" alone read 0. Only ASCII digits count, so a
// digit from another script ends the number. Each step caps the value at LargestReadNumber, which
// keeps value * 10 + 9 within int: "99999999" reads 1000000.
int readWholeNumber(const QString& text) {
    const QString trimmed = text.trimmed();
    qsizetype at = 0;
    const bool negative = trimmed.startsWith('-');
    if (negative || trimmed.startsWith('+'))
        ++at;
    int value = 0;
    for (; at < trimmed.size() && trimmed[at].isDigit() && trimmed[at].unicode() < 128; ++at)
        value = std::min(value * 10 + trimmed[at].digitValue(), LargestReadNumber);
    return negative ? -value : value;
}

// Scans an optional sign, digits, then a point and more digits, and converts only that start.
// "1.5in" reads 1.5, ".5" reads 0.5 and "1e3" reads 1; "-" or "abc" fail to convert and read 0.
double readDecimal(const QString& text) {
    const QString trimmed = text.trimmed();
    qsizetype end = 0;
    if (trimmed.startsWith('-') || trimmed.startsWith('+'))
        ++end;
    const auto digits = [&] {
        while (end < trimmed.size() && trimmed[end] >= '0' && trimmed[end] <= '9')
            ++end;
    };
    digits();
    if (end < trimmed.size() && trimmed[end] == '.') {
        ++end;
        digits();
    }
    bool ok = false;
    const double value = trimmed.left(end).toDouble(&ok);
    return ok ? value : 0.0;
}

QString marginText(double inches) {
    return QString::number(inches, 'f', 2);
}

bool lineCountInRange(int count) {
    // Both ends are included: 0 to 12 lines.
    return count >= 0 && count <= MostReportLines;
}

// Asked only when narrowing: from 150 to 120, or to 90 from any other width. Widening, such as 90
// to 120, and keeping the same width ask nothing.
std::optional<QString> widthQuestion(int from, int to) {
    if (to == MediumWidth && from == WideWidth)
        return QStringLiteral(
            "Switching to 120 characters from 150 will truncate the current defined lines.  In "
            "addition, the font size will be reset to a 8 point as a default.  Are you sure you "
            "wish to do this?");
    if (to == NarrowWidth && from != NarrowWidth)
        return QStringLiteral(
            "Switching to 90 characters from 120 or 150 will truncate the current defined lines.  "
            "In addition, the font size will be reset to a 10 point as a default.  Are you sure "
            "you wish to do this?");
    return std::nullopt;
}

// Only a switch to 120 or 150 brings a notice; switching to 90 brings none.
std::optional<QString> widthNotice(int to) {
    if (to == MediumWidth)
        return QStringLiteral(
            "The Report Body font size has been set to a 8 Point default size as.");
    if (to == WideWidth)
        return QStringLiteral("The Report Body font size has been set to a 6 Point default size "
                              "as a result of switching to 150 characters per line.");
    return std::nullopt;
}

std::int16_t bodyFontSizeFor(int width) {
    // Any width other than 150 or 120 gets 10.
    return width == WideWidth ? 6 : width == MediumWidth ? 8 : 10;
}

void switchReportWidth(ReportDefinition& definition, int width, int lineCount) {
    definition.ReportWidth = static_cast<std::int16_t>(width);
    // Held to 0 to 12 so no index runs past BodyLines; lines past lineCount are not refitted.
    const int lines = std::clamp(lineCount, 0, MostReportLines);
    for (int l = 0; l < lines; ++l)
        refitLine(definition.BodyLines[static_cast<std::size_t>(l)], width);
    // The body font size is reset even when the width is unchanged.
    definition.BodyFont.Size = bodyFontSizeFor(width);
}

double smallestColumnWidth(const FontBlock& bodyFont) {
    FontBlock smallest = bodyFont;
    smallest.Size = SmallestBodyFontSize;
    // A digit's width is measured at size 6, with the body font's other settings.
    return report::FontMeasure(fontSpecOf(smallest)).width(QStringLiteral("0"));
}

std::optional<MarginFault> marginFault(const Margins& margins, int reportWidth, double columnWidth,
                                       QSizeF pageInches) {
    // Sides are checked top, bottom, left, right, and the first one out of range is returned.
    for (const auto& [value, side] :
         {std::pair{margins.top, MarginSide::Top}, std::pair{margins.bottom, MarginSide::Bottom},
          std::pair{margins.left, MarginSide::Left}, std::pair{margins.right, MarginSide::Right}}) {
        // Written as a negated range check so a value that is not a number also fails.
        if (!(value >= 0 && value <= LargestMargin))
            return MarginFault{side, QString("The %1 margin must be from 0 to 3 inches.  "
                                             "Please correct.")
                                         .arg(sideName(side))};
    }
    // For example, a page 8.5 inches wide with half-inch margins leaves 7.5 inches; 150 columns of
    // 0.05 inches need 7.5 and pass, while margins of 0.6 leave 7.3 and fail.
    const double needed = reportWidth * columnWidth;
    const double left = pageInches.width() - margins.left - margins.right;
    // A hundredth of an inch of slack, so that a page that holds the width to the two decimals
    // shown passes.
    if (left + 0.005 < needed)
        return MarginFault{MarginSide::Left,
                           QString("The Left and Right margins leave %1 inches of the page's "
                                   "width, but a report %2 characters wide needs %3 inches even "
                                   "at the smallest font size.  Please correct.")
                               .arg(marginText(std::max(left, 0.0)))
                               .arg(reportWidth)
                               .arg(marginText(needed))};
    return std::nullopt;
}

} // namespace reports
