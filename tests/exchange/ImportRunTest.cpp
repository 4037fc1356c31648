// Imports into an item table: values that do not fit counted and the import completed, dates
// keeping their century through a round trip, a dBase table of another layout matched by type,
// and a cancel or an engine failure leaving the table exactly as before.
#include "ExchangeTestSupport.h"

#include "exchange/ExportRun.h"
#include "exchange/ImportMatch.h"
#include "exchange/ImportRun.h"
#include "platform/dbase/ForeignFixtures.h"
#include "platform/text/Cp1252.h"
#include "support/FaultInjection.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDate>

#include <cstdio>

using namespace exchange;
using namespace exchangetest;
using ::testing::ElementsAre;

namespace {

// The fields of every record, as texts, for a few fields.
std::vector<std::vector<std::string>> fieldsOf(const std::string& path,
                                               const std::vector<int>& fields) {
    // Takes the given zero-based indexes out of each full row from tableTexts, in the order asked.
    std::vector<std::vector<std::string>> rows;
    for (const std::vector<std::string>& record : tableTexts(path)) {
        std::vector<std::string> picked;
        for (const int field : fields)
            picked.push_back(record.at(static_cast<std::size_t>(field)));
        rows.push_back(picked);
    }
    return rows;
}

class ImportRun : public ::testing::Test {
protected:
    // Each test imports into a new, empty item table that is opened for writing.
    void SetUp() override {
        makeItemTable(target(), {});
        openTable(table, target());
    }

    std::string target() const { return dir.file("TARGET.DBF"); }

    // The match table's size is passed as the source's field limit, so a line with more columns
    // than matches reports the rest as extra fields.
    ImportSummary importText(const std::string& bytes, const MatchTable& match,
                             bool skipFirst = false, const ImportProgress& progress = {}) {
        const std::unique_ptr<ImportSource> source =
            delimitedSource(bytes, match.size(), skipFirst);
        // The empty braces give default-constructed import options.
        return runImport(table, formats, match, *source, {}, progress);
    }

    testsupport::TempFolder dir{"pnhold-import"};
    dbase::Table table;
    model::DisplayFormats formats;
};

TEST_F(ImportRun, ValuesThatDoNotFitAreCountedAndTheImportCompletes) {
    const std::string bytes = "\"Lamp\",\"2\",\"3/15/97\",\"12.50\"\r\n"
                              "\"" +
                              std::string(45, 'L') +
                              "\",\"123456789012\",\"13/45/1997\",\"1,234.50\"\r\n"
                              "\n"
                              "\"Chair\",\"\",\"March 15\",\"\",\"extra\",\"more\"\r\n"
                              "\"Desk\",\"x\",\"1997-03-15\",\"7\"\r\n";
    // The position in the match table is the file's column: column 1 goes to field 1, then
    // Quantity, Purchase Date and Cost.
    const ImportSummary summary =
        importText(bytes, {1, model::FieldQuantity, model::FieldPurchDate, model::FieldCost});
    table.close();
    // The item is cut to 40 characters, and values that cannot be read stay blank. Under the
    // default options, empty Quantity and Cost become 0, and without isoDates the ISO date is left
    // blank.
    EXPECT_THAT(fieldsOf(target(), {Item, Quantity, PurchDate, Cost}),
                ElementsAre(ElementsAre("Lamp", "2", "19970315", "12.5000"),
                            ElementsAre(std::string(40, 'L'), "", "", ""),
                            ElementsAre("Chair", "0", "", "0.0000"),
                            ElementsAre("Desk", "", "", "7.0000")));
    EXPECT_EQ(importSummaryText(summary),
              "4 items imported; 6 values left blank; 1 values cut; 2 extra fields left out.\n"
              "Left blank: lines 2, 4, 5.\nCut: line 2.\nExtra fields: line 4.");
}

TEST_F(ImportRun, TheWindowsDecimalCharacterIsReadBesideThePoint) {
    formats.regional.decimal = u',';
    // With a comma as the decimal, 12,5 reads as 12.5, and 3.25 still reads with the point.
    importText("\"a\",\"12,5\"\n\"b\",\"3.25\"\n", {1, model::FieldCost});
    table.close();
    EXPECT_THAT(fieldsOf(target(), {Cost}),
                ElementsAre(ElementsAre("12.5000"), ElementsAre("3.2500")));
}

// Export writes four-digit years, so a date of 1899 does not come back as 1999.
TEST_F(ImportRun, ADelimitedRoundTripKeepsEveryValueAndCentury) {
    makeItemTable(dir.file("SOURCE.DBF"), smallFixture());
    dbase::Table source;
    openTable(source, dir.file("SOURCE.DBF"), true);
    model::Settings settings;
    ExportRequest request;
    request.columns = CalcIndexOrder(settings, source);
    request.path = dir.file("ITEMS.TXT");
    // The export uses the default settings and request; the import then skips the first line,
    // where the field names are written.
    exportItems(source, settings, formats, request);
    // An identity match: column n goes to field n for every item field.
    MatchTable identity(model::ItemFieldCount);
    for (int field = 1; field <= model::ItemFieldCount; ++field)
        identity[static_cast<std::size_t>(field - 1)] = field;
    EXPECT_EQ(importText(testsupport::Slurp(request.path), identity, true).imported, 3u);
    table.close();
    // The blank Quantity, Cost and Value come back as 0, and the 1899 date keeps its century.
    EXPECT_THAT(fieldsOf(target(), {Item, Quantity, PurchDate, Cost, Warranty, WarDate, Value}),
                ElementsAre(ElementsAre("27\" Television", "0", "", "-12.5000", "", "", "0.0000"),
                            ElementsAre("Caf\xE9 table", "2", "19970315", "1234.5600", "Yes",
                                        "20250101", "0.1000"),
                            ElementsAre("Lamp", "-3", "18991231", "0.0000", "", "", "0.0000")));
}

// A spreadsheet file exported and imported into a new empty database gives the same items, as
// the command-line tool dumps them.
TEST_F(ImportRun, ASpreadsheetRoundTripGivesBackTheSameItems) {
    makeItemTable(dir.file("SOURCE.DBF"), smallFixture());
    dbase::Table source;
    openTable(source, dir.file("SOURCE.DBF"), true);
    model::Settings settings;
    // Brand is exported under the display name Maker, so the header match must find field 2 by
    // that name.
    settings.fieldNames[1] = "Maker";
    ExportRequest request;
    request.format = ExchangeFormat::SpreadsheetCsv;
    request.columns = CalcIndexOrder(settings, source);
    request.path = dir.file("ITEMS.csv");
    exportItems(source, settings, formats, request);
    const std::string bytes = testsupport::Slurp(request.path);
    const std::vector<std::string> header = csvHeader(bytes);
    const MatchTable match = matchTableOf(headerMatchRows(header, settings), header.size());
    const std::unique_ptr<ImportSource> rows = csvSource(bytes, match.size());
    const ImportSummary summary =
        runImport(table, formats, match, *rows, {.emptyNumberIsZero = false, .isoDates = true});
    EXPECT_EQ(importSummaryText(summary), "3 items imported; 0 values left blank; 0 values cut.");
    table.close();
    EXPECT_EQ(tableTexts(target()), tableTexts(dir.file("SOURCE.DBF")));

    // The external dump comparison runs only when PNHOLD_DBF_TOOL names a tool; otherwise the test
    // is reported skipped after the tables have been compared.
    const char* tool = std::getenv("PNHOLD_DBF_TOOL");
    if (tool == nullptr)
        GTEST_SKIP() << "PNHOLD_DBF_TOOL is not set";
    const auto dump = [tool](const std::string& path) {
        const std::string command = std::string(tool) + " dump --csv " + path;
        FILE* pipe = ::popen(command.c_str(), "r");
        std::string out;
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            out.append(buffer, n);
        ::pclose(pipe);
        return out;
    };
    const std::string dumped = dump(target());
    EXPECT_THAT(dumped, ::testing::HasSubstr("Caf\xC3\xA9 table"));
    EXPECT_EQ(dumped, dump(dir.file("SOURCE.DBF")));
}

// Another program's table: other names, types and widths, matched by the user, copied by type.
TEST_F(ImportRun, ADBaseTableOfAnotherLayoutIsCopiedByType) {
    using dbase::FieldType;
    const std::string path = dir.file("OTHER.V2.DBF");
    // The layout differs from the item table: a 60-character name, a price with 2 decimals in 10
    // digits, and a 14-digit count.
    dbase::Table::create(path, {{"NAME", FieldType::Character, 60},
                                {"PRICE", FieldType::Numeric, 10, 2},
                                {"BOUGHT", FieldType::Date, 8},
                                {"OK", FieldType::Logical, 1},
                                {"COUNT", FieldType::Numeric, 14, 0}});
    {
        dbase::Table other;
        openTable(other, path);
        for (const std::vector<std::string>& row : std::vector<std::vector<std::string>>{
                 {std::string(50, 'n'), "9.99", "18500704", "T", "99999999999999"},
                 {"Radio", "", "", "F", "4"}}) {
            other.insert();
            for (int field = 0; field < 5; ++field)
                other.setFieldText(field, row[static_cast<std::size_t>(field)]);
            other.post();
        }
    }
    dbase::Table other;
    openTable(other, path, true);
    const std::unique_ptr<ImportSource> source = dbaseSource(other);
    // The source columns go to Item, Cost, WarDate, field 14 and field 9; by exchangetest's
    // indexes, fields 14 and 9 are Warranty and Quantity.
    const ImportSummary summary =
        runImport(table, formats, {1, model::FieldCost, model::FieldWarDate, 14, 9}, *source,
                  {.emptyNumberIsZero = false});
    EXPECT_EQ(importSummaryText(summary), "2 items imported; 1 values left blank; 1 values cut.\n"
                                          "Left blank: record 1.\nCut: record 1.");
    table.close();
    // The name is cut to 40, and the 14-digit count does not fit Quantity, so it is left blank.
    // With emptyNumberIsZero off, the empty price stays blank, and the 1850 date keeps its
    // century.
    EXPECT_THAT(fieldsOf(target(), {Item, Cost, WarDate, Warranty, Quantity}),
                ElementsAre(ElementsAre(std::string(40, 'n'), "9.9900", "18500704", "T", ""),
                            ElementsAre("Radio", "", "", "F", "4")));
}

// Tables of other programs as the engine reads them: memo text, and text in other code pages
// taken into Windows-1252 (what it cannot hold becomes "?").
TEST_F(ImportRun, ForeignTablesGiveTheirMemosAndCodePages) {
    std::vector<foreign::Fixture> fixtures;
    // Only the four named fixtures are used; the ASSERT below fails if any of those names is not
    // found.
    for (const std::vector<foreign::Fixture>& list :
         {foreign::memoFixtures(), foreign::codePageFixtures()})
        for (const foreign::Fixture& fixture : list)
            if (fixture.name == "MEMO4" || fixture.name == "CP437" || fixture.name == "CP850" ||
                fixture.name == "CPGUTF8")
                fixtures.push_back(fixture);
    ASSERT_EQ(fixtures.size(), 4u);
    std::vector<std::vector<std::string>> expected;
    for (const foreign::Fixture& fixture : fixtures) {
        dbase::Table other;
        openTable(other, foreign::writeFixture(fixture, dir.path()), true);
        const std::unique_ptr<ImportSource> source = dbaseSource(other);
        runImport(table, formats, {1, 6}, *source, {.emptyNumberIsZero = false});
        // The expected rows are each fixture's UTF-8 texts converted to Windows-1252: the item
        // and, when present, the description, in import order across all fixtures.
        for (const std::vector<std::string>& values : fixture.values)
            expected.push_back({text::cp1252FromUtf8(values.at(0)),
                                values.size() > 1 ? text::cp1252FromUtf8(values[1]) : ""});
    }
    table.close();
    EXPECT_EQ(fieldsOf(target(), {Item, Descriptio}), expected);
    // The first fixture's memo holds characters Windows-1252 cannot hold, and each of them became
    // a question mark.
    EXPECT_EQ(expected.at(0).at(1), "?????, ??????\r\nworks, \"mostly\"");
    EXPECT_EQ(expected.at(3).at(0), "Gr\xF6\xDF"
                                    "e");
}

TEST_F(ImportRun, CancelAndAnEngineFailureLeaveTheTableExactlyAsBefore) {
    importText("\"kept\"\n", {1});
    table.close();
    // The file's bytes after one committed import are the reference for both the cancel and the
    // failure.
    const std::string before = testsupport::Slurp(target());
    openTable(table, target());
    std::string many;
    // 3000 one-field lines give the import enough records to call progress more than once.
    for (int line = 0; line < 3000; ++line)
        many += "\"item " + std::to_string(line) + "\"\r\n";

    int calls = 0;
    // The callback returns true on its first call and false on its second, so the import stops
    // early; the record count of 1 shows that no cancelled record was kept.
    const ImportSummary cancelled =
        importText(many, {1}, false, [&calls](std::size_t, std::size_t, std::size_t) {
            return ++calls < 2; // after the first 1024 records
        });
    EXPECT_TRUE(cancelled.cancelled);
    EXPECT_EQ(table.recordCount(), 1);
    {
        // A short write to TARGET.DBF is injected partway through. The import must throw, and the
        // table must keep its one record and, once closed, the exact bytes saved before.
        fileio::ScopedFault fault(fileio::FaultPlan::shortWrite().on("TARGET.DBF").after(500));
        EXPECT_THROW(importText(many, {1}), std::exception);
        EXPECT_TRUE(fault.fired());
    }
    EXPECT_EQ(table.recordCount(), 1);
    table.close();
    EXPECT_EQ(testsupport::Slurp(target()), before);
}

TEST(ImportMatch, HeaderNamesMatchDisplayOrTableNamesOnceEach) {
    model::Settings settings;
    settings.fieldNames[1] = "Maker";
    // Matching ignores case and surrounding spaces. " maker " finds the display name Maker, which
    // is field 2, and ITEM finds field 1. The second Item gets 0 because field 1 is already taken,
    // Notes matches nothing, and descriptio finds field 6 by its table name.
    const std::vector<std::string> header = {" maker ", "ITEM", "Item", "Notes", "descriptio"};
    const std::vector<MatchRow> rows = headerMatchRows(header, settings);
    // There is one row for each of the 22 item fields, whatever the header's length.
    EXPECT_EQ(rows.size(), 22u);
    EXPECT_THAT(matchTableOf(rows, header.size()), ElementsAre(2, 1, 0, 0, 6));
}

TEST(ImportMatch, MatchingIsByRowSoEqualNamesGoToTheirOwnFields) {
    // 24 rows for 24 columns, which is more than the 22 item fields.
    std::vector<MatchRow> rows = initialMatchRows(24);
    EXPECT_EQ(rows.size(), 24u);
    std::swap(rows[0], rows[3]);
    rows[1].use = false;
    // Swapping rows 0 and 3 sends column 0 to field 4 and column 3 to field 1. Turning off row 1
    // leaves column 1 unmatched, and columns past the 22nd get 0.
    const MatchTable match = matchTableOf(rows, 24);
    EXPECT_EQ(match[0], 4);
    EXPECT_EQ(match[3], 1);
    EXPECT_EQ(match[1], 0);
    EXPECT_EQ(match[22], 0); // beyond the 22 item fields
}

} // namespace
