#pragma once

// How the open database's table is readied for its sort order before it opens: the tag
// "NewIndex" selected as it is, made anew in the open's one read of the records, or record order
// when no level is set. The switch-over, the start-up and the sort order window share it.

#include "platform/dbase/Table.h"

#include <optional>
#include <string>

namespace find {

inline constexpr const char* SortIndexName = "NewIndex";

enum class SortIndexChoice {
    ReuseOrCreate, // start-up: the index file's tag is used when it is that of the expression
    Rebuild,       // the tag is made anew from the sort expression
    KeepExisting,  // another run holds the table: its index file is used as it is, never written
};

// The key expression of the tag (named in any case) in the index file at path; nothing when the
// file is missing, unreadable or without the tag.
std::optional<std::string> indexFileTagExpression(const std::string& indexPath,
                                                  const std::string& tag);

// Configures the closed table so that its next open realises the sort expression. A tag that is
// made anew replaces the old one in one step as the table opens, so a crash leaves the old index
// file or the new one, never a table without its index; that open needs the table to itself
// ("Table is busy." otherwise). A tag that should be reused but is missing or keys another
// expression (the settings file was changed behind the program's back) is made anew, or, when
// another run holds the table, a missing tag gives record order rather than no open at all.
void prepareSortIndex(dbase::Table& table, const std::string& sortExpression,
                      SortIndexChoice choice);

} // namespace find
