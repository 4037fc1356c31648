/*
 * Builds the rows the matching grid starts with and turns the edited rows into the per-column
 * table the import uses. Row r stands for item field r + 1, so putting a file column in a row is
 * the whole matching.
 */
#include "exchange/ImportMatch.h"

#include "exchange/ValueTexts.h"
#include "platform/text/AsciiCase.h"

#include <algorithm>

namespace exchange {

namespace {

// For example, 30 file columns give 30 rows; rows past the item fields map to nothing.
std::size_t rowCountFor(std::size_t importFields) {
    return std::max<std::size_t>(model::ItemFieldCount, importFields);
}

// Returns the 1-based item field the trimmed name matches, or 0 for an empty or unknown name.
int fieldNamedBy(std::string_view name, const model::Settings& settings) {
    name = trimmed(name);
    if (name.empty())
        return 0;
    for (int field = 1; field <= model::ItemFieldCount; ++field) {
        const auto index = static_cast<std::size_t>(field - 1);
        if (text::equalsIgnoringAsciiCase(name, trimmed(settings.fieldNames[index])) ||
            text::equalsIgnoringAsciiCase(name, model::ItemFields[index].tableName))
            return field;
    }
    return 0;
}

} // namespace

std::vector<MatchRow> initialMatchRows(std::size_t importFields) {
    std::vector<MatchRow> rows(rowCountFor(importFields));
    for (std::size_t i = 0; i < importFields; ++i)
        rows[i] = {static_cast<int>(i), true};
    return rows;
}

std::vector<MatchRow> headerMatchRows(const std::vector<std::string>& header,
                                      const model::Settings& settings) {
    std::vector<MatchRow> rows(rowCountFor(header.size()));
    std::vector<int> unmatched;
    for (std::size_t column = 0; column < header.size(); ++column) {
        const int field = fieldNamedBy(header[column], settings);
        // A field of 0 picks row 0 only to keep the index valid; the field > 0 test leaves that
        // row untouched.
        MatchRow& row = rows[static_cast<std::size_t>(std::max(field - 1, 0))];
        if (field > 0 && row.importField < 0)
            row = {static_cast<int>(column), true};
        else
            unmatched.push_back(static_cast<int>(column));
    }
    // A free row always exists, as there are at least as many rows as columns and each column
    // takes one; the search resumes from the last free row, since rows before it are full. These
    // columns keep use false.
    auto free = rows.begin();
    for (const int column : unmatched) {
        free =
            std::find_if(free, rows.end(), [](const MatchRow& row) { return row.importField < 0; });
        free->importField = column;
    }
    return rows;
}

MatchTable matchTableOf(const std::vector<MatchRow>& rows, std::size_t importFields) {
    MatchTable match(importFields, 0);
    for (std::size_t row = 0; row < rows.size() && row < model::ItemFieldCount; ++row) {
        const int field = rows[row].importField;
        // For example, row 3 holding import field 0 with Yes gives match[0] = 4.
        if (rows[row].use && field >= 0 && static_cast<std::size_t>(field) < importFields)
            match[static_cast<std::size_t>(field)] = static_cast<int>(row) + 1;
    }
    return match;
}

} // namespace exchange
