#pragma once

// The export itself, without widgets: the table's visible records in their order, written to an
// ASCII-delimited text file, a spreadsheet CSV file or a new dBase table. The file is built
// beside its target and replaces it only when complete, so a failed or cancelled export leaves
// the old file; the table's cursor never moves.

#include "exchange/ExportColumns.h"
#include "model/DisplayFormats.h"
#include "model/Settings.h"
#include "platform/dbase/Table.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace exchange {

// "File Type" of the export and import settings; 3 is the spreadsheet format beside the two
// older ones (a reader that knows only 1 and 2 takes it as 1).
enum class ExchangeFormat { AsciiDelimited = 1, DBase = 2, SpreadsheetCsv = 3 };
ExchangeFormat exchangeFormatOf(int stored);

struct ExportRequest {
    ExchangeFormat format = ExchangeFormat::AsciiDelimited;
    std::vector<ExportColumn> columns;
    bool firstRow = true; // delimited text: a first line of field names
    std::string path;
};

// Called now and then with the records written and the whole count; false cancels.
using ExportProgress = std::function<bool(std::size_t done, std::size_t total)>;

enum class ExportOutcome { Completed, Cancelled };

// Failures throw (the file's name and the reason), with the old file in place.
ExportOutcome exportItems(const dbase::Table& table, const model::Settings& settings,
                          const model::DisplayFormats& formats, const ExportRequest& request,
                          const ExportProgress& progress = {});

// The header texts: a field's name in the viewer when the viewer shows it, otherwise its table
// field name in capitals (delimited text, Windows-1252); the display names (CSV, UTF-8).
std::string delimitedHeaderLabel(const model::Settings& settings, int field);
std::string csvHeaderLabel(const model::Settings& settings, int field);

} // namespace exchange
