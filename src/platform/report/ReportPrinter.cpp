/*
 * Prints a run only once it is fully laid out. startOutput checks the destination, opening a
 * temporary file for a PDF or resolving the printer name, and records the pages into laidOut_.
 * finishOutput paints the recorded pages through QPrinter, checks a PDF for its end marker and
 * commits the temporary file. cancelOutput discards both the pages and the temporary file.
 */
#include "platform/report/ReportPrinter.h"

#include "platform/fileio/FileIo.h"
#include "platform/fileio/TempFile.h"
#include "platform/report/PagePainter.h"
#include "platform/report/ReportError.h"

#include <QFile>
#include <QPainter>
#include <QPrinter>

#include <cstring>
#include <system_error>

namespace report {
namespace {

std::string utf8(const QString& text) {
    return text.toStdString();
}

// QPrinter does not report a failed write; a PDF file is complete only with its end marker.
bool pdfIsComplete(const fileio::TempFile& file) {
    constexpr char marker[] = "%%EOF";
    // Only the last 32 bytes are read; a shorter file is read from offset 0.
    constexpr std::size_t tail = 32;
    const std::uint64_t size = fileio::fileSize(file.fd(), file.path());
    // sizeof marker is 6, including the terminator, so a smaller file cannot be complete.
    if (size < sizeof marker)
        return false;
    char bytes[tail + 1] = {};
    const std::uint64_t offset = size > tail ? size - tail : 0;
    const std::size_t read = fileio::readAt(file.fd(), bytes, tail, offset, file.path());
    // Terminates after the bytes actually read, so strstr sees nothing beyond them.
    bytes[read] = '\0';
    return std::strstr(bytes, marker) != nullptr;
}

} // namespace

ReportPrinter::ReportPrinter() = default;

ReportPrinter::~ReportPrinter() = default;

PageSetup ReportPrinter::pageSetup() const {
    // The paper comes from the destination and the orientation from the printer's own setting.
    return {paperFor(destination_), orientation_};
}

ReportEngine::Output ReportPrinter::startOutput() {
    // Clears whatever a previous run left behind before this one starts.
    laidOut_.clear();
    pdfFile_.reset();
    printerName_.clear();
    if (destination_.kind == PrintDestination::Kind::PdfFile) {
        if (destination_.pdfPath.trimmed().isEmpty())
            throw ReportError("No name was given for the PDF file.");
        // The path is converted to the local file-name encoding for the temporary file.
        const std::string target = QFile::encodeName(destination_.pdfPath).toStdString();
        try {
            pdfFile_ = std::make_unique<fileio::TempFile>(target);
        } catch (const std::system_error& error) {
            throw ReportError("Cannot write the PDF file " + utf8(destination_.pdfPath) + ": " +
                              std::strerror(error.code().value()) + ".");
        }
        try {
            pdfFile_->setMode(fileio::modeForReplacing(target));
        } catch (const std::system_error&) {
            // The permissions are a courtesy to the user; the file is written all the same.
        }
    } else {
        // Throws ReportError before OnBeforePrint when there is no printer to use.
        printerName_ = printerNameFor(destination_);
    }
    const PageSetup setup = pageSetup();
    laidOut_.setPageSize(setup.sizeInches());
    return {setup.sizeInches(), &laidOut_};
}

void ReportPrinter::finishOutput() {
    sendPages();
    laidOut_.clear();
    if (!pdfFile_)
        return;
    try {
        if (!pdfIsComplete(*pdfFile_))
            throw ReportError("Cannot write the PDF file " + utf8(destination_.pdfPath) +
                              ": the file is incomplete (the disk may be full).");
        pdfFile_->commit();
    } catch (const std::system_error& error) {
        throw ReportError("Cannot write the PDF file " + utf8(destination_.pdfPath) + ": " +
                          std::strerror(error.code().value()) + ".");
    }
    pdfFile_.reset();
}

void ReportPrinter::sendPages() {
    const bool toPdf = pdfFile_ != nullptr;
    const std::string where =
        toPdf ? "the PDF file " + utf8(destination_.pdfPath) : "the printer " + utf8(printerName_);
    QPrinter printer(QPrinter::HighResolution);
    if (toPdf) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QFile::decodeName(pdfFile_->path().c_str()));
    } else {
        printer.setPrinterName(printerName_);
    }
    const PageSetup setup = pageSetup();
    printer.setPageSize(setup.paper);
    printer.setPageOrientation(setup.orientation);
    // Full-page mode makes the inch positions measured from the page edge land on the paper edge.
    printer.setFullPage(true);
    printer.setDocName(Title);
    if (!printer.isValid())
        throw ReportError("Cannot print on " + where + ": it is not available.");

    QPainter painter;
    if (!painter.begin(&printer))
        throw ReportError("Cannot start printing on " + where + ".");
    // The printer's resolution goes into the paint options, so recorded inches are scaled to
    // device dots.
    const PaintOptions options{static_cast<double>(printer.resolution()), false};
    for (int page = 0; page < laidOut_.pageCount(); ++page) {
        // A new page is started before every page except the first.
        if (page > 0 && !printer.newPage()) {
            painter.end();
            throw ReportError("Printing on " + where + " stopped after page " +
                              std::to_string(page) + ".");
        }
        paintPage(painter, laidOut_, page, options);
        // Events still run while sending, but abort() is ignored in this phase.
        keepResponsive();
    }
    if (!painter.end())
        throw ReportError("Printing on " + where + " did not complete.");
}

void ReportPrinter::cancelOutput() noexcept {
    laidOut_.clear();
    // The temporary file is dropped without commit.
    pdfFile_.reset();
}

} // namespace report
