#pragma once

// Printing the item shown in the record editor: one page of lines, each a field's display name,
// ": " and the text of its box, on the printer or into the PDF file the print dialog chose.

#include "model/OpenDatabase.h"

#include <QString>
#include <QStringList>

#include <array>

class QWidget;

namespace report {
class PageStream;
}

namespace reports {

// The item record's fields in the order of the printed lines, top to bottom.
inline constexpr std::array<int, 22> RecordPrintFields = {1,  2, 3,  4,  8,  6, 12, 5,  17, 11, 18,
                                                          13, 9, 15, 16, 10, 7, 19, 20, 21, 22, 14};

// The 22 lines. Names and texts are indexed by field number - 1: the display names of the
// field name table, and each field's text as its box shows it ("Yes" or "No" for the check box).
QStringList recordLines(const std::array<QString, 22>& names, const std::array<QString, 22>& texts);

// The lines as one more page of the stream, on its paper: "Arial" 10 points, from a seventeenth
// of the page's width and a twenty-second of its height, 1.1 text heights apart.
void addRecordPage(report::PageStream& stream, const QStringList& lines);

// The whole command: the busy check, the print dialog, and one page for every copy asked for.
void printRecord(QWidget* owner, const model::OpenDatabase& database, const QStringList& lines);

} // namespace reports
