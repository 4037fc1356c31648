/*
 * Tests moving a version 2 table's items into the item table at start-up. A good run appends each
 * old item after the existing ones, keeps a byte copy of the table as it was, removes the stale
 * index, retires the old file as H2LOG.BAK and leaves no journal or work file. Injected write,
 * sync and rename failures must leave both files byte for byte as they were, so the next start
 * converts cleanly. Child processes killed at spread moments check that a later start still ends
 * with every item exactly once. makeFiles builds the starting files and convertAsAtStart repeats
 * the start-up steps.
 */
#include "model/Conversion.h"

#include "model/ItemTable.h"
#include "model/SafetyCopy.h"
#include "support/FaultInjection.h"
#include "support/OldReleaseTables.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using model::OldRelease;

// Whole file contents, for byte-for-byte comparisons.
std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Opens the table read-only and lists column 0 of each record in record order.
std::vector<std::string> itemsIn(const std::string& path) {
    dbase::Table table;
    table.setDatabaseName(fs::path(path).parent_path().string());
    table.setTableName(fs::path(path).filename().string());
    table.setReadOnly(true);
    table.open();
    std::vector<std::string> items;
    for (table.first(); !table.eof(); table.next())
        items.push_back(table.current().utf8Text(0));
    return items;
}

struct ConversionFiles {
    std::string table;
    std::string old;

    // What a start of the program does with the old file: settle, recognise, convert.
    void convertAsAtStart() const {
        // An interrupted conversion is settled first, so the existence and format checks after it
        // see the files as that step leaves them.
        model::finishInterruptedConversion(old);
        if (!fs::exists(old) || !model::CheckDBaseFormatV2(old))
            return;
        const model::OldReleaseContent content =
            model::readOldRelease(OldRelease::Version2, old, model::DisplayFormats{});
        model::appendConvertedItems(table, old, content.items);
    }
};

// The item table and the old table sit side by side in one folder.
ConversionFiles filesIn(const std::string& folder) {
    return {folder + "/MASTER.DBF", folder + "/H2LOG.DBF"};
}

// An item table holding "kept", with an index, and a version 2 table of `count` items named
// "old 1", "old 2", ...
ConversionFiles makeFiles(const std::string& folder, int count = 3) {
    const ConversionFiles files = filesIn(folder);
    dbase::Table::create(files.table, model::itemTableFieldDefs());
    dbase::Table items;
    items.setDatabaseName(folder);
    items.setTableName("MASTER.DBF");
    items.open();
    items.insert();
    items.setFieldText(0, "kept");
    items.post();
    // The tag lets the test check that the index is removed once the table changes under it.
    items.addIndex("NewIndex", "Upper(Item)");
    items.close();
    std::vector<oldrelease::OldRecord> records;
    for (int i = 1; i <= count; ++i)
        records.push_back({{{"Item", "old " + std::to_string(i)}}});
    oldrelease::makeOldTable(files.old, oldrelease::oldFields(OldRelease::Version2), records);
    return files;
}

TEST(ConversionTest, ItemsArriveOnceAndTheOldFileIsKeptAsBak) {
    testsupport::TempFolder folder("conversion");
    const ConversionFiles files = makeFiles(folder.path());
    const std::string before = bytesOf(files.table);

    files.convertAsAtStart();

    EXPECT_EQ(itemsIn(files.table), (std::vector<std::string>{"kept", "old 1", "old 2", "old 3"}));
    EXPECT_FALSE(fs::exists(files.old));
    EXPECT_TRUE(fs::exists(folder.file("H2LOG.BAK")));
    // The copy holds the table exactly as it was before the items were appended.
    EXPECT_EQ(bytesOf(folder.file(std::string("MASTER") + model::ConversionCopySuffix)), before);
    // The index no longer matched the table: it is made anew at the next open.
    EXPECT_FALSE(fs::exists(folder.file("MASTER.MDX")));
    EXPECT_FALSE(fs::exists(model::conversionJournalPath(files.old)));
    EXPECT_FALSE(fs::exists(model::conversionWorkPath(files.table)));
    EXPECT_TRUE(model::CheckDBaseFormat(files.table));

    // A second start finds nothing more to convert.
    files.convertAsAtStart();
    EXPECT_EQ(itemsIn(files.table).size(), 4u);
}

TEST(ConversionTest, AFailurePartWayLeavesTheTableAndTheOldFileAsTheyWere) {
    // A short write on the file whose name contains ".converting", a failed sync on
    // ".converting.DBF", and a rename into MASTER.DBF failing with EXDEV.
    const std::vector<testsupport::FaultCase> faults = {
        testsupport::shortWriteOn(".converting"),
        testsupport::failedSyncOn(".converting.DBF"),
        {"FailedRename", fileio::FaultPlan::failedRename(EXDEV).on("MASTER.DBF")},
    };
    for (const testsupport::FaultCase& fault : faults) {
        SCOPED_TRACE(fault.name);
        testsupport::TempFolder folder("conversion-fault");
        const ConversionFiles files = makeFiles(folder.path(), 50);
        const std::string table = bytesOf(files.table);
        const std::string old = bytesOf(files.old);
        {
            const fileio::ScopedFault armed(fault.plan);
            EXPECT_ANY_THROW(files.convertAsAtStart());
            // fired shows that the conversion reached the fault, so the failure came from it.
            EXPECT_TRUE(armed.fired());
        }
        EXPECT_EQ(bytesOf(files.table), table);
        EXPECT_EQ(bytesOf(files.old), old);
        EXPECT_FALSE(fs::exists(model::conversionJournalPath(files.old)));
        EXPECT_FALSE(fs::exists(model::conversionWorkPath(files.table)));
        // The next start converts them, once.
        files.convertAsAtStart();
        EXPECT_EQ(itemsIn(files.table).size(), 51u);
    }
}

// The program killed at any moment of a conversion: the next start ends with every old item in
// the table exactly once and the old file retired.
TEST(ConversionKillTest, TheNextStartConvertsExactlyOnce) {
    testsupport::TempFolder folder("conversion-kill");
    const std::string templates = folder.file("templates");
    fs::create_directories(templates);
    // 3000 items make the conversion last long enough for kills to land part way through.
    makeFiles(templates, 3000);
    const auto runInChild = [](const ConversionFiles& files) {
        // The child converts and leaves with _exit, 0 on success and 2 on any exception, so it
        // runs no exit handlers or destructors from the parent's test run.
        const pid_t child = ::fork();
        if (child == 0) {
            try {
                files.convertAsAtStart();
            } catch (...) {
                ::_exit(2);
            }
            ::_exit(0);
        }
        return child;
    };

    // How long a whole conversion takes here, so that the kills spread over all of it.
    const std::string timed = folder.file("timed");
    fs::copy(templates, timed);
    const ConversionFiles timedFiles = filesIn(timed);
    const auto start = std::chrono::steady_clock::now();
    int status = 0;
    ::waitpid(runInChild(timedFiles), &status, 0);
    const auto whole = std::chrono::steady_clock::now() - start;
    // The timed run must have finished cleanly for its duration to mean anything.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    constexpr int Trials = 24;
    for (int trial = 0; trial < Trials; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        const std::string run = folder.file("run" + std::to_string(trial));
        fs::copy(templates, run);
        const ConversionFiles files = filesIn(run);
        const pid_t child = runInChild(files);
        // Trial t waits t/24 of a whole run, so trial 0 kills at once and trial 23 near the end.
        std::this_thread::sleep_for(whole * trial / Trials);
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);

        // The parent acts as the next start of the program.
        files.convertAsAtStart();

        const std::vector<std::string> items = itemsIn(files.table);
        // One kept item plus 3000 old ones, with the first and last old items checking order and
        // that nothing was cut off.
        ASSERT_EQ(items.size(), 3001u);
        EXPECT_EQ(items[1], "old 1");
        EXPECT_EQ(items.back(), "old 3000");
        EXPECT_FALSE(fs::exists(files.old));
        EXPECT_TRUE(fs::exists(run + "/H2LOG.BAK"));
        fs::remove_all(run);
    }
}

} // namespace
