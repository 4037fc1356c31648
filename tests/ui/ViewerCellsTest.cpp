// What the viewer shows of each item field and what it makes of a text typed into a cell: dates,
// amounts and quantities read by the display formats, the messages for texts that are none, and
// the editors of Warranty and the list fields.

#include "ui/ViewerCells.h"

#include "model/ItemTable.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Zero-based field indexes of an item record; the viewer's field numbers are one more, so Cost at
// index 10 is field 11.
constexpr int Item = 0, Quantity = 8, PurchDate = 9, Cost = 10, RepCost = 12, Warranty = 13,
              WarDate = 14, Value = 17;

class ViewerCells : public ::testing::Test {
protected:
    // Builds an ITEMS table from the item field definitions in the temporary folder, posts one
    // empty record, then puts that record back into edit mode so every write goes into it.
    void SetUp() override {
        dbase::Table::create(folder.file("ITEMS.DBF"), model::itemTableFieldDefs());
        table.setDatabaseName(folder.path());
        table.setTableName("ITEMS");
        table.open();
        table.insert();
        table.post();
        table.edit();
    }

    // Field numbers are table field index + 1 in an item table.
    QString write(int tableField, const QString& typed) {
        return ui::writeItemField(formats, table, tableField, tableField + 1, typed);
    }
    // Reads the current record's field through the display formats.
    QString shown(int tableField) {
        return ui::itemFieldText(formats, table.current(), tableField, tableField + 1);
    }

    testsupport::TempFolder folder{"pnhold-viewer-cells"};
    dbase::Table table;
    model::DisplayFormats formats;
};

// One typed text for one field, with the record text expected afterwards and the message expected
// back.
struct Typed {
    int field;
    const char* typed;
    const char* stored;  // the field's text in the record afterwards
    const char* message; // "" when the text was taken
};

TEST_F(ViewerCells, TypedTextsAreReadByTheDisplayFormats) {
    // The cases run in order on the same record, so a refused text keeps what was stored before.
    // "12x" after "" leaves Cost at "0.0000", and "2.5" leaves Quantity at the "7" from the row
    // before. RepCost, never written, stays empty. An empty amount stores zero, and an empty date
    // mask stores an empty date.
    const std::vector<Typed> cases = {
        {Cost, "1,234.50", "1234.5000", ""},
        {Cost, "", "0.0000", ""},
        {Cost, "12x", "0.0000", "Invalid cost specified.  Please correct."},
        {RepCost, "abc", "", "Invalid replacement cost specified.  Please correct."},
        {Value, "-3.25", "-3.2500", ""},
        {Value, "1e", "-3.2500", "Invalid value specified.  Please correct."},
        {Quantity, " 7 ", "7", ""},
        {Quantity, "2.5", "7", "Invalid quantity specified.  Please correct."},
        {Quantity, "3000000000", "7", "Invalid quantity specified.  Please correct."},
        {PurchDate, "3/4/99", "19990304", ""},
        {PurchDate, "2/30/2001", "19990304", "Invalid purchase date specified.  Please correct."},
        {PurchDate, "  /  /    ", "", ""},
        {WarDate, "x", "", "Invalid warranty date specified.  Please correct."},
        {Item, "  Floor lamp  ", "Floor lamp", ""},
        {Warranty, "Yes", "Yes", ""},
    };
    for (const Typed& c : cases) {
        // The trace names the field by its one-based number.
        SCOPED_TRACE(std::string(c.typed) + " into field " + std::to_string(c.field + 1));
        EXPECT_EQ(write(c.field, c.typed), QString::fromLatin1(c.message));
        EXPECT_EQ(table.current().text(c.field), c.stored);
    }
}

TEST_F(ViewerCells, RegionalAmountsAreReadTheRegionalWay) {
    // The regional format here reads a comma as the decimal separator and a point as the thousands
    // separator, with two decimals, as the typed and shown "1.234,50" prove.
    formats.currencyFormat = model::RegionalNumberFormat;
    formats.regional = {u',', u'.', 2};
    EXPECT_EQ(write(Cost, "1.234,50"), "");
    // The stored text keeps its fixed form with four decimals whatever the display format.
    EXPECT_EQ(table.current().text(Cost), "1234.5000");
    EXPECT_EQ(shown(Cost), "1.234,50");
}

TEST_F(ViewerCells, AnAmountTooWideForItsFieldIsTheEnginesRefusal) {
    // The refusal comes as a DatabaseError thrown out of write, not as a returned message.
    EXPECT_THROW(write(Cost, "1e30"), dbase::DatabaseError);
}

TEST_F(ViewerCells, ShownTextsFollowTheDisplayFormats) {
    write(Cost, "1234.5");
    write(Quantity, "1200");
    write(PurchDate, "12/31/2001");
    // With the default formats, amounts are grouped and show two decimals, quantities are grouped,
    // and dates show month/day and a two-digit year; cost and date fields never written show
    // empty.
    EXPECT_EQ(shown(Cost), "1,234.50");
    EXPECT_EQ(shown(Quantity), "1,200");
    EXPECT_EQ(shown(PurchDate), "12/31/01");
    EXPECT_EQ(shown(RepCost), "");
    EXPECT_EQ(shown(WarDate), "");
}

TEST(ViewerGridColumn, GivesEachFieldItsEditor) {
    model::DisplayFormats formats;
    // Each field's list holds one entry naming its field number, so each check can tell which
    // field's list reached the column.
    const ui::ListChoices lists = [](int field) {
        return QStringList{"list of field " + QString::number(field)};
    };
    // The braced value gives the one-based field number, the title and the width; the second
    // argument is the table index, here 13 for field 14.
    const forms::GridColumn warranty =
        ui::viewerGridColumn({14, "Warranty", 3}, Warranty, formats, lists);
    EXPECT_EQ(warranty.editor, forms::CellEditor::CheckBox);
    EXPECT_EQ(warranty.checkedText, "Yes");
    EXPECT_EQ(warranty.uncheckedText, "No");

    // Fields 2, 5, 7, 12 and 17 are the list fields, and each column must offer that field's own
    // list.
    for (int field : {2, 5, 7, 12, 17}) {
        const forms::GridColumn list =
            ui::viewerGridColumn({field, "List", 10}, field - 1, formats, lists);
        EXPECT_EQ(list.editor, forms::CellEditor::DropDown) << field;
        EXPECT_EQ(list.choices(), QStringList{"list of field " + QString::number(field)});
    }

    const forms::GridColumn item = ui::viewerGridColumn({1, "What", 12}, Item, formats, lists);
    EXPECT_EQ(item.editor, forms::CellEditor::Text);
    // The text editor is limited to 40 characters, and the title and width are taken from the
    // braced value.
    EXPECT_EQ(item.maxLength, 40);
    EXPECT_EQ(item.title, "What");
    EXPECT_EQ(item.width, 12);
    const forms::GridColumn cost = ui::viewerGridColumn({11, "Cost", 12}, Cost, formats, lists);
    // Amount columns are aligned right.
    EXPECT_EQ(cost.alignment, Qt::AlignRight | Qt::AlignVCenter);
}

TEST(ViewerGridColumn, ListFieldsOfferTheOpenDatabasesListsAsTheyStand) {
    model::DataLists lists;
    // The choices are read from the lists at each call, so the replace calls below show up through
    // this same function.
    const ui::ListChoices choices = ui::dataListChoices(lists);
    EXPECT_EQ(choices(2), QStringList());
    // The byte string holds an é, and it must come back as that Unicode character.
    lists.replace(model::DataList::Brand, {"Acme", "Caf\xe9"});
    lists.replace(model::DataList::Owner, {"Kim"});
    EXPECT_EQ(choices(2), QStringList({"Acme", QString::fromUtf8("Caf\u00e9")}));
    // Field 2 offers the Brand list and field 17 the Owner list; field 1 has no list and offers
    // nothing.
    EXPECT_EQ(choices(17), QStringList{"Kim"});
    EXPECT_EQ(choices(1), QStringList());
}

} // namespace
