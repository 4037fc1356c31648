// Locate's scan without the window: each match mode, case, "first" and "next", numbers read as
// numbers for an exact match, dates as the pattern shows them, and values that match nothing.

#include "find/LocateValue.h"

#include "model/ItemTable.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using Match = find::TMyLocateMatchType;
constexpr Match Exact = Match::mtExactMatch, Start = Match::mtPartialMatchStart,
                Any = Match::mtPartialMatchAny;

// One scan: the field name, match mode, case flag and sought text; afterRow -1 starts at the first
// row, any other value starts just after that row; found is the expected row index, or -1 for no
// match.
struct LocateCase {
    const char* field;
    Match match;
    bool caseSensitive;
    const char* value;
    int afterRow; // -1: "Fi&rst"
    int found;
};

// Gives each parameter a readable name in failure messages.
void PrintTo(const LocateCase& c, std::ostream* out) {
    *out << c.field << " \"" << c.value << "\" after " << c.afterRow;
}

class LocateValue : public testing::TestWithParam<LocateCase> {
protected:
    // Five rows, indexes 0 to 4: brands Sony, SOLO, Alsop, empty, sony; costs 10, 10.5, blank,
    // 100, 10; purchase dates only on rows 0 and 2.
    void SetUp() override {
        dbase::Table::create(folder.file("ITEMS.DBF"), model::itemTableFieldDefs());
        table.setDatabaseName(folder.path());
        table.setTableName("ITEMS");
        table.open();
        struct Row {
            const char* brand;
            std::optional<double> cost;
            std::optional<dbase::Date> purchased;
        };
        for (const Row& row : std::vector<Row>{{"Sony", 10, dbase::Date{1995, 5, 1}},
                                               {"SOLO", 10.5, {}},
                                               {"Alsop", {}, dbase::Date{2005, 1, 5}},
                                               {"", 100, {}},
                                               {"sony", 10, {}}}) {
            table.insert();
            table.setFieldText(1, row.brand);
            // The model's field numbers are one-based, and the table's columns are zero-based.
            table.setFieldNumber(model::FieldCost - 1, row.cost);
            table.setFieldDate(model::FieldPurchDate - 1, row.purchased);
            table.post();
        }
        // The cursor is left on row 0, and the test checks that the scan keeps it there.
        table.first();
    }

    testsupport::TempFolder folder{"pnhold-locate"};
    dbase::Table table;
};

TEST_P(LocateValue, FindsTheRowOfTheFirstMatchAfterTheStart) {
    const LocateCase& c = GetParam();
    model::DisplayFormats formats;
    formats.datePattern = "mm/dd/yyyy";
    EXPECT_EQ(find::findMatchingRow(table, formats, {c.field, c.caseSensitive, c.match, c.value},
                                    c.afterRow),
              c.found);
    EXPECT_EQ(table.position(), 0) << "the scan never moves the cursor";
}

// Start "so" without case finds Sony (0), then SOLO (1), then skips Alsop and the empty brand to
// reach sony (4); after 4 it does not wrap. Any "so" after 1 finds Alsop (2), and the field name
// matches in lower case too. With case, only "sony" (4) starts with "so". Exact with an empty text
// finds the empty brand (3), while Start and Any with an empty text find nothing, as do a letter
// outside the data and an unknown field.
INSTANTIATE_TEST_SUITE_P(Texts, LocateValue,
                         testing::Values(LocateCase{"Brand", Start, false, "so", -1, 0},
                                         LocateCase{"Brand", Start, false, "so", 0, 1},
                                         LocateCase{"Brand", Start, false, "so", 1, 4},
                                         LocateCase{"Brand", Start, false, "so", 4, -1},
                                         LocateCase{"brand", Any, false, "so", 1, 2},
                                         LocateCase{"Brand", Start, true, "so", -1, 4},
                                         LocateCase{"Brand", Exact, false, "SONY", 0, 4},
                                         LocateCase{"Brand", Exact, false, "", -1, 3},
                                         LocateCase{"Brand", Start, false, "", -1, -1},
                                         LocateCase{"Brand", Any, false, "", -1, -1},
                                         LocateCase{"Brand", Any, false, "S\u0142", -1, -1},
                                         LocateCase{"Nothing", Any, false, "x", -1, -1}));

// An exact cost compares numbers: "10.0" after row 0 finds row 4, which holds 10. Text that is not
// a plain number ("$10", "1.2.3", "-") matches nothing. Start compares the shown text, so "10"
// after row 0 stops at 10.5 on row 1. Dates are compared as written in mm/dd/yyyy, so "/2005"
// falls inside 01/05/2005 on row 2.
INSTANTIATE_TEST_SUITE_P(NumbersAndDates, LocateValue,
                         testing::Values(LocateCase{"Cost", Exact, false, "10", -1, 0},
                                         LocateCase{"Cost", Exact, false, "10.0", 0, 4},
                                         LocateCase{"Cost", Exact, false, "10.5", -1, 1},
                                         LocateCase{"Cost", Exact, false, "$10", -1, -1},
                                         LocateCase{"Cost", Exact, false, "1.2.3", -1, -1},
                                         LocateCase{"Cost", Exact, false, "-", -1, -1},
                                         LocateCase{"Cost", Start, false, "10", 0, 1},
                                         LocateCase{"PurchDate", Start, false, "05/01", -1, 0},
                                         LocateCase{"PurchDate", Any, false, "/2005", -1, 2},
                                         LocateCase{"PurchDate", Exact, false, "01/05/2005", -1,
                                                    2}));

} // namespace
