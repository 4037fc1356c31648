// The search window's rules without the window: typed cells into search items level by level,
// and the items as the engine's criteria run over a small item table.

#include "find/SearchItems.h"

#include "model/ItemTable.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using find::SaveOutcome;
using find::SearchItem;
using find::SearchOption;
using Operation = SearchItem::Operation;
using Kind = SaveOutcome::Kind;
using Cells = std::array<QString, model::ItemFieldCount>;

// One-based field numbers of the item table; the tests subtract one to index the cells and
// options.
constexpr int Brand = 2, Location = 5, Quantity = 9, PurchDate = 10, Cost = 11, Category = 12;

model::DisplayFormats usDates() {
    model::DisplayFormats formats;
    formats.datePattern = "mm/dd/yyyy";
    return formats;
}

// A fixed today keeps the searches that count from today repeatable.
const QDate Today(2024, 6, 15);

// One cell typed under one option, every other cell empty.
struct CellCase {
    int field;
    SearchOption option;
    const char* cell;
    Kind outcome;
    // For example, 02/29/2024 is expected as 20240229.
    std::vector<std::pair<Operation, double>> items; // numbers; dates as yyyymmdd
};

void PrintTo(const CellCase& c, std::ostream* out) {
    *out << "field " << c.field << " \"" << c.cell << '"';
}

class SaveLevelCell : public testing::TestWithParam<CellCase> {};

TEST_P(SaveLevelCell, TurnsTheCellIntoItems) {
    const CellCase& c = GetParam();
    Cells cells;
    // Only this cell is filled; the other cells stay empty and give no items.
    cells[static_cast<std::size_t>(c.field - 1)] = c.cell;
    find::FieldOptions options;
    // Every other field keeps Equal, so only the option under test changes.
    options.fill(SearchOption::Equal);
    options[static_cast<std::size_t>(c.field - 1)] = c.option;
    std::vector<SearchItem> items;
    const SaveOutcome outcome = find::saveLevel(items, cells, options, usDates(), Today);
    ASSERT_EQ(outcome.kind, c.outcome);
    // On Invalid, outcome.row names the field number of the cell that was refused.
    if (c.outcome == Kind::Invalid) {
        EXPECT_EQ(outcome.row, c.field);
    }
    ASSERT_EQ(items.size(), c.items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].field, c.field);
        EXPECT_EQ(items[i].operation, c.items[i].first);
        const dbase::Date& d = items[i].date;
        // 2024 * 10000 + 2 * 100 + 29 gives 20240229, so dates compare with the same numbers as
        // the expectations.
        const double value =
            items[i].isDate ? d.year * 10000 + d.month * 100 + d.day : items[i].number;
        EXPECT_EQ(value, c.items[i].second);
        // Only the last item of a level carries endsLevel.
        EXPECT_EQ(items[i].endsLevel, i + 1 == items.size());
    }
}

constexpr auto Eq = SearchOption::Equal, Gt = SearchOption::Greater, Lt = SearchOption::Less,
               Btw = SearchOption::Between;
constexpr auto Saved = Kind::Saved, Invalid = Kind::Invalid, None = Kind::NoCriteria;

// The cells are padded with spaces as a mask leaves them. An operator with nothing after it gives
// NoCriteria, and ".5" reads as 0.5. Grouping commas, exponents, inf, nan, hex, two points and a
// lone minus are refused. A between needs both halves: one blank half is Invalid, two blank halves
// give no criteria.
INSTANTIATE_TEST_SUITE_P(
    Numbers, SaveLevelCell,
    testing::Values(
        CellCase{Cost, Eq, "= 1000     ", Saved, {{Operation::Equal, 1000}}},
        CellCase{Cost, Gt, "> -2.5", Saved, {{Operation::Greater, -2.5}}},
        CellCase{Cost, Lt, "< .5", Saved, {{Operation::Less, 0.5}}},
        CellCase{Cost, Eq, "=          ", None, {}}, CellCase{Cost, Eq, "= 1,000", Invalid, {}},
        CellCase{Cost, Eq, "= 1e3", Invalid, {}}, CellCase{Cost, Eq, "= inf", Invalid, {}},
        CellCase{Cost, Eq, "= nan", Invalid, {}}, CellCase{Cost, Eq, "= 0x10", Invalid, {}},
        CellCase{Cost, Eq, "= 1.2.3", Invalid, {}}, CellCase{Cost, Eq, "= -", Invalid, {}},
        CellCase{Quantity,
                 Btw,
                 "> 1         AND < 3        ",
                 Saved,
                 {{Operation::Greater, 1}, {Operation::Less, 3}}},
        CellCase{Quantity, Btw, ">           AND < 3        ", Invalid, {}},
        CellCase{Quantity, Btw, ">           AND <          ", None, {}}));

// 02/29/2024 is a real leap day and 02/30/2024 is not; an empty date mask gives no criteria, and a
// between whose first date is blank is Invalid.
INSTANTIATE_TEST_SUITE_P(
    Dates, SaveLevelCell,
    testing::Values(CellCase{PurchDate, Eq, "= 02/29/2024", Saved, {{Operation::Equal, 20240229}}},
                    CellCase{PurchDate, Lt, "< 01/01/1990", Saved, {{Operation::Less, 19900101}}},
                    CellCase{PurchDate, Eq, "=   /  /    ", None, {}},
                    CellCase{PurchDate, Eq, "= 02/30/2024", Invalid, {}},
                    CellCase{PurchDate,
                             Btw,
                             "> 01/01/1990 AND < 12/31/1999",
                             Saved,
                             {{Operation::Greater, 19900101}, {Operation::Less, 19991231}}},
                    CellCase{PurchDate, Btw, ">   /  /     AND < 12/31/1999", Invalid, {}}));

// "  sony é " is trimmed and sought with Contains; only a to z are capitalised, so the é stays as
// typed.
TEST(SaveLevel, TextIsSoughtInCapitalsOfAToZOnly) {
    Cells cells;
    cells[Brand - 1] = "  sony é ";
    find::FieldOptions options;
    options.fill(SearchOption::Equal);
    std::vector<SearchItem> items;
    ASSERT_EQ(find::saveLevel(items, cells, options, usDates(), Today).kind, Kind::Saved);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].operation, Operation::Contains);
    EXPECT_EQ(items[0].text, "SONY é");
}

// The first level is saved with one item. In the second level the Brand cell is valid but Cost is
// not, so none of the second level's items are added and the first level is untouched.
TEST(SaveLevel, AnInvalidRowDropsOnlyItsOwnLevel) {
    Cells first;
    first[Brand - 1] = "sony";
    find::FieldOptions options;
    options.fill(SearchOption::Equal);
    std::vector<SearchItem> items;
    ASSERT_EQ(find::saveLevel(items, first, options, usDates(), Today).kind, Kind::Saved);

    Cells second;
    second[Brand - 1] = "tv";
    second[Cost - 1] = "= abc";
    const SaveOutcome outcome = find::saveLevel(items, second, options, usDates(), Today);
    EXPECT_EQ(outcome.kind, Kind::Invalid);
    EXPECT_EQ(outcome.row, Cost);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].text, "SONY");
}

// Two levels hold 56 items, and a third would bring 28 more, so saveLevel answers TooMany.
TEST(SaveLevel, TheSeventySixthItemIsRefused) {
    // Every text field, and every number and date field as a between: 28 items a level.
    Cells cells;
    find::FieldOptions options;
    options.fill(SearchOption::Between);
    for (int field = 1; field <= model::ItemFieldCount; ++field) {
        // The cell text follows the field's kind, so each between cell is valid for its field.
        const find::SearchKind kind = find::searchKind(field);
        cells[static_cast<std::size_t>(field - 1)] = kind == find::SearchKind::Text ? "x"
                                                     : kind == find::SearchKind::Number
                                                         ? "> 1 AND < 2"
                                                         : "> 01/01/2000 AND < 01/01/2001";
    }
    std::vector<SearchItem> items;
    ASSERT_EQ(find::saveLevel(items, cells, options, usDates(), Today).kind, Kind::Saved);
    ASSERT_EQ(find::saveLevel(items, cells, options, usDates(), Today).kind, Kind::Saved);
    EXPECT_EQ(items.size(), 56u);
    EXPECT_EQ(find::saveLevel(items, cells, options, usDates(), Today).kind, Kind::TooMany);
}

TEST(CriterionMask, FollowsTheFieldsKindAndOption) {
    // The option sets the operator; a between adds a second part after AND, and characters such as
    // >, < and the letters of AND are written with a backslash before them.
    EXPECT_EQ(find::criterionMask(Cost, Eq), "= ccccccccc;1");
    EXPECT_EQ(find::criterionMask(Cost, Btw), "\\> ccccccccc \\A\\ND \\< ccccccccc;1");
    EXPECT_EQ(find::criterionMask(PurchDate, Gt), "\\> 99/99/0000;1");
    EXPECT_EQ(find::criterionMask(PurchDate, Btw), "\\> 99/99/0000 \\A\\ND \\< 99/99/0000;1");
}

// -- the criteria on a table ----------------------------------------------------------------

struct Item {
    const char* item;
    const char* brand;
    const char* location;
    const char* category;
    std::optional<double> quantity;
    std::optional<double> cost;
    std::optional<dbase::Date> purchased;
    std::optional<dbase::Date> warranty;
};

class SearchOnTable : public testing::Test {
protected:
    // tv and radio have brands containing SONY; amp has ö in place of o; lamp has no quantity;
    // radio and desk have no purchase date; warranties end on 2024-06-14, 2024-06-15, 2024-09-13
    // and 2024-09-14.
    void SetUp() override {
        dbase::Table::create(folder.file("ITEMS.DBF"), model::itemTableFieldDefs());
        table.setDatabaseName(folder.path());
        table.setTableName("ITEMS");
        table.open();
        const std::vector<Item> rows = {
            {"tv", "Sony", "Den", "TV", 1, 1000, dbase::Date{1995, 5, 1}, {}},
            {"radio", "SONY Corp", "Garage", "Audio", 2, 10, {}, dbase::Date{2024, 6, 14}},
            {"amp", "S\xf6ny", "Kitchen", "Audio", 3, std::nullopt, dbase::Date{1989, 1, 1},
             dbase::Date{2024, 6, 15}},
            {"lamp",
             "Alsop",
             "Garage",
             "Light",
             {},
             5,
             dbase::Date{2001, 1, 1},
             dbase::Date{2024, 9, 13}},
            {"desk", "Ikea", "Office", "Furniture", 5, 250, {}, dbase::Date{2024, 9, 14}},
        };
        for (const Item& row : rows) {
            table.insert();
            table.setFieldText(0, row.item);
            table.setFieldText(Brand - 1, row.brand);
            table.setFieldText(Location - 1, row.location);
            table.setFieldText(Category - 1, row.category);
            table.setFieldNumber(Quantity - 1, row.quantity);
            table.setFieldNumber(Cost - 1, row.cost);
            table.setFieldDate(PurchDate - 1, row.purchased);
            table.setFieldDate(model::FieldWarDate - 1, row.warranty);
            table.post();
        }
    }

    // Applies the items as the table's criteria and lists the matching item names in record order.
    std::vector<std::string> shown(const std::vector<SearchItem>& items) {
        table.setCriteria(find::buildCriteria(items));
        std::vector<std::string> names;
        for (table.first(); !table.eof(); table.next())
            names.push_back(table.fieldText(0));
        return names;
    }

    static find::FieldOptions equalEverywhere() {
        find::FieldOptions options;
        options.fill(SearchOption::Equal);
        return options;
    }

    // Builds one level in a fresh vector and expects it to be saved.
    std::vector<SearchItem> level(const Cells& cells,
                                  const find::FieldOptions& options = equalEverywhere()) {
        std::vector<SearchItem> items;
        EXPECT_EQ(find::saveLevel(items, cells, options, usDates(), Today).kind, Kind::Saved);
        return items;
    }

    testsupport::TempFolder folder{"pnhold-search-items"};
    dbase::Table table;
};

using Names = std::vector<std::string>;

TEST_F(SearchOnTable, ContainsFoldsOnlyTheLettersAToZ) {
    Cells cells;
    cells[Brand - 1] = "sony";
    EXPECT_EQ(shown(level(cells)), (Names{"tv", "radio"}));
}

// Quantities are 1, 2, 3, blank and 5, and a between excludes both bounds, so only 2 (radio) lies
// strictly between 1 and 3; the blank quantity reads 0, so "< 1" finds lamp.
TEST_F(SearchOnTable, BetweenExcludesItsBoundsAndBlankNumbersReadZero) {
    Cells cells;
    find::FieldOptions options = equalEverywhere();
    options[Quantity - 1] = SearchOption::Between;
    cells[Quantity - 1] = "> 1 AND < 3";
    EXPECT_EQ(shown(level(cells, options)), (Names{"radio"}));
    options[Quantity - 1] = SearchOption::Less;
    cells[Quantity - 1] = "< 1";
    EXPECT_EQ(shown(level(cells, options)), (Names{"lamp"}));
}

// Purchase dates 1995, blank, 1989, 2001 and blank: the two blanks and 1989 fall before 1990.
TEST_F(SearchOnTable, BlankDatesComeBeforeEveryDate) {
    Cells cells;
    find::FieldOptions options = equalEverywhere();
    options[PurchDate - 1] = SearchOption::Less;
    cells[PurchDate - 1] = "< 01/01/1990";
    EXPECT_EQ(shown(level(cells, options)), (Names{"radio", "amp", "desk"}));
}

// The first level needs Audio and kitch together, which only amp has (radio is Audio but in the
// Garage); the second finds radio and lamp in the Garage; the union comes back in record order.
TEST_F(SearchOnTable, LevelsAreJoinedByOrAndItemsOfALevelByAnd) {
    Cells first;
    first[Category - 1] = "audio";
    first[Location - 1] = "kitch";
    Cells second;
    second[Location - 1] = "garage";
    std::vector<SearchItem> items = level(first);
    const std::vector<SearchItem> more = level(second);
    items.insert(items.end(), more.begin(), more.end());
    EXPECT_EQ(shown(items), (Names{"radio", "amp", "lamp"}));
}

// The first level alone matches nothing, and adding a second level still lets desk match through
// it.
TEST_F(SearchOnTable, ATextTheTablesCannotHoldMatchesNothingInItsLevelOnly) {
    Cells first;
    first[Brand - 1] = "s\u0142ony"; // no such letter in Windows-1252
    Cells second;
    second[Location - 1] = "office";
    std::vector<SearchItem> items = level(first);
    EXPECT_EQ(shown(items), Names{});
    const std::vector<SearchItem> more = level(second);
    items.insert(items.end(), more.begin(), more.end());
    EXPECT_EQ(shown(items), (Names{"desk"}));
}

// Counting from 2024-06-15, ninety days end on 2024-09-13: amp (today) and lamp (day 90) are
// expiring and desk (day 91) is not; only radio's warranty is already past.
TEST_F(SearchOnTable, WarrantySearchesCountFromToday) {
    EXPECT_EQ(shown(find::warrantyExpiringItems(Today, 90)), (Names{"amp", "lamp"}));
    EXPECT_EQ(shown(find::warrantyExpiredItems(Today)), (Names{"radio"}));
}

// Items of a level are joined by "and" and levels by a new line and "or", using the given field
// names (Brand renamed Maker), the text as stored in capitals and dates in the display pattern.
TEST(DescribeSearch, NamesEachLevelInTheUsersWords) {
    Cells first;
    first[Brand - 1] = "sony";
    first[Cost - 1] = "> 100";
    Cells second;
    second[PurchDate - 1] = "= 05/01/1995";
    find::FieldOptions options;
    options.fill(SearchOption::Equal);
    options[Cost - 1] = SearchOption::Greater;
    std::vector<SearchItem> items;
    find::saveLevel(items, first, options, usDates(), Today);
    find::saveLevel(items, second, options, usDates(), Today);
    std::array<std::string, model::ItemFieldCount> names = model::DefaultFieldNames();
    names[Brand - 1] = "Maker";
    EXPECT_EQ(find::describeSearch(items, names, usDates()),
              "Maker contains SONY and Cost > 100\nor Purchase Date = 05/01/1995");
}

} // namespace
