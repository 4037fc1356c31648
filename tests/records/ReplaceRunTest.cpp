// The walk of search and replace over a small item table: the exact records changed, deleted
// records untouched, the questions and their four answers, and an engine error part way.

#include "records/ReplaceRun.h"

#include "model/ItemTable.h"
#include "platform/fileio/FaultInjection.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <iterator>

namespace {

constexpr int Item = 0, Brand = 1;

class ReplaceRun : public testing::Test {
protected:
    void SetUp() override { fill(); }

    // In record order: the third is deleted. The table is left open for the run, exclusively.
    void fill() {
        table.close();
        table.setReadOnly(false);
        dbase::Table::create(folder.file("HOME.DBF"), model::itemTableFieldDefs());
        open();
        const std::vector<std::pair<const char*, const char*>> items = {
            {"TV", "Sony"},   {"Radio", "SONY"},       {"Old", "sony"},
            {"Hifi", "sony"}, {"Camera", "Sony Corp"}, {"Lamp", ""},
        };
        for (const auto& [item, brand] : items) {
            table.insert();
            table.setFieldText(Item, item);
            table.setFieldText(Brand, brand);
            table.post();
        }
        table.moveTo(2);
        table.deleteRecord();
    }

    void open() {
        table.setDatabaseName(folder.path());
        table.setTableName("HOME.DBF");
        table.setExclusive(true);
        table.open();
    }

    // The brand of every live record in record order, read from a fresh open.
    std::vector<std::string> brands() {
        table.close();
        table.setExclusive(false);
        table.setReadOnly(true);
        table.open();
        std::vector<std::string> result;
        for (int row = 0; row < table.recordCount(); ++row)
            result.push_back(table.recordAt(row).text(Brand));
        table.close();
        return result;
    }

    records::ReplacePlan brandPlan(const char* from, const char* to) {
        records::ReplacePlan plan;
        plan.field = Brand;
        plan.sought = std::string(from);
        plan.replacement = std::string(to);
        return plan;
    }

    testsupport::TempFolder folder{"replace-run"};
    dbase::Table table;
};

TEST_F(ReplaceRun, ChangesWholeValuesInCapitalsAndLeavesDeletedRecords) {
    records::ReplaceCounts counts;
    EXPECT_TRUE(records::replaceAll(table, brandPlan("sony", "Sony"), {}, counts));
    EXPECT_EQ(counts.processed, 5u);
    EXPECT_EQ(counts.found, 3u);
    EXPECT_EQ(counts.changed, 3u);
    EXPECT_EQ(brands(), (std::vector<std::string>{"Sony", "Sony", "Sony", "Sony Corp", ""}));
    // The deleted record keeps its value.
    std::ifstream file(folder.file("HOME.DBF"), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), {});
    EXPECT_NE(bytes.find("*Old"), std::string::npos);
    EXPECT_NE(bytes.find("sony"), std::string::npos);
}

TEST_F(ReplaceRun, EmptySearchFindsEmptyFields) {
    records::ReplaceCounts counts;
    EXPECT_TRUE(records::replaceAll(table, brandPlan("", "Unknown"), {}, counts));
    EXPECT_EQ(counts.found, 1u);
    EXPECT_EQ(brands().back(), "Unknown");
}

TEST_F(ReplaceRun, AnUnmatchableSearchChangesNothingButCountsEveryRecord) {
    records::ReplacePlan plan = brandPlan("?", "X");
    plan.matchable = false;
    records::ReplaceCounts counts;
    EXPECT_TRUE(records::replaceAll(table, plan, {}, counts));
    EXPECT_EQ(counts.processed, 5u);
    EXPECT_EQ(counts.found, 0u);
}

// Sony (TV), SONY (Radio), sony (Hifi) are asked about in turn.
TEST_F(ReplaceRun, AnswersDecideEachChange) {
    using records::ReplaceAnswer;
    struct Case {
        std::deque<ReplaceAnswer> answers;
        std::vector<std::string> items; // asked about
        std::vector<std::string> brands;
        records::ReplaceCounts counts;
        bool completed;
    };
    const std::vector<Case> cases = {
        {{ReplaceAnswer::No, ReplaceAnswer::Yes, ReplaceAnswer::No},
         {"TV", "Radio", "Hifi"},
         {"Sony", "Sony", "sony", "Sony Corp", ""},
         {5, 3, 1},
         true},
        {{ReplaceAnswer::No, ReplaceAnswer::YesToAll},
         {"TV", "Radio"},
         {"Sony", "Sony", "Sony", "Sony Corp", ""},
         {5, 3, 2},
         true},
        {{ReplaceAnswer::Yes, ReplaceAnswer::Cancel},
         {"TV", "Radio"},
         {"Sony", "SONY", "sony", "Sony Corp", ""},
         {1, 1, 1},
         false},
    };
    for (const Case& c : cases) {
        fill();
        std::deque<ReplaceAnswer> answers = c.answers;
        std::vector<std::string> asked;
        records::ReplaceHooks hooks;
        hooks.confirm = [&](const std::string& item) {
            asked.push_back(item);
            const ReplaceAnswer answer = answers.front();
            answers.pop_front();
            return answer;
        };
        records::ReplaceCounts counts;
        EXPECT_EQ(records::replaceAll(table, brandPlan("SONY", "Sony"), hooks, counts),
                  c.completed);
        EXPECT_EQ(asked, c.items);
        EXPECT_EQ(brands(), c.brands);
        EXPECT_EQ(counts.processed, c.counts.processed);
        EXPECT_EQ(counts.found, c.counts.found);
        EXPECT_EQ(counts.changed, c.counts.changed);
    }
}

// The disk fills up as the second record is written: the first change stays, the second is not
// made, the counters say so and the table is usable afterwards.
TEST_F(ReplaceRun, AnEngineErrorEndsTheBulkRunAndPassesOn) {
    records::ReplaceCounts counts;
    {
        fileio::ScopedFault fault(fileio::FaultPlan::fullDisk().on("HOME.DBF").after(1));
        EXPECT_THROW(records::replaceAll(table, brandPlan("sony", "Sony"), {}, counts),
                     std::exception);
        EXPECT_TRUE(fault.fired());
    }
    EXPECT_EQ(counts.changed, 1u);
    EXPECT_EQ(table.state(), dbase::Table::State::Browse);
    const std::vector<std::string> after = brands();
    EXPECT_EQ(after[0], "Sony");
    EXPECT_EQ(after[1], "SONY");
}

} // namespace
