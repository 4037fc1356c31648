// Report runs over several pages: where group trailers and headers owed at the foot of a page
// go, a printed PDF that carries the text file's lines on as many pages, and runs that are
// cancelled or fail leaving no file behind.
#include "RunTestSupport.h"

#include "platform/fileio/FileError.h"
#include "platform/report/PageStream.h"
#include "platform/report/PrintDestination.h"
#include "platform/report/ReferenceFont.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportFiler.h"
#include "platform/report/ReportPrinter.h"
#include "reports/ReportRun.h"
#include "reports/ReportTextFile.h"
#include "support/FaultInjection.h"
#include "support/FileText.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using runtest::builtIn;
using runtest::Item;
using runtest::ItemTable;

constexpr int Location = 5;

// The body lines of a page of a one-line Arial 10 report on Letter with the half-inch margins
// of the built-in set: 8.5 inches between the titles and the footer.
int bodyLinesPerPage() {
    runtest::ensureApplication();
    const double height = report::FontMeasure({QStringLiteral("Arial"), 10}).lineHeight();
    return static_cast<int>(std::floor(8.5 / height + 1e-9));
}

std::vector<Item> room(const std::string& location, int count) {
    std::vector<Item> items;
    for (int i = 1; i <= count; ++i)
        items.push_back({{"Item", location + " item " + std::to_string(i)},
                         {"Location", location},
                         {"Owner", "Mom"},
                         {"Quantity", "1"},
                         {"Cost", "10"}});
    return items;
}

std::vector<Item> rooms(int first, int second) {
    std::vector<Item> items = room("Attic", first);
    for (Item& item : room("Basement", second))
        items.push_back(item);
    return items;
}

// The pages of a text file: its lines split after each line that ends in a form feed.
std::vector<QStringList> pagesOf(const QStringList& lines) {
    std::vector<QStringList> pages(1);
    for (const QString& line : lines) {
        pages.back() << line;
        if (line.endsWith(u'\f'))
            pages.emplace_back();
    }
    if (pages.back().isEmpty())
        pages.pop_back();
    return pages;
}

QStringList trimmed(const QStringList& lines) {
    QStringList result;
    for (const QString& line : lines)
        result << line.trimmed();
    return result;
}

TEST(ReportRunPagesTest, AGroupTrailerOwedAtTheFootComesFirstOnTheNextPage) {
    // Page 1: the column headers, the first header (4 lines), the attic's items, then two lines
    // left: too few for the trailer, which asks for one more than an item line and its two.
    const int atticItems = bodyLinesPerPage() - 1 - 4 - 2;
    ItemTable items(rooms(atticItems, 2), {Location, 0, 0, 0});
    const std::vector<QStringList> pages =
        pagesOf(items.runToText(builtIn("Location & Owner Report")));
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(items.pages, 2);
    // The attic's last item ends page 1, above the footer's two lines.
    EXPECT_TRUE(pages[0][pages[0].size() - 3].startsWith("Attic item " +
                                                         QString::number(atticItems) + " "));
    const QStringList top = trimmed(pages[1].mid(1, 7));
    EXPECT_EQ(top[0], "TOTALS");
    EXPECT_TRUE(top[1].startsWith("Cost: " + QString::number(atticItems * 10) + ".00 "));
    EXPECT_EQ(top.mid(2, 4), QStringList({"", "--------", "Basement", "--------"}));
    EXPECT_TRUE(top[6].startsWith("Basement item 1 "));
}

TEST(ReportRunPagesTest, AGroupHeaderOwedAtTheFootKeepsItsLinesTogether) {
    // Six lines left after the attic: the trailer takes two, and the four of the header and
    // the line of an item no longer fit.
    const int atticItems = bodyLinesPerPage() - 1 - 4 - 6;
    ItemTable items(rooms(atticItems, 2), {Location, 0, 0, 0});
    const std::vector<QStringList> pages =
        pagesOf(items.runToText(builtIn("Location & Owner Report")));
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_TRUE(pages[0].join('\n').contains("TOTALS"));
    EXPECT_FALSE(pages[0].join('\n').contains("Basement"));
    EXPECT_EQ(trimmed(pages[1].mid(1, 4)), QStringList({"", "--------", "Basement", "--------"}));
    // The column headers open every page.
    for (const QStringList& page : pages)
        EXPECT_TRUE(page.front().startsWith("Item ")) << page.front().toStdString();
}

TEST(ReportRunPagesTest, EveryPageEndsWithItsFooterAndAFormFeed) {
    ItemTable items(room("Attic", 200));
    const QStringList lines = items.runToText(builtIn("Location & Owner Report"));
    const std::vector<QStringList> pages = pagesOf(lines);
    ASSERT_EQ(static_cast<int>(pages.size()), items.pages);
    ASSERT_GE(pages.size(), 4u);
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const QStringList& page = pages[p];
        EXPECT_LE(page.size(), bodyLinesPerPage() + 2);
        EXPECT_EQ(page[page.size() - 2], "");
        EXPECT_EQ(page.back(), "Page " + QString::number(p + 1) + "          5/17/24\f");
    }
    EXPECT_TRUE(pages.back().join('\n').contains("GRAND TOTALS"));
}

// -- a printed run to a PDF file ----------------------------------------------------------------

QString toolOutput(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The words of each line that holds any, lines joined page by page with "|" between pages.
QStringList wordLines(const QString& text) {
    QStringList lines;
    for (const QString& page : text.split(u'\f')) {
        for (const QString& line : page.split(u'\n')) {
            const QString words = line.simplified();
            if (!words.isEmpty())
                lines << words;
        }
        lines << "|";
    }
    while (!lines.isEmpty() && lines.back() == "|")
        lines.removeLast();
    return lines;
}

TEST(ReportRunPagesTest, APdfCarriesTheTextFilesLinesOnAsManyPages) {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    ItemTable items(room("Attic", 130));
    items.settings.printStatement = true;
    items.settings.yourName = "Pat Doe";
    const reports::ReportDefinition definition = builtIn("Location & Owner Report");
    const QString pdf = QString::fromStdString(items.file("Report.pdf"));
    report::ReportPrinter printer;
    printer.setDestination(report::PrintDestination::pdfFile(pdf));
    reports::ReportRun run(printer, definition,
                           {items.table, items.settings, items.formats, runtest::Today},
                           reports::OutputMode::Printer);
    printer.execute();
    ASSERT_FALSE(printer.aborted());
    // The text file breaks its pages where the printer's paper does.
    const QString text = items.runToText(definition, printer.pageSetup())
                             .join(QStringLiteral("\n"))
                             .replace("\f", "\f\n");

    const QString printed = toolOutput("pdftotext", {"-layout", pdf, "-"});
    ASSERT_FALSE(printed.isEmpty());
    EXPECT_EQ(printed.count(u'\f'), text.count(u'\f'));
    EXPECT_EQ(text.count(u'\f'), 3);
    const QStringList printedLines = wordLines(printed);
    const QStringList textLines = wordLines(text);
    for (qsizetype i = 0; i < std::min(printedLines.size(), textLines.size()); ++i)
        ASSERT_EQ(printedLines[i], textLines[i]) << "line " << i;
    EXPECT_EQ(printedLines.size(), textLines.size());
}

// -- runs that do not complete ------------------------------------------------------------------

TEST(ReportRunPagesTest, ACancelledRunLeavesTheOldFileAndNothingElse) {
    ItemTable items(room("Attic", 200));
    const std::string path = items.file("REPORT.TXT");
    testsupport::Spit(path, "the report of last week\r\n");
    report::ReportFiler engine;
    engine.setPageSetup(runtest::letter());
    engine.setStatusHandler([&engine](const QString&) {
        if (engine.pageNumber() == 2)
            engine.abort();
    });
    reports::ReportTextFile textFile(QString::fromStdString(path));
    reports::ReportRun run(engine, builtIn("Location & Owner Report"),
                           {items.table, items.settings, items.formats, runtest::Today},
                           reports::OutputMode::TextFile, &textFile);
    engine.execute();
    EXPECT_TRUE(engine.aborted());
    EXPECT_EQ(testsupport::Slurp(path), "the report of last week\r\n");
    EXPECT_EQ(testsupport::FileNamesIn(items.folder_.path()),
              (std::vector<std::string>{"HOME.DBF", "REPORT.TXT"}));
}

TEST(ReportRunPagesTest, AFullDiskEndsTheRunWithTheFileNamedAndTheOldFileKept) {
    ItemTable items(room("Attic", 200));
    const std::string path = items.file("REPORT.TXT");
    testsupport::Spit(path, "the report of last week\r\n");
    const fileio::ScopedFault fault(fileio::FaultPlan::fullDisk().on("REPORT.TXT"));
    try {
        items.runToText(builtIn("Location & Owner Report"));
        FAIL() << "the run went on past a full disk";
    } catch (const fileio::FileError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Cannot write the report file \"" + path + "\": No space left on device.");
    }
    EXPECT_TRUE(fault.fired());
    EXPECT_EQ(testsupport::Slurp(path), "the report of last week\r\n");
    EXPECT_EQ(testsupport::FileNamesIn(items.folder_.path()),
              (std::vector<std::string>{"HOME.DBF", "REPORT.TXT"}));
}

TEST(ReportRunPagesTest, APageWithoutRoomForAnItemEndsTheRunInsteadOfAskingForMore) {
    ItemTable items(room("Attic", 3));
    reports::ReportDefinition definition = builtIn("Full Report");
    definition.BottomMargin = 8.3; // 0.7 inch of body: fewer lines than an item's seven
    report::ReportFiler engine;
    engine.setPageSetup(runtest::letter());
    reports::ReportRun run(engine, definition,
                           {items.table, items.settings, items.formats, runtest::Today},
                           reports::OutputMode::Preview);
    EXPECT_THROW(engine.execute(), report::ReportError);
    EXPECT_TRUE(engine.aborted());
}

TEST(ReportRunPagesTest, AGroupHeaderWiderThanTheMarginsStaysWithinThem) {
    constexpr int Description = 6;
    ItemTable items({{{"Item", "Clock"}, {"Descriptio", std::string(110, 'W')}}},
                    {Description, 0, 0, 0});
    reports::ReportDefinition definition = builtIn("Location & Owner Report");
    definition.BodyFont.Size = 20;
    report::ReportFiler engine;
    engine.setPageSetup(runtest::letter());
    report::PageStream stream;
    engine.setOutputStream(&stream);
    reports::ReportRun run(engine, definition,
                           {items.table, items.settings, items.formats, runtest::Today},
                           reports::OutputMode::Preview);
    engine.execute();
    ASSERT_FALSE(engine.aborted());
    int boxes = 0;
    for (const report::PageStream::RuleStep& rule : stream.page(0).rules) {
        EXPECT_GE(std::min(rule.x1, rule.x2), 0.5 - 1e-4);
        EXPECT_LE(std::max(rule.x1, rule.x2), 8.0 + 1e-4);
        boxes += rule.box ? 1 : 0;
    }
    EXPECT_GE(boxes, 3) << "the column headers, the group header and the item";
}

} // namespace
