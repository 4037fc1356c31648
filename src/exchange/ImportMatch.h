#pragma once

// The matching of import fields to item fields, kept by row: each row of the matching grid holds
// at most one import field, and a row's item field is the row's number, so two import fields of
// the same name never go to one item field.

#include "exchange/ImportRun.h"
#include "model/Settings.h"

#include <string>
#include <vector>

namespace exchange {

struct MatchRow {
    int importField = -1; // 0-based, -1 for none ("<EMPTY>")
    bool use = false;
};

// The grid's rows: 22, or one per import field when there are more.
std::vector<MatchRow> initialMatchRows(std::size_t importFields);
// Each CSV column in the row of the item field its header names (the display name or the table
// field name, any case, spaces around ignored), the first column naming a field taking it; the
// other columns in the rows left free, not used.
std::vector<MatchRow> headerMatchRows(const std::vector<std::string>& header,
                                      const model::Settings& settings);
// The item field (row number 1 to 22) of every import field whose row says "Yes".
MatchTable matchTableOf(const std::vector<MatchRow>& rows, std::size_t importFields);

} // namespace exchange
