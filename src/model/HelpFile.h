#pragma once

#include <QString>

namespace model {

// The help file's name in the program folder.
inline constexpr const char* HelpFileName = "PNHOLD.HLP";

// The help file every window opens: the one in the program folder.
QString helpFilePath(const QString& programFolder);

// Copies the bundled help file into the program folder when it is not there yet (written
// safely). Returns false and sets the reason (naming the file) when it cannot be written.
bool installHelpFile(const QString& programFolder, QString* error = nullptr);

} // namespace model
