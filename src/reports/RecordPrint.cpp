/*
 * Builds and prints the one-page record printout. recordLines puts the 22 field lines in
 * RecordPrintFields order, and addRecordPage lays them out on a PageStream page. printRecord
 * refuses while another job prints, asks the print dialog for a destination and copy count, then
 * hands the stream to a FilePrinter.
 */
#include "reports/RecordPrint.h"

#include "platform/forms/ErrorText.h"
#include "platform/forms/MessageBox.h"
#include "platform/report/FilePrinter.h"
#include "platform/report/PageSetup.h"
#include "platform/report/PageStream.h"
#include "platform/report/ReferenceFont.h"
#include "reports/OverrideCursor.h"
#include "reports/RecordPrintDialog.h"

#include <QFileInfo>
#include <QFontMetricsF>

#include <cmath>

namespace reports {

QStringList recordLines(const std::array<QString, 22>& names,
                        const std::array<QString, 22>& texts) {
    QStringList lines;
    for (const int field : RecordPrintFields) {
        // Field numbers are 1-based: the fifth printed line is field 8, read from index 7.
        const auto index = static_cast<std::size_t>(field - 1);
        lines << names[index] + ": " + texts[index];
    }
    return lines;
}

void addRecordPage(report::PageStream& stream, const QStringList& lines) {
    const report::FontSpec font{QStringLiteral("Arial"), 10};
    const int fontIndex = stream.addFont(font);
    // Measured in the engine's reference space, where the font is sized in whole units.
    const QFontMetricsF metrics(report::referenceFont(font));
    const double unit = report::ReferenceUnitsPerInch;
    // The step is rounded in reference units before the division, so each line lies a whole number
    // of units below the one before; dividing by units per inch gives inches, the unit the page
    // size was set in.
    const double lineStep = std::round(metrics.height() * 1.1) / unit;
    const double ascent = metrics.ascent() / unit;
    const QSizeF page = stream.pageSize();
    // On a page 8.5 by 11 inches this is half an inch from the left and half an inch from the top.
    const double left = page.width() / 17;
    const double top = page.height() / 22;
    stream.beginPage();
    for (qsizetype i = 0; i < lines.size(); ++i)
        stream.addText(left, top + static_cast<double>(i) * lineStep + ascent, fontIndex, lines[i]);
    stream.endPage();
}

void printRecord(QWidget* owner, const model::OpenDatabase& database, const QStringList& lines) {
    // 1
    if (report::FilePrinter::anyPrinting()) {
        forms::showError(owner, "Other print job currently in progress.");
        return;
    }
    // 2
    const model::Settings& settings = database.settings;
    const std::optional<PrintChoice> choice = runPrintDialog(
        {report::PrintDestination::printer(settings.defaultPrinter ? -1 : settings.printerIndex),
         QFileInfo(database.basePath).path(), owner});
    if (!choice)
        return;
    try {
        // 3, 6
        const OverrideCursor wait(Qt::WaitCursor);
        report::PageStream stream;
        stream.setPageSize(report::PageSetup{report::paperFor(choice->destination)}.sizeInches());
        // 4, 5
        addRecordPage(stream, lines);
        report::FilePrinter printer;
        printer.Title = QStringLiteral("Pennyhold Inventory 97");
        printer.setStream(&stream);
        printer.setDestination(choice->destination);
        printer.print(1, 1, choice->copies);
    } catch (const std::exception& error) {
        forms::showError(owner, forms::errorText(error));
    }
}

} // namespace reports
