/*
 * Opens a table from a file path and reports the engine's warnings. The folder becomes the
 * engine's database name and the file name the table name.
 */
#include "TableAccess.h"

#include <filesystem>
#include <iostream>

namespace pnhold_dbf {

void openTable(dbase::Table& table, const std::string& path, Access access) {
    const std::filesystem::path file(path);
    const std::filesystem::path folder = file.parent_path();
    // A bare file name has an empty parent, so the current folder is used.
    table.setDatabaseName(folder.empty() ? std::string(".") : folder.string());
    table.setTableName(file.filename().string());
    table.setReadOnly(access == Access::ReadOnly);
    table.setExclusive(access == Access::Exclusive);
    table.open();
    if (table.fieldCount() == 0)
        throw dbase::DatabaseError("Not a dBase table: " + path + " has no fields.");
}

void reportWarnings(const dbase::Table& table) {
    for (const std::string& warning : table.info().warnings)
        std::cerr << "pnhold-dbf: warning: " << warning << '\n';
    std::cerr << std::flush;
}

} // namespace pnhold_dbf
