/*
 * Tests the rules for editing one part of a report line and for naming fields, and checks the byte
 * layout an edited definition encodes to. storePart takes a PartChoice (kind, width, label, field
 * entry) and rewrites the whole line so the widths still add up to the report width. fieldEntryOf,
 * fieldListEntries and partCaption map between stored part names, list entries and shown captions.
 * encodeReport is checked offset by offset after a sequence of edits.
 */
#include "reports/PartRules.h"

#include "ReportTestSupport.h"

#include "model/Settings.h"
#include "reports/UserRepRules.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using namespace reporttest;
using reports::PartChoice;
using reports::PartKind;
using reports::ReportLine;

// Three parts of 30 fill a 90-wide line. Owner's width of 0 marks the line's end while its name
// and field number stay stored.
ReportLine thirtyThirtyThirty() {
    ReportLine line = reports::blankLine();
    line[0] = {"Item", 1, 30, ""};
    line[1] = {"<LABEL>", 0, 30, "Where:"};
    line[2] = {"Location", 5, 30, ""};
    line[3] = {"Owner", 17, 0, ""}; // ends the line, keeps its content
    return line;
}

// Rebuilds the choice the part already holds and changes only its width. The field entry is looked
// up in the item list, since false means not the totals line.
PartChoice widthOnly(const ReportLine& line, int part, int width) {
    const reports::ReportPart& old = line[static_cast<std::size_t>(part)];
    PartChoice choice{reports::partKind(old), width, old.LabelName,
                      reports::fieldEntryOf(old.PartName, false)};
    return choice;
}

TEST(PartRulesTest, StoringAWidthRefitsTheWholeLine) {
    ReportLine line = thirtyThirtyThirty();
    // 50 + 30 leaves 10 of the 90 for Location, so Owner has no room and drops out.
    reports::storePart(line, 0, widthOnly(line, 0, 50), false, 90);
    EXPECT_EQ(describe(line), "Item(1)50 'Where:'30 Location(5)10");

    line = thirtyThirtyThirty();
    // 30 + 30 + 10 leaves 20, so the stored Owner part returns with that width.
    reports::storePart(line, 2, widthOnly(line, 2, 10), false, 90);
    // The fourth part comes back with the kind and field it had.
    EXPECT_EQ(describe(line), "Item(1)30 'Where:'30 Location(5)10 Owner(17)20");

    line = thirtyThirtyThirty();
    // A width of 0 gives the part everything left, 90 - 30 = 60, and drops the parts after it.
    reports::storePart(line, 1, widthOnly(line, 1, 0), false, 90);
    EXPECT_EQ(describe(line), "Item(1)30 'Where:'60");

    line = reports::blankLine();
    // On a blank line, the columns after the stored part, 90 - 20 = 70, become one filler.
    reports::storePart(line, 0, {PartKind::Filler, 20, "", -1}, false, 90);
    EXPECT_EQ(describe(line), "F20 F70");
}

TEST(PartRulesTest, TheKindDecidesNameNumberAndLabel) {
    ReportLine line = thirtyThirtyThirty();
    // A label is stored as "<LABEL>" with field number 0, its text is cut to 40 characters, and
    // the field entry is ignored.
    reports::storePart(line, 0, {PartKind::Label, 30, std::string(45, 'L'), 3}, false, 90);
    EXPECT_EQ(line[0].PartName, "<LABEL>");
    EXPECT_EQ(line[0].LabelName, std::string(40, 'L'));
    EXPECT_EQ(line[0].FieldNumber, 0);

    // For a field, the number is the entry plus one (21 gives 22), the name comes from the field
    // list, and the label text is cleared.
    reports::storePart(line, 1, {PartKind::Field, 30, "ignored", 21}, false, 90);
    EXPECT_EQ(line[1].PartName, "UserDef4");
    EXPECT_EQ(line[1].FieldNumber, 22);
    EXPECT_EQ(line[1].LabelName, "");

    reports::storePart(line, 2, {PartKind::Filler, 30, "ignored", 4}, false, 90);
    EXPECT_EQ(describe(line), "'" + std::string(40, 'L') + "'30 UserDef4(22)30 F30");

    ReportLine totals = reports::blankLine();
    // On the totals line, entry 2 names Replacement Cost with number 3, and the filler takes 120 -
    // 20 = 100.
    reports::storePart(totals, 0, {PartKind::Field, 20, "", 2}, true, 120);
    EXPECT_EQ(describe(totals), "Replacement Cost(3)20 F100");
}

TEST(PartRulesTest, FieldEntriesAreFoundByTheirExactStoredName) {
    // Matching is on exact case, and the item and totals lists number "Cost" differently (10 and
    // 0).
    EXPECT_EQ(reports::fieldEntryOf("Descriptio", false), 5);
    EXPECT_EQ(reports::fieldEntryOf("descriptio", false), -1);
    EXPECT_EQ(reports::fieldEntryOf("Cost", false), 10);
    EXPECT_EQ(reports::fieldEntryOf("Cost", true), 0);
    EXPECT_EQ(reports::fieldEntryOf("Quantity", true), 3);
    EXPECT_EQ(reports::fieldEntryOf("Item", true), -1);

    const model::Settings settings;
    auto names = settings.fieldNames;
    names[0] = "Thing";
    // The item list takes its 22 entries from the settings' field names, so a renamed first field
    // shows up. The totals list is a fixed set of four.
    EXPECT_EQ(reports::fieldListEntries(false, names).size(), 22);
    EXPECT_EQ(reports::fieldListEntries(false, names).first(), "Thing");
    EXPECT_EQ(reports::fieldListEntries(true, names),
              QStringList({"Cost", "Value", "Replacement Cost", "Quantity"}));
    // An item field is captioned by the settings name for its number, here number 1 giving
    // names[0]. An unknown name is shown as stored.
    EXPECT_EQ(reports::partCaption({"Item", 1, 5, ""}, false, names), "Thing");
    EXPECT_EQ(reports::partCaption({"Gone", 1, 5, ""}, false, names), "Gone");
    EXPECT_EQ(reports::partCaption({"Cost", 1, 5, ""}, true, names), "Cost");
    EXPECT_EQ(reports::partCaption({"<FILLER>", 0, 5, ""}, false, names), "Filler");
    EXPECT_EQ(reports::partCaption({"<LABEL>", 0, 5, "Cost:"}, false, names), "Cost:");
}

TEST(PartRulesTest, TheWidthBoxReadsOnlyAWholeNumber) {
    // Surrounding blanks and a minus sign are accepted, but any other character or an empty string
    // gives no value.
    EXPECT_EQ(reports::readPartWidth(" 12"), 12);
    EXPECT_EQ(reports::readPartWidth("0"), 0);
    EXPECT_EQ(reports::readPartWidth("-5"), -5);
    for (const char* bad : {"", " ", "12a", "1.5", "a", "-", "1 2"})
        EXPECT_EQ(reports::readPartWidth(bad), std::nullopt) << bad;
}

// Every member an edit touches lands at its offset of the record layout.
TEST(PartRulesTest, AnEditedDefinitionsRecordFollowsTheLayout) {
    reports::ReportDefinition d = reports::newReportDefinition();
    d.ReportName = "Rooms";
    d.NumLines = 2;
    d.LandOrient = true;
    d.LeftMargin = 0.75;
    d.Title2 = "Second";
    reports::storePart(d.BodyLines[0], 0, {PartKind::Field, 30, "", 0}, false, 90);
    reports::storePart(d.BodyLines[0], 1, {PartKind::Label, 10, "Room:", -1}, false, 90);
    reports::storePart(d.BodyLines[1], 0, {PartKind::Field, 40, "", 4}, false, 90);
    reports::storePart(d.TotalsLine, 0, {PartKind::Field, 12, "", 0}, true, 90);
    // Going from 90 to 150 adds a 60-column part to each of the NumLines counted body lines.
    reports::switchReportWidth(d, 150, d.NumLines);
    // Stored little-endian, so the first colour byte holds 0xFF.
    d.BodyFont.Color = 0x0000FF;

    const std::string bytes = reports::encodeReport(d);
    ASSERT_EQ(bytes.size(), reports::ReportRecordSize);
    EXPECT_EQ(textAt(bytes, 0), "Rooms");
    EXPECT_EQ(int16At(bytes, 31), 150);
    EXPECT_EQ(textAt(bytes, 33), "Courier New");
    EXPECT_EQ(int16At(bytes, 33 + 51), 10);
    EXPECT_EQ(byteAt(bytes, 33 + 53), 1); // titles bold
    // The font block at 155 is the body font. After the switch to 150 its size reads 6 and it is
    // not bold.
    EXPECT_EQ(int16At(bytes, 155 + 51), 6);
    EXPECT_EQ(byteAt(bytes, 155 + 53), 0);
    EXPECT_EQ(byteAt(bytes, 155 + 57), 0xFF); // colour, little-endian
    EXPECT_EQ(byteAt(bytes, 155 + 60), 0);
    EXPECT_EQ(byteAt(bytes, 340), 1); // landscape
    EXPECT_EQ(int16At(bytes, 343), 2);
    double left = 0;
    // memcpy reads the double without assuming the offset is aligned.
    std::memcpy(&left, bytes.data() + 1861, sizeof left);
    EXPECT_EQ(left, 0.75);
    EXPECT_EQ(textAt(bytes, 1960), "Second");
    // Line 1: Item 30, label 10, the filler of 50 left from 90, then the new 60 columns.
    const std::size_t line1 = 2122;
    EXPECT_EQ(textAt(bytes, line1), "Item");
    EXPECT_EQ(byteAt(bytes, line1 + 31), 1);
    EXPECT_EQ(int16At(bytes, line1 + 32), 30);
    EXPECT_EQ(textAt(bytes, line1 + 75), "<LABEL>");
    EXPECT_EQ(textAt(bytes, line1 + 75 + 34), "Room:");
    EXPECT_EQ(int16At(bytes, line1 + 75 + 32), 10);
    // The filler is what storePart left from the original 90 width: 90 - 30 - 10 = 50.
    EXPECT_EQ(int16At(bytes, line1 + 150 + 32), 50);
    EXPECT_EQ(int16At(bytes, line1 + 225 + 32), 60);
    // A width of 0 ends the line after the added part.
    EXPECT_EQ(int16At(bytes, line1 + 300 + 32), 0);
    // Line 2: Location 40, then the rest.
    EXPECT_EQ(textAt(bytes, line1 + 1500), "Location");
    EXPECT_EQ(byteAt(bytes, line1 + 1500 + 31), 5);
    EXPECT_EQ(int16At(bytes, line1 + 1500 + 75 + 32), 50);
    EXPECT_EQ(int16At(bytes, line1 + 1500 + 150 + 32), 60);
    // The totals line keeps the width it was stored at.
    EXPECT_EQ(textAt(bytes, 345), "Cost");
    EXPECT_EQ(byteAt(bytes, 345 + 31), 1);
    // The totals line was not widened: its filler is still 90 - 12 = 78.
    EXPECT_EQ(int16At(bytes, 345 + 75 + 32), 78);
    // Line 3 was not counted and stays blank.
    EXPECT_EQ(int16At(bytes, line1 + 3000 + 32), 150);
    // Every byte from 20124 to the end of the record is zero.
    EXPECT_EQ(bytes.find_first_not_of('\0', 20124), std::string::npos);
}

} // namespace
