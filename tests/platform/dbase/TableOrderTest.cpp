/*
 * Checks how a Table orders, hides and keeps records under index tags, using files in a fresh
 * temporary folder for each test. The fixture creates an empty T.DBF with smallFields before every
 * test. Each test opens the file itself, appends rows through fill or appendTexts, adds or selects
 * a tag, and reads the visible order back through column. Tag names are matched without regard to
 * case. The MDX tag directory and header byte 28 are read straight from disk to see what a tag
 * change actually wrote. Several tests reopen the file or use a second handle, so the checks cover
 * what was written to the file and not only the in-memory state.
 */
#include "TableTestSupport.h"

#include "platform/dbase/MdxFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using dbase::DatabaseError;
using dbase::Table;
using namespace tabletest;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// NAME, QTY, WHEN, OK, PRICE
class TableOrder : public ::testing::Test {
protected:
    // Only the empty file is created here; each test opens the member table itself, with the
    // sharing and read-only mode it needs.
    void SetUp() override { Table::create(dir.file("T.DBF"), smallFields()); }

    // Appends one record per inner vector, in vector order, so record order follows the list;
    // values left out of a short row are whatever appendTexts gives them.
    void fill(const std::vector<std::vector<std::string>>& rows) {
        for (const auto& row : rows) {
            appendTexts(table, row);
        }
    }

    // Reads the file from disk on every call rather than asking the table, so it shows the header
    // byte as it was last written.
    char mdxFlag() const { return readAll(dir.file("T.DBF"))[28]; }

    // Holds T.DBF and, once a tag exists, T.MDX; both are created fresh for each test.
    TempFolder dir;
    // One handle that tests open, close and reopen in turn.
    Table table;
};

TEST_F(TableOrder, EqualKeysStayInRecordOrder) {
    openTable(table, dir.path(), "T");
    fill({{"b1"}, {"A2"}, {"a3"}, {"B4"}, {"a5"}});
    // Upper folds case, so the keys are B1, A2, A3, B4, A5; they sort to A2, A3, A5, B1, B4, while
    // the stored text keeps its original case.
    table.addIndex("NewIndex", "Upper(Left(NAME,80))");
    // The tag is selected under a different spelling from the one it was added with; the name
    // matches regardless of case.
    table.setIndexName("NEWINDEX");
    EXPECT_THAT(column(table, 0), ElementsAre("A2", "a3", "a5", "b1", "B4"));
    // A post keeps the order current: the new key lands after its equals.
    appendTexts(table, {"A6"});
    // Position counts from zero: A2, a3 and a5 fill rows 0 to 2, so the new A6 sits at row 3, and
    // the cursor stays on it after the post.
    EXPECT_EQ(table.position(), 3);
    EXPECT_THAT(column(table, 0), ElementsAre("A2", "a3", "a5", "A6", "b1", "B4"));
}

TEST_F(TableOrder, NumbersUnderStrSortAsTheirRightAlignedText) {
    openTable(table, dir.path(), "T");
    fill({{"ten", "10"}, {"minus five", "-5"}, {"blank", ""}, {"three", "3"}});
    // Each key is the number right-aligned in twelve characters, so the tag orders by text, not
    // value: "          10" has a '1' where "           3" still has a space, so ten sorts after
    // three.
    table.addIndex("BYQTY", "STR(QTY,12,0)");
    table.setIndexName("ByQty");
    // "           3" < "          -5": a space sorts before the minus sign.
    EXPECT_THAT(column(table, 0), ElementsAre("blank", "three", "minus five", "ten"));
}

TEST_F(TableOrder, BlankDatesComeFirstUnderDtos) {
    openTable(table, dir.path(), "T");
    fill({{"late", "", "20240101"}, {"none", "", ""}, {"early", "", "19991231"}});
    // DTOS gives each date as year, month and day in eight digits, so text order is date order;
    // UPPER(NAME) only breaks ties between records with the same date.
    table.addIndex("BYDATE", "DTOS(WHEN)+UPPER(NAME)");
    table.setIndexName("BYDATE");
    EXPECT_THAT(column(table, 0), ElementsAre("none", "early", "late"));
}

TEST_F(TableOrder, DeletedRecordsAreInvisibleUntilPackRemovesThem) {
    // The fourth argument asks for exclusive use, which pack requires; the next test shows that a
    // shared open makes pack throw.
    openTable(table, dir.path(), "T", true);
    fill({{"a"}, {"b"}, {"c"}, {"d"}, {"e"}});
    table.addIndex("BYNAME", "UPPER(NAME)");
    table.setIndexName("BYNAME");
    // In BYNAME order the rows are a, b, c, d, e, so row 1 is b.
    table.moveTo(1);
    table.deleteRecord();
    EXPECT_EQ(table.fieldText(0), "c"); // the next visible record
    table.last();
    table.deleteRecord();
    EXPECT_EQ(table.fieldText(0), "d"); // the new last
    EXPECT_EQ(table.recordCount(), 3);
    // With records numbered from 1 in append order, bookmark 2 is the deleted b, and moving to it
    // is refused.
    EXPECT_FALSE(table.gotoBookmark(2));
    // Deleting only marks records: all five are still in the file until pack.
    EXPECT_EQ(table.info().physicalRecords, 5u);
    std::size_t before = readAll(dir.file("T.DBF")).size();

    table.pack();
    // The file shrinks by the two packed records, at 35 bytes each.
    EXPECT_EQ(readAll(dir.file("T.DBF")).size(), before - 2 * 35);
    EXPECT_EQ(table.info().physicalRecords, 3u);
    EXPECT_EQ(table.info().headerRecordCount, 3u);
    EXPECT_THAT(column(table, 0), ElementsAre("a", "c", "d"));
    table.close();

    // A fresh handle shows that the packed file and its tag were written to disk and do not exist
    // only in the closed handle's memory.
    Table reopened;
    openTable(reopened, dir.path(), "T");
    reopened.setIndexName("BYNAME");
    EXPECT_THAT(column(reopened, 0), ElementsAre("a", "c", "d"));
}

TEST_F(TableOrder, PackAndRebuildNeedExclusiveUse) {
    openTable(table, dir.path(), "T");
    // A shared open, which openTable uses by default here, makes both calls throw before anything
    // is changed.
    EXPECT_THROW(table.pack(), DatabaseError);
    EXPECT_THROW(table.regenerateIndexes(), DatabaseError);
}

TEST_F(TableOrder, CursorFollowsPostsAndFilters) {
    openTable(table, dir.path(), "T");
    fill({{"a", "1"}, {"c", "2"}, {"e", "3"}});
    table.addIndex("BYNAME", "NAME");
    table.setIndexName("BYNAME");
    // Under BYNAME the rows are a, c, e; renaming the first to z moves it to the end of the order.
    table.first();
    table.edit();
    table.setFieldText(0, "z");
    table.post();
    EXPECT_EQ(table.position(), 2); // moved with its new key
    EXPECT_EQ(table.fieldText(0), "z");

    // The predicate sees each record; records it rejects are left out of recordCount and
    // navigation.
    table.setFilter([](const dbase::RecordView& r) { return r.text(1) != "9"; });
    EXPECT_EQ(table.recordCount(), 3);
    appendTexts(table, {"b", "9"}); // hidden by the filter: the cursor takes the next row
    EXPECT_EQ(table.recordCount(), 3);
    EXPECT_EQ(table.fieldText(0), "c");
    table.setFilter({});
    // Clearing the filter with an empty function brings back b, which sorts ahead of the current
    // c.
    EXPECT_EQ(table.recordCount(), 4);
    EXPECT_EQ(table.fieldText(0), "c"); // kept across the filter change
    EXPECT_THAT(column(table, 0), ElementsAre("b", "c", "e", "z"));
}

TEST_F(TableOrder, MovingAwayPostsChangedRecordsAndDropsUntouchedOnes) {
    openTable(table, dir.path(), "T");
    fill({{"a"}});
    // insert opens a blank record, which is kept only if something was typed into it before the
    // cursor moves away.
    table.insert();
    table.first(); // nothing typed: nothing appended
    EXPECT_EQ(table.recordCount(), 1);
    table.insert();
    table.setFieldText(0, "b");
    table.first(); // typed: kept
    EXPECT_EQ(table.recordCount(), 2);
    table.edit();
    table.setFieldText(0, "changed");
    table.close(); // closing drops an unposted edit
    // The same handle is reopened after close; the file holds only the two posted names.
    openTable(table, dir.path(), "T");
    EXPECT_THAT(column(table, 0), ElementsAre("a", "b"));
    EXPECT_THROW(table.setFieldText(0, "x"), DatabaseError); // not editing
}

TEST_F(TableOrder, RecordAtServesRowsInAnyDirectionAndSeesEdits) {
    openTable(table, dir.path(), "T");
    constexpr int rows = 9000; // more than one read block
    // The 9000 appends run inside one bulk, and every read starts only after endBulk.
    table.beginBulk();
    for (int i = 0; i < rows; ++i) {
        std::string name = "n"; // appended to: GCC 12 at -O3 warns falsely on "n" + a temporary
        name += std::to_string(i);
        appendTexts(table, {name, std::to_string(i)});
    }
    table.endBulk();
    // Walking backwards from the last row, and then forwards in strides of 7, makes recordAt fetch
    // rows far from the ones it last read.
    for (int row = rows - 1; row >= 0; --row) {
        ASSERT_EQ(table.recordAt(row).text(1), std::to_string(row));
    }
    for (int row = 0; row < rows; row += 7) {
        ASSERT_EQ(table.recordAt(row).text(1), std::to_string(row));
    }
    EXPECT_EQ(table.recordAt(5).text(0), "n5");
    // Without a tag, row order is record order, so row 5 is n5; after the post, recordAt shows the
    // new text for row 5 and leaves row 4 as it was.
    table.moveTo(5);
    table.edit();
    table.setFieldText(0, "edited");
    table.post();
    EXPECT_EQ(table.recordAt(4).text(0), "n4");
    EXPECT_EQ(table.recordAt(5).text(0), "edited");
}

TEST_F(TableOrder, NavigationFlagsOnEmptyAndFullTables) {
    openTable(table, dir.path(), "T");
    table.first();
    EXPECT_TRUE(table.eof());
    EXPECT_TRUE(table.bof());
    // On an empty table first sets both flags, and the position stays -1 with record number 0.
    EXPECT_EQ(table.position(), -1);
    EXPECT_EQ(table.recNo(), 0u);
    fill({{"a"}, {"b"}});
    table.first();
    EXPECT_TRUE(table.bof());
    EXPECT_FALSE(table.eof());
    // From a, the first next reaches b; the second runs past the end, sets eof and leaves b as the
    // current record.
    table.next();
    table.next();
    EXPECT_TRUE(table.eof());
    EXPECT_EQ(table.fieldText(0), "b");
    // The mirror case: two priors from b stop on a with bof set.
    table.prior();
    table.prior();
    EXPECT_TRUE(table.bof());
    EXPECT_EQ(table.fieldText(0), "a");
    // A move past the end stops on the last row, which is row 1 here.
    table.moveTo(99);
    EXPECT_EQ(table.position(), 1);
    EXPECT_EQ(table.recordAt(0).text(0), "a");
    EXPECT_EQ(table.position(), 1); // recordAt does not move
}

TEST_F(TableOrder, TagsPersistAndByte28FollowsTheIndexFile) {
    openTable(table, dir.path(), "T");
    fill({{"b"}, {"a"}});
    // With no tag, byte 28 is 0; adding the first tag writes 1 there and creates T.MDX.
    EXPECT_EQ(mdxFlag(), 0);
    table.addIndex("BYNAME", "UPPER(NAME)");
    EXPECT_EQ(mdxFlag(), 1);
    EXPECT_TRUE(fs::exists(dir.file("T.MDX")));
    // "0" sorts ahead of the uppercase keys A and B, so it comes first once the tag is read back.
    appendTexts(table, {"0"});
    table.close();

    // readMdxDirectory reads the tag list straight from the closed file.
    std::vector<dbase::MdxTagInfo> tags = dbase::readMdxDirectory(dir.file("T.MDX"));
    ASSERT_EQ(tags.size(), 1u);
    EXPECT_EQ(tags[0].name, "BYNAME");

    // The tag is chosen in lower case while the table is closed, and it takes effect when the
    // table opens.
    table.setIndexName("byname");
    table.open();
    EXPECT_THAT(column(table, 0), ElementsAre("0", "a", "b"));
    try {
        // An unknown name must throw; the message carries both the fixed text and the name that
        // was asked for.
        table.setIndexName("NOSUCH");
        ADD_FAILURE();
    } catch (const DatabaseError& error) {
        EXPECT_THAT(error.what(), HasSubstr("Index does not exist."));
        EXPECT_THAT(error.what(), HasSubstr("NOSUCH"));
    }
    EXPECT_THROW(table.deleteIndex("NOSUCH"), DatabaseError);
    // Removing the last tag clears the selection, returns to record order (b, a, 0), resets byte
    // 28 and deletes T.MDX.
    table.deleteIndex("BYNAME");
    EXPECT_EQ(table.indexName(), "");
    EXPECT_THAT(column(table, 0), ElementsAre("b", "a", "0"));
    EXPECT_EQ(mdxFlag(), 0);
    EXPECT_FALSE(fs::exists(dir.file("T.MDX")));
}

TEST_F(TableOrder, FlagWithoutIndexFileOpensWithoutTags) {
    // Sets the flag on a table that has no T.MDX beside it.
    std::string bytes = readAll(dir.file("T.DBF"));
    bytes[28] = 1;
    writeAll(dir.file("T.DBF"), bytes);
    // A shared, read-only open accepts the missing index file and reports no tags.
    openTable(table, dir.path(), "T", false, true);
    EXPECT_TRUE(table.indexTags().empty());
    table.close();
    EXPECT_EQ(mdxFlag(), 1); // a read-only open never writes
    openTable(table, dir.path(), "T");
    // A writable open clears the stale flag.
    EXPECT_EQ(mdxFlag(), 0);
}

// An index file written by another tool, with the given tags over the table's fields.
void writeForeignIndex(const std::string& path, const std::vector<dbase::MdxTagInfo>& infos) {
    // Each tag is written with a key count of zero, so the file holds only tag definitions; the
    // table names the tags' order from their expressions when it opens.
    std::vector<dbase::MdxTagKeys> tags;
    for (const auto& info : infos) {
        dbase::MdxTagKeys keys;
        keys.info = info;
        keys.count = 0;
        keys.entry = [](std::size_t) { return std::pair<const char*, std::uint32_t>("", 0); };
        tags.push_back(keys);
    }
    dbase::writeMdx(path, "T", tags);
}

TEST_F(TableOrder, ForeignTagsAreRebuiltFromTheirExpressions) {
    openTable(table, dir.path(), "T");
    fill({{"b", "1"}, {"c", "1"}, {"a", "1"}, {"b", "2"}});
    table.addIndex("BYNAME", "NAME");
    table.close();
    // The tag holds no keys, yet the open orders by NAME descending, so the order comes from the
    // expression and not from the file's keys.
    dbase::MdxTagInfo descending{"DOWN", "NAME", 'C', 10, true, false, ""};
    writeForeignIndex(dir.file("T.MDX"), {descending});

    table.setIndexName("DOWN");
    table.open();
    EXPECT_THAT(column(table, 0), ElementsAre("c", "b", "b", "a"));
    // The two b records share a key; the one appended first, with QTY 1, comes before the one with
    // QTY 2 even in descending order.
    table.first();
    table.next();
    EXPECT_EQ(table.fieldText(1), "1"); // equal keys in record order
}

TEST_F(TableOrder, TagWithAnUnknownExpressionOnlyOpensReadOnly) {
    openTable(table, dir.path(), "T");
    fill({{"a"}});
    table.addIndex("BYNAME", "NAME");
    table.close();
    dbase::MdxTagInfo good{"BYNAME", "NAME", 'C', 10, false, false, ""};
    // SOUNDEX is an expression this table cannot evaluate, so a writable open refuses the whole
    // file and names both the tag and its expression.
    dbase::MdxTagInfo odd{"ODD", "SOUNDEX(NAME)", 'C', 4, false, false, ""};
    writeForeignIndex(dir.file("T.MDX"), {good, odd});

    try {
        openTable(table, dir.path(), "T");
        ADD_FAILURE() << "writable open accepted";
    } catch (const DatabaseError& error) {
        EXPECT_THAT(error.what(), HasSubstr("ODD"));
        EXPECT_THAT(error.what(), HasSubstr("SOUNDEX(NAME)"));
    }
    // A shared, read-only open accepts the file, lists both tags and lets the usable one be
    // selected; selecting ODD, in any case, still throws and names it.
    openTable(table, dir.path(), "T", false, true);
    EXPECT_EQ(table.recordCount(), 1);
    EXPECT_EQ(table.indexTags().size(), 2u);
    table.setIndexName("BYNAME");
    try {
        table.setIndexName("odd");
        ADD_FAILURE() << "unusable tag selected";
    } catch (const DatabaseError& error) {
        EXPECT_THAT(error.what(), HasSubstr("ODD"));
    }
}

TEST_F(TableOrder, TagWithAConditionOnlyOpensReadOnlyAndThenOrdersEveryRecord) {
    openTable(table, dir.path(), "T");
    fill({{"b", "1"}, {"a", "2"}});
    table.addIndex("BYNAME", "NAME");
    table.close();
    dbase::MdxTagInfo conditional{"SOME", "NAME", 'C', 10, false, false, "QTY > 1"};
    writeForeignIndex(dir.file("T.MDX"), {conditional});
    // The condition QTY > 1 makes a writable open refuse the file.
    EXPECT_THROW(openTable(table, dir.path(), "T"), DatabaseError);
    openTable(table, dir.path(), "T", false, true);
    // Read-only, the condition is not applied: b, with QTY 1, is still ordered together with a.
    table.setIndexName("SOME");
    EXPECT_THAT(column(table, 0), ElementsAre("a", "b"));
}

TEST_F(TableOrder, BulkPostsAreOrderedWhenTheBulkEnds) {
    openTable(table, dir.path(), "T");
    table.addIndex("BYNAME", "NAME");
    table.setIndexName("BYNAME");
    table.beginBulk();
    for (const char* name : {"d", "b", "e", "a", "c"}) {
        appendTexts(table, {name});
    }
    // endBulk puts the five appends into the tag's order at once and leaves the cursor on the last
    // one posted.
    table.endBulk();
    EXPECT_EQ(table.recordCount(), 5);
    EXPECT_EQ(table.fieldText(0), "c"); // on the last posted record
    EXPECT_THAT(column(table, 0), ElementsAre("a", "b", "c", "d", "e"));
    table.close();
    Table reopened;
    // Here the tag is chosen before openTable, the reverse of the order used after pack; both give
    // the sorted rows.
    reopened.setIndexName("BYNAME");
    openTable(reopened, dir.path(), "T");
    EXPECT_THAT(column(reopened, 0), ElementsAre("a", "b", "c", "d", "e"));
}

TEST_F(TableOrder, RefreshSeesRecordsAnotherHandleAppended) {
    openTable(table, dir.path(), "T");
    fill({{"a"}});
    Table other;
    openTable(other, dir.path(), "T");
    appendTexts(other, {"b"});
    other.first();
    other.edit();
    other.setFieldText(0, "A");
    other.post();
    // Another handle's append and edit stay unseen by this handle until it refreshes.
    EXPECT_EQ(table.recordCount(), 1);
    table.refresh();
    EXPECT_THAT(column(table, 0), ElementsAre("A", "b"));
    // An append from this handle also takes in what the other one wrote.
    appendTexts(other, {"c"});
    appendTexts(table, {"d"});
    EXPECT_THAT(column(table, 0), ElementsAre("A", "b", "c", "d"));
}

} // namespace
