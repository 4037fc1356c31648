#pragma once

// Adding the converted items of an old-release table to the item table, all or nothing, also when
// the program is killed part way, and never twice:
//   1. a safety copy of the item table is kept (base path + "-CONVERT.BAK");
//   2. a journal beside the old file names the work copy about to be made;
//   3. a work copy of the item table gets the items in one bulk run, synced at its end;
//   4. the journal is rewritten to say the work copy is complete, and the item table's index
//      file, which the work copy does not match, is removed;
//   5. the work copy is renamed over the item table: the one moment the items arrive;
//   6. the old file is renamed to ".BAK"; 7. the journal is removed.
// A start that finds a journal settles it first (finishInterruptedConversion): a work copy that
// had replaced the item table retires the old file as step 6 would; any other leaves the table as
// it was and the old file in place, to be offered again.

#include "model/OldRelease.h"

#include <string>
#include <vector>

namespace model {

// Runs steps 1 to 7. The caller holds the item table for itself throughout (ExclusiveUse), so
// no other run writes to the file the work copy replaces, and opens it again afterwards with its
// sort tag made anew. A failure up to step 5 throws fileio::FileError or dbase::DatabaseError
// naming the file and the reason, with the item table and the old file as they were. Once the
// items are in, a failure to retire the old file is returned instead (its message), and the
// next start settles it.
std::string appendConvertedItems(const std::string& tablePath, const std::string& oldPath,
                                 const std::vector<ConvertedItem>& items);

enum class InterruptedConversion {
    None,       // no journal: nothing was interrupted
    RolledBack, // the items never arrived; the old file stays, to be offered again
    Completed,  // the items had arrived; the old file is now retired as ".BAK"
};

// Settles what a run killed during a conversion of the old file at oldPath left behind. A
// journal that cannot be settled now (the old file cannot be renamed) throws fileio::FileError
// and stays, so the old file must not be offered until a later start has settled it.
InterruptedConversion finishInterruptedConversion(const std::string& oldPath);

// Where the journal and the work copy lie, for tests that look at what a kill left.
std::string conversionJournalPath(const std::string& oldPath);
std::string conversionWorkPath(const std::string& tablePath);

} // namespace model
