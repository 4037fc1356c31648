#pragma once

#include "platform/report/PrintDestination.h"

#include <QString>

#include <string>

class QPrinter;

namespace report {

class PageStream;

// Prints recorded pages of a page stream on one of the system's printers or into a PDF file,
// painted as the preview shows them. One print at a time: while one runs (the application stays
// responsive meanwhile) printing() is true, and the caller refuses another.
class FilePrinter {
public:
    FilePrinter() = default;
    FilePrinter(const FilePrinter&) = delete;
    FilePrinter& operator=(const FilePrinter&) = delete;
    virtual ~FilePrinter() = default;

    // The job's name in the print queue, and the PDF file's title.
    QString Title;

    // The caller keeps the stream until printing has ended.
    void setStream(const PageStream* stream) { stream_ = stream; }
    void setDestination(const PrintDestination& destination) { destination_ = destination; }
    const PrintDestination& destination() const { return destination_; }

    // Prints pages first to last (counting from 1) `copies` times, each copy whole before the
    // next. The printer is always asked for one copy, so a copy count it was given elsewhere
    // never multiplies these. Throws ReportError when the destination cannot be reached, when
    // the pages are not in the stream, and when the printer fails part way (the message says
    // how many pages it took); a PDF file replaces its target only complete.
    void print(int firstPage, int lastPage, int copies = 1);

    bool printing() const { return printing_; }
    // Whether a file printer of this program is printing now: the system printer is busy.
    static bool anyPrinting();

protected:
    // Begins the next sheet; false when the printer refuses it.
    virtual bool newPage(QPrinter& printer);

private:
    void printOn(QPrinter& printer, int firstPage, int lastPage, int copies,
                 const std::string& where);
    void printToPdf(int firstPage, int lastPage, int copies);
    void printOnPrinter(int firstPage, int lastPage, int copies);
    void configure(QPrinter& printer) const;

    const PageStream* stream_ = nullptr;
    PrintDestination destination_;
    bool printing_ = false;
};

} // namespace report
