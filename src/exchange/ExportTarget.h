#pragma once

#include "model/OpenDatabase.h"

#include <QString>

namespace exchange {

// True when the path names one of the open database's own files (its table, index, settings
// file or data lists) by file identity, whatever the spelling, link or case of the name.
bool isOpenDatabaseFile(const model::OpenDatabase& database, const QString& path);

} // namespace exchange
