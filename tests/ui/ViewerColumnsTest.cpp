// The viewer settings as the viewer shows them, and the configuration's grids back into the
// settings: damaged orders and widths, typed widths, and names given to two fields.

#include "ui/ViewerColumns.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The field numbers of the visible columns, in column order.
std::vector<int> shownFields(const model::Settings& settings) {
    std::vector<int> fields;
    for (const ui::ViewerColumn& column : ui::viewerColumns(settings))
        fields.push_back(column.field);
    return fields;
}

std::vector<int> fieldNumbers(int first, int last) {
    std::vector<int> numbers;
    for (int field = first; field <= last; ++field)
        numbers.push_back(field);
    return numbers;
}

// The default display names of the item fields, index by index from ItemFields.
ui::FieldTexts defaultNames() {
    ui::FieldTexts names;
    for (std::size_t i = 0; i < names.size(); ++i)
        names[i] = QString::fromLatin1(model::ItemFields[i].displayName);
    return names;
}

TEST(ViewerColumns, ShowTheDisplayedFieldsInStoredOrderWithNamesAndWidths) {
    model::Settings settings;
    // fieldOrder at index i holds the position of field i+1, so the columns run field 2, field 3,
    // field 1, and then field 5, because field 4 is hidden.
    settings.fieldOrder[0] = 3; // Item third
    settings.fieldOrder[1] = 1; // Brand first
    settings.fieldOrder[2] = 2; // Model second
    settings.displayFields[3] = false;
    settings.fieldNames[1] = "Make";
    settings.fieldWidths[1] = 7;

    const std::vector<ui::ViewerColumn> columns = ui::viewerColumns(settings);
    // 22 fields less the one hidden field give 21 columns.
    ASSERT_EQ(columns.size(), 21u);
    EXPECT_EQ(columns[0].field, 2);
    EXPECT_EQ(columns[0].title, "Make");
    EXPECT_EQ(columns[0].width, 7);
    EXPECT_EQ(columns[1].field, 3);
    EXPECT_EQ(columns[2].field, 1);
    EXPECT_EQ(columns[3].field, 5); // field 4 is hidden
}

// A field at two positions, a position out of range, or one never used: the order is not a
// permutation, so every field shows once, in field-number order.
TEST(ViewerColumns, AnOrderThatIsNoPermutationFallsBackToFieldNumberOrder) {
    // Each pair is an index and a value written into an otherwise default order. {0, 2} puts two
    // fields at position 2 and leaves position 1 unused. 0, 23 and -4 lie outside 1 to 22.
    for (auto damage : {std::pair{0, 2}, std::pair{5, 0}, std::pair{5, 23}, std::pair{21, -4}}) {
        model::Settings settings;
        settings.fieldOrder[static_cast<std::size_t>(damage.first)] = damage.second;
        EXPECT_EQ(shownFields(settings), fieldNumbers(1, 22)) << damage.first << damage.second;
    }
}

// Widths below 1 become 1, widths above 255 become 255, and 255 itself is kept.
TEST(ViewerColumns, StoredWidthsAreBroughtIntoOneTo255) {
    model::Settings settings;
    settings.fieldWidths[0] = 0;
    settings.fieldWidths[1] = 300;
    settings.fieldWidths[2] = -7;
    settings.fieldWidths[3] = 255;
    const std::vector<ui::ViewerColumn> columns = ui::viewerColumns(settings);
    EXPECT_EQ(columns[0].width, 1);
    EXPECT_EQ(columns[1].width, 255);
    EXPECT_EQ(columns[2].width, 1);
    EXPECT_EQ(columns[3].width, 255);
}

TEST(ViewerColumns, EveryFieldHiddenLeavesNoColumn) {
    model::Settings settings;
    settings.displayFields.fill(false);
    EXPECT_TRUE(ui::viewerColumns(settings).empty());
}

// Outer spaces are trimmed and a leading plus is taken, so "+40" is 40. Zero, values over 255,
// decimals, minus signs, inner spaces and empty text all give 10.
TEST(TypedWidth, AWholeNumberOneTo255IsKeptAndAnythingElseBecomesTen) {
    const std::vector<std::pair<QString, int>> cases = {
        {"255", 255}, {"1", 1},     {" 12 ", 12}, {"0", 10},   {"300", 10}, {"abc", 10},
        {"", 10},     {"12.5", 10}, {"-3", 10},   {"1 2", 10}, {"+40", 40}};
    for (const auto& [typed, width] : cases)
        EXPECT_EQ(ui::typedWidth(typed), width) << typed.toStdString();
}

TEST(FieldNames, AreStoredWithoutOuterSpacesAndCutToTwenty) {
    EXPECT_EQ(ui::typedFieldName("  Make  "), "Make");
    // The 29 characters are cut to the first 20.
    EXPECT_EQ(ui::typedFieldName("A name of thirty characters!!"), "A name of thirty cha");
    // A space left at the end by the cut would not survive the settings file.
    EXPECT_EQ(ui::typedFieldName("Purchase Date Stamp One"), "Purchase Date Stamp");
}

// repeatedFieldName gives back a name that two fields share once trimmed and cut, or nothing when
// all the names differ. Blank names clash as the empty text.
TEST(FieldNames, NoTwoFieldsShareANameAsTheyWouldBeStored) {
    ui::FieldTexts names = defaultNames();
    EXPECT_FALSE(ui::repeatedFieldName(names));

    names[0] = "Brand"; // field 2 is still Brand
    EXPECT_EQ(ui::repeatedFieldName(names), "Brand");

    names = defaultNames();
    names[5] = "";
    names[9] = "   ";
    EXPECT_EQ(ui::repeatedFieldName(names), "");

    names = defaultNames();
    // Both names, cut to 20 characters and trimmed, become "Purchase Date Stamp", so they clash
    // though they were typed differently.
    names[0] = "Purchase Date Stamp One";
    names[1] = "Purchase Date Stamp Two";
    EXPECT_EQ(ui::repeatedFieldName(names), "Purchase Date Stamp");

    names = defaultNames();
    names[0] = "brand";
    EXPECT_FALSE(ui::repeatedFieldName(names)); // compared exactly, letter case included
}

TEST(ViewerGrids, GoIntoTheSettings) {
    model::Settings settings;
    ui::ViewerGrids grids;
    grids.names = defaultNames();
    for (std::size_t i = 0; i < grids.widths.size(); ++i) {
        grids.widths[i] = "15";
        grids.display[i] = "Yes";
        // order holds 22 minus i, so field 1 goes to position 22 and field 22 to position 1.
        grids.order[i] = static_cast<int>(grids.order.size() - i); // reversed
    }
    grids.widths[0] = "abc";
    grids.widths[1] = "40";
    grids.display[2] = "No";
    grids.display[3] = "yes"; // only "Yes" shows a field
    grids.names[0] = "  A name of thirty characters!! ";

    // Widths go through typedWidth, names through typedFieldName, and a field is displayed only
    // for the exact text "Yes".
    ui::storeViewerGrids(grids, settings);
    EXPECT_EQ(settings.fieldWidths[0], 10);
    EXPECT_EQ(settings.fieldWidths[1], 40);
    EXPECT_FALSE(settings.displayFields[2]);
    EXPECT_FALSE(settings.displayFields[3]);
    EXPECT_TRUE(settings.displayFields[4]);
    EXPECT_EQ(settings.fieldNames[0], "A name of thirty cha");
    EXPECT_EQ(settings.fieldOrder[21], 1);
    EXPECT_EQ(settings.fieldOrder[0], 22);
    std::vector<int> reversed = fieldNumbers(1, 22);
    std::reverse(reversed.begin(), reversed.end());
    // With every field shown, the columns can be compared against the reversed order alone.
    settings.displayFields.fill(true);
    EXPECT_EQ(shownFields(settings), reversed);
}

TEST(ViewerGrids, AnOrderThatIsNoPermutationKeepsTheStoredOrder) {
    model::Settings settings;
    settings.fieldOrder[0] = 2;
    settings.fieldOrder[1] = 1;
    ui::ViewerGrids grids;
    grids.names = defaultNames();
    // An order in which every position is 1 is no permutation, so the fieldOrder already stored in
    // the settings stays as it was.
    grids.order.fill(1);
    ui::storeViewerGrids(grids, settings);
    EXPECT_EQ(settings.fieldOrder[0], 2);
    EXPECT_EQ(settings.fieldOrder[1], 1);
}

} // namespace
