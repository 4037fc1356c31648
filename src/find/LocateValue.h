#pragma once

// The scan behind Locate, without the window: which visible row after a given one holds the
// first record whose field matches a value, read in the table's current order.

#include "model/DisplayFormats.h"
#include "platform/dbase/Table.h"

#include <QString>

#include <string>

namespace find {

enum class TMyLocateMatchType { mtExactMatch, mtPartialMatchStart, mtPartialMatchAny };

struct LocateSearch {
    std::string fieldName; // the table's name of the field
    bool caseSensitive = false;
    TMyLocateMatchType matchType = TMyLocateMatchType::mtPartialMatchStart;
    QString value; // as typed
};

// The first visible row after `afterRow` (-1: from the first row) whose record matches; -1
// when none does. The field must exist. Dates are compared as the current date pattern shows
// them; an exact match on a number field with decimals compares numbers, and a value that is
// no plain decimal number there ("$10", "1.2.3") matches nothing, as does a value holding a
// character the table's texts cannot hold. The cursor does not move.
int findMatchingRow(dbase::Table& table, const model::DisplayFormats& formats,
                    const LocateSearch& search, int afterRow);

} // namespace find
