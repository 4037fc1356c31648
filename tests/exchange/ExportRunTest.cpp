// Exports of a small fixture byte for byte: delimited text with and without its first row, a
// reordered subset, date format 12 with leading zeros and a regional decimal comma, spreadsheet
// CSV, and a dBase table equal to its source but for the header's date; a failed or cancelled
// export leaves the old file.
#include "ExchangeTestSupport.h"

#include "exchange/ExportRun.h"
#include "model/ItemSchema.h"
#include "support/FaultInjection.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

using namespace exchange;
using namespace exchangetest;

namespace {

// One-based field numbers of Item, Brand, Quantity, Purchase Date, Cost and Category, as the
// expected headers show.
const std::vector<int> SubsetFields = {1, 2, 9, 10, 11, 12};

class ExportRun : public ::testing::Test {
protected:
    // Each test starts from a new table of the three fixture records, opened read-only, and
    // exports from it.
    void SetUp() override {
        makeItemTable(source(), smallFixture());
        openTable(table, source(), true);
    }

    std::string source() const { return dir.file("ITEMS.DBF"); }

    // Only the given fields go out, in the given order.
    void chooseFields(const std::vector<int>& fields) {
        settings.exportFields.fill(false);
        // The chosen fields take positions 1 to n in the order given, and every other field
        // follows in field-number order, so exportOrder stays a permutation. For {11, 10, 1},
        // field 11 gets position 1, field 10 gets 2, field 1 gets 3 and field 2 gets 4.
        std::vector<int> order = fields;
        for (int field = 1; field <= model::ItemFieldCount; ++field)
            if (std::ranges::find(fields, field) == fields.end())
                order.push_back(field);
        for (std::size_t position = 0; position < order.size(); ++position)
            settings.exportOrder[static_cast<std::size_t>(order[position] - 1)] =
                static_cast<int>(position + 1);
        for (const int field : fields)
            settings.exportFields[static_cast<std::size_t>(field - 1)] = true;
    }

    std::string exportTo(const std::string& name, ExchangeFormat format, bool firstRow = true) {
        ExportRequest request;
        request.format = format;
        // Columns are computed from the settings at this point, so chooseFields and any change to
        // displayFields must come before the call.
        request.columns = CalcIndexOrder(settings, table);
        request.firstRow = firstRow;
        request.path = dir.file(name);
        // Every export here is expected to complete; the file's raw bytes are returned for an
        // exact comparison.
        EXPECT_EQ(exportItems(table, settings, formats, request), ExportOutcome::Completed);
        return testsupport::Slurp(request.path);
    }

    testsupport::TempFolder dir{"pnhold-export"};
    dbase::Table table;
    model::Settings settings;
    model::DisplayFormats formats;
};

TEST_F(ExportRun, DelimitedTextWithAndWithoutItsFirstRow) {
    chooseFields(SubsetFields);
    // The first record shows the inch mark doubled, a Brand of only spaces written as an empty
    // field, and a blank Quantity and date as empty fields. Dates come out as month/day/year with
    // no leading zeros and four-digit years.
    const std::string records = "\"27\"\" Television\",\"\",\"\",\"\",\"-12.5\",\"Electronics\"\r\n"
                                "\"Caf\xE9 table\",\"Acme\",\"2\",\"3/15/1997\",\"1234.56\","
                                "\"Electronics\"\r\n"
                                "\"Lamp\",\"\",\"-3\",\"12/31/1899\",\"\",\"Furniture\"\r\n";
    EXPECT_EQ(exportTo("WITH.TXT", ExchangeFormat::AsciiDelimited),
              "\"Item\",\"Brand\",\"Quantity\",\"Purchase Date\",\"Cost\",\"Category\"\r\n" +
                  records);
    EXPECT_EQ(exportTo("WITHOUT.TXT", ExchangeFormat::AsciiDelimited, false), records);
}

TEST_F(ExportRun, AReorderedSubsetUnderDateFormat12WithLeadingZerosAndADecimalComma) {
    chooseFields({11, 10, 1});
    model::chooseDateFormat(formats, 12);
    model::setLeadingZeros(formats, true);
    formats.regional.decimal = u',';
    // Index 0 is field 1, so its header is the table name ITEM, while Cost and Purchase Date keep
    // their display names.
    settings.displayFields[0] = false; // a field the viewer hides goes by its table name
    // Format 12 with leading zeros writes day.month.year, and amounts take the comma, so 1234.56
    // becomes 1234,56.
    EXPECT_EQ(exportTo("ORDER.TXT", ExchangeFormat::AsciiDelimited),
              "\"Cost\",\"Purchase Date\",\"ITEM\"\r\n"
              "\"-12,5\",\"\",\"27\"\" Television\"\r\n"
              "\"1234,56\",\"15.03.1997\",\"Caf\xE9 table\"\r\n"
              "\"\",\"31.12.1899\",\"Lamp\"\r\n");
}

TEST_F(ExportRun, SpreadsheetCsvInUtf8WithIsoDatesAndPointDecimals) {
    chooseFields(SubsetFields);
    formats.regional.decimal = u',';
    // Although the decimal is set to a comma, the spreadsheet form keeps the point and writes ISO
    // dates. Only the field holding a quote is quoted, and the byte above 127 becomes two UTF-8
    // bytes.
    EXPECT_EQ(exportTo("ITEMS.csv", ExchangeFormat::SpreadsheetCsv),
              "Item,Brand,Quantity,Purchase Date,Cost,Category\r\n"
              "\"27\"\" Television\",,,,-12.5,Electronics\r\n"
              "Caf\xC3\xA9 table,Acme,2,1997-03-15,1234.56,Electronics\r\n"
              "Lamp,,-3,1899-12-31,,Furniture\r\n");
}

TEST_F(ExportRun, AnEmptyDatabaseGivesOnlyTheHeaderOrNothing) {
    // An empty table replaces the fixture. With the first row the header line is the whole file;
    // without it, the file is empty.
    makeItemTable(dir.file("EMPTY.DBF"), {});
    openTable(table, dir.file("EMPTY.DBF"), true);
    chooseFields({1, 2});
    EXPECT_EQ(exportTo("E1.TXT", ExchangeFormat::AsciiDelimited), "\"Item\",\"Brand\"\r\n");
    EXPECT_EQ(exportTo("E2.TXT", ExchangeFormat::AsciiDelimited, false), "");
}

// Every field in default order gives the item table itself: the same header, fields and record
// bytes; only the date of the last update may differ.
TEST_F(ExportRun, ADBaseExportOfAllFieldsIsTheSourceTableButForItsDate) {
    const std::string exported = dir.file("COPY.DBF");
    // No fields are chosen, so the default settings give every field in field order.
    exportTo("COPY.DBF", ExchangeFormat::DBase);
    std::string expected = testsupport::Slurp(source());
    std::string actual = testsupport::Slurp(exported);
    ASSERT_EQ(actual.size(), expected.size());
    // Bytes 1 to 3 of a dBase header hold the year, month and day of the last update, so they are
    // copied from the source before the whole files are compared.
    for (std::size_t date = 1; date <= 3; ++date)
        actual[date] = expected[date];
    EXPECT_EQ(actual, expected);
    EXPECT_TRUE(model::CheckDBaseFormat(exported));
}

TEST_F(ExportRun, ADBaseExportOfASubsetKeepsTypesAndIsReadByAPeer) {
    chooseFields({10, 1, 11});
    const std::string path = dir.file("PEER.DBF");
    exportTo("PEER.DBF", ExchangeFormat::DBase);
    // The peer table holds the three fields in the chosen order with their source types: the date
    // as YYYYMMDD text and Cost with four decimals.
    EXPECT_THAT(
        tableTexts(path),
        ::testing::ElementsAre(::testing::ElementsAre("", "27\" Television", "-12.5000"),
                               ::testing::ElementsAre("19970315", "Caf\xE9 table", "1234.5600"),
                               ::testing::ElementsAre("18991231", "Lamp", "")));
    // The Python check runs only when python3 can import dbfread; otherwise the test is reported
    // skipped after the engine's own reading has been checked.
    if (std::system("/usr/bin/python3 -c 'import dbfread' 2>/dev/null") != 0)
        GTEST_SKIP() << "dbfread is not installed";
    const std::string script =
        "/usr/bin/python3 -c \"import sys; from dbfread import DBF; "
        "print([(r['PURCHDATE'] and r['PURCHDATE'].isoformat(), r['ITEM'], r['COST']) "
        "for r in DBF(sys.argv[1])])\" " +
        path;
    // At most 511 bytes of the script's output are read, which leaves the last byte of the zeroed
    // buffer untouched.
    FILE* pipe = ::popen(script.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[512] = {};
    const std::size_t read = std::fread(buffer, 1, sizeof buffer - 1, pipe);
    ::pclose(pipe);
    // The blank date and the blank Cost both read as None, and the item text comes back UTF-8
    // encoded.
    EXPECT_EQ(std::string(buffer, read),
              "[(None, '27\" Television', -12.5), ('1997-03-15', 'Caf\xC3\xA9 table', 1234.56), "
              "('1899-12-31', 'Lamp', None)]\n");
}

TEST_F(ExportRun, AFailedOrCancelledExportLeavesTheOldFileAndNothingBeside) {
    chooseFields({1});
    for (const char* name : {"OLD.TXT", "OLD.DBF"})
        testsupport::Spit(dir.file(name), "old contents");
    ExportRequest request;
    request.columns = CalcIndexOrder(settings, table);
    const std::vector<std::pair<ExchangeFormat, std::string>> targets = {
        {ExchangeFormat::AsciiDelimited, dir.file("OLD.TXT")},
        {ExchangeFormat::DBase, dir.file("OLD.DBF")}};
    for (const auto& [format, path] : targets) {
        request.format = format;
        request.path = path;
        {
            // The injected fault fails the rename onto this path; exportItems is expected to
            // throw, and fired() shows that the fault was reached.
            fileio::ScopedFault fault(fileio::FaultPlan::failedRename().on(path));
            EXPECT_THROW(exportItems(table, settings, formats, request), std::exception) << path;
            EXPECT_TRUE(fault.fired());
        }
        // The progress callback always returns false, so the export is expected to end as
        // Cancelled and leave the old file in place.
        EXPECT_EQ(exportItems(table, settings, formats, request,
                              [](std::size_t, std::size_t) { return false; }),
                  ExportOutcome::Cancelled);
        EXPECT_EQ(testsupport::Slurp(path), "old contents") << path;
    }
    // Counting the folder's entries catches any temporary file that a failed or cancelled export
    // left beside its target.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path()))
        ++files;
    EXPECT_EQ(files, 3u); // the source table and the two old files
}

TEST(ExportColumns, AStoredOrderThatIsNoPermutationFallsBackToFieldOrder) {
    model::Settings settings;
    // Field 4 is given position 1, the same as field 1, so the order is not a permutation;
    // position 40 below lies beyond the field count.
    settings.exportOrder[3] = 1; // two fields at position 1
    EXPECT_EQ(exportOrderOf(settings), model::FieldNumbersInOrder());
    settings.exportOrder[3] = 40;
    EXPECT_EQ(exportOrderOf(settings), model::FieldNumbersInOrder());
}

TEST(ExportColumns, TheGridIsStoredByFieldNumberWhateverTheNames) {
    model::Settings settings;
    // Every display name is the same, so only the field numbers can tell the rows apart.
    settings.fieldNames.fill("Same");
    // Row r names field 22 - r, so the grid lists the fields in reverse and exports the even rows.
    // Row 0 puts field 22 at position 1 and marks it exported; row 1 holds field 21, which is not
    // exported.
    std::array<ExportGridRow, model::ItemFieldCount> rows{};
    for (int row = 0; row < model::ItemFieldCount; ++row)
        rows[static_cast<std::size_t>(row)] = {model::ItemFieldCount - row, row % 2 == 0};
    UpdateConfigs(rows, settings);
    EXPECT_EQ(exportOrderOf(settings)[0], 22);
    EXPECT_EQ(exportOrderOf(settings)[21], 1);
    EXPECT_TRUE(settings.exportFields[21]);
    EXPECT_FALSE(settings.exportFields[20]);
}

} // namespace
