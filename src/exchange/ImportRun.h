#pragma once

// The import itself, without widgets: every row of a source appended to the item table in one
// bulk run of the engine, each matched value stored by its item field's type. Values that do not
// fit are left blank or cut and counted, never stopping the run; Cancel or a failure takes back
// every record the run appended, so the table is exactly as before.

#include "exchange/ImportSource.h"
#include "model/DisplayFormats.h"
#include "platform/dbase/Table.h"

#include <QString>

#include <cstddef>
#include <functional>
#include <vector>

namespace exchange {

// How text values become numbers and dates.
struct ImportRules {
    bool emptyNumberIsZero = true; // delimited text: an empty amount imports as 0
    bool isoDates = false;         // spreadsheet CSV: YYYY-MM-DD before the date pattern
};

// Where each import field goes: the item field number 1 to 22, or 0 for none.
using MatchTable = std::vector<int>;

struct ImportSummary {
    std::size_t imported = 0;
    std::size_t leftBlank = 0;
    std::size_t cut = 0;
    std::size_t dropped = 0; // fields beyond the import fields
    // The first positions (lines or records) where each happened: five, and one more when the
    // list goes on.
    std::vector<std::size_t> blankAt;
    std::vector<std::size_t> cutAt;
    std::vector<std::size_t> droppedAt;
    const char* positionName = "line";
    bool cancelled = false;
};

inline constexpr std::size_t ListedPositions = 5;

// Called now and then with the records imported so far and how far the source has been read;
// false cancels.
using ImportProgress =
    std::function<bool(std::size_t imported, std::size_t done, std::size_t total)>;

// The table must be open for writing. A failure is thrown after the run's records are taken
// back; a cancel returns with `cancelled` set and nothing imported.
ImportSummary runImport(dbase::Table& table, const model::DisplayFormats& formats,
                        const MatchTable& match, ImportSource& source, const ImportRules& rules,
                        const ImportProgress& progress = {});

// "N items imported; M values left blank; K values cut", with the first few lines of each.
QString importSummaryText(const ImportSummary& summary);

} // namespace exchange
