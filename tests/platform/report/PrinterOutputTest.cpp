// Runs to a PDF file through the printer output, and the printer choices that cannot print.
#include "ReportTestSupport.h"

#include "platform/report/PrintDestination.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportPrinter.h"
#include "support/FaultInjection.h"
#include "support/FileText.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>

#include <stdexcept>

namespace {

using report::PrintDestination;
using report::ReportError;
using report::ReportPrinter;
using reporttest::GroupedItem;
using reporttest::MiniReport;

// The first count / 2 items are Kitchen and the rest are Garage. For 30 items that is items 1 to
// 15 and 16 to 30; for 3 items, only item 1 is Kitchen.
std::vector<GroupedItem> items(int count) {
    std::vector<GroupedItem> list;
    for (int i = 1; i <= count; ++i)
        list.push_back({i <= count / 2 ? "Kitchen" : "Garage", "Item " + QString::number(i)});
    return list;
}

// Runs an external tool and returns what it writes to standard output. The call throws if the tool
// does not finish within 30 seconds or exits with a nonzero code, so a tool that is missing or
// fails stops the test instead of producing empty text.
QString toolOutput(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        throw std::runtime_error(program.toStdString() + " failed");
    return QString::fromUtf8(process.readAllStandardOutput());
}

class PrinterOutputTest : public reporttest::ReportTest {
protected:
    PrinterOutputTest() {
        printer.Title = QStringLiteral("Test Report");
        printer.setDestination(PrintDestination::pdfFile(pdf));
    }

    // Hidden files are listed too, so a leftover temporary file beside the PDF would show up.
    QStringList folderEntries() const {
        return QDir(QString::fromStdString(folder.path()))
            .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    // folder must be declared before pdf, because members are initialised in declaration order and
    // pdf's initialiser calls folder.file.
    testsupport::TempFolder folder{"report-printer"};
    QString pdf = QString::fromStdString(folder.file("Inventory.pdf"));
    ReportPrinter printer;
};

// 30 items with 10 body lines give 5 pages, as traced in MiniReport::page.
TEST_F(PrinterOutputTest, APdfRunHoldsEveryPageAndItsText) {
    MiniReport report(printer, items(30), 10);
    printer.execute();
    ASSERT_FALSE(printer.aborted());

    const QString info = toolOutput("pdfinfo", {pdf});
    // The trailing newline in the pattern keeps a page count such as 50 from matching.
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+5\\n"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Title:\\s+Test Report\\n")));

    // "-" sends the text to standard output, where pdftotext ends each page with a form feed, so
    // the split gives at least one piece per page.
    const QStringList pages = toolOutput("pdftotext", {"-layout", pdf, "-"}).split(u'\f');
    ASSERT_GE(pages.size(), 5);
    // Ten body lines a page: the Kitchen's trailer ends page 2, the Garage's header is owed to
    // page 3, and the end block takes page 5 alone.
    EXPECT_TRUE(pages[0].contains("Group Kitchen"));
    // The group header takes 2 of the 10 lines, which leaves room for items 1 to 8.
    EXPECT_TRUE(pages[0].contains("Item 8"));
    EXPECT_TRUE(pages[1].contains("Totals Kitchen: 15"));
    EXPECT_FALSE(pages[1].contains("Group Garage"));
    EXPECT_TRUE(pages[2].contains("Group Garage"));
    EXPECT_TRUE(pages[4].contains("Grand total: 30"));
    // The end block does not fit in the 3 lines left on page 4, so page 5 holds only that block
    // and the footer.
    EXPECT_FALSE(pages[4].contains("Item"));
    for (int page = 0; page < 5; ++page)
        EXPECT_TRUE(pages[page].contains("Page " + QString::number(page + 1))) << page;
    EXPECT_EQ(folderEntries(), QStringList{"Inventory.pdf"}); // no temporary file stays
}

// In landscape the engine's page width in inches must equal the paper's height, and its height the
// paper's width, while the PDF reports the swapped size in points within one point.
TEST_F(PrinterOutputTest, PaperAndOrientationReachThePdf) {
    printer.setOrientation(QPageLayout::Landscape);
    const QSizeF paper = report::defaultPaper().size(QPageSize::Inch);
    printer.OnBeforePrint = [&] {
        EXPECT_NEAR(printer.pageWidth(), paper.height(), 1e-9);
        EXPECT_NEAR(printer.pageHeight(), paper.width(), 1e-9);
    };
    printer.OnPrintPage = [&] {
        printer.printLeft("Landscape");
        // Returning false makes this a one-page run.
        return false;
    };
    printer.execute();

    const QString info = toolOutput("pdfinfo", {pdf});
    const QSizeF points = report::defaultPaper().size(QPageSize::Point);
    const QRegularExpression size("Page size:\\s+([0-9.]+) x ([0-9.]+) pts");
    const auto match = size.match(info);
    ASSERT_TRUE(match.hasMatch()) << info.toStdString();
    EXPECT_NEAR(match.captured(1).toDouble(), points.height(), 1);
    EXPECT_NEAR(match.captured(2).toDouble(), points.width(), 1);
}

TEST_F(PrinterOutputTest, ACancelledOrFailedRunLeavesTheOldFileAlone) {
    // An old file is placed at the target first, so the test can show that a run which does not
    // finish never overwrites it.
    testsupport::Spit(folder.file("Inventory.pdf"), "the old report");

    MiniReport report(printer, items(30), 10);
    // The abort comes before item index 12 is printed. The run ends aborted, but the after handler
    // still runs.
    report.beforeItem = [&](int index) {
        if (index == 12)
            printer.abort();
    };
    printer.execute();
    EXPECT_TRUE(printer.aborted());
    EXPECT_EQ(report.events.back(), "after");
    EXPECT_EQ(testsupport::Slurp(folder.file("Inventory.pdf")), "the old report");

    // The same report and printer are run again, this time with an exception thrown out of a page
    // callback. The exception passes out of execute and leaves neither a new file nor a temporary
    // one behind.
    report.beforeItem = [](int index) {
        if (index == 20)
            throw std::runtime_error("the table cannot be read");
    };
    EXPECT_THROW(printer.execute(), std::runtime_error);
    EXPECT_EQ(testsupport::Slurp(folder.file("Inventory.pdf")), "the old report");
    EXPECT_EQ(folderEntries(), QStringList{"Inventory.pdf"});
}

class PdfFaultTest : public PrinterOutputTest,
                     public ::testing::WithParamInterface<testsupport::FaultCase> {};

// The PDF is complete but cannot take the place of the old file: the old one stays, nothing
// else is left, and the message names the file and the reason.
TEST_P(PdfFaultTest, AFailureToReplaceTheFileKeepsTheOldOne) {
    testsupport::Spit(folder.file("Inventory.pdf"), "the old report");
    MiniReport report(printer, items(3), 10);
    {
        // The fault stays armed only within this block. fired() confirms that the planned sync or
        // rename failure was actually reached, rather than the run failing for another reason.
        const fileio::ScopedFault armed(GetParam().plan);
        try {
            printer.execute();
            // Reaching this line means execute returned normally, when it should have thrown.
            FAIL() << "the run completed";
        } catch (const ReportError& error) {
            EXPECT_EQ(std::string(error.what()), "Cannot write the PDF file " +
                                                     folder.file("Inventory.pdf") + ": " +
                                                     GetParam().reason() + ".");
        }
        EXPECT_TRUE(armed.fired());
    }
    EXPECT_TRUE(printer.aborted());
    EXPECT_EQ(report.events.back(), "after");
    EXPECT_EQ(testsupport::Slurp(folder.file("Inventory.pdf")), "the old report");
    EXPECT_EQ(folderEntries(), QStringList{"Inventory.pdf"});
}

// One case makes the sync of the file fail and the other makes its rename fail. Each test is named
// by FaultName.
INSTANTIATE_TEST_SUITE_P(Faults, PdfFaultTest,
                         ::testing::Values(testsupport::failedSyncOn("Inventory.pdf"),
                                           testsupport::failedRenameOn("Inventory.pdf")),
                         testsupport::FaultName());

// A target inside a folder that does not exist is refused before any callback runs. events stays
// empty, so not even "before" is recorded.
TEST_F(PrinterOutputTest, APdfFileThatCannotBeWrittenIsReportedBeforeTheRunStarts) {
    const QString target = QString::fromStdString(folder.file("missing/Inventory.pdf"));
    printer.setDestination(PrintDestination::pdfFile(target));
    MiniReport report(printer, items(3), 10);
    try {
        printer.execute();
        FAIL() << "the run started";
    } catch (const ReportError& error) {
        EXPECT_EQ(std::string(error.what()), "Cannot write the PDF file " + target.toStdString() +
                                                 ": No such file or directory.");
    }
    EXPECT_TRUE(report.events.empty());
    EXPECT_TRUE(printer.aborted());

    // A file name of only blanks is refused as well.
    printer.setDestination(PrintDestination::pdfFile(QStringLiteral("  ")));
    EXPECT_THROW(printer.execute(), ReportError);
}

// The test runs only where no printer is installed. The indexes -1, 0 and 3 all give the same
// message, whatever their range.
TEST_F(PrinterOutputTest, APrinterRunWithoutPrintersSaysSoBeforeTheRunStarts) {
    if (!report::printerNames().isEmpty())
        GTEST_SKIP() << "this machine has printers";
    const std::string noPrinter =
        "No printer is installed on this computer.  Print to a PDF file instead, or add a "
        "printer in the system's printer settings.";
    for (int index : {-1, 0, 3}) {
        printer.setDestination(PrintDestination::printer(index));
        MiniReport report(printer, items(3), 10);
        try {
            printer.execute();
            FAIL() << "the run started";
        } catch (const ReportError& error) {
            EXPECT_EQ(error.what(), noPrinter);
        }
        EXPECT_TRUE(report.events.empty());
        // The paper still follows the locale, so a preview can be laid out all the same.
        EXPECT_EQ(report::paperFor(PrintDestination::printer(index)).id(),
                  report::defaultPaper().id());
    }
}

} // namespace
