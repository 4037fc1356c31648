/*
 * Tests that old-layout report records left in the home folder are converted into the report file
 * and that the old file is then deleted. oldRecord builds such records byte by byte, and
 * writeBytes places them at homeUrp(). ensureReportFile or convertOldReports then does the
 * conversion. The tests check which names are taken, which defaults fill fields the old layout
 * lacks, and what happens when no report file exists yet to receive the records.
 */
#include "reports/OldReportFile.h"
#include "reports/ReportFile.h"

#include "ReportTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace reporttest;
using reports::ReportDefinition;

// Each old record is exactly this long and records sit back to back, so a shorter tail after the
// last whole record is not read as one.
constexpr std::size_t OldRecordSize = 19831;

class OldReportFileTest : public ReportFolderTest {};

// One report part as the old layout stores it. The same struct serves body lines and the totals
// line.
struct OldPart {
    std::string name;
    int width;
    std::string label;
};

// An old record, written by hand in the old layout.
std::string oldRecord(const std::string& name, int width, const std::vector<OldPart>& line1,
                      const std::vector<OldPart>& totals = {}) {
    // The record starts zero-filled, so every offset the builder skips reads back as zero or as an
    // empty string.
    std::string r(OldRecordSize, '\0');
    // Writes a length-prefixed string: one length byte, then the characters. For example, "Title
    // one" at 1588 puts 9 at 1588 and the text at 1589 to 1597.
    const auto text = [&](std::size_t at, const std::string& value) {
        r[at] = static_cast<char>(value.size());
        r.replace(at + 1, value.size(), value);
    };
    const auto parts = [&](std::size_t at, const std::vector<OldPart>& ps) {
        for (std::size_t k = 0; k < ps.size(); ++k) {
            const std::size_t p = at + k * 75;
            text(p, ps[k].name);
            r[p + 31] = '\x63'; // whatever the old release left there
            r[p + 32] = static_cast<char>(ps[k].width);
            text(p + 34, ps[k].label);
        }
    };
    text(0, name);
    r[31] = static_cast<char>(width);
    r[83] = 1; // column headers
    r[84] = 0; // page numbers
    r[85] = 5; // use totals
    r[86] = 2; // number of lines
    parts(88, totals);
    text(1588, "Title one");
    text(1588 + 162, "Title three");
    parts(1831, line1);
    parts(1831 + 1500, {{"<FILLER>", 120, ""}});
    return r;
}

// "Full Report" and "1 Line Warranty Report" are dropped as old built-ins, while "full report" is
// kept, so the match is on exact case. The two converted records follow the eight names already in
// the file.
TEST_F(OldReportFileTest, OldReportsAreConvertedExceptTheOldBuiltInOnes) {
    // Creating the report file first means the second call has a file to convert into.
    reports::ensureReportFile(folder_);
    writeBytes(homeUrp(),
               oldRecord("Full Report", 120, {}) +
                   oldRecord("My Things", 90,
                             {{"location", 20, ""},
                              {"<LABEL>", 10, "Cost:"},
                              {"Nonsense", 10, ""},
                              {"USERDEF4", 50, ""}},
                             {{"replacement cost", 12, ""}, {"Cost", 12, ""}, {"Item", 5, ""}}) +
                   oldRecord("1 Line Warranty Report", 120, {}) +
                   oldRecord("full report", 150, {}));

    reports::ensureReportFile(folder_);
    EXPECT_FALSE(fs::exists(homeUrp()));
    const std::vector<std::string> names = reports::listReportNames(folder_);
    ASSERT_EQ(names.size(), 10u);
    EXPECT_EQ(names[8], "My Things");
    EXPECT_EQ(names[9], "full report"); // differs in case only: not one of the old set

    // Only width, flags, line count and titles come from the record. The margins, fonts and the
    // DateOnPage and Level1Group flags are defaults.
    const ReportDefinition d = reports::readReport(folder_, 8);
    EXPECT_EQ(d.ReportWidth, 90);
    EXPECT_TRUE(d.ColumnHeaders);
    EXPECT_FALSE(d.PageNumbers);
    EXPECT_TRUE(d.UseTotals);
    EXPECT_EQ(d.NumLines, 2);
    EXPECT_EQ(d.Title1, "Title one");
    EXPECT_EQ(d.Title2, "");
    EXPECT_EQ(d.Title3, "Title three");
    EXPECT_FALSE(d.LandOrient || d.VertLines || d.HorzLines || d.Level2Group);
    EXPECT_TRUE(d.DateOnPage && d.Level1Group);
    EXPECT_EQ(d.TopMargin, 0.5);
    EXPECT_EQ(d.RightMargin, 0.5);
    const reports::FontBlock bold{"Courier New", 10, true, false, false, false, 0};
    const reports::FontBlock plain{"Courier New", 10, false, false, false, false, 0};
    EXPECT_EQ(d.TitleFont, bold);
    EXPECT_EQ(d.ColumnFont, bold);
    EXPECT_EQ(d.FootnoteFont, bold);
    EXPECT_EQ(d.BodyFont, plain);
    EXPECT_EQ(d.SpareFont, plain);
    // The 150-wide report gets an 8-point title font, while the 90-wide one gets 10.
    EXPECT_EQ(reports::readReport(folder_, 9).TitleFont.Size, 8);

    // Field numbers come from the names: item fields in report lines, totals in the totals line.
    EXPECT_EQ(describe(d.BodyLines[0]), "location(5)20 'Cost:'10 Nonsense(0)10 USERDEF4(22)50");
    EXPECT_EQ(describe(d.BodyLines[1]), "F120");
    // Totals names are matched against the totals list: "Item" is not in it and gets 0.
    EXPECT_EQ(describe(d.TotalsLine), "replacement cost(3)12 Cost(1)12 Item(0)5");
}

// The one full record has an old built-in name, so nothing is converted. The old file is still
// removed, and the report file stays byte for byte as it was.
TEST_F(OldReportFileTest, OldFileWithoutConvertibleReportsIsStillDeleted) {
    reports::ensureReportFile(folder_);
    const std::string before = readBytes(urp());
    // The broken tail after the whole record is not a definition.
    writeBytes(homeUrp(), oldRecord("90 Column 1 Line Report", 90, {}) + "junk");
    EXPECT_EQ(reports::convertOldReports(folder_), 0u);
    EXPECT_FALSE(fs::exists(homeUrp()));
    EXPECT_EQ(readBytes(urp()), before);
}

// Without a report file, conversion returns 0 and leaves the old file untouched, so the records
// are not lost.
TEST_F(OldReportFileTest, OldFileStaysWhenNoReportFileCanReceiveIt) {
    const std::string old = oldRecord("Mine", 90, {});
    writeBytes(homeUrp(), old);
    EXPECT_EQ(reports::convertOldReports(folder_), 0u);
    EXPECT_EQ(readBytes(homeUrp()), old);
    EXPECT_FALSE(fs::exists(urp()));

    // The next start creates the file and converts then.
    reports::ensureReportFile(folder_);
    EXPECT_FALSE(fs::exists(homeUrp()));
    EXPECT_EQ(reports::listReportNames(folder_).back(), "Mine");
}

} // namespace
