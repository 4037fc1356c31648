// The sort tag as a database opens: used as it is, made where it is missing, replaced for a new
// order, and record order when no level is set.

#include "find/SortIndex.h"

#include "model/ItemTable.h"
#include "platform/dbase/MdxFile.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

class SortIndex : public ::testing::Test {
protected:
    void SetUp() override {
        dbase::Table::create(folder.file("ITEMS.DBF"), model::itemTableFieldDefs());
        configure();
        table.open();
        for (const char* item : {"pear", "apple", "fig"}) {
            table.insert();
            table.setFieldText(0, item);
            table.post();
        }
        table.addIndex("OTHER", "Item");
        table.close();
    }

    void configure() {
        table.setDatabaseName(folder.path());
        table.setTableName("ITEMS");
    }

    std::vector<std::string> items() {
        std::vector<std::string> shown;
        for (table.first(); !table.eof(); table.next())
            shown.push_back(table.fieldText(0));
        return shown;
    }

    std::string tagExpression(const std::string& tag) {
        for (const dbase::MdxTagInfo& info : dbase::readMdxDirectory(folder.file("ITEMS.MDX")))
            if (info.name == tag)
                return info.expression;
        return "(none)";
    }

    testsupport::TempFolder folder{"pnhold-sort-index"};
    dbase::Table table;
};

const std::vector<std::string> RecordOrder = {"pear", "apple", "fig"};
const std::vector<std::string> ByItem = {"apple", "fig", "pear"};

TEST_F(SortIndex, ReadsTheTagsExpressionFromTheIndexFile) {
    EXPECT_EQ(find::indexFileTagExpression(folder.file("ITEMS.MDX"), "other"), "Item");
    EXPECT_FALSE(find::indexFileTagExpression(folder.file("ITEMS.MDX"), "NewIndex"));
    EXPECT_FALSE(find::indexFileTagExpression(folder.file("NONE.MDX"), "NewIndex"));
    std::ofstream(folder.file("BROKEN.MDX"), std::ios::binary) << "not an index at all";
    EXPECT_FALSE(find::indexFileTagExpression(folder.file("BROKEN.MDX"), "NewIndex"));
}

// An index file written by another program, or left by a crash, may lack the tag: the start-up
// makes it instead of failing, and keeps the other tags.
TEST_F(SortIndex, AMissingTagIsMadeWhereItShouldBeReused) {
    find::prepareSortIndex(table, "Upper(Left(Item,80))", find::SortIndexChoice::ReuseOrCreate);
    table.open();
    EXPECT_EQ(items(), ByItem);
    EXPECT_EQ(tagExpression("NEWINDEX"), "Upper(Left(Item,80))");
    EXPECT_EQ(tagExpression("OTHER"), "Item");
}

TEST_F(SortIndex, AStartUpReusesTheTagOfItsExpressionAndRemakesAnother) {
    table.open();
    table.addIndex("NewIndex", "UPPER(LEFT(ITEM,80))");
    table.close();
    const auto written = std::filesystem::last_write_time(folder.file("ITEMS.MDX"));
    find::prepareSortIndex(table, "Upper(Left(Item,80))", find::SortIndexChoice::ReuseOrCreate);
    table.open();
    EXPECT_EQ(items(), ByItem);
    table.close();
    EXPECT_EQ(std::filesystem::last_write_time(folder.file("ITEMS.MDX")), written);

    // The settings were changed behind the program's back: the order follows them.
    find::prepareSortIndex(table, "Upper(Left(Category,80))", find::SortIndexChoice::ReuseOrCreate);
    table.open();
    EXPECT_EQ(items(), RecordOrder);
    EXPECT_EQ(tagExpression("NEWINDEX"), "Upper(Left(Category,80))");
}

TEST_F(SortIndex, ARebuildReplacesTheTag) {
    table.open();
    table.addIndex("NewIndex", "Category");
    table.close();
    find::prepareSortIndex(table, "Upper(Left(Item,80))", find::SortIndexChoice::Rebuild);
    table.open();
    EXPECT_EQ(items(), ByItem);
    EXPECT_EQ(tagExpression("NEWINDEX"), "Upper(Left(Item,80))");
}

// Another run holding the table keeps it from being written: a missing tag gives record order,
// an existing one is used whatever it keys.
TEST_F(SortIndex, ATableHeldElsewhereIsNeverWritten) {
    const auto holdAndOpen = [this](find::SortIndexChoice choice) {
        dbase::Table holder;
        holder.setDatabaseName(folder.path());
        holder.setTableName("ITEMS");
        holder.open();
        find::prepareSortIndex(table, "Upper(Left(Item,80))", choice);
        table.open();
        const std::vector<std::string> shown = items();
        table.close();
        return shown;
    };
    for (auto choice :
         {find::SortIndexChoice::KeepExisting, find::SortIndexChoice::ReuseOrCreate}) {
        EXPECT_EQ(holdAndOpen(choice), RecordOrder);
        EXPECT_EQ(tagExpression("NEWINDEX"), "(none)");
    }
    table.open();
    table.addIndex("NewIndex", "Upper(Left(Item,80))+\"x\"");
    table.close();
    for (auto choice :
         {find::SortIndexChoice::KeepExisting, find::SortIndexChoice::ReuseOrCreate}) {
        EXPECT_EQ(holdAndOpen(choice), ByItem);
        EXPECT_EQ(tagExpression("NEWINDEX"), "Upper(Left(Item,80))+\"x\"");
    }
}

TEST_F(SortIndex, NoLevelGivesRecordOrderAndKeepsTheTag) {
    table.open();
    table.addIndex("NewIndex", "Item");
    table.close();
    find::prepareSortIndex(table, "", find::SortIndexChoice::Rebuild);
    table.open();
    EXPECT_EQ(items(), RecordOrder);
    EXPECT_EQ(tagExpression("NEWINDEX"), "Item");
}

} // namespace
