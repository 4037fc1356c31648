#include "reports/LineRefit.h"

#include "ReportTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using reports::ReportLine;

// A line of label parts with the given widths, then parts of width 0.
ReportLine labelsOf(const std::vector<int>& widths) {
    ReportLine line;
    line.fill({reports::FillerPartName, 0, 0, ""});
    for (std::size_t k = 0; k < widths.size(); ++k)
        line[k] = {reports::LabelPartName, 0, static_cast<std::int16_t>(widths[k]),
                   "part " + std::to_string(k + 1)};
    return line;
}

std::vector<int> widthsOf(const ReportLine& line) {
    std::vector<int> widths;
    for (const reports::ReportPart& part : line)
        widths.push_back(part.FieldWidth);
    return widths;
}

// The given widths followed by zeros up to 20 parts.
std::vector<int> padded(std::vector<int> widths) {
    widths.resize(reports::PartsPerLine, 0);
    return widths;
}

struct RefitCase {
    const char* name;
    int width;
    std::vector<int> before;
    std::vector<int> after;
};

class LineRefitTest : public testing::TestWithParam<RefitCase> {};

TEST_P(LineRefitTest, FillsTheReportWidthExactly) {
    const RefitCase& c = GetParam();
    ReportLine line = labelsOf(c.before);
    reports::refitLine(line, c.width);
    EXPECT_EQ(widthsOf(line), padded(c.after));
    // The refit changes widths only.
    for (std::size_t k = 0; k < c.before.size(); ++k) {
        EXPECT_EQ(line[k].PartName, reports::LabelPartName);
        EXPECT_EQ(line[k].LabelName, "part " + std::to_string(k + 1));
    }
}

// count parts of one width, then optionally one of another.
std::vector<int> repeated(int count, int width, std::optional<int> last = std::nullopt) {
    std::vector<int> widths(static_cast<std::size_t>(count), width);
    if (last)
        widths.push_back(*last);
    return widths;
}

INSTANTIATE_TEST_SUITE_P(
    Widths, LineRefitTest,
    testing::Values(
        // The first empty part after the line takes the columns left.
        RefitCase{"Below90", 90, {30, 30}, {30, 30, 30}},
        RefitCase{"At90", 90, {30, 30, 30}, {30, 30, 30}},
        RefitCase{"Above90", 90, {50, 30, 30}, {50, 30, 10}},
        RefitCase{"Below120", 120, {30, 30, 30}, {30, 30, 30, 30}},
        RefitCase{"At120", 120, {100, 20}, {100, 20}},
        RefitCase{"Above120CutsThePartWhereTheSumPassesIt", 120, {100, 50}, {100, 20}},
        RefitCase{"Above120EndsTheLineWhereTheSumReachesIt", 120, {60, 60, 30}, {60, 60}},
        RefitCase{"Below150", 150, {30, 30, 30}, {30, 30, 30, 60}},
        RefitCase{"At150", 150, {150}, {150}}, RefitCase{"Above150", 150, {100, 100}, {100, 50}},
        RefitCase{"ABlankLineNarrowed", 90, {150}, {90}},
        RefitCase{"AnEmptyFirstPartTakesTheWholeWidth", 120, {}, {120}},
        // A part of width 0 or less ends the line wherever it stands, and takes what is left.
        RefitCase{"AZeroWidthInTheMiddle", 90, {30, 0, 40}, {30, 60}},
        RefitCase{"ANegativeWidthIsTakenAsZero", 90, {30, -5, 40}, {30, 60}},
        RefitCase{"ANegativeFirstPart", 150, {-20, 40}, {150}},
        // Twenty parts: the last one is widened when all of them fall short.
        RefitCase{"TwentyPartsBelow", 90, repeated(20, 4), repeated(19, 4, 14)},
        RefitCase{"TwentyPartsAt", 90, repeated(19, 4, 14), repeated(19, 4, 14)},
        RefitCase{"TwentyPartsAbove", 150, repeated(20, 8), repeated(18, 8, 6)}),
    [](const testing::TestParamInfo<RefitCase>& info) { return std::string(info.param.name); });

} // namespace
