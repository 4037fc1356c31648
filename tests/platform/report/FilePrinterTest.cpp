// Printing recorded pages into a PDF file: the range asked for and nothing else, copies one after
// the other, one print at a time, and a printer that stops part way.
#include "ReportTestSupport.h"

#include "platform/report/FilePrinter.h"
#include "platform/report/ReportError.h"
#include "support/FileText.h"
#include "support/TempFolder.h"

#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>

#include <stdexcept>

namespace {

using report::FilePrinter;
using report::PrintDestination;
using report::ReportError;

// Runs an external tool and waits up to 30 seconds. It throws if the tool cannot start, runs past
// the limit or exits with a nonzero code, and otherwise returns its standard output read as UTF-8.
QString toolOutput(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        throw std::runtime_error(program.toStdString() + " failed");
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Reads the page count from pdfinfo's "Pages:" line. It returns -1 when that line is missing,
// which matches no expected count.
int pdfPages(const QString& pdf) {
    const auto match =
        QRegularExpression("Pages:\\s+(\\d+)\\n").match(toolOutput("pdfinfo", {pdf}));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// Giving the same number for -f and -l extracts one page, and "-" sends it to standard output.
// trimmed drops the whitespace around the page text.
QString pdfPageText(const QString& pdf, int page) {
    const QString number = QString::number(page);
    return toolOutput("pdftotext", {"-f", number, "-l", number, pdf, "-"}).trimmed();
}

// Pages that say which they are.
report::PageStream numberedPages(int count) {
    report::PageStream stream;
    stream.setPageSize({8.5, 11});
    const int font = stream.addFont({});
    for (int page = 1; page <= count; ++page) {
        stream.beginPage();
        stream.addText(1, 1, font, QStringLiteral("Sheet %1").arg(page));
        stream.addBox(0.5, 0.5, 8, 10.5);
        stream.endPage();
    }
    return stream;
}

// A printer whose sheets can be watched and which can stop taking them.
class WatchedPrinter : public FilePrinter {
public:
    // When empty, every new sheet is accepted.
    std::function<bool()> onNewPage;

protected:
    bool newPage(QPrinter& printer) override {
        // When the hook returns false, the base newPage is skipped and false is returned, so the
        // print stops there.
        return (!onNewPage || onNewPage()) && FilePrinter::newPage(printer);
    }
};

class FilePrinterTest : public reporttest::ReportTest {
protected:
    FilePrinterTest() {
        printer.Title = QStringLiteral("Inventory");
        printer.setStream(&stream);
        printer.setDestination(PrintDestination::pdfFile(pdf));
    }

    // Members initialise in declaration order: folder must come before pdf, which names a file in
    // it, and stream before the constructor body hands its address to printer.
    testsupport::TempFolder folder{"file-printer"};
    QString pdf = QString::fromStdString(folder.file("Pages.pdf"));
    report::PageStream stream = numberedPages(6);
    WatchedPrinter printer;
};

TEST_F(FilePrinterTest, ARangePrintsExactlyThosePages) {
    // The range is inclusive, so 3 to 5 gives 3 pages. A second print replaces the file, leaving 1
    // page.
    printer.print(3, 5);
    EXPECT_EQ(pdfPages(pdf), 3);
    EXPECT_EQ(pdfPageText(pdf, 1), "Sheet 3");
    EXPECT_EQ(pdfPageText(pdf, 3), "Sheet 5");

    printer.print(4, 4);
    EXPECT_EQ(pdfPages(pdf), 1);
    EXPECT_EQ(pdfPageText(pdf, 1), "Sheet 4");
}

TEST_F(FilePrinterTest, CopiesFollowEachOtherWhole) {
    // The third argument is the number of copies; each copy prints the whole range before the next
    // begins.
    printer.print(1, 2, 3);
    ASSERT_EQ(pdfPages(pdf), 6);
    const QStringList expected = {"Sheet 1", "Sheet 2", "Sheet 1", "Sheet 2", "Sheet 1", "Sheet 2"};
    for (int page = 1; page <= 6; ++page)
        EXPECT_EQ(pdfPageText(pdf, page), expected[page - 1]) << page;
}

TEST_F(FilePrinterTest, PagesOutsideTheStreamAreRefusedAndTheFileLeftAlone) {
    testsupport::Spit(pdf.toStdString(), "the old file");
    // 0 to 2 starts before page 1, 5 to 7 ends past page 6, and 4 to 3 is reversed.
    const std::vector<std::pair<int, int>> ranges = {{0, 2}, {5, 7}, {4, 3}};
    for (const auto& [first, last] : ranges) {
        try {
            printer.print(first, last);
            ADD_FAILURE() << first << " to " << last << " printed";
        } catch (const ReportError& error) {
            EXPECT_EQ(std::string(error.what()),
                      "The report has no pages " + std::to_string(first) + " to " +
                          std::to_string(last) + "; its pages are 1 to 6.");
        }
    }
    report::PageStream empty;
    printer.setStream(&empty);
    EXPECT_THROW(printer.print(1, 1), ReportError);
    EXPECT_EQ(testsupport::Slurp(pdf.toStdString()), "the old file");
}

TEST_F(FilePrinterTest, OnePrintAtATime) {
    // anyPrinting is static, so it reports a print by any printer object.
    EXPECT_FALSE(FilePrinter::anyPrinting());
    int sheets = 0;
    printer.onNewPage = [&] {
        ++sheets;
        EXPECT_TRUE(printer.printing());
        EXPECT_TRUE(FilePrinter::anyPrinting());
        EXPECT_THROW(printer.print(1, 1), std::logic_error);
        return true;
    };
    printer.print(1, 3);
    // Three pages need only two new sheets, because the first page is printed without a call to
    // newPage.
    EXPECT_EQ(sheets, 2);
    EXPECT_FALSE(printer.printing());
    EXPECT_FALSE(FilePrinter::anyPrinting());
    // The flag is down again after a failed print as well.
    printer.onNewPage = [] { return false; };
    EXPECT_THROW(printer.print(1, 3), ReportError);
    EXPECT_FALSE(printer.printing());
}

TEST_F(FilePrinterTest, APrinterThatStopsPartWayIsReportedAndTheOldFileStays) {
    testsupport::Spit(pdf.toStdString(), "the old file");
    int sheets = 0;
    // Four pages in two copies make 8. The hook accepts its first two calls and refuses the third,
    // so pages 1 to 3 are printed and the other 5 are not.
    printer.onNewPage = [&] { return ++sheets < 3; };
    try {
        printer.print(1, 4, 2);
        ADD_FAILURE() << "a printer that stopped reported success";
    } catch (const ReportError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Printing on the PDF file " + pdf.toStdString() +
                      " stopped after 3 of the 8 pages; the other 5 were not printed.  The file "
                      "was not written.");
    }
    EXPECT_EQ(testsupport::Slurp(pdf.toStdString()), "the old file");
}

} // namespace
