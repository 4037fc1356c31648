/*
 * Checks the functions that inspect a DBF without an open Table: readTableStructure, tableInUse
 * and clearProductionIndexFlag. The fixture builds T.DBF with two records and a BYNAME tag through
 * an exclusive Table that closes when SetUp returns. Each test then compares what a probe reports
 * or writes against a Table opened on the same file. Refusals must carry the same message that
 * opening the table gives. Locks are checked across handles in this process and in a forked child,
 * and injected disk faults check that a failed flag write names the file and the reason.
 */
#include "TableTestSupport.h"

#include "platform/dbase/TableProbe.h"
#include "support/FaultInjection.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ctime>
#include <sys/stat.h>

using dbase::DatabaseError;
using dbase::Table;
using namespace tabletest;
using ::testing::HasSubstr;

namespace {

// T.DBF with two records and a tag, so header byte 28 is set.
class TableProbe : public ::testing::Test {
protected:
    // The local table goes out of scope when SetUp returns, so every test starts with the file
    // unused and with byte 28 set by the tag.
    void SetUp() override {
        Table::create(path, smallFields());
        Table table;
        openTable(table, dir.path(), "T", true);
        appendTexts(table, {"pear", "3"});
        appendTexts(table, {"apple", "5"});
        table.addIndex("BYNAME", "UPPER(NAME)");
    }

    TempFolder dir;
    // dir is declared first, so it is constructed before this initializer asks it for a file name.
    std::string path = dir.file("T.DBF");
};

TEST_F(TableProbe, StructureComesFromTheHeaderAlone) {
    Table table;
    openTable(table, dir.path(), "T", false, true);
    // The structure is read while a read-only Table holds the file; each field's name, type, size,
    // decimals and offset must match field by field.
    const dbase::TableStructure structure = dbase::readTableStructure(path);
    ASSERT_EQ(structure.fields.size(), table.fields().size());
    for (std::size_t i = 0; i < structure.fields.size(); ++i) {
        EXPECT_EQ(structure.fields[i].def.name, table.fields()[i].def.name);
        EXPECT_EQ(structure.fields[i].def.type, table.fields()[i].def.type);
        EXPECT_EQ(structure.fields[i].def.length, table.fields()[i].def.length);
        EXPECT_EQ(structure.fields[i].def.decimals, table.fields()[i].def.decimals);
        EXPECT_EQ(structure.fields[i].offset, table.fields()[i].offset);
    }
    const dbase::TableInfo info = table.info();
    EXPECT_EQ(structure.version, info.version);
    EXPECT_EQ(structure.lastUpdate, info.lastUpdate);
    // The two records appended in SetUp.
    EXPECT_EQ(structure.headerRecordCount, 2u);
    EXPECT_EQ(structure.headerLength, info.headerLength);
    EXPECT_EQ(structure.recordLength, info.recordLength);
    EXPECT_EQ(structure.languageDriver, 0x57);
    // The flag comes from byte 28, which the tag added in SetUp set.
    EXPECT_TRUE(structure.productionIndexFlag);
    EXPECT_FALSE(structure.readOnlyFormat);

    // A table still being written: the header counts a million records the file does not hold
    // yet. Reading the structure never goes near the records.
    std::string growing = readAll(path).substr(0, static_cast<std::size_t>(info.headerLength));
    // Bytes 4 to 6 of the header hold the record count, low byte first: 0x0F4240 is the 1000000
    // checked below, while the copy holds only the header and no records.
    growing[4] = 0x40;
    growing[5] = 0x42;
    growing[6] = 0x0F;
    writeAll(dir.file("GROWING.DBF"), growing);
    const dbase::TableStructure partial = dbase::readTableStructure(dir.file("GROWING.DBF"));
    EXPECT_EQ(partial.headerRecordCount, 1000000u);
    ASSERT_EQ(partial.fields.size(), structure.fields.size());
    EXPECT_EQ(partial.fields.back().def.name, "PRICE");
}

TEST_F(TableProbe, StructureIsRefusedWithTheMessageOpenGives) {
    const std::string good = readAll(path);
    // Returns a copy of the good file with one byte replaced.
    auto with = [&](std::size_t at, char value) {
        std::string bytes = good;
        bytes[at] = value;
        return bytes;
    };
    struct Case {
        const char* what;
        std::optional<std::string> bytes; // none: no file at all
        const char* message;
    };
    // Byte 0 is the version, byte 10 begins the record length, and 32 + 11 is the type byte of the
    // first field descriptor.
    const Case cases[] = {
        {"missing", std::nullopt, "Table does not exist: "},
        {"text", std::string("name,qty\npear,3\n"), "Not a dBase table: "},
        {"unknown version", with(0, 0x05), "Not a dBase table: "},
        {"record length", with(10, 40), "Damaged table "},
        {"unknown type", with(32 + 11, 'X'), "unsupported field type 'X' in "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = dir.file("BAD.DBF");
        // Removes the previous case's file, so the missing case really finds none.
        std::remove(file.c_str());
        if (c.bytes) {
            writeAll(file, *c.bytes);
        }
        std::string refused;
        try {
            dbase::readTableStructure(file);
            ADD_FAILURE() << "read";
        } catch (const DatabaseError& error) {
            refused = error.what();
        }
        // The fixed text is followed directly by the full path.
        EXPECT_THAT(refused, HasSubstr(c.message + file));
        Table table;
        try {
            // Opening the same file read-only must fail with exactly the text that
            // readTableStructure gave.
            openTable(table, dir.path(), "BAD.DBF", false, true);
            ADD_FAILURE() << "opened";
        } catch (const DatabaseError& error) {
            EXPECT_EQ(refused, error.what());
        }
    }
}

TEST_F(TableProbe, InUseFollowsTheLocksOfEveryKindOfOpen) {
    // A file that does not exist and a file nobody has open both report that they are free.
    EXPECT_FALSE(dbase::tableInUse(dir.file("NONE.DBF")));
    EXPECT_FALSE(dbase::tableInUse(path));
    struct Holder {
        bool exclusive;
        bool readOnly;
    };
    // Every mix of exclusive and read-only counts as use; each holder closes at the end of its
    // pass through the loop.
    for (Holder h :
         {Holder{false, false}, Holder{false, true}, Holder{true, false}, Holder{true, true}}) {
        Table holder;
        openTable(holder, dir.path(), "T", h.exclusive, h.readOnly);
        EXPECT_TRUE(dbase::tableInUse(path)) << h.exclusive << h.readOnly;
    }
    // The test takes no lock that outlives it.
    EXPECT_FALSE(dbase::tableInUse(path));
    Table table;
    openTable(table, dir.path(), "T", true);
    table.close();

    // ready tells the parent that the child holds its read-only open; release keeps the child, and
    // its lock, alive until the parent has checked.
    int ready[2];
    int release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    pid_t child = runChild([&] {
        Table other;
        openTable(other, dir.path(), "T", false, true);
        char byte = 1;
        (void)!::write(ready[1], &byte, 1);
        (void)!::read(release[0], &byte, 1);
        return 0;
    });
    char byte = 0;
    // Blocks until the child has opened the table.
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    EXPECT_TRUE(dbase::tableInUse(path));
    (void)!::write(release[1], &byte, 1);
    EXPECT_EQ(waitFor(child), 0);
    // Once the child has exited, its lock is gone.
    EXPECT_FALSE(dbase::tableInUse(path));
    for (int fd : {ready[0], ready[1], release[0], release[1]}) {
        ::close(fd);
    }
}

TEST_F(TableProbe, ClearingTheIndexFlagChangesByte28OfADbaseTableAndNothingElse) {
    const std::string before = readAll(path);
    ASSERT_EQ(before[28], 1);
    // Afterwards only byte 28 differs from the file as it was before.
    dbase::clearProductionIndexFlag(path);
    std::string expected = before;
    expected[28] = 0;
    EXPECT_EQ(readAll(path), expected);

    // A missing file is not an error, and the call does not create it.
    dbase::clearProductionIndexFlag(dir.file("NONE.DBF"));
    EXPECT_FALSE(fs::exists(dir.file("NONE.DBF")));

    auto flagged = [&](std::size_t at, char value) {
        std::string bytes = before;
        bytes[at] = value;
        return bytes;
    };
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Each of these files must be left byte for byte as it was.
    const Case untouched[] = {
        {"text that is long enough to have a byte 28 somewhere in it", ""},
        {"FoxPro, where byte 28 holds other flags", flagged(0, static_cast<char>(0xF5))},
        {"damaged descriptors", flagged(10, 40)},
    };
    for (const Case& c : untouched) {
        // An empty bytes member means the description text itself is the file's content.
        const std::string bytes = c.bytes.empty() ? std::string(c.what) : c.bytes;
        writeAll(dir.file("OTHER.DBF"), bytes);
        dbase::clearProductionIndexFlag(dir.file("OTHER.DBF"));
        EXPECT_EQ(readAll(dir.file("OTHER.DBF")), bytes) << c.what;
    }

    // The flagged file is restored first, so the exclusive holder below is the only reason the
    // flag stays set.
    writeAll(path, before);
    {
        Table holder;
        openTable(holder, dir.path(), "T", true, true);
        dbase::clearProductionIndexFlag(path);
        EXPECT_EQ(readAll(path), before) << "a table held exclusively is left alone";
    }
}

TEST_F(TableProbe, AFailedWriteOfTheIndexFlagNamesTheFileAndTheReason) {
    for (const testsupport::FaultCase& fault :
         {testsupport::fullDiskOn("T.DBF"), testsupport::failedSyncOn("T.DBF")}) {
        // The fault is armed for one pass of the loop; fired() confirms that the write actually
        // reached the injected failure.
        const fileio::ScopedFault armed(fault.plan);
        try {
            dbase::clearProductionIndexFlag(path);
            ADD_FAILURE() << fault.name << " was not reported";
        } catch (const DatabaseError& error) {
            EXPECT_THAT(error.what(), HasSubstr(path)) << fault.name;
            EXPECT_THAT(error.what(), HasSubstr(fault.reason())) << fault.name;
        }
        EXPECT_TRUE(armed.fired()) << fault.name;
    }
}

} // namespace
