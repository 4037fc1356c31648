#pragma once

// Reading and writing the settings record: the global file's section "Misc" and every section of
// a database's own settings file.

#include "model/Settings.h"

#include <string>

namespace model {

// Turns browse mode on for the rest of the run: keeps the record's "Field Editing" as the saved
// value and holds the record's value at No.
void StartBrowseMode(Settings& settings, SettingsContext& context);

// Global: reads "Misc" of PNHOLD.INI. Database: reads from `file` when it exists, else from
// PNHOLD.INI, else defaults; in browse mode keeps the "Field Editing" read as the saved value
// and holds the record's at No. Absent or unreadable files give defaults; never throws.
void ReadSettings(Settings& settings, SettingsContext& context, const std::string& file,
                  SettingsMode mode);

// Global: writes "Misc" to PNHOLD.INI. Database: writes every per-database section to `file`,
// creating it; in browse mode "Field Editing" is written from the saved value. The file is
// written once, safely; a failure throws profile::ProfileError naming the file and the reason,
// and leaves the old file as it was.
void WriteSettings(const Settings& settings, const SettingsContext& context,
                   const std::string& file, SettingsMode mode);

// The lenient reading of an integer setting: leading blanks, an optional sign, digits up to the
// first other character ("$" introduces hexadecimal digits), 0 when there are none; 32-bit.
std::int32_t LenientInteger(const std::string& text);

} // namespace model
