// Criteria as the table's filter, counted scans and the forward search, on an open table.
#include "TableTestSupport.h"

#include "platform/dbase/DatabaseError.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using dbase::Condition;
using dbase::SearchCriteria;
using dbase::Table;
using namespace tabletest;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Criteria holding the one condition that NAME contains the given text.
SearchCriteria containing(const std::string& text) {
    return {{{Condition::contains("NAME", text)}}};
}

// In record order pear, fig, apple, kiwi (deleted), plum, grape; the tag BYNAME orders them
// apple, fig, grape, pear, plum.
class TableSearch : public ::testing::Test {
protected:
    // kiwi is deleted at row 3 of record order before the tag exists, and the table is closed so
    // that each test opens it with its own tag and mode.
    void SetUp() override {
        Table::create(dir.file("T.DBF"), smallFields());
        openTable(table, dir.path(), "T", true);
        const char* names[] = {"pear", "fig", "apple", "kiwi", "plum", "grape"};
        for (int i = 0; i < 6; ++i) {
            appendTexts(table, {names[i], std::to_string(i + 1)});
        }
        table.moveTo(3);
        table.deleteRecord();
        table.addIndex("BYNAME", "UPPER(NAME)");
        table.close();
    }

    // The tag is set while the table is closed, so it takes effect at the open.
    void open(const std::string& tag, bool readOnly = false) {
        table.setIndexName(tag);
        openTable(table, dir.path(), "T", false, readOnly);
    }

    // A negative row, which findNext gives when nothing matches, is shown as "-".
    std::string nameAt(int row) { return row < 0 ? "-" : table.recordAt(row).text(0); }

    TempFolder dir;
    Table table;
};

TEST_F(TableSearch, CriteriaAreSetSwappedAndRemovedOnTheOpenTable) {
    open("BYNAME");
    table.moveTo(4); // plum
    // Criteria act as a filter: apple, grape, pear and plum contain a p, while fig does not.
    table.setCriteria(containing("p"));
    EXPECT_TRUE(table.filtered());
    EXPECT_THAT(column(table, 0), ElementsAre("apple", "grape", "pear", "plum"));

    table.moveTo(3);
    // QTY runs pear 1, fig 2, apple 3, plum 5, grape 6, so QTY > 2 leaves apple, grape and plum.
    table.setCriteria({{{Condition::greater("QTY", 2.0)}}});
    EXPECT_EQ(table.fieldText(0), "plum"); // still visible, still current
    EXPECT_THAT(column(table, 0), ElementsAre("apple", "grape", "plum"));

    EXPECT_THROW(table.setCriteria({{{Condition::contains("COLOUR", "red")}}}),
                 dbase::DatabaseError);
    EXPECT_EQ(table.recordCount(), 3); // the criteria in force stay

    // A predicate filter replaces the criteria rather than adding to them: pear, with QTY 1, is
    // back, and only fig is hidden.
    table.setFilter([](const dbase::RecordView& r) { return r.text(0) != "fig"; });
    EXPECT_THAT(column(table, 0), ElementsAre("apple", "grape", "pear", "plum"));
    // Criteria in turn replace the predicate: fig returns, and it and grape are the only names
    // with a g.
    table.setCriteria(containing("g"));
    EXPECT_THAT(column(table, 0), ElementsAre("fig", "grape"));

    table.last();
    // The cursor is on grape when every filter is removed, and it stays there.
    table.setFilter({});
    EXPECT_FALSE(table.filtered());
    EXPECT_EQ(table.fieldText(0), "grape");
    EXPECT_THAT(column(table, 0), ElementsAre("apple", "fig", "grape", "pear", "plum"));
}

TEST_F(TableSearch, CriteriaStayWithTheTableAndAreCompiledAtEveryOpen) {
    // Criteria set on the closed table are kept and compiled again at each open; without a tag,
    // the matches come in record order.
    table.setCriteria(containing("pe"));
    open("");
    EXPECT_THAT(column(table, 0), ElementsAre("pear", "grape"));
    table.close();
    open("BYNAME");
    EXPECT_THAT(column(table, 0), ElementsAre("grape", "pear"));
    table.close();

    // OTHER.DBF has no NAME field, so the kept criteria make the open fail, and the table stays
    // closed.
    Table::create(dir.file("OTHER.DBF"), {{"TITLE", dbase::FieldType::Character, 10}});
    table.setIndexName("");
    table.setTableName("OTHER");
    try {
        table.open();
        ADD_FAILURE() << "opened with criteria it cannot serve";
    } catch (const dbase::DatabaseError& error) {
        EXPECT_THAT(error.what(), HasSubstr("does not have: NAME"));
    }
    EXPECT_FALSE(table.isOpen());
}

TEST_F(TableSearch, CountMatchingCountsTheVisibleRecordsOnly) {
    open("", true); // read-only without a tag: nothing is read before the count
    // Among the visible records, pear, apple, plum and grape contain a p; kiwi is deleted.
    EXPECT_EQ(table.countMatching(table.compile(containing("p"))), 4u);
    EXPECT_EQ(table.countMatching(table.compile(containing("kiwi"))), 0u); // deleted
    table.setCriteria({{{Condition::less("QTY", 5.0)}}});
    // With QTY < 5 in force, only pear (1) and apple (3) of those stay visible.
    EXPECT_EQ(table.countMatching(table.compile(containing("p"))), 2u); // pear, apple
    // Empty criteria count no records.
    EXPECT_EQ(table.countMatching(table.compile({})), 0u);
    EXPECT_EQ(table.fieldText(0), "pear"); // rows are there once asked for
    // QTY < 5 leaves pear 1, fig 2 and apple 3, in record order.
    EXPECT_THAT(column(table, 0), ElementsAre("pear", "fig", "apple"));
}

TEST_F(TableSearch, FindNextGivesTheNextVisibleRowThatMatches) {
    const struct {
        const char* tag;
        bool withoutApple;
        int after;
        const char* text;
        const char* found;
    } cases[] = {
        {"", false, -1, "p", "pear"}, // the first row is tested itself
        {"", false, 0, "p", "apple"}, // the row searched from never is
        {"", false, 3, "p", "grape"},        {"", false, 4, "p", "-"},
        {"", false, -1, "kiwi", "-"}, // deleted
        {"", true, 0, "p", "plum"},   // filtered out
        {"BYNAME", false, -1, "p", "apple"}, {"BYNAME", false, 0, "p", "grape"},
        {"BYNAME", false, 2, "p", "pear"},   {"BYNAME", true, -1, "p", "grape"},
        {"BYNAME", false, 4, "p", "-"},
    };
    // Visible rows are pear, fig, apple, plum, grape without a tag and apple, fig, grape, pear,
    // plum under BYNAME; from row 0 in record order the next p is apple at row 2, and from row 4
    // there is none.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " after " + std::to_string(c.after) + " " + c.text);
        open(c.tag);
        if (c.withoutApple) {
            table.setFilter([](const dbase::RecordView& r) { return r.text(0) != "apple"; });
        }
        table.moveTo(1);
        // findNext searches the rows after the given one (-1 starts at the top) and returns a row,
        // or a negative value when nothing matches.
        EXPECT_EQ(nameAt(table.findNext(c.after, table.compile(containing(c.text)))), c.found);
        EXPECT_EQ(table.position(), 1); // the cursor stays
        table.setFilter({});
        table.close();
    }
}

TEST_F(TableSearch, FindNextSeesPendingEditsAndBulkAppends) {
    open("BYNAME");
    table.first();
    table.edit();
    table.setFieldText(0, "cherry"); // was apple
    // The match is found on the row still being edited, before any post.
    EXPECT_EQ(nameAt(table.findNext(-1, table.compile(containing("cherry")))), "cherry");

    table.beginBulk();
    // Inside a bulk the appended date, with QTY 9, can already be searched, and a plain lambda
    // serves as the test.
    appendTexts(table, {"date", "9"});
    const auto nine = [](const dbase::RecordView& r) { return r.number(1) == 9.0; };
    EXPECT_EQ(nameAt(table.findNext(-1, nine)), "date");
    table.endBulk();
}

} // namespace
