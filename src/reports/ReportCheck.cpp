/*
 * Decides whether a report definition can be run on a given page and, if not, says why in one
 * sentence. definitionFault runs three checks in order and stops at the first fault. recordFault
 * checks the stored values and marginFault checks the margins against the paper. Last, the lines
 * the fullest page needs (linesNeeded) are compared with the lines the body section holds
 * (bodyLines). That room check comes last because it measures the body font and uses the margins,
 * both of which have then been accepted.
 */
#include "reports/ReportCheck.h"

#include "platform/forms/AnsiText.h"
#include "platform/report/ReferenceFont.h"
#include "reports/FontBlocks.h"
#include "reports/ReportCells.h"
#include "reports/ReportGeometry.h"

#include <algorithm>
#include <cmath>

namespace reports {
namespace {

constexpr int SmallestFont = 4;
constexpr int LargestFont = 72;

QString inches(double value) {
    return QString::number(value, 'f', 2);
}

std::optional<QString> fontFault(const FontBlock& font, const char* region) {
    if (font.Size >= SmallestFont && font.Size <= LargestFont)
        return std::nullopt;
    return QString("its %1 font has a size of %2 points, not %3 to %4")
        .arg(region)
        .arg(font.Size)
        .arg(SmallestFont)
        .arg(LargestFont);
}

std::optional<QString> lineFault(const ReportLine& line, const QString& which, int lowest,
                                 int highest) {
    // Only field parts are checked, since fillers and labels carry no field number. The first
    // out-of-range part ends the search and is numbered from 1 in the message.
    for (int k = 0; k < usedParts(line); ++k) {
        const ReportPart& part = line[static_cast<std::size_t>(k)];
        if (partKind(part) != PartKind::Field)
            continue;
        if (part.FieldNumber < lowest || part.FieldNumber > highest)
            return QString("part %1 of %2 names field number %3, not %4 to %5")
                .arg(k + 1)
                .arg(which)
                .arg(part.FieldNumber)
                .arg(lowest)
                .arg(highest);
    }
    return std::nullopt;
}

std::optional<QString> recordFault(const ReportDefinition& definition) {
    if (definition.NumLines < 0 || definition.NumLines > BodyLineCount)
        return QString("its number of lines is %1, not 0 to 12").arg(definition.NumLines);
    if (definition.ReportWidth != 90 && definition.ReportWidth != 120 &&
        definition.ReportWidth != 150)
        return QString("its width is %1 characters, not 90, 120 or 150")
            .arg(definition.ReportWidth);
    // Fonts are checked in the order title, column, body, footnote, so the message names the first
    // bad one. The spare font is not checked.
    for (const auto& [font, region] :
         {std::pair{&definition.TitleFont, "title"}, std::pair{&definition.ColumnFont, "column"},
          std::pair{&definition.BodyFont, "body"},
          std::pair{&definition.FootnoteFont, "footnote"}}) {
        if (auto fault = fontFault(*font, region))
            return fault;
    }
    // Only the first NumLines report lines are checked, since only those are printed. NumLines was
    // bounded to 0 to 12 above, so the index stays within BodyLines.
    for (int l = 0; l < definition.NumLines; ++l) {
        const QString which = QString("report line %1").arg(l + 1);
        if (auto fault = lineFault(definition.BodyLines[static_cast<std::size_t>(l)], which, 0, 22))
            return fault;
    }
    if (definition.UseTotals) {
        if (auto fault = lineFault(definition.TotalsLine, "the totals line", 1,
                                   static_cast<int>(TotalFieldNames.size())))
            return fault;
    }
    return std::nullopt;
}

bool isLength(double value) {
    // Rejects NaN and infinities as well as negatives; a NaN margin would otherwise pass the sum
    // comparisons below, which are false for NaN.
    return std::isfinite(value) && value >= 0;
}

std::optional<QString> marginFault(const ReportDefinition& d, QSizeF page) {
    for (const auto& [margin, side] :
         {std::pair{d.TopMargin, "top"}, std::pair{d.BottomMargin, "bottom"},
          std::pair{d.LeftMargin, "left"}, std::pair{d.RightMargin, "right"}}) {
        if (!isLength(margin))
            return QString("its %1 margin is not a length in inches").arg(side);
    }
    if (d.LeftMargin + d.RightMargin >= page.width())
        return QString("its left and right margins (%1 and %2 inches) leave nothing of a page "
                       "%3 inches wide")
            .arg(inches(d.LeftMargin), inches(d.RightMargin), inches(page.width()));
    if (d.TopMargin + d.BottomMargin >= page.height())
        return QString("its top and bottom margins (%1 and %2 inches) leave nothing of a page "
                       "%3 inches high")
            .arg(inches(d.TopMargin), inches(d.BottomMargin), inches(page.height()));
    return std::nullopt;
}

// The lines the fullest page must hold: a record with the group lines it may bring, or the
// end block.
int linesNeeded(const ReportDefinition& d, const RunShape& shape) {
    // For example, 3 report lines, grouped, into a text file: a group header adds 4 to make 7.
    // With totals the trailer asks for 3 + 3 = 6, so 7 stays. The end block with totals and
    // statement is 5 + 5 = 10, so 10 is needed.
    int needed = d.NumLines;
    if (shape.grouped) {
        needed = std::max(needed, d.NumLines + geometry::groupHeaderLines(shape.textFile));
        if (d.UseTotals)
            needed = std::max(needed, d.NumLines + geometry::TrailerReserve);
    }
    const int endBlock = (d.UseTotals ? geometry::TotalsBlockLines : 0) +
                         (shape.printStatement ? geometry::StatementLines : 0);
    return std::max(needed, endBlock);
}

int bodyLines(const ReportDefinition& d, QSizeF page) {
    const double height = report::FontMeasure(fontSpecOf(d.BodyFont)).lineHeight();
    // The body runs from BodyTop down to BodyBottomGap above the bottom margin. On an 11-inch page
    // with a 0.5-inch bottom margin that is 11 - 0.5 - 0.75 - 1.25 = 8.5.
    const double room =
        page.height() - d.BottomMargin - geometry::BodyBottomGap - geometry::BodyTop;
    // A zero or NaN line height, or no room at all, yields 0 lines.
    if (!(height > 0) || !(room > 0))
        return 0;
    // The small epsilon keeps a quotient that should be whole, such as 42 computed as 41.9999...,
    // from losing a line.
    int lines = static_cast<int>(std::floor(room / height + 1e-9));
    // A one-line report with column headers gives one body line to its header line.
    if (d.NumLines == 1 && d.ColumnHeaders)
        --lines;
    return std::max(lines, 0);
}

} // namespace

std::optional<QString> definitionFault(const ReportDefinition& definition, const RunShape& shape) {
    std::optional<QString> fault = recordFault(definition);
    if (!fault)
        fault = marginFault(definition, shape.pageInches);
    if (!fault) {
        const int needed = linesNeeded(definition, shape);
        const int available = bodyLines(definition, shape.pageInches);
        if (available < needed)
            fault =
                QString(
                    "its pages have room for %1 lines between the titles and the footer, "
                    "but it needs %2 for one item with its group lines, or for its closing totals "
                    "and statement.  "
                    "Please make the bottom margin or the report body font smaller")
                    .arg(available)
                    .arg(needed);
    }
    if (!fault)
        return std::nullopt;
    // The first fault found becomes the whole message, prefixed with the report's name as
    // converted by fromAnsi.
    return "The report \"" + forms::fromAnsi(definition.ReportName) +
           "\" cannot be printed: " + *fault + ".";
}

} // namespace reports
