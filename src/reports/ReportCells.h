#pragma once

// How the rows of a report are laid out: cells in character columns for the printed page, and
// the same rows as columns of characters for the text file.

#include "platform/report/TabStop.h"
#include "reports/ReportRecord.h"

#include <QString>

#include <vector>

namespace reports {

enum class PartKind { Filler, Label, Field };
PartKind partKind(const ReportPart& part);

// The rows of a report, which justify their cells each in their own way.
enum class RowKind {
    ColumnHeader, // everything centred
    OneLine,      // report line 1 of a one-line report: numbers right, the rest left
    MultiLine,    // report lines of a multi-line report: labels right, the rest left
    Totals,       // as MultiLine
};

// Field number 1 to 22 names a number field of the item record.
bool isNumberField(int fieldNumber);

report::Justify cellJustification(RowKind row, const ReportPart& part);

// The ruled sides of the cells of report line 1 and of the column header line: only a
// one-line report has any.
int boxLines(const ReportDefinition& definition);

// One cell per part the line holds, the first at the left margin and each after the previous
// one, FieldWidth / charactersPerLine of the usable width wide.
std::vector<report::TabStop> lineCells(const ReportLine& line, RowKind row, int boxes,
                                       int charactersPerLine, double usableWidth);

// -- the text file -------------------------------------------------------------------------------
// A field's text in its columns: cut to the width, padded on the right.
QString leftInColumns(const QString& text, int width);
// A label's text in its columns: cut to the width, padded on the left.
QString rightInColumns(const QString& text, int width);
// The text after as many spaces as centre it in the width (none when it is wider), cut so that
// it ends within the width.
QString centredInColumns(const QString& text, int width);

} // namespace reports
