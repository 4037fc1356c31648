/*
 * Builds the fixed set of report definitions. Small helpers make each kind of part (filler, label,
 * item field, total), and lineOf packs parts into a whole line padded with zero-width fillers.
 * builtInBase sets the fonts, margins, page options and totals line that the definitions share.
 * builtInReports then gives each definition its own body lines and options, and returns eight of
 * them in the order they are pushed; the last has no body lines. Field and total numbers are
 * 1-based indexes into model::ItemFields and TotalFieldNames, so they must stay within those
 * tables.
 */
#include "reports/BuiltInReports.h"

#include "model/ItemSchema.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace reports {

namespace {

// Only a filler's width matters; it has no field number and no text.
ReportPart filler(int width) {
    return {FillerPartName, 0, static_cast<std::int16_t>(width), ""};
}
// Field number 0 marks the label as not tied to any item field.
ReportPart label(const char* text, int width) {
    return {LabelPartName, 0, static_cast<std::int16_t>(width), text};
}
// The number is 1-based: field(5, 30) takes the table name of ItemFields[4] and stores 5 as the
// part's field number.
ReportPart field(int number, int width) {
    return {model::ItemFields[static_cast<std::size_t>(number - 1)].tableName,
            static_cast<std::uint8_t>(number), static_cast<std::int16_t>(width), ""};
}
// Indexed the same way as field(): total(3, 12) names TotalFieldNames[2] and keeps 3 as its
// number.
ReportPart total(int number, int width) {
    return {TotalFieldNames[static_cast<std::size_t>(number - 1)],
            static_cast<std::uint8_t>(number), static_cast<std::int16_t>(width), ""};
}

// The given parts, then fillers of width 0 (the first of them ends the line).
ReportLine lineOf(std::initializer_list<ReportPart> parts) {
    // The given list must be no longer than the line; every slot after it keeps the filler written
    // by fill().
    ReportLine line;
    line.fill(filler(0));
    std::size_t k = 0;
    for (const ReportPart& part : parts) {
        line[k++] = part;
    }
    return line;
}

// numLines is the number of body lines the report uses. A width of 90 gets 10-point Arial and any
// other width gets 8, so "Short Narrow Report" prints at 10 and the 120-wide reports at 8.
ReportDefinition builtInBase(const char* name, int width, int numLines) {
    ReportDefinition d;
    d.ReportName = name;
    d.ReportWidth = static_cast<std::int16_t>(width);
    d.NumLines = static_cast<std::int16_t>(numLines);
    const FontBlock arial{.Name = "Arial", .Size = static_cast<std::int16_t>(width == 90 ? 10 : 8)};
    d.TitleFont = d.ColumnFont = d.BodyFont = d.SpareFont = d.FootnoteFont = arial;
    d.PageNumbers = d.DateOnPage = d.Level1Group = true;
    d.TopMargin = d.BottomMargin = d.LeftMargin = d.RightMargin = 0.5;
    d.UseTotals = true;
    // Totals 1, 3 and 2 print under the labels Cost, Replacement Cost and Value, in that order.
    d.TotalsLine =
        lineOf({label("Cost:", 10), filler(1), total(1, 12), label("Replacement Cost:", 19),
                filler(1), total(3, 12), label("Value:", 8), filler(1), total(2, 12), filler(60)});
    // Every body line starts blank, so a line that a definition does not set prints empty.
    d.BodyLines.fill(blankLine());
    return d;
}

// Shared by the Medium, Medium Large and Full reports.
ReportLine itemLocationCategoryLine() {
    return lineOf({label("Item:", 5), filler(1), field(1, 40), label("Location:", 11), filler(1),
                   field(5, 30), label("Category:", 11), filler(1), field(12, 20)});
}

// Used by Medium and Medium Large only; Full builds its own second line, with Owner in place of
// the two costs.
ReportLine brandModelSerialCostLine() {
    return lineOf({label("Brand:", 6), filler(1), field(2, 20), label("Model:", 8), filler(1),
                   field(3, 15), label("Serial:", 9), filler(1), field(4, 14), label("Cost:", 7),
                   filler(1), field(11, 12), label("Rep Cost:", 11), filler(1), field(13, 12)});
}

ReportLine descriptionLine() {
    return lineOf({label("Desc:", 5), filler(1), field(6, 110)});
}

} // namespace

std::vector<ReportDefinition> builtInReports() {
    std::vector<ReportDefinition> set;

    ReportDefinition shortNarrow = builtInBase("Short Narrow Report", 90, 1);
    shortNarrow.ColumnHeaders = shortNarrow.VertLines = shortNarrow.HorzLines = true;
    // The widths 32+17+14+14+13 add up to 90, the report width.
    shortNarrow.BodyLines[0] =
        lineOf({field(1, 32), field(5, 17), field(11, 14), field(13, 14), field(9, 13)});
    set.push_back(shortNarrow);

    ReportDefinition shortWide = builtInBase("Short Wide Report", 120, 1);
    shortWide.ColumnHeaders = shortWide.VertLines = shortWide.HorzLines = true;
    // The widths 26+12+12+12+17+14+14+13 add up to 120, the report width.
    shortWide.BodyLines[0] = lineOf({field(1, 26), field(2, 12), field(3, 12), field(4, 12),
                                     field(5, 17), field(11, 14), field(13, 14), field(9, 13)});
    set.push_back(shortWide);

    ReportDefinition medium = builtInBase("Medium Report", 120, 2);
    medium.BodyLines[0] = itemLocationCategoryLine();
    medium.BodyLines[1] = brandModelSerialCostLine();
    set.push_back(medium);

    ReportDefinition mediumLarge = builtInBase("Medium Large Report", 120, 4);
    mediumLarge.BodyLines[0] = itemLocationCategoryLine();
    mediumLarge.BodyLines[1] = brandModelSerialCostLine();
    // NumLines is 4 but only three lines are set, so the fourth prints as the blank line left by
    // builtInBase.
    mediumLarge.BodyLines[2] = descriptionLine();
    set.push_back(mediumLarge);

    // Seven lines are counted and six are set below, so the seventh stays blank.
    ReportDefinition full = builtInBase("Full Report", 120, 7);
    full.BodyLines[0] = itemLocationCategoryLine();
    full.BodyLines[1] = lineOf({label("Brand:", 6), filler(1), field(2, 20), label("Model:", 8),
                                filler(1), field(3, 15), label("Serial:", 9), filler(1),
                                field(4, 20), label("Owner:", 8), filler(1), field(17, 30)});
    full.BodyLines[2] = descriptionLine();
    full.BodyLines[3] =
        lineOf({label("Cost:", 5), filler(1), field(11, 13), label("Rep. Cost:", 11), filler(1),
                field(13, 13), label("Value:", 8), filler(1), field(18, 13),
                label("Purch From:", 13), filler(1), field(7, 40)});
    full.BodyLines[4] =
        lineOf({label("Purch Date:", 11), filler(1), field(10, 11), label("Warranty:", 12),
                filler(1), field(14, 3), label("Expiration Date:", 19), filler(1), field(15, 11),
                label("Warranty Notes:", 18), filler(1), field(16, 30)});
    full.BodyLines[5] = lineOf({label("ID Marks:", 9), filler(1), field(8, 60),
                                label("Quantity:", 11), filler(1), field(9, 10)});
    set.push_back(full);

    ReportDefinition warranty = builtInBase("Warranty Report", 120, 1);
    warranty.ColumnHeaders = true;
    // With totals off, the totals line is cleared as well, so no totals parts remain in the
    // definition.
    warranty.UseTotals = false;
    warranty.TotalsLine = blankLine();
    warranty.BodyLines[0] =
        lineOf({field(1, 30), filler(2), field(5, 15), filler(2), field(10, 11), filler(2),
                field(14, 3), filler(2), field(15, 11), filler(2), field(16, 30)});
    set.push_back(warranty);

    ReportDefinition locationOwner = builtInBase("Location & Owner Report", 90, 1);
    locationOwner.ColumnHeaders = locationOwner.VertLines = locationOwner.HorzLines = true;
    // 33+30+27 adds up to the 90 width.
    locationOwner.BodyLines[0] = lineOf({field(1, 33), field(5, 30), field(17, 27)});
    set.push_back(locationOwner);

    // No body lines at all; it keeps the base settings, totals included.
    set.push_back(builtInBase("Statistics/Summary Report", 120, 0));
    return set;
}

} // namespace reports
