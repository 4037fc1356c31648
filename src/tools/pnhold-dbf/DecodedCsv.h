#pragma once

#include "platform/dbase/Table.h"

#include <string>
#include <vector>

namespace pnhold_dbf {

// CSV lines of a table whose values need decoding (a code page other than Windows-1252, memo
// texts, the binary types of other programs): every value as the engine gives it in UTF-8,
// dates YYYY-MM-DD, date-times YYYY-MM-DD hh:mm:ss.
std::string decodedHeaderLine(const dbase::Table& table);
std::string decodedLine(const dbase::RecordView& record,
                        const std::vector<dbase::FieldLayout>& fields);

} // namespace pnhold_dbf
