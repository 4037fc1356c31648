// Tables of other programs dumped by the tool: each dump holds the values the fixture calls for,
// says on standard error what it could not read, and agrees with dbfread's reading of the same
// bytes wherever dbfread reads them right.
#include "ToolTestSupport.h"
#include "platform/dbase/ForeignFixtures.h"
#include "platform/dbase/Table.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tooltest {
namespace {

using foreign::Fixture;

// Prints "differ: NAME ..." with the fields where the dump and dbfread disagree, or "refused: "
// and the error when dbfread cannot read the table.
const char* kCompareScript = R"(
import csv, datetime, decimal, sys
from dbfread import DBF
sys.stdout.reconfigure(encoding='utf-8')
path, dump, encoding = sys.argv[1], sys.argv[2], sys.argv[3] or None
try:
    table = DBF(path, encoding=encoding, ignore_missing_memofile=True)
    names = [f.name for f in table.fields if f.type != '0']
    records = [[r[n] for n in names] for r in table.records]
except Exception as e:
    print('refused: %s' % type(e).__name__)
    sys.exit(0)

def shown(v):
    if v is None:
        return ''
    if isinstance(v, bool):
        return 'T' if v else 'F'
    if isinstance(v, datetime.datetime):
        text = '%04d-%02d-%02d %02d:%02d:%02d' % (v.year, v.month, v.day, v.hour, v.minute, v.second)
        return text + ('.%03d' % (v.microsecond // 1000) if v.microsecond else '')
    if isinstance(v, datetime.date):
        return '%04d-%02d-%02d' % (v.year, v.month, v.day)
    if isinstance(v, bytes):
        return v.hex().upper()
    if isinstance(v, str):
        # dbfread takes a dBase IV memo's length for the text's alone and so reads eight bytes
        # past it: here always the NUL padding of its block.
        return v.rstrip('\0')
    return str(v)

def same(ours, theirs):
    if ours == theirs:
        return True
    try:
        return decimal.Decimal(ours) == decimal.Decimal(theirs)
    except decimal.InvalidOperation:
        return False

with open(dump, encoding='utf-8', newline='') as f:
    rows = list(csv.reader(f))
differ = set()
if rows[0] != names:
    print('header %r, dbfread %r' % (rows[0], names))
if len(rows) - 1 != len(records):
    print('%d records, dbfread %d' % (len(rows) - 1, len(records)))
for ours, theirs in zip(rows[1:], records):
    for name, a, b in zip(names, ours, theirs):
        if not same(a, shown(b)):
            differ.add(name)
print('differ: ' + ' '.join(sorted(differ)))
)";

// One RFC 4180 field, quoted when it must be.
std::string csvField(const std::string& value) {
    // A field without a comma, quote, CR or LF goes out bare.
    if (value.find_first_of(",\"\r\n") == std::string::npos)
        return value;
    // Otherwise the field is wrapped in quotes and each quote inside is doubled, so a"b becomes
    // "a""b".
    std::string quoted = "\"";
    for (const char c : value) {
        quoted += c;
        if (c == '"')
            quoted += '"';
    }
    return quoted + '"';
}

// The dump the fixture's values make: dates written YYYY-MM-DD.
std::string expectedDump(const Fixture& fixture, const std::string& path) {
    // The header row comes from the written table's own field names, not from the fixture.
    const std::filesystem::path file(path);
    dbase::Table table;
    table.setDatabaseName(file.parent_path().string());
    table.setTableName(file.filename().string());
    table.setReadOnly(true);
    table.open();
    // Appended piece by piece: GCC 12 at -O3 takes "," + text for an overlapping copy.
    std::string dump;
    for (int field = 0; field < table.fieldCount(); ++field) {
        dump += field ? "," : "";
        // Names go through toUtf8, since the dump is read back as UTF-8.
        dump += csvField(table.toUtf8(table.fields()[field].def.name));
    }
    // Each row ends with CR LF, as RFC 4180 sets.
    dump += "\r\n";
    // Each fixture record holds one string per field in the table's field order, so the same index
    // also picks the field definition.
    for (const std::vector<std::string>& record : fixture.values) {
        for (std::size_t field = 0; field < record.size(); ++field) {
            std::string value = record[field];
            // Only 8-character dates are reshaped, so 19991231 becomes 1999-12-31; any other
            // value, such as an empty one, passes unchanged.
            if (table.fields()[field].def.type == dbase::FieldType::Date && value.size() == 8)
                value = value.substr(0, 4) + "-" + value.substr(4, 2) + "-" + value.substr(6, 2);
            dump += field ? "," : "";
            dump += csvField(value);
        }
        dump += "\r\n";
    }
    return dump;
}

class ForeignDump : public ::testing::TestWithParam<Fixture> {};

// Runs once per fixture: first the exact dump and its warnings are checked, then the comparison
// with dbfread if it is installed.
TEST_P(ForeignDump, HoldsTheValuesAndAgreesWithDbfread) {
    const Fixture& fixture = GetParam();
    TempFolder folder;
    const std::string path = foreign::writeFixture(fixture, folder.path());
    const ProcessResult dumped = runTool({"dump", "--csv", path});
    ASSERT_EQ(dumped.status, 0) << dumped.err;
    // The dump is compared byte for byte, line ends included.
    EXPECT_EQ(dumped.out, expectedDump(fixture, path));
    // A fixture that names a warning must get exactly one warning line, and that line must contain
    // the text.
    if (fixture.warning.empty()) {
        EXPECT_EQ(dumped.err, "");
    } else {
        EXPECT_EQ(countOf(dumped.err, "pnhold-dbf: warning: "), 1u) << dumped.err;
        EXPECT_NE(dumped.err.find(fixture.warning), std::string::npos) << dumped.err;
    }

    // The checks above still count when dbfread is missing; only the comparison is skipped.
    if (run({"/usr/bin/python3", "-c", "import dbfread"}).status != 0)
        GTEST_SKIP() << "dbfread is not installed";
    const std::string dump = folder.file("dump.csv");
    writeFile(dump, dumped.out);
    // An empty encoding argument becomes None in the script, which leaves dbfread to pick the
    // encoding.
    const ProcessResult read =
        run({"/usr/bin/python3", "-c", kCompareScript, path, dump, fixture.dbfreadEncoding});
    ASSERT_EQ(read.status, 0) << read.err;
    // The script prints the names sorted, so the fixture's list must be in sorted order to compare
    // equal.
    std::string differ;
    for (const std::string& name : fixture.dbfreadDiffers)
        differ += (differ.empty() ? "" : " ") + name;
    // A lone '*' stands for dbfread refusing the table, in which case the script prints refused
    // and the error type.
    if (differ == "*")
        EXPECT_TRUE(read.out.starts_with("refused: ")) << read.out;
    else
        EXPECT_EQ(read.out, "differ: " + differ + "\n") << fixture.dbfreadReason;
}

// Throws on an unknown name, so the test that uses it fails instead of running on nothing.
Fixture named(const std::string& name) {
    for (const Fixture& fixture : foreign::allFixtures())
        if (fixture.name == name)
            return fixture;
    throw std::runtime_error("no fixture " + name);
}

TEST(ForeignTables, InfoNamesTheCodePageAndTheMemoFileOrWhatIsMissing) {
    TempFolder folder;
    const std::string memo = foreign::writeFixture(named("MEMO3"), folder.path());
    const ProcessResult withMemo = runTool({"info", memo});
    ASSERT_EQ(withMemo.status, 0) << withMemo.err;
    // The labels are padded to one width, so each expected line includes the spaces.
    EXPECT_NE(withMemo.out.find("Version byte:      0x83\n"), std::string::npos) << withMemo.out;
    EXPECT_NE(withMemo.out.find("Code page:         Windows-1251 (language driver 0xC9)\n"),
              std::string::npos)
        << withMemo.out;
    EXPECT_NE(withMemo.out.find("Memo file:         " + folder.file("MEMO3.DBT") + "\n"),
              std::string::npos)
        << withMemo.out;
    EXPECT_EQ(withMemo.err, "");

    const std::string noMemo = foreign::writeFixture(named("NODBT"), folder.path());
    const ProcessResult without = runTool({"info", noMemo});
    ASSERT_EQ(without.status, 0) << without.err;
    EXPECT_NE(without.out.find("Memo file:         none\n"), std::string::npos) << without.out;
    // Standard error must hold this single warning, naming the table's path and the missing memo
    // file.
    EXPECT_EQ(without.err, "pnhold-dbf: warning: The memo file of " + noMemo +
                               " (NODBT.DBT) is missing; its memo fields read as empty.\n");
}

TEST(ForeignTables, CountTakesValuesAsTheProgramWould) {
    TempFolder folder;
    const std::string utf8 = foreign::writeFixture(named("CPGUTF8"), folder.path());
    // The search text is given in UTF-8 and each table is read by its own code page; one match is
    // expected in each table except the CP1250 one, which expects none.
    EXPECT_EQ(runTool({"count", "--contains", "NAME=caf\u00E9", utf8}).out, "1\n");
    const std::string spanish = foreign::writeFixture(named("CP850"), folder.path());
    EXPECT_EQ(runTool({"count", "--contains", "NAME=se\u00F1", spanish}).out, "1\n");
    const std::string polish = foreign::writeFixture(named("CP1250"), folder.path());
    EXPECT_EQ(runTool({"count", "--contains", "NAME=\u0141\u00F3", polish}).out, "0\n");
    const std::string memo = foreign::writeFixture(named("MEMOFPT"), folder.path());
    // The memo fixture's NOTES field is searched as well, with one match expected.
    EXPECT_EQ(runTool({"count", "--contains", "NOTES=MOSTLY", memo}).out, "1\n");
}

// A production index with no tags says so and the dump goes on in file order.
TEST(ForeignTables, ATaglessIndexIsAWarningAndTheDumpGoesOn) {
    TempFolder folder;
    const std::string table = folder.file("ITEMS.DBF");
    writeItemTable(table, {{"Lamp", "", "", 1, "", std::nullopt, std::nullopt, false},
                           {"Desk", "", "", 2, "", std::nullopt, std::nullopt, false}});
    std::string bytes = readFile(table);
    // Byte 28 of a dBase header is the production index flag, so the tool looks for ITEMS.MDX.
    bytes[28] = 1;
    writeFile(table, bytes);
    // Two zeroed blocks whose tag count stays 0, so the tool finds the index damaged.
    std::string index(2048, '\0');
    index[22] = 0; // block size 1024, little-endian
    index[23] = 4;
    index[26] = 32;
    writeFile(folder.file("ITEMS.MDX"), index);

    const ProcessResult dumped = runTool({"dump", "--csv", table});
    ASSERT_EQ(dumped.status, 0) << dumped.err;
    // The header line and both records.
    EXPECT_EQ(lines(dumped.out).size(), 3u);
    EXPECT_EQ(dumped.err, "pnhold-dbf: warning: Damaged index file " + folder.file("ITEMS.MDX") +
                              ": the tag count 0 is not from 1 to 47; the records are read in "
                              "file order.\n");
    EXPECT_EQ(readFile(table), bytes); // read only
}

// Each fixture's name becomes the name of its test.
INSTANTIATE_TEST_SUITE_P(Fixtures, ForeignDump, ::testing::ValuesIn(foreign::allFixtures()),
                         [](const ::testing::TestParamInfo<Fixture>& info) {
                             return info.param.name;
                         });

} // namespace
} // namespace tooltest
