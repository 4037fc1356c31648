#pragma once

#include <QString>

namespace model {

// The help file's name in the program folder.
inline constexpr const char* HelpFileName = "PNHOLD.HLP";

// The help file every window opens: the one in the program folder when the user has one there,
// else the one installed with the program (share/pennyhold beside the executable's bin folder),
// else the program folder's path.
QString helpFilePath(const QString& programFolder);

// Copies the bundled help file into the program folder when neither the program folder nor the
// program's installation has one (a run from the build tree), written safely. Returns false and
// sets the reason (naming the file) when it cannot be written.
bool installHelpFile(const QString& programFolder, QString* error = nullptr);

} // namespace model
