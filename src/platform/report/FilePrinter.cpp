/*
 * Prints a page range of a stream on a system printer or into a PDF file. print checks the
 * request, raises the busy flags through PrintingNow and hands the job to printToPdf or
 * printOnPrinter. Each of those builds a QPrinter, sets it up with configure and passes it to
 * printOn, which paints each page through paintPage and counts the pages the printer took. A PDF
 * goes to a TempFile beside the target and is committed only once the file ends with its end
 * marker. printsAtWork counts jobs across all file printers, while each printer's printing_
 * refuses a second job that events processed during printing could start.
 */
#include "platform/report/FilePrinter.h"

#include "platform/fileio/FileIo.h"
#include "platform/fileio/TempFile.h"
#include "platform/report/PagePainter.h"
#include "platform/report/PageStream.h"
#include "platform/report/ReportError.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <system_error>

namespace report {
namespace {

// Often enough for the preview to answer its buttons while the pages go out.
constexpr qint64 EventIntervalMs = 40;

// Raised and lowered only by PrintingNow.
int printsAtWork = 0;

std::string utf8(const QString& text) {
    return text.toStdString();
}

std::string number(int value) {
    return std::to_string(value);
}

// A printer matches a paper by its portrait size; the stream's own orientation turns it.
QPageSize paperOf(QSizeF inches) {
    // Example: 11 x 8.5 in becomes 8.5 x 11 in, and FuzzyMatch lets Qt take a standard paper close
    // to that size.
    const QSizeF portrait(std::min(inches.width(), inches.height()),
                          std::max(inches.width(), inches.height()));
    return QPageSize(portrait, QPageSize::Inch, QString(), QPageSize::FuzzyMatch);
}

// QPrinter does not report a failed write; a PDF file is complete only with its end marker.
bool pdfIsComplete(const fileio::TempFile& file) {
    // The marker is looked for in the last 32 bytes, or in the whole file when it is shorter. For
    // a 1000-byte file the read starts at offset 968. A file shorter than the marker and its
    // terminator fails outright.
    constexpr char marker[] = "%%EOF";
    constexpr std::size_t tail = 32;
    const std::uint64_t size = fileio::fileSize(file.fd(), file.path());
    if (size < sizeof marker)
        return false;
    // One byte more than the tail, so a full read still leaves room for the terminator that strstr
    // needs.
    char bytes[tail + 1] = {};
    const std::uint64_t offset = size > tail ? size - tail : 0;
    const std::size_t read = fileio::readAt(file.fd(), bytes, tail, offset, file.path());
    bytes[read] = '\0';
    return std::strstr(bytes, marker) != nullptr;
}

// The busy flags are down again however printing ends.
class PrintingNow {
public:
    // The destructor runs on a throw as well, so both the flag and the counter fall however the
    // job ends.
    explicit PrintingNow(bool& flag) : flag_(flag) {
        flag_ = true;
        ++printsAtWork;
    }
    ~PrintingNow() {
        flag_ = false;
        --printsAtWork;
    }
    PrintingNow(const PrintingNow&) = delete;
    PrintingNow& operator=(const PrintingNow&) = delete;

private:
    bool& flag_;
};

} // namespace

bool FilePrinter::anyPrinting() {
    return printsAtWork > 0;
}

bool FilePrinter::newPage(QPrinter& printer) {
    return printer.newPage();
}

// The checks come before the busy flags are raised, so a refused request leaves them down.
// Example: with 10 pages, print(3, 12) is refused, naming pages 1 to 10. A copy count below 1
// prints once.
void FilePrinter::print(int firstPage, int lastPage, int copies) {
    if (printing_)
        throw std::logic_error("A file printer prints one job at a time.");
    const int count = stream_ != nullptr ? stream_->pageCount() : 0;
    if (count == 0)
        throw ReportError("The report has no pages to print.");
    if (firstPage < 1 || lastPage > count || firstPage > lastPage)
        throw ReportError("The report has no pages " + number(firstPage) + " to " +
                          number(lastPage) + "; its pages are 1 to " + number(count) + ".");
    const PrintingNow busy(printing_);
    copies = std::max(copies, 1);
    if (destination_.kind == PrintDestination::Kind::PdfFile)
        printToPdf(firstPage, lastPage, copies);
    else
        printOnPrinter(firstPage, lastPage, copies);
}

// Called only after print has found pages, so stream_ is not null here. A square page prints
// portrait. Full-page mode puts the origin at the paper's corner, as in the preview. One copy is
// asked for because printOn repeats the pages itself.
void FilePrinter::configure(QPrinter& printer) const {
    const QSizeF inches = stream_->pageSize();
    printer.setPageSize(paperOf(inches));
    printer.setPageOrientation(inches.width() > inches.height() ? QPageLayout::Landscape
                                                                : QPageLayout::Portrait);
    printer.setFullPage(true);
    printer.setDocName(Title);
    printer.setCopyCount(1);
}

void FilePrinter::printOnPrinter(int firstPage, int lastPage, int copies) {
    const QString name = printerNameFor(destination_);
    const std::string where = "the printer " + utf8(name);
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(name);
    configure(printer);
    // Validity is tested after configure, so the printer is checked as set up.
    if (!printer.isValid())
        throw ReportError("Cannot print on " + where + ": it is not available.");
    printOn(printer, firstPage, lastPage, copies, where);
}

void FilePrinter::printToPdf(int firstPage, int lastPage, int copies) {
    const QString& path = destination_.pdfPath;
    // A blank or all-space name is refused before any file is made.
    if (path.trimmed().isEmpty())
        throw ReportError("No name was given for the PDF file.");
    const std::string cannotWrite = "Cannot write the PDF file " + utf8(path) + ": ";
    const std::string target = QFile::encodeName(path).toStdString();
    try {
        fileio::TempFile file(target);
        try {
            // The temporary file is given the mode suited to the target; a failure to set it is
            // ignored.
            file.setMode(fileio::modeForReplacing(target));
        } catch (const std::system_error&) {
            // The permissions are a courtesy to the user; the file is written all the same.
        }
        {
            // The printer is destroyed at the end of this block, before the file's end is checked.
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QFile::decodeName(file.path().c_str()));
            configure(printer);
            try {
                printOn(printer, firstPage, lastPage, copies, "the PDF file " + utf8(path));
            } catch (const ReportError& error) {
                // The printer's own message gains a note that the target was not written.
                throw ReportError(error.what() + std::string("  The file was not written."));
            }
        }
        // Reached only when printOn succeeded, so commit follows both a full print and a complete
        // file.
        if (!pdfIsComplete(file))
            throw ReportError(cannotWrite + "the file is incomplete (the disk may be full).");
        file.commit();
    } catch (const std::system_error& error) {
        // A system error from the file routines becomes a ReportError with the system's text for
        // its code.
        throw ReportError(cannotWrite + std::strerror(error.code().value()) + ".");
    }
}

// Example: pages 3 to 5 in 2 copies ask for 6 pages. If the printer fails on the 4th page, the
// message says 3 of the 6 were sent and the other 3 were not printed.
void FilePrinter::printOn(QPrinter& printer, int firstPage, int lastPage, int copies,
                          const std::string& where) {
    QPainter painter;
    if (!painter.begin(&printer))
        throw ReportError("Cannot start printing on " + where + ".");
    const PaintOptions options{static_cast<double>(printer.resolution()), false};
    const int asked = (lastPage - firstPage + 1) * copies;
    int sent = 0;
    QElapsedTimer sinceEvents;
    sinceEvents.start();
    // A page counts as sent once the printer has taken it without an error.
    const auto send = [&](int page) {
        // Beginning the painter already opened the first sheet, so a new sheet is asked for only
        // before each later page.
        if (sent > 0 && !newPage(printer))
            return false;
        paintPage(painter, *stream_, page - 1, options);
        if (printer.printerState() == QPrinter::Error)
            return false;
        ++sent;
        // Events are processed at most every 40 ms. A click handled here could start another
        // print, and printing_ refuses that.
        if (sinceEvents.elapsed() >= EventIntervalMs) {
            QCoreApplication::processEvents();
            sinceEvents.restart();
        }
        return true;
    };
    bool going = true;
    for (int copy = 0; copy < copies && going; ++copy) {
        for (int page = firstPage; page <= lastPage && going; ++page)
            going = send(page);
    }
    // The painter is ended even after a failure. A short count is reported before a failed end.
    const bool ended = painter.end();
    if (sent < asked)
        throw ReportError("Printing on " + where + " stopped after " + number(sent) + " of the " +
                          number(asked) + " pages; the other " + number(asked - sent) +
                          " were not printed.");
    if (!ended)
        throw ReportError("Printing on " + where + " did not complete.");
}

} // namespace report
