#pragma once

// Tables of the two earlier releases, made with the engine: only the field names, their order
// and count are fixed, so each test chooses the types and widths it needs.

#include "model/OldRelease.h"
#include "platform/dbase/Table.h"

#include <map>
#include <string>
#include <vector>

namespace oldrelease {

// A field of an old table, by the name the release gives it (cut to 10 characters here).
struct OldField {
    std::string name;
    dbase::FieldType type = dbase::FieldType::Character;
    int length = 30;
    int decimals = 0;
};

// One record: values by old field name, as stored (Windows-1252; dates "YYYYMMDD"; numbers as
// text). deleted: the record is marked deleted after it is written.
struct OldRecord {
    std::map<std::string, std::string> values;
    bool deleted = false;
};

// The release's fields after a first field "Id", every one text of width 30 unless `changed`
// names another definition for it.
inline std::vector<dbase::FieldDef> oldFields(model::OldRelease release,
                                              const std::vector<OldField>& changed = {}) {
    std::vector<dbase::FieldDef> fields{{"Id", dbase::FieldType::Numeric, 6, 0}};
    for (const char* name : model::oldReleaseInfo(release).names) {
        dbase::FieldDef field{std::string(name).substr(0, 10), dbase::FieldType::Character, 30, 0};
        for (const OldField& change : changed) {
            if (change.name == name)
                field = {std::string(name).substr(0, 10), change.type, change.length,
                         change.decimals};
        }
        fields.push_back(field);
    }
    return fields;
}

inline void writeRecords(const std::string& path, const std::vector<OldRecord>& records) {
    dbase::Table table;
    const std::size_t slash = path.rfind('/');
    table.setDatabaseName(path.substr(0, slash));
    table.setTableName(path.substr(slash + 1));
    table.open();
    for (const OldRecord& record : records) {
        table.insert();
        for (const auto& [name, value] : record.values)
            table.setFieldText(table.fieldIndex(std::string(name).substr(0, 10)), value);
        table.post();
        if (record.deleted)
            table.deleteRecord();
    }
    table.close();
}

inline void makeOldTable(const std::string& path, const std::vector<dbase::FieldDef>& fields,
                         const std::vector<OldRecord>& records) {
    dbase::Table::create(path, fields);
    writeRecords(path, records);
}

} // namespace oldrelease
