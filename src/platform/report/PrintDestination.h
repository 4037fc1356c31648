#pragma once

#include <QPageSize>
#include <QString>
#include <QStringList>

namespace report {

// Where a printed report goes: one of the system's printers, or a PDF file.
struct PrintDestination {
    enum class Kind { Printer, PdfFile };

    Kind kind = Kind::Printer;
    int printerIndex = -1; // a position in printerNames(); -1: the system's default printer
    QString pdfPath;

    static PrintDestination printer(int index) { return {Kind::Printer, index, {}}; }
    static PrintDestination pdfFile(const QString& path) { return {Kind::PdfFile, -1, path}; }
};

// The system's printers, in the order printer indexes count them.
QStringList printerNames();

// The printer a destination stands for. Throws ReportError, in words for the user, when the
// system has no printer, no default printer, or none at that index.
QString printerNameFor(const PrintDestination& destination);

// The paper the destination prints on: the printer's own default paper, else the locale's.
QPageSize paperFor(const PrintDestination& destination);

} // namespace report
