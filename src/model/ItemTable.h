#pragma once

#include "platform/dbase/FieldDef.h"

#include <string>
#include <vector>

namespace model {

// The 22 field definitions of a new item table, in field order.
std::vector<dbase::FieldDef> itemTableFieldDefs();

// Clears the production index flag (header byte 28) of the table file at path, through the
// engine. Nothing happens when the file cannot be opened or is no dBase table; a failed write or
// sync is the engine's DatabaseError naming the file and the reason.
void RemoveMDXByte(const std::string& path);

// Reads the table file's header and tells whether it is an item table. A production index flag
// whose index file is missing is cleared first, but only in a file that reads as a dBase table,
// so a file of another kind that merely carries the extension is never written to. A file that
// is no table at all is the engine's DatabaseError.
bool CheckDBaseFormat(const std::string& path);

// True when another program or run holds the table open, by the engine's locks alone.
bool DBaseInUse(const std::string& path);

// True when the fields are those of an item table: exactly 22, named as the item fields in
// field order without regard to case. Types and widths are not compared.
bool hasItemTableFields(const std::vector<dbase::FieldLayout>& fields);

} // namespace model
