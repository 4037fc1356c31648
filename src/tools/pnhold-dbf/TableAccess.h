#pragma once

#include "platform/dbase/Table.h"

#include <string>

namespace pnhold_dbf {

enum class Access { ReadOnly, SharedWrite, Exclusive };

// Configures `table` for the file at `path` and opens it.
void openTable(dbase::Table& table, const std::string& path, Access access);

// Prints on standard error what the engine could not read as it stands (a damaged index or memo
// file, a code page not to be had); the command's output itself goes on.
void reportWarnings(const dbase::Table& table);

// Dates are taken as the dump writes them (YYYY-MM-DD) or as stored (YYYYMMDD); anything else
// goes to the engine as it is, which refuses it with its own message.
inline std::string storedDateText(const std::string& text) {
    if (text.size() == 10 && text[4] == '-' && text[7] == '-')
        return text.substr(0, 4) + text.substr(5, 2) + text.substr(8, 2);
    return text;
}

// The start of a record (its deletion flag) behind a view: a RecordView always covers one
// whole record, so the first field's bytes sit at that field's offset into it.
inline const char* recordStart(const dbase::RecordView& view,
                               const std::vector<dbase::FieldLayout>& fields) {
    return view.raw(0).data() - fields[0].offset;
}

} // namespace pnhold_dbf
