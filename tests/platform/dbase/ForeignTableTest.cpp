// Tables of other programs, read as those programs meant them: every value of every fixture, and
// for each concern the values a caller takes as numbers, dates or Windows-1252.
#include "ForeignFixtures.h"
#include "TableTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using dbase::DatabaseError;
using dbase::Table;
using foreign::Fixture;
using namespace tabletest;
using ::testing::EndsWith;
using ::testing::HasSubstr;

namespace {

// Linear search returning a copy, so a test may change the fixture it gets. A name that matches
// nothing throws, failing the test instead of reading an empty fixture.
Fixture named(const std::vector<Fixture>& fixtures, const std::string& name) {
    for (const Fixture& fixture : fixtures) {
        if (fixture.name == name) {
            return fixture;
        }
    }
    throw std::runtime_error("no fixture " + name);
}

// The fixture's table, open read-only in a folder of its own.
class OpenFixture {
public:
    // The files are written before the open, and the folder is a fresh temporary one, so no other
    // fixture's files lie beside the table.
    explicit OpenFixture(const Fixture& fixture) {
        foreign::writeFixture(fixture, dir_.path());
        openTable(table, dir_.path(), fixture.name + ".DBF", false, true);
    }
    dbase::RecordView record(int row) const { return table.recordAt(row); }
    Table table;

private:
    TempFolder dir_;
};

// Every value as the fixture says, blank exactly when empty, never with a NUL; and the one
// warning the fixture calls for, or none.
void expectFixtureReads(const Fixture& fixture) {
    SCOPED_TRACE(fixture.name);
    OpenFixture open(fixture);
    Table& table = open.table;
    // ASSERT ends this fixture's check on a count mismatch, so the row index below stays inside
    // values.
    ASSERT_EQ(table.recordCount(), static_cast<int>(fixture.values.size()));
    for (int row = 0; row < table.recordCount(); ++row) {
        const dbase::RecordView record = open.record(row);
        const std::vector<std::string>& expected = fixture.values[static_cast<std::size_t>(row)];
        // The field count must equal the expected columns, so hidden fields such as FOXNULL's
        // _NullFlags must not be counted.
        ASSERT_EQ(table.fieldCount(), static_cast<int>(expected.size()));
        for (int field = 0; field < table.fieldCount(); ++field) {
            const std::string& want = expected[static_cast<std::size_t>(field)];
            SCOPED_TRACE("record " + std::to_string(row + 1) + ", field " +
                         table.fields()[static_cast<std::size_t>(field)].def.name);
            // The UTF-8 value must match, blankness must agree with emptiness, and the raw text
            // must carry no NUL padding.
            EXPECT_EQ(record.utf8Text(field), want);
            EXPECT_EQ(record.isBlank(field), want.empty());
            EXPECT_EQ(record.text(field).find('\0'), std::string::npos);
        }
    }
    // When a warning is expected there must be exactly one, matched by part of its text, so a
    // second warning fails too.
    const std::vector<std::string> warnings = table.info().warnings;
    if (fixture.warning.empty()) {
        EXPECT_THAT(warnings, ::testing::IsEmpty());
    } else {
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_THAT(warnings[0], HasSubstr(fixture.warning));
    }
}

TEST(ForeignTable, PaddingAndOverflowAsterisksNeverBecomeValues) {
    for (const Fixture& fixture : foreign::paddingFixtures()) {
        expectFixtureReads(fixture);
    }
    // Record 1 is "Pen", whose NUL-led numbers read as 12 and 0.25. Record 0 is all NULs past its
    // name, so it has no number and no date.
    OpenFixture open(named(foreign::paddingFixtures(), "NULNUM"));
    EXPECT_EQ(open.record(1).number(1), 12.0);
    EXPECT_EQ(open.record(1).number(2), 0.25);
    EXPECT_EQ(open.record(0).number(1), std::nullopt);
    EXPECT_EQ(open.record(0).date(3), std::nullopt);
    EXPECT_EQ(open.record(1).date(3), (dbase::Date{2023, 12, 31}));
}

TEST(ForeignTable, WideFieldsAndEveryFieldTableEndRead) {
    for (const Fixture& fixture : foreign::layoutFixtures()) {
        expectFixtureReads(fixture);
    }
    // 300 is stored as low byte 0x2C and high byte 1. The next field starts at 1 + 300 = 301,
    // after the deletion flag.
    OpenFixture open(named(foreign::layoutFixtures(), "WIDE"));
    EXPECT_EQ(open.table.fields()[0].def.length, 300);
    EXPECT_EQ(open.table.fields()[1].offset, 301);
}

TEST(ForeignTable, BinaryTypesReadWithTheirEdgeValues) {
    for (const Fixture& fixture : foreign::typeFixtures()) {
        expectFixtureReads(fixture);
    }
    // Field 1 is COUNT, 2 PRICE, 3 WEIGHT and 4 SEEN. A datetime gives a date but no number, and
    // an all-NUL one gives neither.
    OpenFixture fox(named(foreign::typeFixtures(), "FOXTYPES"));
    EXPECT_EQ(fox.record(0).number(1), -2147483648.0);
    EXPECT_EQ(fox.record(0).number(2), -12345.6789);
    EXPECT_EQ(fox.record(0).number(3), -0.5);
    EXPECT_EQ(fox.record(0).date(4), (dbase::Date{1, 1, 1}));
    EXPECT_EQ(fox.record(1).date(4), (dbase::Date{9999, 12, 31}));
    EXPECT_EQ(fox.record(2).date(4), std::nullopt);
    EXPECT_EQ(fox.record(0).number(4), std::nullopt);
    EXPECT_TRUE(fox.table.info().readOnlyFormat);
    EXPECT_FALSE(fox.table.info().plainRecords);

    // QTY is null in the second record and must give no number, not the zero its spaces might
    // suggest.
    OpenFixture nulls(named(foreign::typeFixtures(), "FOXNULL"));
    EXPECT_EQ(nulls.table.fieldCount(), 3); // the null flags stay hidden
    EXPECT_EQ(nulls.record(1).number(1), std::nullopt);
    EXPECT_EQ(nulls.record(0).number(1), 7.0);

    // Field 3 is AMOUNT and 4 STAMP; the timestamp's date part comes back without its time.
    OpenFixture seven(named(foreign::typeFixtures(), "LEVEL7"));
    EXPECT_EQ(seven.table.fields()[0].def.name, "ITEM_NAME_LONG");
    EXPECT_EQ(seven.record(0).number(3), -2.5);
    EXPECT_EQ(seven.record(1).number(1), 2147483647.0);
    EXPECT_EQ(seven.record(0).date(4), (dbase::Date{2024, 2, 29}));
    EXPECT_EQ(seven.record(1).number(3), 1234.5);
}

TEST(ForeignTable, ForeignFormatsRefuseEveryWrite) {
    TempFolder dir;
    foreign::writeFixture(named(foreign::typeFixtures(), "FOXTYPES"), dir.path());
    Table table;
    // Here the open succeeds even when asked for writing. The refusal comes from edit, insert and
    // addIndex, each of which must throw.
    openTable(table, dir.path(), "FOXTYPES.DBF"); // asked for writing: the format says no
    table.first();
    EXPECT_THROW(table.edit(), DatabaseError);
    EXPECT_THROW(table.insert(), DatabaseError);
    EXPECT_THROW(table.addIndex("NAME", "NAME"), DatabaseError);
}

TEST(ForeignTable, TypesNobodyCanReadAreRefusedByTheirLetter) {
    TempFolder dir;
    // 'W' is a letter the reader has no decoder for, so the open itself must fail.
    const std::string blob = foreign::tableBytes(
        {.version = 0x30, .fields = {{"DATA", 'W', 4}}, .records = {std::string(4, '\0')}});
    writeAll(dir.file("BLOB.DBF"), blob);
    Table table;
    table.setDatabaseName(dir.path());
    table.setTableName("BLOB");
    table.setReadOnly(true);
    try {
        table.open();
        ADD_FAILURE() << "opened";
    } catch (const DatabaseError& error) {
        // The exact message is checked: it names the letter and the table's full path.
        EXPECT_EQ(std::string(error.what()),
                  "unsupported field type 'W' in " + dir.file("BLOB.DBF"));
    }
}

TEST(ForeignTable, MemoTextsComeFromEachKindOfMemoFile) {
    for (const Fixture& fixture : foreign::memoFixtures()) {
        expectFixtureReads(fixture);
    }
    OpenFixture open(named(foreign::memoFixtures(), "MEMO4"));
    EXPECT_THAT(open.table.info().memoFile, EndsWith("/MEMO4.DBT"));
    // The memo's 11 letters outside Windows-1252 become '?', and replaced counts each of them.
    const text::Cp1252Text lamp = open.record(0).windows1252Text(1);
    EXPECT_EQ(lamp.text, "?????, ??????\r\nworks, \"mostly\"");
    EXPECT_EQ(lamp.replaced, 11u);
}

// A memo file that lies about itself gives empty memos and says so once.
TEST(ForeignTable, DamagedMemoFilesGiveEmptyMemosAndOneWarning) {
    // A 3-byte FPT is far shorter than the 512-byte header it should start with.
    Fixture shortHeader = named(foreign::memoFixtures(), "NOFPT");
    shortHeader.memoExtension = ".FPT";
    shortHeader.memo = "abc";
    shortHeader.warning = "shorter than its header";

    Fixture longMemo = named(foreign::memoFixtures(), "MEMO4");
    // Bytes 516 to 519 are the length of the memo in block 1, Lamp's. 0xFFFF runs past the
    // 1536-byte file, so Lamp's memo reads as empty.
    longMemo.memo.replace(512 + 4, 4, foreign::littleEndian(0xFFFF, 4));
    longMemo.values[0][1] = "";
    longMemo.warning = "the memo at block 1 runs past the end of the file";

    Fixture badReference = named(foreign::memoFixtures(), "MEMO3");
    // Back past the final 0x1A and two 17-byte records (flag, 6-byte NAME, 10-byte NOTES) lands on
    // Chair's flag; + 7 skips the flag and NAME to reach NOTES.
    const std::size_t chairReference = badReference.dbf.size() - 1 - 17 * 2 + 7;
    badReference.dbf.replace(chairReference, 10, "   12x    ");
    badReference.warning = "holds \"12x\", which is no block number";

    for (const Fixture& fixture : {shortHeader, longMemo, badReference}) {
        expectFixtureReads(fixture);
    }
}

TEST(ForeignTable, TextIsDecodedByItsCodePage) {
    const std::vector<Fixture> fixtures = foreign::codePageFixtures();
    for (const Fixture& fixture : fixtures) {
        expectFixtureReads(fixture);
    }
    struct Case {
        const char* fixture;
        const char* codePage;
        std::string windows1252;
        std::size_t replaced;
    };
    // replaced counts characters, not bytes: CP932's two double-byte characters give 2. CP850 and
    // UTF-8 text that Windows-1252 holds lose nothing.
    const Case cases[] = {
        {"CP1250", "Windows-1250 (language driver 0xC8)",
         "?\xF3"
         "d?",
         2},
        {"CP1251", "Windows-1251 (language driver 0xC9)", "??????", 6},
        {"CP1252", "Windows-1252 (language driver 0x03)", "Caf\xE9 \x80", 0},
        {"CP850", "code page 850 (language driver 0x02)", "Se\xF1or", 0},
        {"CP932", "code page 932 (language driver 0x7B)", "??", 2},
        {"CPG1251", "Windows-1251 (CPG1251.CPG)", "????", 4},
        {"CPGUTF8", "UTF-8 (CPGUTF8.CPG)", "Caf\xE9 \x80", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        OpenFixture open(named(fixtures, c.fixture));
        EXPECT_EQ(open.table.info().codePage, c.codePage);
        const text::Cp1252Text converted = open.record(0).windows1252Text(0);
        EXPECT_EQ(converted.text, c.windows1252);
        EXPECT_EQ(converted.replaced, c.replaced);
    }
}

// Windows-1252 still, but the table says why: a code page nobody knows, or none at all.
TEST(ForeignTable, CodePagesThatCannotBeHadFallBackToWindows1252WithAWarning) {
    struct Case {
        std::uint8_t driver;
        std::string cpg;
        const char* codePage;
        const char* warning;
    };
    // With no driver there is no warning, and 0xE9 decodes as é. An unknown driver and an
    // unreadable .CPG each give one warning, and the driver's code page is still used when the
    // .CPG cannot be read.
    const Case cases[] = {
        {0x00, "", "Windows-1252 (no language driver)", ""},
        {0xF0, "", "Windows-1252 (language driver 0xF0 is not known)",
         "names no code page known here"},
        {0xC9, "KLINGON-1", "Windows-1251 (language driver 0xC9)",
         "The code page \"KLINGON-1\" that "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codePage);
        const Fixture fixture{
            .name = "T",
            .dbf = foreign::tableBytes(
                {.languageDriver = c.driver, .fields = {{"NAME", 'C', 4}}, .records = {"Caf\xE9"}}),
            .cpg = c.cpg};
        OpenFixture open(fixture);
        const dbase::TableInfo info = open.table.info();
        EXPECT_EQ(info.codePage, c.codePage);
        if (*c.warning) {
            ASSERT_EQ(info.warnings.size(), 1u);
            EXPECT_THAT(info.warnings[0], HasSubstr(c.warning));
        } else {
            EXPECT_THAT(info.warnings, ::testing::IsEmpty());
            EXPECT_EQ(open.record(0).utf8Text(0), "Café");
        }
    }
}

// A production index that has no tags, or whose tag directory cannot be read, does not matter
// to a reader; a writer still refuses it, since it could not keep that index up to date.
TEST(ForeignTable, AnIndexFileThatCannotBeReadNeverBlocksAReadOnlyOpen) {
    std::string tagless(2048, '\0');
    tagless.replace(22, 2, foreign::littleEndian(1024, 2));
    tagless[26] = 32;
    // Each index variant gets a fresh folder and table.
    const std::string cases[] = {tagless, "not an index file at all"};
    for (const std::string& index : cases) {
        TempFolder dir;
        Table::create(dir.file("T.DBF"), smallFields());
        {
            Table table;
            openTable(table, dir.path(), "T");
            appendTexts(table, {"second", "2"});
            appendTexts(table, {"first", "1"});
        }
        std::string bytes = readAll(dir.file("T.DBF"));
        // After this change the reader goes looking for T.MDX, as the warning checked below shows.
        bytes[28] = 1;
        writeAll(dir.file("T.DBF"), bytes);
        writeAll(dir.file("T.MDX"), index);

        Table reader;
        openTable(reader, dir.path(), "T", false, true);
        // The records come back in the order they were appended, not sorted by any index.
        EXPECT_EQ(column(reader, 0), (std::vector<std::string>{"second", "first"}));
        const std::vector<std::string> warnings = reader.info().warnings;
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_THAT(warnings[0], HasSubstr(dir.file("T.MDX")));
        EXPECT_THAT(warnings[0], EndsWith("; the records are read in file order."));
        reader.close();

        Table writer;
        // The same table opened for writing must throw, since it cannot use that index.
        EXPECT_THROW(openTable(writer, dir.path(), "T"), DatabaseError);
    }
}

} // namespace
