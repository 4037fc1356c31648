#pragma once

// Item tables for the export and import tests: made with the engine from field texts, and read
// back as the engine's texts of every field, so two tables compare value by value.

#include "model/ItemTable.h"
#include "platform/dbase/Table.h"
#include "support/FileText.h"
#include "support/TempFolder.h"

#include <string>
#include <utility>
#include <vector>

namespace exchangetest {

// Field indexes (field number - 1) of the item table.
enum : int {
    Item = 0,
    Brand = 1,
    Descriptio = 5,
    Quantity = 8,
    PurchDate = 9,
    Cost = 10,
    Category = 11,
    Warranty = 13,
    WarDate = 14,
    Value = 17,
};

// One record: field index and the text the engine stores ("YYYYMMDD" for dates).
using Fields = std::vector<std::pair<int, std::string>>;

// An inch mark, a value of only spaces, a blank number and date, a negative amount, a
// character above 127, and two items with the same category in record order.
inline std::vector<Fields> smallFixture() {
    return {
        {{Item, "27\" Television"}, {Brand, "   "}, {Cost, "-12.5"}, {Category, "Electronics"}},
        {{Item, "Caf\xE9 table"},
         {Brand, "Acme"},
         {Quantity, "2"},
         {PurchDate, "19970315"},
         {Cost, "1234.56"},
         {Category, "Electronics"},
         {Warranty, "Yes"},
         {WarDate, "20250101"},
         {Value, "0.1"}},
        {{Item, "Lamp"}, {Quantity, "-3"}, {Category, "Furniture"}, {PurchDate, "18991231"}},
    };
}

inline void openTable(dbase::Table& table, const std::string& path, bool readOnly = false) {
    table.close();
    const auto slash = path.rfind('/');
    table.setDatabaseName(path.substr(0, slash));
    table.setTableName(path.substr(slash + 1));
    table.setReadOnly(readOnly);
    table.open();
}

inline void makeItemTable(const std::string& path, const std::vector<Fields>& records) {
    dbase::Table::create(path, model::itemTableFieldDefs());
    dbase::Table table;
    openTable(table, path);
    for (const Fields& record : records) {
        table.insert();
        for (const auto& [field, text] : record)
            table.setFieldText(field, text);
        table.post();
    }
}

// Every field's text of every visible record, in table order.
inline std::vector<std::vector<std::string>> tableTexts(const std::string& path) {
    dbase::Table table;
    openTable(table, path, true);
    std::vector<std::vector<std::string>> rows;
    for (int row = 0; row < table.recordCount(); ++row) {
        const dbase::RecordView record = table.recordAt(row);
        std::vector<std::string> texts;
        for (int field = 0; field < table.fieldCount(); ++field)
            texts.push_back(record.text(field));
        rows.push_back(texts);
    }
    return rows;
}

} // namespace exchangetest
