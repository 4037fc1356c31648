// What a run that dies in the middle of a change leaves behind, and what the next open makes
// of it: a read-only open reads the counted records and changes nothing; the first writable
// open mends the file and says so.
#include "TableTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <random>
#include <set>
#include <thread>

using dbase::Table;
using namespace tabletest;
using ::testing::HasSubstr;

namespace {

// Header byte 14: set while the index file lacks changes made to the records.
constexpr std::size_t IndexBehindByte = 14;

unsigned u16At(const std::string& bytes, std::size_t at) {
    return static_cast<unsigned char>(bytes[at]) | (static_cast<unsigned char>(bytes[at + 1]) << 8);
}

unsigned u32At(const std::string& bytes, std::size_t at) {
    return u16At(bytes, at) | (u16At(bytes, at + 2) << 16);
}

// The file holds the records its header counts and one end marker, nothing more.
void expectCountedRecordsAndMarker(const std::string& dbf) {
    const std::size_t end = u16At(dbf, 8) + std::size_t{u32At(dbf, 4)} * u16At(dbf, 10);
    ASSERT_EQ(dbf.size(), end + 1);
    EXPECT_EQ(dbf.back(), '\x1A');
}

// The index a full rebuild writes from the same records.
std::string rebuiltIndex(const TempFolder& dir) {
    Table table;
    openTable(table, dir.path(), "T", true);
    table.regenerateIndexes();
    table.close();
    return readAll(dir.file("T.MDX"));
}

TEST(CrashRecovery, AnUnfinishedAppendIsDiscardedByTheFirstWritableOpenOnly) {
    // Tails in place of the end marker after the two counted records, from a whole record.
    struct Case {
        const char* what;
        std::function<std::string(const std::string&)> tail;
    };
    const Case cases[] = {
        {"part of a record", [](const std::string& r) { return r.substr(0, 20); }},
        {"a whole record and its end marker", [](const std::string& r) { return r + "\x1A"; }},
        {"a whole record without the marker", [](const std::string& r) { return r; }},
        {"a record and a half", [](const std::string& r) { return r + r.substr(0, 9); }},
        {"one stray byte", [](const std::string&) { return std::string("x"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        Table::create(dir.file("T.DBF"), smallFields());
        Table table;
        openTable(table, dir.path(), "T");
        appendTexts(table, {"a", "1"});
        appendTexts(table, {"b", "2"});
        table.close();
        const std::string sound = readAll(dir.file("T.DBF"));
        std::string record(u16At(sound, 10), ' ');
        record.replace(1, 4, "torn");
        const std::string tail = c.tail(record);
        const std::string left = sound.substr(0, sound.size() - 1) + tail;
        writeAll(dir.file("T.DBF"), left);

        openTable(table, dir.path(), "T", false, true);
        EXPECT_EQ(column(table, 0), (std::vector<std::string>{"a", "b"}));
        EXPECT_EQ(table.info().repairNote, "");
        table.close();
        EXPECT_EQ(readAll(dir.file("T.DBF")), left);

        openTable(table, dir.path(), "T");
        EXPECT_THAT(table.info().repairNote,
                    HasSubstr(std::to_string(tail.size()) + " bytes after record 2"));
        EXPECT_EQ(column(table, 0), (std::vector<std::string>{"a", "b"}));
        table.close();
        EXPECT_EQ(readAll(dir.file("T.DBF")), sound);

        openTable(table, dir.path(), "T");
        EXPECT_EQ(table.info().repairNote, "");
    }
}

TEST(CrashRecovery, AnIndexThatLacksADeadRunsChangesIsRebuiltByTheNextWritableOpen) {
    TempFolder dir;
    Table::create(dir.file("T.DBF"), smallFields());
    Table table;
    openTable(table, dir.path(), "T");
    for (const char* name : {"pear", "fig", "apple"}) {
        appendTexts(table, {name});
    }
    table.addIndex("BYNAME", "UPPER(NAME)");
    table.close();

    pid_t child = runChild([&] {
        Table dying;
        openTable(dying, dir.path(), "T");
        appendTexts(dying, {"kiwi"});
        dying.first();
        dying.edit();
        dying.setFieldText(0, "banana"); // was pear
        dying.post();
        ::raise(SIGKILL); // before the close that writes the index
        return 0;
    });
    EXPECT_EQ(waitFor(child), -1);
    const std::string dbf = readAll(dir.file("T.DBF"));
    const std::string mdx = readAll(dir.file("T.MDX"));
    ASSERT_EQ(dbf[IndexBehindByte], 1);

    table.setIndexName("BYNAME");
    openTable(table, dir.path(), "T", false, true);
    EXPECT_EQ(column(table, 0), (std::vector<std::string>{"apple", "banana", "fig", "kiwi"}));
    table.close();
    EXPECT_EQ(readAll(dir.file("T.DBF")), dbf);
    EXPECT_EQ(readAll(dir.file("T.MDX")), mdx);

    openTable(table, dir.path(), "T");
    EXPECT_THAT(table.info().repairNote, HasSubstr("rebuilt"));
    EXPECT_EQ(column(table, 0), (std::vector<std::string>{"apple", "banana", "fig", "kiwi"}));
    table.close();
    EXPECT_EQ(readAll(dir.file("T.DBF"))[IndexBehindByte], 0);
    const std::string repaired = readAll(dir.file("T.MDX"));
    EXPECT_NE(repaired, mdx);
    EXPECT_EQ(repaired, rebuiltIndex(dir));
}

// Writers killed at random moments while they append and edit under a tag whose keys the
// edits change. Every post that returned is in the table, and after the next writable open the
// file holds exactly its counted records and an index equal to a full rebuild.
TEST(CrashRecovery, WritersKilledAtRandomLeaveATableTheNextOpenMends) {
    const unsigned seed = std::random_device()();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    TempFolder dir;
    Table::create(dir.file("T.DBF"), smallFields());
    Table table;
    openTable(table, dir.path(), "T");
    appendTexts(table, {"first", "0"});
    table.addIndex("BYQTY", "STR(QTY,6)+NAME");
    table.close();

    std::set<std::string> posted = {"first"};
    for (int trial = 0; trial < 30; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        int report[2];
        ASSERT_EQ(::pipe(report), 0);
        std::string prefix = "t"; // appended to: GCC 12 at -O3 warns falsely on "t" + a temporary
        prefix += std::to_string(trial) + "-";
        pid_t child = runChild([&] {
            ::close(report[0]);
            Table writer;
            openTable(writer, dir.path(), "T");
            for (int i = 0;; ++i) {
                appendTexts(writer, {prefix + std::to_string(i), std::to_string(i % 97)});
                writer.moveTo(i % writer.recordCount());
                writer.edit();
                writer.setFieldNumber(1, i % 89);
                writer.post();
                (void)!::write(report[1], &i, sizeof i);
            }
            return 0;
        });
        ::close(report[1]);
        int number = -1;
        ASSERT_EQ(::read(report[0], &number, sizeof number), static_cast<ssize_t>(sizeof number));
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
        ::kill(child, SIGKILL);
        while (::read(report[0], &number, sizeof number) == sizeof number) {
        }
        ::close(report[0]);
        waitFor(child);
        for (int i = 0; i <= number; ++i) {
            posted.insert(prefix + std::to_string(i));
        }

        const std::string dbf = readAll(dir.file("T.DBF"));
        openTable(table, dir.path(), "T", false, true);
        EXPECT_EQ(table.info().physicalRecords, u32At(dbf, 4));
        table.close();
        EXPECT_EQ(readAll(dir.file("T.DBF")), dbf);

        openTable(table, dir.path(), "T");
        const std::vector<std::string> names = column(table, 0);
        table.close();
        const std::set<std::string> present(names.begin(), names.end());
        for (const std::string& name : posted) {
            EXPECT_TRUE(present.count(name)) << name << " was posted";
        }
        const std::string mended = readAll(dir.file("T.DBF"));
        expectCountedRecordsAndMarker(mended);
        EXPECT_EQ(mended[IndexBehindByte], 0);
        const std::string mdx = readAll(dir.file("T.MDX"));
        EXPECT_EQ(mdx, rebuiltIndex(dir));
    }
}

} // namespace
