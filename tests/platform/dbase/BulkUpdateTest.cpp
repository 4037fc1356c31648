// Bulk work: posts written at once and synced once, the orders brought up to them once at the
// end, and the appends of a run that is given up taken back.
#include "TableTestSupport.h"

#include "platform/dbase/DatabaseError.h"
#include "support/FaultInjection.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using dbase::Condition;
using dbase::Table;
using namespace tabletest;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// One Table is reused across the helpers. makeTable closes it, so each test reopens it with the
// flags it needs.
class BulkUpdate : public ::testing::Test {
protected:
    // NAME and QTY of each record, in record order, under the tag BYNAME on UPPER(NAME).
    void makeTable(const std::vector<std::pair<std::string, int>>& records) {
        Table::create(dir.file("T.DBF"), smallFields());
        // Clears the tag left by an earlier pass, since the file is opened before BYNAME exists.
        table.setIndexName("");
        openTable(table, dir.path(), "T", true);
        for (const auto& [name, qty] : records) {
            appendTexts(table, {name, std::to_string(qty)});
        }
        table.addIndex("BYNAME", "UPPER(NAME)");
        table.close();
        // Set after the close, so the next open of the table reads in BYNAME order.
        table.setIndexName("BYNAME");
    }

    // The record numbers of the visible rows, in row order.
    std::vector<std::uint32_t> rowRecords() {
        std::vector<std::uint32_t> recNos;
        // Rows are zero-based positions in the current order, mapped to the record number under
        // each.
        for (int row = 0; row < table.recordCount(); ++row) {
            table.moveTo(row);
            recNos.push_back(table.recNo());
        }
        return recNos;
    }

    // The names in the order a fresh read of the file gives.
    std::vector<std::string> namesAsOpened() {
        // A separate Table reads only what reached the file, not the state held by the fixture's
        // table.
        Table fresh;
        fresh.setIndexName("BYNAME");
        openTable(fresh, dir.path(), "T", false, true);
        return column(fresh, 0);
    }

    TempFolder dir;
    Table table;
};

TEST_F(BulkUpdate, EditedRecordsKeepTheirRowsUntilTheEndAndAreThenPlacedOnce) {
    makeTable({{"b", 1}, {"d", 2}, {"f", 3}, {"h", 4}});
    openTable(table, dir.path(), "T");
    // Only records with QTY below 10 are visible, which at first is all four.
    table.setCriteria({{{Condition::less("QTY", 10.0)}}});
    table.beginBulk();
    std::vector<std::string> visited;
    for (table.first(); !table.eof(); table.next()) {
        visited.push_back(table.fieldText(0));
        table.edit();
        // Reversed: every key changes, and each record would move at once outside bulk work.
        table.setFieldText(0, std::string(1, static_cast<char>('z' - (visited.size() - 1))));
        if (visited.back() == "d") {
            table.setFieldNumber(1, 50); // no longer passes the criteria
        }
        table.post();
    }
    EXPECT_THAT(visited, ElementsAre("b", "d", "f", "h"));
    // The d record, now with QTY 50, still counts until endBulk.
    EXPECT_EQ(table.recordCount(), 4);
    table.endBulk();
    // After endBulk the filter drops y and the rest are sorted once.
    EXPECT_THAT(column(table, 0), ElementsAre("w", "x", "z"));
    table.setFilter({});
    // Clearing the filter shows all four in key order, matching a fresh read.
    EXPECT_THAT(column(table, 0), ElementsAre("w", "x", "y", "z"));
    EXPECT_EQ(column(table, 0), namesAsOpened());
}

TEST_F(BulkUpdate, APostThatKeepsItsKeyKeepsItsPlace) {
    // The same edit is made outside and inside bulk work, and both must leave the row order alone.
    for (const bool bulk : {false, true}) {
        SCOPED_TRACE(bulk ? "in bulk work" : "posted alone");
        makeTable({{"same", 1}, {"apple", 2}, {"same", 3}, {"same", 4}, {"zoo", 5}});
        openTable(table, dir.path(), "T");
        const std::vector<std::uint32_t> before = rowRecords();
        if (bulk) {
            table.beginBulk();
        }
        // BYNAME order is apple, then the three "same" records by record number (1, 3, 4), then
        // zoo.
        table.moveTo(2); // the second "same", record 3
        table.edit();
        table.setFieldNumber(1, 99);
        table.setFieldText(0, "SAME"); // the key is in capitals: unchanged
        table.post();
        if (bulk) {
            table.endBulk();
        }
        EXPECT_EQ(table.recNo(), 3u);
        EXPECT_EQ(rowRecords(), before);
        table.close();
    }
}

TEST_F(BulkUpdate, SyncsOnceAtTheEnd) {
    Table::create(dir.file("T.DBF"), smallFields());
    openTable(table, dir.path(), "T");
    for (int i = 0; i < 5; ++i) {
        appendTexts(table, {"old" + std::to_string(i)});
    }
    // Makes the sync of T.DBF fail. Since it has not fired after five posts and an append, no sync
    // happens before endBulk.
    const fileio::ScopedFault fault(testsupport::failedSyncOn("T.DBF").plan);
    table.beginBulk();
    for (table.first(); !table.eof(); table.next()) {
        table.edit();
        table.setFieldText(0, "new");
        table.post();
    }
    appendTexts(table, {"added"});
    EXPECT_FALSE(fault.fired());
    try {
        // endBulk must report the sync failure as a DatabaseError naming the file.
        table.endBulk();
        ADD_FAILURE() << "the failed sync was not reported";
    } catch (const dbase::DatabaseError& error) {
        EXPECT_THAT(error.what(), HasSubstr("T.DBF"));
    }
    EXPECT_TRUE(fault.fired());
}

TEST_F(BulkUpdate, AWriteFailingPartWayLeavesOrdersThatMatchTheFile) {
    makeTable({{"b", 1}, {"d", 2}, {"f", 3}, {"h", 4}, {"k", 5}});
    openTable(table, dir.path(), "T", true);
    int posted = 0;
    {
        // The index mark, two records, then half of the third.
        const fileio::ScopedFault fault(testsupport::shortWriteOn("T.DBF").plan.after(3));
        table.beginBulk();
        try {
            for (table.first(); !table.eof(); table.next()) {
                table.edit();
                table.setFieldText(0, "x" + table.fieldText(0));
                table.post();
                ++posted;
            }
            ADD_FAILURE() << "the failed write was not reported";
        } catch (const dbase::DatabaseError& error) {
            EXPECT_THAT(error.what(), HasSubstr("T.DBF"));
        }
        // cancel drops the edit that failed, and endBulk still runs so the orders are brought up
        // to date.
        table.cancel();
        table.endBulk();
    }
    // Two posts returned and the third threw, yet the orders must still match a fresh read.
    EXPECT_EQ(posted, 2);
    const std::vector<std::string> names = column(table, 0);
    table.close();
    EXPECT_EQ(names, namesAsOpened()); // the half-written record included
}

TEST_F(BulkUpdate, ClosingInTheMiddleWritesAnIndexThatHoldsTheEdits) {
    makeTable({{"b", 1}, {"d", 2}});
    openTable(table, dir.path(), "T");
    table.beginBulk();
    table.first();
    table.edit();
    table.setFieldText(0, "z");
    table.post();
    // The close comes with bulk work still open, and the index it writes must equal a full
    // rebuild.
    table.close();
    const std::string written = readAll(dir.file("T.MDX"));
    openTable(table, dir.path(), "T", true);
    table.regenerateIndexes();
    table.close();
    EXPECT_EQ(written, readAll(dir.file("T.MDX")));
}

TEST_F(BulkUpdate, ACancelledAppendLeavesTheTableAsItWas) {
    const struct {
        const char* what;
        bool exclusive;
        bool failing;
    } cases[] = {
        {"shared", false, false},
        {"exclusive", true, false},
        {"the disk full part way", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        makeTable({{"pear", 1}, {"fig", 2}});
        std::string dbf = readAll(dir.file("T.DBF"));
        dbf.replace(1, 3, "\x63\x0C\x1F"); // last updated 1999-12-31, so a new date shows
        writeAll(dir.file("T.DBF"), dbf);
        const std::string mdx = readAll(dir.file("T.MDX"));
        // The same appends are made over a shared open, an exclusive open, and a shared open whose
        // writes fail part way.
        openTable(table, dir.path(), "T", c.exclusive);
        table.moveTo(1);
        table.beginBulk();
        try {
            const fileio::ScopedFault fault(
                testsupport::shortWriteOn("T.DBF").plan.after(c.failing ? 12 : 1000));
            for (int i = 0; i < 30; ++i) {
                appendTexts(table, {"new" + std::to_string(i), std::to_string(i)});
            }
            EXPECT_FALSE(c.failing) << "the failed write was not reported";
        } catch (const dbase::DatabaseError&) {
            EXPECT_TRUE(c.failing);
        }
        // cancelBulk must put back both files byte for byte, header date included, before the
        // close and after it.
        table.cancelBulk();
        EXPECT_THAT(column(table, 0), ElementsAre("fig", "pear"));
        EXPECT_EQ(readAll(dir.file("T.DBF")), dbf);
        EXPECT_EQ(readAll(dir.file("T.MDX")), mdx);
        table.close();
        EXPECT_EQ(readAll(dir.file("T.DBF")), dbf);
        EXPECT_EQ(readAll(dir.file("T.MDX")), mdx);
    }
}

// Another Table appends after our two records, so ours cannot be cut off the file's end.
TEST_F(BulkUpdate, OursAreDeletedWhenAnotherRunAppendedAfterThem) {
    makeTable({{"pear", 1}});
    openTable(table, dir.path(), "T");
    Table other;
    openTable(other, dir.path(), "T");
    table.beginBulk();
    appendTexts(table, {"ours1"});
    appendTexts(table, {"ours2"});
    appendTexts(other, {"theirs"});
    // Our two appends are marked deleted instead, as deletedRecords shows, and "theirs" stays.
    table.cancelBulk();
    // refresh picks up the record the other Table appended.
    table.refresh();
    EXPECT_THAT(column(table, 0), ElementsAre("pear", "theirs"));
    EXPECT_EQ(table.info().deletedRecords, 2u);
    other.refresh();
    EXPECT_THAT(column(other, 0), ElementsAre("pear", "theirs"));
}

} // namespace
