/*
 * Checks the field list of the item table, the test that accepts an opened table's fields as an
 * item table, and the routine that clears byte 28 of a table header. The expected field list is
 * written out by hand, while the layouts given to hasItemTableFields are built from ItemFields, so
 * each source is checked against the other. The byte tests create real tables in a temporary
 * folder, change header bytes directly and then compare the whole file before and after, so a
 * write anywhere other than byte 28 would show up.
 */
#include "model/ItemTable.h"

#include "model/ItemSchema.h"
#include "platform/dbase/Table.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace {

namespace fs = std::filesystem;
using dbase::FieldLayout;
using dbase::FieldType;

// Names are compared exactly, including the ten-letter Descriptio, and the money fields Cost,
// RepCost and Value carry 4 decimals in 20 places.
TEST(ItemTableFieldDefsTest, DefinesTheTwentyTwoFieldsInOrder) {
    struct Expected {
        const char* name;
        FieldType type;
        int length;
        int decimals;
    };
    const std::vector<Expected> expected = {
        {"Item", FieldType::Character, 40, 0},       {"Brand", FieldType::Character, 20, 0},
        {"Model", FieldType::Character, 20, 0},      {"Serial", FieldType::Character, 20, 0},
        {"Location", FieldType::Character, 30, 0},   {"Descriptio", FieldType::Character, 110, 0},
        {"BoughtFrom", FieldType::Character, 40, 0}, {"IDMarks", FieldType::Character, 60, 0},
        {"Quantity", FieldType::Numeric, 11, 0},     {"PurchDate", FieldType::Date, 8, 0},
        {"Cost", FieldType::Numeric, 20, 4},         {"Category", FieldType::Character, 20, 0},
        {"RepCost", FieldType::Numeric, 20, 4},      {"Warranty", FieldType::Character, 3, 0},
        {"WarDate", FieldType::Date, 8, 0},          {"WarNotes", FieldType::Character, 30, 0},
        {"Owner", FieldType::Character, 30, 0},      {"Value", FieldType::Numeric, 20, 4},
        {"UserDef1", FieldType::Character, 40, 0},   {"UserDef2", FieldType::Character, 40, 0},
        {"UserDef3", FieldType::Character, 40, 0},   {"UserDef4", FieldType::Character, 40, 0},
    };
    const std::vector<dbase::FieldDef> defs = model::itemTableFieldDefs();
    ASSERT_EQ(defs.size(), expected.size());
    // SCOPED_TRACE labels each mismatch with the expected field name, so a failure points at a
    // field rather than an index.
    for (std::size_t i = 0; i < defs.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(defs[i].name, expected[i].name);
        EXPECT_EQ(defs[i].type, expected[i].type);
        EXPECT_EQ(defs[i].length, expected[i].length);
        EXPECT_EQ(defs[i].decimals, expected[i].decimals);
    }
}

// Builds a character-only layout from ItemFields with each name passed through rename. Offsets
// start at 1 and grow by each width in turn, so widths of 40 and then 20 would give offsets 1, 41
// and 61.
std::vector<FieldLayout> itemLayouts(const std::function<std::string(std::string)>& rename) {
    std::vector<FieldLayout> fields;
    int offset = 1;
    for (const model::ItemField& field : model::ItemFields) {
        FieldLayout layout;
        layout.def = {rename(field.tableName), FieldType::Character, field.width, 0};
        layout.offset = offset;
        offset += field.width;
        fields.push_back(layout);
    }
    return fields;
}

// The cast to unsigned char is needed because passing std::toupper a negative char is undefined
// behaviour.
std::string upper(std::string s) {
    for (char& c : s) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return s;
}
std::string lower(std::string s) {
    for (char& c : s) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return s;
}

TEST(HasItemTableFieldsTest, NamesMatchInOrderWithoutRegardToCase) {
    const auto same = [](std::string s) { return s; };
    EXPECT_TRUE(model::hasItemTableFields(itemLayouts(same)));
    EXPECT_TRUE(model::hasItemTableFields(itemLayouts(upper)));
    EXPECT_TRUE(model::hasItemTableFields(itemLayouts(lower)));

    // Types and widths are not compared.
    std::vector<FieldLayout> otherTypes = itemLayouts(upper);
    // The first field keeps its name but gets another type, width and decimals, and field 10
    // becomes logical; the check still passes.
    otherTypes[0].def = {"ITEM", FieldType::Numeric, 3, 1};
    otherTypes[9].def.type = FieldType::Logical;
    EXPECT_TRUE(model::hasItemTableFields(otherTypes));
}

TEST(HasItemTableFieldsTest, OtherFieldListsFail) {
    const auto same = [](std::string s) { return s; };
    std::vector<FieldLayout> fewer = itemLayouts(same);
    // Dropping the last field, adding a twenty-third, swapping two neighbours and renaming the
    // first must each fail, so the check compares the count, the order and the exact names.
    fewer.pop_back();
    EXPECT_FALSE(model::hasItemTableFields(fewer));

    std::vector<FieldLayout> more = itemLayouts(same);
    more.push_back(more.back());
    more.back().def.name = "EXTRA";
    EXPECT_FALSE(model::hasItemTableFields(more));

    std::vector<FieldLayout> swapped = itemLayouts(same);
    std::swap(swapped[1], swapped[2]);
    EXPECT_FALSE(model::hasItemTableFields(swapped));

    // A trailing blank, a prefix, a longer name, a non-ASCII byte and an empty name all fail, so
    // names are neither trimmed nor matched by prefix.
    for (const char* wrong : {"Item ", "Ite", "Items", "It\xC9m", ""}) {
        std::vector<FieldLayout> renamed = itemLayouts(same);
        renamed[0].def.name = wrong;
        EXPECT_FALSE(model::hasItemTableFields(renamed)) << '"' << wrong << '"';
    }
    // An empty layout list fails instead of matching trivially.
    EXPECT_FALSE(model::hasItemTableFields({}));
}

// Whole files are read and written in binary mode, so header bytes, zeros included, pass through
// unchanged.
class RemoveMdxByteTest : public testing::Test {
protected:
    static std::string readBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void writeBytes(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }

    // Each test gets its own temporary folder; folder_ is declared after temp_, so it is
    // initialized from a temp_ that already exists.
    testsupport::TempFolder temp_{"item-table"};
    std::string folder_{temp_.path()};
};

TEST_F(RemoveMdxByteTest, ClearsOnlyByte28) {
    // A flagged table whose index file is gone, as another program may leave it.
    const std::string path = folder_ + "/ITEMS.DBF";
    dbase::Table::create(path, model::itemTableFieldDefs());
    std::string header = readBytes(path);
    // The flag is set by hand on a freshly created table that has no index file.
    header[28] = 1;
    writeBytes(path, header);

    model::RemoveMDXByte(path);

    // The whole file must match with only byte 28 changed, so the call writes nothing else.
    std::string expected = header;
    expected[28] = 0;
    EXPECT_EQ(readBytes(path), expected);
}

// A missing file, a four-byte file too short to be a header and a directory are all left alone
// without throwing, and the missing path is not created.
TEST_F(RemoveMdxByteTest, LeavesWhatCannotBeATableAlone) {
    const std::string missing = folder_ + "/NONE.DBF";
    EXPECT_NO_THROW(model::RemoveMDXByte(missing));
    EXPECT_FALSE(fs::exists(missing));

    const std::string shortFile = folder_ + "/SHORT.DBF";
    writeBytes(shortFile, "tiny");
    EXPECT_NO_THROW(model::RemoveMDXByte(shortFile));
    EXPECT_EQ(readBytes(shortFile), "tiny");

    const std::string folder = folder_ + "/DIR.DBF";
    fs::create_directory(folder);
    EXPECT_NO_THROW(model::RemoveMDXByte(folder));
}

TEST_F(RemoveMdxByteTest, CreatedItemTablePassesAndOpensWithItsFlagCleared) {
    const std::string path = folder_ + "/HOUSE.DBF";
    dbase::Table::create(path, model::itemTableFieldDefs());
    {
        dbase::Table table;
        table.setDatabaseName(folder_);
        table.setTableName("HOUSE");
        table.open();
        EXPECT_TRUE(model::hasItemTableFields(table.fields()));
        // Adding an index gives the table a production index, and the assertion that follows
        // requires that byte 28 is then set.
        table.addIndex("NewIndex", "Upper(Left(Category,80))");
        table.close();
    }
    std::string bytes = readBytes(path);
    ASSERT_GT(bytes.size(), 28u);
    ASSERT_EQ(bytes[28], 1) << "a table with a production index is flagged";

    // The index file is gone: with the flag cleared the table opens again.
    fs::remove(folder_ + "/HOUSE.MDX");
    model::RemoveMDXByte(path);
    bytes[28] = 0;
    EXPECT_EQ(readBytes(path), bytes);
    dbase::Table table;
    table.setDatabaseName(folder_);
    table.setTableName("HOUSE");
    table.open();
    EXPECT_FALSE(table.info().productionIndexFlag);
}

} // namespace
