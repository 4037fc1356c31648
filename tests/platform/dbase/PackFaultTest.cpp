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

// Every way a safe write can fail, on the table and the new file beside it.
const auto AllFaults =
    ::testing::Values(testsupport::shortWriteOn("T.DBF"), testsupport::failedSyncOn("T.DBF"),
                      testsupport::failedRenameOn("T.DBF"), testsupport::fullDiskOn("T.DBF"));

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

INSTANTIATE_TEST_SUITE_P(Faults, PackFaultKeepsTheTable, AllFaults, testsupport::FaultName());

class PackFaultNamesTheTable : public PackFault {};

TEST_P(PackFaultNamesTheTable, ByItsPath) {
    EXPECT_THAT(failedPack(), HasSubstr(table.path()));
}

INSTANTIATE_TEST_SUITE_P(Faults, PackFaultNamesTheTable, AllFaults, testsupport::FaultName());

// Creating over an existing table: the old one stays whole, and the message names it, never the
// new file that is gone by the time anyone reads it.
class CreateFault : public ::testing::TestWithParam<testsupport::FaultCase> {};

TEST_P(CreateFault, KeepsTheOldTableAndNamesIt) {
    TempFolder dir;
    const std::string path = dir.file("T.DBF");
    Table::create(path, {{"OLD", dbase::FieldType::Character, 3}});
    const std::string before = readAll(path);
    {
        const fileio::ScopedFault fault(GetParam().plan);
        try {
            Table::create(path, smallFields());
            ADD_FAILURE() << "the table was reported as created";
        } catch (const DatabaseError& error) {
            EXPECT_THAT(error.what(), HasSubstr(path + ":"));
            EXPECT_THAT(error.what(), HasSubstr(GetParam().reason()));
        }
        EXPECT_TRUE(fault.fired());
    }
    EXPECT_EQ(readAll(path), before);
    EXPECT_THAT(testsupport::FileNamesIn(dir.path()), ElementsAre("T.DBF"));
}

INSTANTIATE_TEST_SUITE_P(Faults, CreateFault, AllFaults, testsupport::FaultName());

} // namespace
