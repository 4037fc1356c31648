#pragma once

#include "platform/dbase/FieldDef.h"
#include "platform/dbase/Table.h"

#include <cstdint>
#include <string>
#include <vector>

// Questions about a table file that need neither its records nor its index: they read the
// header alone, or only try the lock, so a check before an open costs next to nothing.
namespace dbase {

struct TableStructure {
    std::vector<FieldLayout> fields;
    std::uint8_t version = 0;
    Date lastUpdate;
    std::uint32_t headerRecordCount = 0; // as the header says; the records are not looked at
    int headerLength = 0;
    int recordLength = 0;
    std::uint8_t languageDriver = 0;
    bool productionIndexFlag = false; // header byte 28
    bool readOnlyFormat = false;      // a format the engine reads but never writes
};

// The header and field definitions of the table file at path (the name exactly as given).
// Refuses as open does: "Table does not exist: …", "Not a dBase table: …", "Damaged table …".
TableStructure readTableStructure(const std::string& path);

// Whether another holder has the table open, by the lock convention of Table::open: the
// exclusive lock is tried and released at once. A missing file is not in use; a file that
// exists but cannot be opened at all is a DatabaseError.
bool tableInUse(const std::string& path);

// Clears header byte 28 (the production index flag) of a file that reads as a dBase table the
// engine writes. Nothing happens when the file cannot be opened for writing, is something
// else, or another holder has it open exclusively; a failed write or sync is a DatabaseError
// naming the file and the reason.
void clearProductionIndexFlag(const std::string& path);

} // namespace dbase
