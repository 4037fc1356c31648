/*
 * Turns the parts of a report line into printed cells and text-file columns. partKind and
 * isNumberField classify a part, and cellJustification picks its alignment by row kind. boxLines
 * picks the ruled sides, and lineCells combines these into one TabStop per used part. The three
 * column helpers cut and pad text for the text file.
 */
#include "reports/ReportCells.h"

#include "model/ItemSchema.h"

namespace reports {

PartKind partKind(const ReportPart& part) {
    if (part.PartName == FillerPartName)
        return PartKind::Filler;
    if (part.PartName == LabelPartName)
        return PartKind::Label;
    return PartKind::Field;
}

bool isNumberField(int fieldNumber) {
    // Field numbers are 1-based into ItemFields, so the range check must come before the index
    // fieldNumber - 1. Anything outside 1 to ItemFieldCount counts as not a number.
    if (fieldNumber < 1 || fieldNumber > model::ItemFieldCount)
        return false;
    const model::FieldKind kind = model::ItemFields[static_cast<std::size_t>(fieldNumber - 1)].kind;
    return kind == model::FieldKind::Integer || kind == model::FieldKind::Float;
}

report::Justify cellJustification(RowKind row, const ReportPart& part) {
    const PartKind kind = partKind(part);
    switch (row) {
    case RowKind::ColumnHeader:
        return report::Justify::Center;
    case RowKind::OneLine:
        return kind == PartKind::Field && isNumberField(part.FieldNumber) ? report::Justify::Right
                                                                          : report::Justify::Left;
    case RowKind::MultiLine:
    case RowKind::Totals:
        // Multi-line and totals rows fall through to the shared rule below: labels right, fillers
        // and fields left.
        break;
    }
    return kind == PartKind::Label ? report::Justify::Right : report::Justify::Left;
}

int boxLines(const ReportDefinition& definition) {
    if (definition.NumLines != 1)
        return report::BoxNone;
    int boxes = report::BoxNone;
    if (definition.HorzLines)
        boxes |= report::BoxTop | report::BoxBottom;
    if (definition.VertLines)
        boxes |= report::BoxLeft | report::BoxRight;
    return boxes;
}

std::vector<report::TabStop> lineCells(const ReportLine& line, RowKind row, int boxes,
                                       int charactersPerLine, double usableWidth) {
    std::vector<report::TabStop> cells;
    const int parts = usedParts(line);
    cells.reserve(static_cast<std::size_t>(parts));
    for (int k = 0; k < parts; ++k) {
        const ReportPart& part = line[static_cast<std::size_t>(k)];
        // For example, a FieldWidth of 30 in a 90-character report across 7.5 usable inches gives
        // a cell 2.5 wide.
        const double width = double(part.FieldWidth) / charactersPerLine * usableWidth;
        cells.push_back(report::TabStop::next(width, cellJustification(row, part), boxes));
    }
    return cells;
}

QString leftInColumns(const QString& text, int width) {
    return text.left(width).leftJustified(width, u' ');
}

QString rightInColumns(const QString& text, int width) {
    return text.left(width).rightJustified(width, u' ');
}

QString centredInColumns(const QString& text, int width) {
    const QString shown = text.left(width);
    // Width 10 and the text "abc" give an indent of 3 and "   abc", with no spaces after it. Text
    // cut to the full width gets no indent.
    const qsizetype indent = (width - shown.size()) / 2;
    return QString(indent, u' ') + shown;
}

} // namespace reports
