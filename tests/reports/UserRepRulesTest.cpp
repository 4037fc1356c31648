/*
 * These tests check the rules a report definition follows outside the windows. They cover what a
 * new definition starts with and how typed widths and margins are read from text. They also check
 * how switching the report width refits the body lines and picks the body font size, and how
 * margins are checked against the page and the narrowest column. Each test builds its own
 * definition. Only the font test needs an application object.
 */
#include "reports/UserRepRules.h"

#include "ReportTestSupport.h"
#include "RunTestSupport.h"

#include <gtest/gtest.h>

#include <QString>

#include <string>
#include <vector>

namespace {

using namespace reporttest;
using reports::MarginSide;
using reports::ReportDefinition;

TEST(UserRepRulesTest, ANewDefinitionIsOneBlankLineInCourierNew) {
    const ReportDefinition d = reports::newReportDefinition();
    EXPECT_EQ(d.ReportName, "");
    EXPECT_EQ(d.ReportWidth, 90);
    EXPECT_EQ(d.NumLines, 1);
    EXPECT_TRUE(d.ColumnHeaders && d.PageNumbers && d.DateOnPage && d.UseTotals);
    EXPECT_TRUE(d.HorzLines && d.VertLines && d.Level1Group);
    EXPECT_FALSE(d.LandOrient || d.Level2Group);
    EXPECT_EQ(d.TopMargin, 0.5);
    EXPECT_EQ(d.RightMargin, 0.5);
    for (const reports::FontBlock* font :
         {&d.TitleFont, &d.ColumnFont, &d.BodyFont, &d.SpareFont, &d.FootnoteFont}) {
        EXPECT_EQ(font->Name, "Courier New");
        EXPECT_EQ(font->Size, 10);
        EXPECT_FALSE(font->Italic || font->Underline || font->StrikeOut || font->Color != 0);
    }
    EXPECT_TRUE(d.TitleFont.Bold && d.ColumnFont.Bold && d.FootnoteFont.Bold);
    EXPECT_FALSE(d.BodyFont.Bold || d.SpareFont.Bold);
    // Both the totals line and every body line start as a single filler across the full 150
    // columns.
    EXPECT_EQ(describe(d.TotalsLine), "F150");
    for (const reports::ReportLine& line : d.BodyLines)
        EXPECT_EQ(describe(line), "F150");
}

// Spaces are trimmed, reading stops at the first non-digit, and text with no digits gives 0. A
// minus sign is kept, and a huge number is capped at 1000000.
TEST(UserRepRulesTest, TypedNumbersReadTheirLeadingDigits) {
    const std::vector<std::pair<QString, int>> wholes = {
        {"7", 7}, {" 12 ", 12}, {"15", 15}, {"3x", 3},
        {"", 0},  {"x", 0},     {"-2", -2}, {"99999999999999", 1000000}};
    for (const auto& [text, value] : wholes)
        EXPECT_EQ(reports::readWholeNumber(text), value) << text.toStdString();
    const std::vector<std::pair<QString, double>> decimals = {
        {"0.50", 0.5},  {" 1.25 ", 1.25}, {"2", 2}, {".75", 0.75},
        {"1.5in", 1.5}, {"abc", 0},       {"", 0},  {"-1", -1}};
    for (const auto& [text, value] : decimals)
        EXPECT_DOUBLE_EQ(reports::readDecimal(text), value) << text.toStdString();
    // A margin is written with two decimals.
    EXPECT_EQ(reports::marginText(0.5), "0.50");
}

TEST(UserRepRulesTest, SwitchingTheWidthRefitsTheCountedLinesAndSetsTheBodyFont) {
    ReportDefinition d = reports::newReportDefinition();
    for (reports::ReportLine& line : d.BodyLines) {
        // Every line starts at 100 + 50 = 150 columns, which matches the width set below.
        line[0] = {"Item", 1, 100, ""};
        line[1] = {"Location", 5, 50, ""};
    }
    d.TotalsLine = d.BodyLines[0];
    d.ReportWidth = 150;
    // A count of 15 typed but not yet refused refits lines 1 to 12 only.
    reports::switchReportWidth(d, 120, 15);
    EXPECT_EQ(d.ReportWidth, 120);
    // The body font size follows the width: 10 at 90, 8 at 120 and 6 at 150.
    EXPECT_EQ(d.BodyFont.Size, 8);
    EXPECT_EQ(describe(d.BodyLines[11]), "Item(1)100 Location(5)20");
    EXPECT_EQ(describe(d.TotalsLine), "Item(1)100 Location(5)50");

    reports::switchReportWidth(d, 90, 2);
    EXPECT_EQ(d.BodyFont.Size, 10);
    EXPECT_EQ(describe(d.BodyLines[1]), "Item(1)90");
    EXPECT_EQ(describe(d.BodyLines[2]), "Item(1)100 Location(5)20");

    reports::switchReportWidth(d, 150, 1);
    EXPECT_EQ(d.BodyFont.Size, 6);
    EXPECT_EQ(describe(d.BodyLines[0]), "Item(1)90 Location(5)60");
}

// An empty faulty means the margins are accepted. Otherwise it names the side that is reported.
struct MarginCase {
    reports::Margins margins;
    int width;
    std::optional<MarginSide> faulty;
};

TEST(UserRepRulesTest, MarginsAreZeroToThreeInchesAndLeaveRoomForTheReport) {
    const QSizeF letter(8.5, 11);
    // 150 columns at 0.05 inch each need 7.5 inches.
    const double column = 0.05; // a fixed-pitch face at 6 points
    // The sides are given as top, bottom, left and right. With all four at 3, 3, 3 and 1, the page
    // keeps 8.5 - 4 = 4.5 inches, exactly what 90 columns need, so the case is accepted.
    const std::vector<MarginCase> cases = {
        {{0.5, 0.5, 0.5, 0.5}, 150, std::nullopt},
        {{0, 0, 0, 0}, 90, std::nullopt},
        {{3, 3, 3, 1}, 90, std::nullopt},
        {{3.01, 0.5, 0.5, 0.5}, 90, MarginSide::Top},
        {{0.5, -0.1, 0.5, 0.5}, 90, MarginSide::Bottom},
        {{0.5, 0.5, 4, 0.5}, 90, MarginSide::Left},
        {{0.5, 0.5, 0.5, 3.5}, 90, MarginSide::Right},
        // 7.5 inches are needed for 150 columns; 7.0 are left.
        {{0.5, 0.5, 1, 0.5}, 150, MarginSide::Left},
        {{0.5, 0.5, 1, 0.5}, 120, std::nullopt},
    };
    for (const MarginCase& c : cases) {
        const auto fault = reports::marginFault(c.margins, c.width, column, letter);
        // ASSERT stops at the first mismatch. This keeps the dereference of c.faulty below from
        // running on an empty value.
        ASSERT_EQ(fault.has_value(), c.faulty.has_value())
            << c.margins.left << " " << c.margins.right << " " << c.width;
        if (fault) {
            EXPECT_EQ(fault->side, *c.faulty);
        }
    }
    EXPECT_EQ(reports::marginFault({0.5, 0.5, 0.5, 3.5}, 90, column, letter)->text,
              "The Right margin must be from 0 to 3 inches.  Please correct.");
    EXPECT_EQ(reports::marginFault({0.5, 0.5, 1, 0.5}, 150, column, letter)->text,
              "The Left and Right margins leave 7.00 inches of the page's width, but a report 150 "
              "characters wide needs 7.50 inches even at the smallest font size.  Please correct.");
}

// Measuring a font needs a Qt application object, so one is made first. 6 points times 0.6 over 72
// points per inch is 0.05 inch, the column used in the margin test. The font's own size of 10 or 8
// does not matter, since the width is taken at six points.
TEST(UserRepRulesTest, TheSmallestColumnIsTheBodyFacesDigitAtSixPoints) {
    runtest::ensureApplication();
    reports::FontBlock courier{.Name = "Courier New", .Size = 10};
    reports::FontBlock arial{.Name = "Arial", .Size = 8};
    EXPECT_NEAR(reports::smallestColumnWidth(courier), 6 * 0.6 / 72, 0.001);
    EXPECT_LT(reports::smallestColumnWidth(arial), reports::smallestColumnWidth(courier));
}

} // namespace
