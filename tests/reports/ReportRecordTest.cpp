/*
 * Checks the fixed-size byte layout of one report definition: encodeReport writes ReportRecordSize
 * bytes and decodeReport reads them back, keeping every member. Texts longer than their field are
 * cut when encoding, length bytes above a field's capacity are clamped when decoding, and flags
 * are written as 1 and read as true when nonzero. The tests read bytes at fixed offsets, so they
 * fail if the layout moves. The last test checks usedParts, which counts a line's parts up to the
 * first one whose width is not positive.
 */
#include "reports/ReportRecord.h"

#include "ReportTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace reporttest;
using reports::ReportDefinition;
using reports::ReportFileError;
using reports::ReportLine;
using reports::ReportRecordSize;

TEST(ReportRecordTest, EncodeAndDecodeKeepEveryMember) {
    ReportDefinition d = named("All members");
    d.ReportWidth = 150;
    // Odd values, such as a negative font size or a color of -1, must also come back unchanged.
    d.TitleFont = {"Title face", 14, true, false, true, false, 0x00123456};
    d.ColumnFont = {"Column face", 9, false, true, false, true, 255};
    d.BodyFont = {"Body face", 8, false, false, false, false, -1};
    d.SpareFont = {"Spare", 7, true, true, true, true, 65280};
    d.FootnoteFont = {"Foot", -3, false, false, false, true, 16711680};
    d.ColumnHeaders = d.LandOrient = d.UseTotals = d.HorzLines = d.Level2Group = true;
    d.NumLines = 12;
    d.TopMargin = 0.25;
    d.BottomMargin = 1.5;
    // A negative margin and a tiny one round-trip too, as stored and not checked here.
    d.LeftMargin = -2;
    d.RightMargin = 1e-3;
    d.Title1 = std::string(80, 'x');
    d.Title3 = "third";
    d.TotalsLine[19] = {"Quantity", 4, -7, ""};
    d.BodyLines[11][19] = {"<LABEL>", 0, 32767, std::string(40, 'L')};
    d.BodyLines[5][3] = {"UserDef4", 22, 12, ""};

    const std::string bytes = reports::encodeReport(d);
    ASSERT_EQ(bytes.size(), ReportRecordSize);
    EXPECT_EQ(reports::decodeReport(bytes), d);
    // Every byte from offset 20124 to the end of the record stays zero.
    EXPECT_EQ(bytes.find_first_not_of('\0', 20124), std::string::npos) << "reserved bytes";
}

TEST(ReportRecordTest, EncodeCutsLongTextsAndWritesFlagsAsOne) {
    ReportDefinition d = named(std::string(45, 'N'));
    d.Title2 = std::string(100, 'T');
    d.BodyLines[0][0] = {std::string(35, 'P'), 3, 10, std::string(50, 'Q')};
    d.BodyLines[0][1] = {"<FILLER>", 9, 5, ""}; // a filler carries no field number
    d.DateOnPage = true;

    const std::string bytes = reports::encodeReport(d);
    // The name field at offset 0 holds at most 30 characters, so 45 are cut to 30; Title2 at 1960
    // is cut to 80.
    EXPECT_EQ(textAt(bytes, 0), std::string(30, 'N'));
    EXPECT_EQ(byteAt(bytes, 31), 90);
    EXPECT_EQ(textAt(bytes, 1960), std::string(80, 'T'));
    EXPECT_EQ(textAt(bytes, 2122), std::string(30, 'P'));
    EXPECT_EQ(textAt(bytes, 2122 + 34), std::string(40, 'Q'));
    // A part takes 75 bytes, so 2122 + 75 starts the second part; the byte after its name's length
    // byte and 30 characters reads 0 although the filler was given 9.
    EXPECT_EQ(byteAt(bytes, 2122 + 75 + 31), 0);
    // DateOnPage true is written as the byte 1 at offset 341.
    EXPECT_EQ(byteAt(bytes, 341), 1);
}

TEST(ReportRecordTest, DecodeClampsLengthBytesAndReadsAnyNonZeroFlagAsTrue) {
    std::string bytes = reports::encodeReport(named("x"));
    // Each length byte is set above its field's capacity; decoding must clamp it instead of
    // reading past the field.
    bytes[0] = static_cast<char>(255);        // name: capacity 30
    bytes[2122 + 34] = static_cast<char>(41); // label: capacity 40
    bytes[1879] = static_cast<char>(200);     // title: capacity 80
    bytes[33] = static_cast<char>(51);        // font face: capacity 50
    // A flag byte of 7 reads as true and is written back as 1.
    bytes[340] = 7;
    const ReportDefinition d = reports::decodeReport(bytes);
    EXPECT_EQ(d.ReportName.size(), 30u);
    EXPECT_EQ(d.BodyLines[0][0].LabelName.size(), 40u);
    EXPECT_EQ(d.Title1.size(), 80u);
    EXPECT_EQ(d.TitleFont.Name.size(), 50u);
    EXPECT_TRUE(d.LandOrient);
    EXPECT_EQ(byteAt(reports::encodeReport(d), 340), 1);

    // One byte short of a record is refused with a ReportFileError.
    EXPECT_THROW(reports::decodeReport(bytes.substr(0, ReportRecordSize - 1)), ReportFileError);
}

TEST(ReportRecordTest, LineEndsBeforeFirstPartWithoutPositiveWidth) {
    ReportLine line = reports::blankLine();
    // A blank line still counts one part.
    EXPECT_EQ(reports::usedParts(line), 1);
    for (auto& part : line) {
        part = {"Item", 1, 5, ""};
    }
    // A line holds 20 parts; with every width positive all 20 are used.
    EXPECT_EQ(reports::usedParts(line), 20);
    line[2].FieldWidth = 0;
    // The first part with width 0 ends the line, so only parts 0 and 1 count; a negative width
    // ends it the same way.
    EXPECT_EQ(reports::usedParts(line), 2);
    line[2].FieldWidth = -4;
    line[1].FieldWidth = -1;
    EXPECT_EQ(reports::usedParts(line), 1);
}

} // namespace
