#pragma once

// Where imported rows come from: a delimited text file, a spreadsheet CSV file or any dBase
// table the engine reads (other programs' tables, memo text and code pages included). Each gives
// the values of one row at a time with where it stands in its file.

#include "exchange/DelimitedText.h"
#include "exchange/SpreadsheetCsv.h"
#include "platform/dbase/Table.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace exchange {

// One value of a row: text in Windows-1252, and for dBase sources the typed value beside it.
struct SourceValue {
    enum class Kind { Text, Number, Date, Blank };
    Kind kind = Kind::Blank;
    std::string text;
    double number = 0;
    dbase::Date date;
};

struct SourceRow {
    std::vector<SourceValue> values; // one per import field, in file order (fewer when short)
    std::size_t position = 0;        // the line or record number, from 1
    std::size_t droppedFields = 0;   // fields beyond the import fields, left out
};

class ImportSource {
public:
    virtual ~ImportSource() = default;
    // The next row that makes a record (blank lines are passed over); false at the end.
    virtual bool next(SourceRow& row) = 0;
    // How far the reading has come, in the same unit as total().
    virtual std::size_t done() const = 0;
    virtual std::size_t total() const = 0;
    // "line" or "record": what position counts.
    virtual const char* positionName() const = 0;
};

// A whole file's bytes; the system's reason, naming the file, when it cannot be read.
std::string readImportFile(const std::string& path);

// Rows of a delimited text file; with skipFirst the first line is passed over. Text after a
// UTF-8 byte-order mark is UTF-8 and taken into Windows-1252.
std::unique_ptr<ImportSource> delimitedSource(std::string bytes, std::size_t fieldCount,
                                              bool skipFirst);
// Rows of a spreadsheet CSV file after its header row, UTF-8 taken into Windows-1252.
std::unique_ptr<ImportSource> csvSource(std::string bytes, std::size_t fieldCount);
// The records of an open dBase table in record order, deleted ones left out.
std::unique_ptr<ImportSource> dbaseSource(dbase::Table& table);

// The header row of a CSV file: its column names, UTF-8 (an empty file has none).
std::vector<std::string> csvHeader(std::string_view bytes);
// The first rows after the header, at most `rows` of them, each cut to `fieldCount` fields.
std::vector<std::vector<std::string>> csvPreview(std::string_view bytes, std::size_t fieldCount,
                                                 std::size_t rows);

} // namespace exchange
