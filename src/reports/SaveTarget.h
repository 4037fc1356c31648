#pragma once

// The checks the definition editor makes against "PNHOLD.URP" just before it overwrites or
// deletes a definition, so that neither touches another definition nor replaces a file that
// cannot be opened. Standard library only.

#include <cstddef>
#include <string>

namespace reports {

enum class TargetState {
    Unchanged, // the record still carries the name it had when the editor opened
    Replaced,  // another name is there now (the file changed meanwhile)
    Gone,      // the file no longer reaches that record, or is gone altogether
};

struct SaveTarget {
    TargetState state = TargetState::Gone;
    std::string nameNow; // Replaced: the name the record carries now
};

// The record at index compared with the name it had when the editor opened. A file that is there
// but cannot be read throws ReportFileError.
SaveTarget saveTargetAt(const std::string& programFolder, std::size_t index,
                        const std::string& openingName);

// Throws ReportFileError (CannotOpen, naming the file and the reason) when a definition file is
// there but cannot be opened for reading and writing; a missing file passes, since saving
// creates it.
void requireWritableReportFile(const std::string& programFolder);

} // namespace reports
