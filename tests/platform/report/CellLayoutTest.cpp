// Cells of a printed row: where they lie, how they justify, which sides they rule, and text
// fitted to them.
#include "ReportTestSupport.h"

#include "platform/report/PageStream.h"
#include "platform/report/ReportFiler.h"

#include <QImage>

#include <cmath>
#include <functional>
#include <ostream>

namespace {

using report::BoxAll;
using report::Justify;
using report::PageStream;
using report::ReportFiler;
using report::TabStop;
using reporttest::drawnTexts;

constexpr double Tolerance = 1e-4; // inches; the stream keeps single-precision positions

class CellLayoutTest : public reporttest::ReportTest {
protected:
    // Runs one page whose body is the given work, on Letter paper with a 1-inch left margin.
    void onePage(const std::function<void(ReportFiler&)>& body) {
        filer.setPageSetup({QPageSize(QPageSize::Letter), QPageLayout::Portrait});
        filer.setOutputStream(&stream);
        filer.OnBeforePrint = [this] { filer.MarginLeft = 1; };
        filer.OnPrintPage = [&] {
            filer.setSection(2, 9);
            filer.home();
            body(filer);
            return false;
        };
        filer.execute();
        ASSERT_EQ(stream.pageCount(), 1);
    }

    ReportFiler filer;
    PageStream stream;
};

TEST_F(CellLayoutTest, CellsFollowEachOtherFromTheLeftMarginOrStandWhereTheyAreSet) {
    onePage([](ReportFiler& engine) {
        engine.setTab(TabStop::next(1.5));
        engine.setTab(TabStop::next(0.75, Justify::Left, report::BoxNone, 0.1));
        engine.setTab(TabStop::at(5.0, 2));
        engine.setTab(TabStop::next(-1)); // a negative width counts as none
        engine.print("\ta\tb\tc\td");
        EXPECT_NEAR(engine.tabInnerWidth(0), 1.46, Tolerance);
        EXPECT_NEAR(engine.tabInnerWidth(1), 0.55, Tolerance);
        EXPECT_NEAR(engine.tabInnerWidth(2), 1.96, Tolerance);
        EXPECT_EQ(engine.tabInnerWidth(3), 0);
        EXPECT_EQ(engine.tabInnerWidth(4), 0);         // no such cell
        EXPECT_NEAR(engine.cursorX(), 7.0, Tolerance); // past the last cell
    });
    const auto texts = drawnTexts(stream, 0);
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_NEAR(texts[0].x, 1.02, Tolerance);
    EXPECT_NEAR(texts[1].x, 2.6, Tolerance);
    EXPECT_NEAR(texts[2].x, 5.02, Tolerance);
    EXPECT_NEAR(texts[3].x, 7.02, Tolerance); // the empty cell starts where the last ended
}

TEST_F(CellLayoutTest, TextJustifiesInsideTheCellMargins) {
    double width = 0;
    onePage([&](ReportFiler& engine) {
        width = engine.textWidth("Cost");
        for (Justify justify : {Justify::Left, Justify::Center, Justify::Right}) {
            engine.clearTabs();
            engine.setTab(TabStop::at(2.0, 2, justify));
            engine.print("\tCost");
            engine.newLine();
        }
    });
    const auto texts = drawnTexts(stream, 0);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_NEAR(texts[0].x, 2.02, Tolerance);
    EXPECT_NEAR(texts[1].x + width / 2, 3.0, Tolerance);
    EXPECT_NEAR(texts[2].x + width, 3.98, Tolerance);
}

TEST_F(CellLayoutTest, TextBeforeTheFirstTabAndPastTheLastCellFollowsTheCursor) {
    double width = 0;
    onePage([&](ReportFiler& engine) {
        width = engine.textWidth("ab");
        engine.setTab(TabStop::next(1));
        engine.print("ab");
        engine.print("cd\tin cell\tbeyond");
    });
    const auto texts = drawnTexts(stream, 0);
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_NEAR(texts[0].x, 1.0, Tolerance);
    EXPECT_NEAR(texts[1].x, 1.0 + width, Tolerance);
    EXPECT_NEAR(texts[2].x, 1.02, Tolerance); // the cell was set before the line began
    EXPECT_NEAR(texts[3].x, 2.0, Tolerance);
}

TEST_F(CellLayoutTest, PlacesTextBetweenTheMarginsAndCentredAtAPosition) {
    double width = 0;
    double pageWidth = 0;
    onePage([&](ReportFiler& engine) {
        engine.MarginRight = 0.5;
        width = engine.textWidth("Page 1");
        pageWidth = engine.pageWidth();
        engine.printLeft("Page 1");
        engine.printCenter("Page 1");
        engine.printRight("Page 1");
        engine.printCenterAt("Page 1", 3);
        EXPECT_NEAR(engine.cursorX(), 1.0, Tolerance); // none of them moves the cursor
    });
    EXPECT_NEAR(pageWidth, 8.5, Tolerance);
    const auto texts = drawnTexts(stream, 0);
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_NEAR(texts[0].x, 1.0, Tolerance);
    EXPECT_NEAR(texts[1].x + width / 2, (1.0 + 8.0) / 2, Tolerance);
    EXPECT_NEAR(texts[2].x + width, 8.0, Tolerance);
    EXPECT_NEAR(texts[3].x + width / 2, 3.0, Tolerance);
    for (const auto& text : texts)
        EXPECT_DOUBLE_EQ(text.y, texts[0].y); // all on the one line
}

struct SidesCase {
    int boxes;
    int lines;
    int rectangles;
};

void PrintTo(const SidesCase& sides, std::ostream* out) {
    *out << "sides " << sides.boxes;
}

class RuledSidesTest : public CellLayoutTest, public ::testing::WithParamInterface<SidesCase> {};

TEST_P(RuledSidesTest, RulesExactlyTheSidesAsked) {
    const SidesCase sides = GetParam();
    onePage([&](ReportFiler& engine) {
        engine.setTab(TabStop::at(2.0, 2, Justify::Left, sides.boxes));
        engine.print("\t"); // a filler cell rules its sides too
    });
    int lines = 0;
    int rectangles = 0;
    for (const PageStream::RuleStep& rule : stream.page(0).rules) {
        lines += !rule.box;
        rectangles += rule.box;
    }
    EXPECT_EQ(lines, sides.lines);
    EXPECT_EQ(rectangles, sides.rectangles);
}

INSTANTIATE_TEST_SUITE_P(Sides, RuledSidesTest,
                         ::testing::Values(SidesCase{0, 0, 0}, SidesCase{3, 2, 0},
                                           SidesCase{12, 2, 0}, SidesCase{BoxAll, 0, 1},
                                           SidesCase{1, 1, 0}, SidesCase{8, 1, 0}));

// Rendered at 100 dots per inch a cell from x 2 to 4 inches on the line starting 2 inches down:
// its sides are dark where they are ruled and the paper stays white where they are not.
TEST_F(CellLayoutTest, RuledSidesShowOnThePaintedPage) {
    double lineHeight = 0;
    onePage([&](ReportFiler& engine) {
        lineHeight = engine.lineHeight();
        engine.setTab(TabStop::at(2.0, 2, Justify::Left, report::BoxLeft | report::BoxRight));
        engine.setTab(TabStop::at(5.0, 2, Justify::Left, report::BoxTop | report::BoxBottom));
        engine.print("\t\t");
    });
    const QImage page = reporttest::renderPage(stream, 0, 100);
    // Within a pixel of the point, which rounding may put on either side.
    const auto dark = [&](double x, double y) {
        const int column = static_cast<int>(std::lround(x * 100));
        const int row = static_cast<int>(std::lround(y * 100));
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (qGray(page.pixel(column + dx, row + dy)) < 128)
                    return true;
        return false;
    };
    const double middle = 2 + lineHeight / 2;
    const double top = 2;
    const double bottom = 2 + lineHeight;
    EXPECT_TRUE(dark(2.0, middle));
    EXPECT_TRUE(dark(4.0, middle));
    EXPECT_FALSE(dark(3.0, top));
    EXPECT_FALSE(dark(3.0, bottom));
    EXPECT_TRUE(dark(6.0, top));
    EXPECT_TRUE(dark(6.0, bottom));
    EXPECT_FALSE(dark(5.0, middle));
    EXPECT_FALSE(dark(7.0, middle));
}

TEST_F(CellLayoutTest, FitsTextByCuttingItsEnd) {
    onePage([](ReportFiler& engine) {
        const QString text = QStringLiteral("Replacement Cost");
        const double full = engine.textWidth(text);
        EXPECT_EQ(engine.fitText(text, full), text);
        EXPECT_EQ(engine.fitText(text, 0), QString());
        EXPECT_EQ(engine.fitText(text, -1), QString());

        const double room = engine.textWidth("Replace") + 0.001;
        EXPECT_EQ(engine.fitText(text, room), QStringLiteral("Replace"));

        // Whatever the room, the fitted text fits and one more character would not.
        for (double width = 0.05; width < full; width += 0.07) {
            const QString fitted = engine.fitText(text, width);
            EXPECT_LE(engine.textWidth(fitted), width);
            EXPECT_GT(engine.textWidth(text.left(fitted.size() + 1)), width) << width;
        }
    });
}

TEST_F(CellLayoutTest, FontBlocksResolveToTheInstalledFacesAndChangeTheMeasures) {
    onePage([](ReportFiler& engine) {
        engine.setFont({QStringLiteral("Courier New"), 10});
        EXPECT_NEAR(engine.textWidth("iiii"), engine.textWidth("MMMM"), 1e-9); // fixed pitch
        // Ten points of a fixed-pitch face are 6 points a character.
        EXPECT_NEAR(engine.textWidth("MMMMMMMMMM"), 10 * 6.0 / 72, 0.01);
        const double courierLine = engine.lineHeight();

        engine.setFont({QStringLiteral("Arial"), 10});
        const double regular = engine.textWidth("Household");
        EXPECT_LT(engine.textWidth("iiii"), engine.textWidth("MMMM"));
        engine.setFont({QStringLiteral("Arial"), 10, true});
        EXPECT_GT(engine.textWidth("Household"), regular);
        engine.setFont({QStringLiteral("Arial"), 20});
        EXPECT_NEAR(engine.textWidth("Household"), 2 * regular, Tolerance);
        EXPECT_GT(courierLine, 0.1);
    });
}

} // namespace
