/*
 * runPrintDialog asks either a handler installed with setPrintDialogHandler or the real dialogs.
 * With no printer on the system the real path offers a file dialog for a PDF file. Otherwise it
 * shows the system print dialog, whose printer or output file is turned back into a
 * PrintDestination.
 */
#include "reports/RecordPrintDialog.h"

#include "platform/forms/FileDialog.h"
#include "platform/report/ReportError.h"

#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>
#include <utility>

namespace reports {
namespace {

PrintDialogHandler& installedHandler() {
    // One handler for the whole program, created empty on first use.
    static PrintDialogHandler handler;
    return handler;
}

std::optional<PrintChoice> askForPdfFile(const PrintDialogRequest& request) {
    forms::FileDialogRequest save;
    save.kind = forms::FileDialogRequest::Kind::Save;
    save.title = "Save Record As a PDF File";
    save.filter = "PDF Files (*.pdf)|*.pdf";
    save.defaultExtension = "pdf";
    save.initialPath = request.pdfFolder;
    save.overwritePrompt = true;
    save.pathMustExist = true;
    save.owner = request.owner;
    const std::optional<QString> path = forms::runFileDialog(save);
    if (!path)
        return std::nullopt;
    // A PDF file chosen this way is always one copy, since the file dialog asks no count.
    return PrintChoice{report::PrintDestination::pdfFile(*path), 1};
}

std::optional<PrintChoice> showPrintDialog(const PrintDialogRequest& request) {
    if (report::printerNames().isEmpty())
        return askForPdfFile(request);
    QPrinter printer;
    try {
        printer.setPrinterName(report::printerNameFor(request.printer));
    } catch (const report::ReportError&) {
        // Without that printer the dialog starts on its PDF file.
        printer.setOutputFormat(QPrinter::PdfFormat);
    }
    QPrintDialog dialog(&printer, request.owner);
    // PrintToFile lets the user switch the dialog to file output.
    dialog.setOptions(QAbstractPrintDialog::PrintToFile);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // The copies are printed one by one, never also by the printer (see FilePrinter).
    const int copies = std::max(1, printer.copyCount());
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return PrintChoice{report::PrintDestination::pdfFile(printer.outputFileName()), copies};
    // indexOf gives -1 when the chosen name is not among the listed printers.
    const int index = static_cast<int>(report::printerNames().indexOf(printer.printerName()));
    return PrintChoice{report::PrintDestination::printer(index), copies};
}

} // namespace

std::optional<PrintChoice> runPrintDialog(const PrintDialogRequest& request) {
    // An empty std::function tests false, so with no handler installed the real dialog is shown.
    if (const PrintDialogHandler& handler = installedHandler())
        return handler(request);
    return showPrintDialog(request);
}

void setPrintDialogHandler(PrintDialogHandler handler) {
    installedHandler() = std::move(handler);
}

} // namespace reports
