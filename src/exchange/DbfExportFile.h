#pragma once

// A new dBase table built beside its target under a hidden name and renamed over it only once
// complete, so that a failed or cancelled export leaves the old file as it was.

#include "platform/dbase/FieldDef.h"
#include "platform/dbase/Table.h"

#include <string>
#include <vector>

namespace exchange {

class DbfExportFile {
public:
    // Creates the table with these fields and opens it for appending, to itself.
    DbfExportFile(const std::string& target, const std::vector<dbase::FieldDef>& fields);
    ~DbfExportFile(); // removes the hidden table unless it was committed
    DbfExportFile(const DbfExportFile&) = delete;
    DbfExportFile& operator=(const DbfExportFile&) = delete;

    dbase::Table& table() { return table_; }
    // Closes the table (its records synced) and renames it over the target.
    void commit();

private:
    std::string target_;
    std::string path_;
    dbase::Table table_;
    bool committed_ = false;
};

} // namespace exchange
