// The page loop: events, sections and lines left, owed headers and trailers, the end block,
// abort and failures.
#include "ReportTestSupport.h"

#include "platform/report/PageStream.h"
#include "platform/report/ReportFiler.h"

#include <QTimer>

#include <cmath>
#include <stdexcept>

namespace {

using report::PageStream;
using report::ReportFiler;
using reporttest::GroupedItem;
using reporttest::MiniReport;
using reporttest::pageTexts;

std::vector<GroupedItem> twoGroups() {
    std::vector<GroupedItem> items;
    for (int i = 1; i <= 7; ++i)
        items.push_back({"A", "A" + QString::number(i)});
    for (int i = 1; i <= 3; ++i)
        items.push_back({"B", "B" + QString::number(i)});
    return items;
}

class PaginationTest : public reporttest::ReportTest {
protected:
    PaginationTest() {
        filer.setPageSetup({QPageSize(QPageSize::Letter), QPageLayout::Portrait});
        filer.setOutputStream(&stream);
    }

    ReportFiler filer;
    PageStream stream;
};

TEST_F(PaginationTest, LinesLeftCountWholeLinesOfTheCurrentFontInTheSection) {
    filer.OnPrintPage = [this] {
        filer.setFont({QStringLiteral("Arial"), 10});
        const double line = filer.lineHeight();
        filer.setSection(1, 1 + 10 * line);
        filer.home();
        EXPECT_EQ(filer.linesLeft(), 10);
        filer.newLine();
        filer.newLine();
        EXPECT_EQ(filer.linesLeft(), 8);
        EXPECT_NEAR(filer.cursorY(), 1 + 2 * line, 1e-12);

        filer.setFont({QStringLiteral("Arial"), 20});
        EXPECT_EQ(filer.linesLeft(),
                  static_cast<int>(std::floor(8 * line / filer.lineHeight() + 1e-9)));
        EXPECT_LT(filer.linesLeft(), 8);
        filer.setFont({QStringLiteral("Arial"), 10});

        filer.setSection(0.5, 1 + 10 * line); // the cursor stays where it is
        EXPECT_EQ(filer.linesLeft(), 8);
        filer.setSection(3, 3 + 1.5 * line); // a cursor above the section moves to its top
        EXPECT_NEAR(filer.cursorY(), 3, 1e-12);
        EXPECT_EQ(filer.linesLeft(), 1);
        filer.newLine();
        filer.newLine();
        EXPECT_EQ(filer.linesLeft(), 0); // past the bottom: none, never negative
        return false;
    };
    filer.execute();
}

TEST_F(PaginationTest, EachPageStartsInTheMarginsWithItsNumberAndTheEventsInOrder) {
    std::vector<std::string> events;
    filer.OnBeforePrint = [&] {
        events.push_back("before");
        filer.MarginTop = 1;
        filer.MarginBottom = 2;
        filer.MarginLeft = 1.5;
    };
    filer.OnPrintHeader = [&] {
        events.push_back("header " + std::to_string(filer.pageNumber()));
        EXPECT_DOUBLE_EQ(filer.sectionTop(), 1);
        EXPECT_DOUBLE_EQ(filer.sectionBottom(), 11 - 2);
        EXPECT_DOUBLE_EQ(filer.cursorX(), 1.5);
        EXPECT_DOUBLE_EQ(filer.cursorY(), 1);
    };
    filer.OnPrintPage = [&] {
        events.push_back("page " + std::to_string(filer.pageNumber()));
        filer.print("x");
        return filer.pageNumber() < 3;
    };
    filer.OnPrintFooter = [&] { events.push_back("footer " + std::to_string(filer.pageNumber())); };
    filer.OnAfterPrint = [&] { events.push_back("after"); };
    filer.execute();

    EXPECT_EQ(events, (std::vector<std::string>{"before", "header 1", "page 1", "footer 1",
                                                "header 2", "page 2", "footer 2", "header 3",
                                                "page 3", "footer 3", "after"}));
    EXPECT_EQ(stream.pageCount(), 3);
    EXPECT_FALSE(filer.aborted());
}

// Ten body lines a page: the first group's seven items and its header fill page 1 but one line,
// where the second group's trailer does not fit; page 2 prints the owed trailer, then the owed
// header, then the items; the end block does not fit under them and takes page 3 alone.
TEST_F(PaginationTest, OwedTrailerOwedHeaderAndTheEndBlockMoveToTheNextPage) {
    MiniReport report(filer, twoGroups(), 10);
    filer.execute();

    ASSERT_EQ(stream.pageCount(), 3);
    EXPECT_EQ(pageTexts(stream, 0), (QStringList{"Title", "Group A", "A1", "A2", "A3", "A4", "A5",
                                                 "A6", "A7", "Page 1", "Footer"}));
    EXPECT_EQ(pageTexts(stream, 1), (QStringList{"Title", "Totals A: 7", "Group B", "B1", "B2",
                                                 "B3", "Page 2", "Footer"}));
    EXPECT_EQ(pageTexts(stream, 2),
              (QStringList{"Title", "Totals B: 3", "Grand total: 10", "End", "Page 3", "Footer"}));

    // Page 2's body starts at the top of its section and goes down a line at a time: the
    // trailer and its empty line, the header's empty line and the header, then the items.
    const auto texts = reporttest::drawnTexts(stream, 1);
    filer.setFont(report.bodyFont);
    const double line = filer.lineHeight();
    const double first = texts[1].y;
    EXPECT_GT(first, 1.25);
    EXPECT_LT(first, 1.25 + line);
    EXPECT_NEAR(texts[2].y, first + 3 * line, 1e-5);
    EXPECT_NEAR(texts[3].y, first + 4 * line, 1e-5);
    EXPECT_NEAR(texts[5].y, first + 6 * line, 1e-5);
    EXPECT_EQ(report.events.back(), "after");
}

// The text-file mode: without a stream the run paginates exactly alike and keeps nothing.
TEST_F(PaginationTest, WithoutAStreamThePagesBreakAlikeAndAreDiscarded) {
    MiniReport recorded(filer, twoGroups(), 10);
    filer.execute();

    ReportFiler discarding;
    discarding.setPageSetup(filer.pageSetup());
    MiniReport discarded(discarding, twoGroups(), 10);
    discarding.execute();

    EXPECT_EQ(discarded.events, recorded.events);
    EXPECT_EQ(stream.pageCount(), 3);
}

TEST_F(PaginationTest, AbortStopsDrawingEndsTheBodyAndStillRunsAfterPrint) {
    MiniReport report(filer, twoGroups(), 6);
    report.beforeItem = [&](int index) {
        if (index == 5) {
            filer.abort(); // as a Cancel button would, in the middle of page 2
            EXPECT_EQ(filer.linesLeft(), 0);
        }
    };
    filer.execute();

    EXPECT_TRUE(filer.aborted());
    EXPECT_EQ(report.events, (std::vector<std::string>{"before", "header 1", "page 1", "footer 1",
                                                       "header 2", "page 2", "after"}));
    // The page in progress is dropped; the completed one stays, and nothing after the abort.
    ASSERT_EQ(stream.pageCount(), 1);
    EXPECT_FALSE(pageTexts(stream, 0).contains("A6"));

    // The next run starts afresh.
    report.beforeItem = nullptr;
    filer.execute();
    EXPECT_FALSE(filer.aborted());
    EXPECT_GT(stream.pageCount(), 1);
}

TEST_F(PaginationTest, ACancelWaitingInTheEventQueueIsHandledDuringTheRun) {
    MiniReport report(filer, twoGroups(), 6);
    QTimer::singleShot(0, [&] { filer.abort(); });
    filer.execute();

    EXPECT_TRUE(filer.aborted());
    EXPECT_EQ(report.events, (std::vector<std::string>{"before", "after"}));
    EXPECT_EQ(stream.pageCount(), 0);
}

TEST_F(PaginationTest, AnEventThatThrowsEndsTheRunAfterTheAfterPrintEvent) {
    int afterPrints = 0;
    filer.OnAfterPrint = [&] {
        ++afterPrints;
        throw std::runtime_error("a second fault that must not hide the first");
    };
    filer.OnPrintPage = [&] {
        if (filer.pageNumber() == 2)
            throw std::runtime_error("the table cannot be read");
        filer.print("x");
        return true;
    };
    try {
        filer.execute();
        FAIL() << "the run completed";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "the table cannot be read");
    }
    EXPECT_EQ(afterPrints, 1);
    EXPECT_TRUE(filer.aborted());
    EXPECT_FALSE(filer.running());
    EXPECT_EQ(stream.pageCount(), 1);
}

TEST_F(PaginationTest, OneRunAtATime) {
    bool refused = false;
    filer.OnPrintPage = [&] {
        try {
            filer.execute();
        } catch (const std::logic_error&) {
            refused = true;
        }
        return false;
    };
    filer.execute();
    EXPECT_TRUE(refused);
    EXPECT_FALSE(filer.aborted());
}

TEST_F(PaginationTest, StatusShowsThePageAndTheStatusLines) {
    QStringList shown;
    filer.setStatusHandler([&](const QString& text) { shown << text; });
    filer.OnBeforePrint = [&] { filer.StatusFormat = QStringLiteral("Printing Page %p\r%0"); };
    filer.OnPrintPage = [&] {
        filer.setStatusText(0, QStringLiteral("Item ") + QString::number(filer.pageNumber()));
        return filer.pageNumber() < 2;
    };
    filer.execute();
    filer.StatusFormat = QStringLiteral("\rReport Completed!");
    filer.updateStatus();

    EXPECT_EQ(shown, (QStringList{"Printing Page 1\n", "Printing Page 1\nItem 1",
                                  "Printing Page 2\nItem 1", "Printing Page 2\nItem 2",
                                  "\nReport Completed!"}));
}

} // namespace
