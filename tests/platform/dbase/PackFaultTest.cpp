#include "TableTestSupport.h"

#include "platform/dbase/DatabaseError.h"
#include "support/FaultInjection.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using dbase::DatabaseError;
using dbase::Table;
using namespace tabletest;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// An exclusive table of a, b, c, d with b deleted, so that a pack has a record to drop.
class PackFault : public ::testing::TestWithParam<testsupport::FaultCase> {
protected:
    void SetUp() override {
        Table::create(dir.file("T.DBF"), smallFields());
        openTable(table, dir.path(), "T", true);
        for (const char* name : {"a", "b", "c", "d"}) {
            appendTexts(table, {name, "1"});
        }
        table.moveTo(1);
        table.deleteRecord();
    }

    // The message of the pack that the fault stopped.
    std::string failedPack() {
        const fileio::ScopedFault fault(GetParam().plan);
        try {
            table.pack();
        } catch (const DatabaseError& error) {
            return error.what();
        }
        ADD_FAILURE() << "the pack was reported as done";
        return {};
    }

    TempFolder dir;
    Table table;
};

class PackFaultKeepsTheTable : public PackFault {};

TEST_P(PackFaultKeepsTheTable, WholeAndReportsTheReason) {
    const std::string before = readAll(table.path());
    const std::string message = failedPack();
    EXPECT_THAT(message, HasSubstr("T.DBF"));
    EXPECT_THAT(message, HasSubstr(GetParam().reason()));
    EXPECT_EQ(readAll(table.path()), before);
    EXPECT_THAT(testsupport::FileNamesIn(dir.path()), ElementsAre("T.DBF"));
    table.close();

    openTable(table, dir.path(), "T", true);
    EXPECT_EQ(table.info().physicalRecords, 4u);
    EXPECT_THAT(column(table, 0), ElementsAre("a", "c", "d"));
    table.pack(); // the failure left nothing in the way of the next attempt
    EXPECT_EQ(table.info().physicalRecords, 3u);
}

INSTANTIATE_TEST_SUITE_P(Faults, PackFaultKeepsTheTable,
                         ::testing::Values(testsupport::shortWriteOn("T.DBF"),
                                           testsupport::failedSyncOn("T.DBF"),
                                           testsupport::failedRenameOn("T.DBF"),
                                           testsupport::fullDiskOn("T.DBF")),
                         testsupport::FaultName());

class PackFaultNamesTheTable : public PackFault {};

TEST_P(PackFaultNamesTheTable, ByItsPath) {
    EXPECT_THAT(failedPack(), HasSubstr(table.path()));
}

INSTANTIATE_TEST_SUITE_P(Faults, PackFaultNamesTheTable,
                         ::testing::Values(testsupport::failedSyncOn("T.DBF"),
                                           testsupport::failedRenameOn("T.DBF")),
                         testsupport::FaultName());

} // namespace
