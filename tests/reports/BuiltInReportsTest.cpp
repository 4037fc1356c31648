/*
 * Checks the report definition file that ensureReportFile writes when none exists. The first test
 * decodes each of its eight fixed-size records and compares every field against the BuiltIns table
 * and the shared line strings. The second reads raw bytes at fixed offsets, so the on-disk layout
 * itself is pinned and not only what decodeReport makes of it. Both tests read the whole file
 * through the fixture's folder_ and urp().
 */
#include "reports/ReportFile.h"

#include "ReportTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace reporttest;
using reports::ReportDefinition;
using reports::ReportLine;
using reports::ReportPart;
using reports::ReportRecordSize;

class BuiltInReportsTest : public ReportFolderTest {};

// One expected record. Only the fields that differ between the built-in reports are listed; the
// test checks the rest as constants common to all eight.
struct BuiltIn {
    const char* name;
    int width;
    int numLines;
    bool columnHeaders;
    bool ruled; // VertLines and HorzLines
    bool useTotals;
    std::vector<std::string> lines; // the lines given; the others blank
};

// Expected description of every body line past a report's listed lines, and of the totals line of
// a report that does not use totals.
const std::string Blank = "F150";
// Shared line descriptions, reused in the same position by several of the larger reports below.
const std::string ItemLocationCategory = "'Item:'5 F1 Item(1)40 'Location:'11 F1 Location(5)30 "
                                         "'Category:'11 F1 Category(12)20";
const std::string BrandModelSerialCost = "'Brand:'6 F1 Brand(2)20 'Model:'8 F1 Model(3)15 "
                                         "'Serial:'9 F1 Serial(4)14 'Cost:'7 F1 Cost(11)12 "
                                         "'Rep Cost:'11 F1 RepCost(13)12";
const std::string Description = "'Desc:'5 F1 Descriptio(6)110";

// Listed in file order: entry r is compared with the record that starts at r * ReportRecordSize.
const std::vector<BuiltIn> BuiltIns = {
    {"Short Narrow Report",
     90,
     1,
     true,
     true,
     true,
     {"Item(1)32 Location(5)17 Cost(11)14 RepCost(13)14 Quantity(9)13"}},
    {"Short Wide Report",
     120,
     1,
     true,
     true,
     true,
     {"Item(1)26 Brand(2)12 Model(3)12 Serial(4)12 Location(5)17 Cost(11)14 RepCost(13)14 "
      "Quantity(9)13"}},
    {"Medium Report", 120, 2, false, false, true, {ItemLocationCategory, BrandModelSerialCost}},
    {"Medium Large Report",
     120,
     4,
     false,
     false,
     true,
     {ItemLocationCategory, BrandModelSerialCost, Description, Blank}},
    {"Full Report",
     120,
     7,
     false,
     false,
     true,
     {ItemLocationCategory,
      "'Brand:'6 F1 Brand(2)20 'Model:'8 F1 Model(3)15 'Serial:'9 F1 Serial(4)20 'Owner:'8 F1 "
      "Owner(17)30",
      Description,
      "'Cost:'5 F1 Cost(11)13 'Rep. Cost:'11 F1 RepCost(13)13 'Value:'8 F1 Value(18)13 "
      "'Purch From:'13 F1 BoughtFrom(7)40",
      "'Purch Date:'11 F1 PurchDate(10)11 'Warranty:'12 F1 Warranty(14)3 'Expiration Date:'19 "
      "F1 WarDate(15)11 'Warranty Notes:'18 F1 WarNotes(16)30",
      "'ID Marks:'9 F1 IDMarks(8)60 'Quantity:'11 F1 Quantity(9)10", Blank}},
    {"Warranty Report",
     120,
     1,
     true,
     false,
     false,
     {"Item(1)30 F2 Location(5)15 F2 PurchDate(10)11 F2 Warranty(14)3 F2 WarDate(15)11 F2 "
      "WarNotes(16)30"}},
    {"Location & Owner Report", 90, 1, true, true, true, {"Item(1)33 Location(5)30 Owner(17)27"}},
    {"Statistics/Summary Report", 120, 0, false, false, true, {}},
};

// The one totals line expected in every report whose useTotals is true.
const std::string TotalsLine = "'Cost:'10 F1 Cost(1)12 'Replacement Cost:'19 F1 Replacement "
                               "Cost(3)12 'Value:'8 F1 Value(2)12 F60";

// Past its used parts a line holds only fillers of width 0 without label text.
void expectClosedLine(const ReportLine& line) {
    // Starts at the first unused part, so a line that uses all of its parts checks nothing here.
    for (std::size_t k = static_cast<std::size_t>(reports::usedParts(line)); k < line.size(); ++k) {
        EXPECT_EQ(line[k], (ReportPart{"<FILLER>", 0, 0, ""})) << "part " << k + 1;
    }
}

TEST_F(BuiltInReportsTest, MissingFileReceivesTheBuiltInSet) {
    reports::ensureReportFile(folder_);
    const std::string bytes = readBytes(urp());
    // 164976 is 8 × 20622, the record size; the second test checks the same size as 8 *
    // ReportRecordSize.
    ASSERT_EQ(bytes.size(), 164976u);

    ASSERT_EQ(BuiltIns.size(), 8u);
    for (std::size_t r = 0; r < BuiltIns.size(); ++r) {
        SCOPED_TRACE(BuiltIns[r].name);
        const BuiltIn& want = BuiltIns[r];
        const ReportDefinition d =
            reports::decodeReport(std::string_view(bytes).substr(r * ReportRecordSize));
        EXPECT_EQ(d.ReportName, want.name);
        EXPECT_EQ(d.ReportWidth, want.width);
        EXPECT_EQ(d.NumLines, want.numLines);
        EXPECT_EQ(d.ColumnHeaders, want.columnHeaders);
        EXPECT_EQ(d.VertLines, want.ruled);
        EXPECT_EQ(d.HorzLines, want.ruled);
        EXPECT_EQ(d.UseTotals, want.useTotals);
        // These flags, the 0.5 margins, the empty titles and the Arial fonts are the same in all
        // eight records, so they are checked as constants.
        EXPECT_TRUE(d.PageNumbers && d.DateOnPage && d.Level1Group);
        EXPECT_FALSE(d.LandOrient || d.Level2Group);
        EXPECT_EQ(d.TopMargin, 0.5);
        EXPECT_EQ(d.BottomMargin, 0.5);
        EXPECT_EQ(d.LeftMargin, 0.5);
        EXPECT_EQ(d.RightMargin, 0.5);
        EXPECT_TRUE(d.Title1.empty() && d.Title2.empty() && d.Title3.empty());
        // The two 90-column reports use size 10 and all the others use size 8, in all five font
        // blocks.
        const reports::FontBlock arial{
            "Arial", static_cast<std::int16_t>(want.width == 90 ? 10 : 8),
            false,   false,
            false,   false,
            0};
        for (const auto* font :
             {&d.TitleFont, &d.ColumnFont, &d.BodyFont, &d.SpareFont, &d.FootnoteFont}) {
            EXPECT_EQ(*font, arial);
        }
        EXPECT_EQ(describe(d.TotalsLine), want.useTotals ? TotalsLine : Blank);
        expectClosedLine(d.TotalsLine);
        // Lines past the ones given in want.lines must describe as Blank.
        for (std::size_t l = 0; l < d.BodyLines.size(); ++l) {
            EXPECT_EQ(describe(d.BodyLines[l]), l < want.lines.size() ? want.lines[l] : Blank)
                << "line " << l + 1;
            expectClosedLine(d.BodyLines[l]);
        }
    }
    // The names listed for the folder must agree with the eight records decoded above.
    EXPECT_EQ(reports::listReportNames(folder_).size(), 8u);
}

TEST_F(BuiltInReportsTest, BuiltInSetLiesAtTheLayoutsOffsets) {
    reports::ensureReportFile(folder_);
    const std::string b = readBytes(urp());
    ASSERT_EQ(b.size(), 8 * ReportRecordSize);

    // Byte 0 holds 19, the length of the 19-character name that follows.
    EXPECT_EQ(byteAt(b, 0), 19);
    EXPECT_EQ(textAt(b, 0), "Short Narrow Report");
    EXPECT_EQ(int16At(b, 31), 90);
    EXPECT_EQ(int16At(b, ReportRecordSize + 31), 120);
    // The first font block starts at 33 with its size 51 bytes in. The footnote font of record 2
    // sits at 277, and 277 − 33 = 244 = 4 × 61, so five 61-byte font blocks fill bytes 33 to 338.
    EXPECT_EQ(textAt(b, 33), "Arial");
    EXPECT_EQ(int16At(b, 33 + 51), 10);
    EXPECT_EQ(int16At(b, ReportRecordSize + 277 + 51), 8); // footnote font of record 2
    // Five one-byte flags follow the fonts, and the two-byte value at 343 is the first report's
    // line count of 1.
    EXPECT_EQ(b.substr(338, 5), std::string("\1\1\0\1\1", 5));
    EXPECT_EQ(int16At(b, 343), 1);
    EXPECT_EQ(b.substr(1845, 8), std::string("\0\0\0\0\0\0\xE0\x3F", 8)); // 0.5
    EXPECT_EQ(b.substr(1877, 2), std::string("\1\1", 2));
    EXPECT_EQ(b.substr(20122, 2), std::string("\1\0", 2));
    // Everything from 20124 to the record's end is zero. The search stops exactly at
    // ReportRecordSize because the next record begins with its nonzero name length.
    EXPECT_EQ(b.find_first_not_of('\0', 20124), ReportRecordSize) << "reserved bytes";

    // Totals line: part 1 the label "Cost:" of width 10, part 3 total field 1, part 11 ends it.
    EXPECT_EQ(textAt(b, 345), "<LABEL>");
    // Each part is 75 bytes: its name at 0, its field number byte at 31, its width at 32 and its
    // label text at 34.
    EXPECT_EQ(int16At(b, 345 + 32), 10);
    EXPECT_EQ(textAt(b, 345 + 34), "Cost:");
    EXPECT_EQ(textAt(b, 345 + 2 * 75), "Cost");
    EXPECT_EQ(byteAt(b, 345 + 2 * 75 + 31), 1);
    EXPECT_EQ(int16At(b, 345 + 2 * 75 + 32), 12);
    EXPECT_EQ(textAt(b, 345 + 5 * 75), "Replacement Cost");
    EXPECT_EQ(byteAt(b, 345 + 5 * 75 + 31), 3);
    EXPECT_EQ(textAt(b, 345 + 10 * 75), "<FILLER>");
    EXPECT_EQ(int16At(b, 345 + 10 * 75 + 32), 0);

    // Line 1, part 2 of the first report; line 5, part 4 of "Full Report".
    EXPECT_EQ(textAt(b, 2122 + 75), "Location");
    EXPECT_EQ(byteAt(b, 2122 + 75 + 31), 5);
    EXPECT_EQ(int16At(b, 2122 + 75 + 32), 17);
    const std::size_t warranty = 4 * ReportRecordSize + 2122 + 4 * 1500 + 3 * 75;
    EXPECT_EQ(textAt(b, warranty), "<LABEL>");
    EXPECT_EQ(int16At(b, warranty + 32), 12);
    EXPECT_EQ(textAt(b, warranty + 34), "Warranty:");
}

} // namespace
