// The check a definition passes before it runs: damaged records and pages without room for an
// item are refused with the fault named.
#include "RunTestSupport.h"

#include "reports/BuiltInReports.h"
#include "reports/ReportCheck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

using reports::definitionFault;
using reports::ReportDefinition;
using reports::RunShape;

// A Letter page in inches.
const QSizeF Letter{8.5, 11};

// Fields follow RunShape's order: page, text file, grouped, statement; the defaults ask for a
// printed page without groups or a statement, the least demanding shape.
RunShape shape(bool textFile = false, bool grouped = false, bool statement = false) {
    runtest::ensureApplication();
    return {Letter, textFile, grouped, statement};
}

// Every built-in definition must pass on Letter and A4 (8.27 x 11.69), portrait and landscape,
// printed and as a text file, with groups and the statement on.
TEST(ReportCheckTest, EveryBuiltInDefinitionRunsOnLetterAndA4InBothOrientations) {
    runtest::ensureApplication();
    for (const ReportDefinition& definition : reports::builtInReports()) {
        for (const QSizeF page :
             {Letter, QSizeF(11, 8.5), QSizeF(8.27, 11.69), QSizeF(11.69, 8.27)})
            for (const bool textFile : {false, true})
                EXPECT_EQ(definitionFault(definition, {page, textFile, true, true}), std::nullopt)
                    << definition.ReportName << " on " << page.width() << " x " << page.height();
    }
}

// One change that spoils a valid definition, with the phrase its refusal must contain.
struct Damage {
    const char* name;
    std::function<void(ReportDefinition&)> damage;
    const char* fault; // what the message names
};

// Lets gtest show the damage's name instead of the raw bytes of the parameter.
void PrintTo(const Damage& damage, std::ostream* out) {
    *out << damage.name;
}

class ReportDamageTest : public testing::TestWithParam<Damage> {};

TEST_P(ReportDamageTest, IsRefusedWithTheFaultNamed) {
    ReportDefinition definition = runtest::builtIn("Full Report");
    GetParam().damage(definition);
    // Full Report passes the built-in test above, so any fault found here comes from the damage
    // alone.
    const std::optional<QString> fault = definitionFault(definition, shape());
    ASSERT_TRUE(fault.has_value());
    EXPECT_TRUE(fault->startsWith("The report \"Full Report\" cannot be printed: "))
        << fault->toStdString();
    EXPECT_TRUE(fault->contains(GetParam().fault)) << fault->toStdString();
}

// For the side margins, 4.50 + 4.00 = 8.50 inches equals the Letter width and leaves nothing; a
// bottom margin of 8.3 leaves room for 5 lines while Full Report needs 7 for one item.
INSTANTIATE_TEST_SUITE_P(
    Damages, ReportDamageTest,
    testing::Values(
        Damage{"ThirteenLines", [](ReportDefinition& d) { d.NumLines = 13; },
               "its number of lines is 13, not 0 to 12"},
        Damage{"NegativeLines", [](ReportDefinition& d) { d.NumLines = -1; },
               "its number of lines is -1"},
        Damage{"Width100", [](ReportDefinition& d) { d.ReportWidth = 100; },
               "its width is 100 characters, not 90, 120 or 150"},
        Damage{"TinyBodyFont", [](ReportDefinition& d) { d.BodyFont.Size = 2; },
               "its body font has a size of 2 points, not 4 to 72"},
        Damage{"HugeTitleFont", [](ReportDefinition& d) { d.TitleFont.Size = 300; },
               "its title font has a size of 300 points"},
        Damage{"FieldNumber30", [](ReportDefinition& d) { d.BodyLines[3][2].FieldNumber = 30; },
               "part 3 of report line 4 names field number 30, not 0 to 22"},
        Damage{"TotalsField5", [](ReportDefinition& d) { d.TotalsLine[2].FieldNumber = 5; },
               "part 3 of the totals line names field number 5, not 1 to 4"},
        Damage{"MarginNotANumber", [](ReportDefinition& d) { d.LeftMargin = std::nan(""); },
               "its left margin is not a length in inches"},
        Damage{"NegativeMargin", [](ReportDefinition& d) { d.TopMargin = -1; },
               "its top margin is not a length in inches"},
        Damage{"SideMarginsCoverThePage",
               [](ReportDefinition& d) {
                   d.LeftMargin = 4.5;
                   d.RightMargin = 4;
               },
               "its left and right margins (4.50 and 4.00 inches) leave nothing of a page 8.50 "
               "inches wide"},
        Damage{"NoRoomForSevenLines", [](ReportDefinition& d) { d.BottomMargin = 8.3; },
               "its pages have room for 5 lines between the titles and the footer, but it needs "
               "7 for one item"}),
    testing::PrintToStringParamName());

TEST(ReportCheckTest, PartsThatDoNotPrintAreNotChecked) {
    ReportDefinition definition = runtest::builtIn("Location & Owner Report");
    definition.BodyLines[1][0].FieldNumber = 99; // line 2 of a one-line report
    definition.UseTotals = false;
    definition.TotalsLine[0].FieldNumber = 99;
    definition.SpareFont.Size = 0;
    EXPECT_EQ(definitionFault(definition, shape()), std::nullopt);
}

TEST(ReportCheckTest, GroupLinesAndTheEndBlockNeedTheirRoomOnAPage) {
    ReportDefinition definition = runtest::builtIn("Location & Owner Report");
    // 2.2 inches of body: thirteen lines of Arial 10, twelve below the column headers, enough
    // for the end block's ten.
    definition.BottomMargin = 6.8;
    EXPECT_EQ(definitionFault(definition, shape(false, true, true)), std::nullopt);
    // A twelve-line item with the text file's four header lines needs sixteen.
    definition.NumLines = 12;
    for (auto& line : definition.BodyLines)
        line = definition.BodyLines[0];
    // Text file with groups but no statement: 12 body lines plus the text file's 4 header lines
    // make 16 against 13 lines of room.
    const std::optional<QString> fault = definitionFault(definition, shape(true, true, false));
    ASSERT_TRUE(fault.has_value());
    EXPECT_TRUE(fault->contains("room for 13 lines between the titles and the footer, but it "
                                "needs 16 for one item with its group lines, or for its "
                                "closing totals and statement.  Please make the bottom margin "
                                "or the report body font smaller."))
        << fault->toStdString();
}

} // namespace
