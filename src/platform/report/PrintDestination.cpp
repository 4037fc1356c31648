/*
 * Resolves a PrintDestination into a concrete printer name or paper size by asking QPrinterInfo.
 * printerNameFor checks the index against the printers installed now (or uses the system default
 * for -1) and throws ReportError with text for the user when nothing matches. paperFor does the
 * same lookup without throwing and falls back to defaultPaper().
 */
#include "platform/report/PrintDestination.h"

#include "platform/report/PageSetup.h"
#include "platform/report/ReportError.h"

#include <QPrinterInfo>

namespace report {

QStringList printerNames() {
    return QPrinterInfo::availablePrinterNames();
}

QString printerNameFor(const PrintDestination& destination) {
    // The list is read again on every call, so an index chosen earlier is checked against the
    // printers installed at print time.
    const QStringList names = printerNames();
    if (names.isEmpty())
        throw ReportError("No printer is installed on this computer.  Print to a PDF file "
                          "instead, or add a printer in the system's printer settings.");
    if (destination.printerIndex < 0) {
        const QString name = QPrinterInfo::defaultPrinterName();
        if (name.isEmpty())
            throw ReportError("No default printer is set on this computer.  Choose one of "
                              "the installed printers instead.");
        return name;
    }
    if (destination.printerIndex >= names.size())
        throw ReportError("The chosen printer is no longer installed.  Choose another printer.");
    return names[destination.printerIndex];
}

QPageSize paperFor(const PrintDestination& destination) {
    if (destination.kind == PrintDestination::Kind::Printer) {
        const QStringList names = printerNames();
        QString name;
        if (destination.printerIndex < 0)
            name = QPrinterInfo::defaultPrinterName();
        else if (destination.printerIndex < names.size())
            name = names[destination.printerIndex];
        // A PDF destination, an index out of range or a missing default leaves the name empty and
        // falls through to the fallback.
        if (!name.isEmpty()) {
            const QPageSize paper = QPrinterInfo::printerInfo(name).defaultPageSize();
            // A printer that reports no valid default size also falls back to defaultPaper().
            if (paper.isValid())
                return paper;
        }
    }
    return defaultPaper();
}

} // namespace report
