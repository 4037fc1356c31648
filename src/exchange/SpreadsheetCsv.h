#pragma once

// Spreadsheet CSV: RFC 4180 in UTF-8 (quotes only where a field needs them, line breaks allowed
// inside quotes, lines ended by CR LF), as spreadsheets and scripting languages open it.
// Standard library only, so the reader is fuzzed directly.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace exchange {

// Longest field text kept, in bytes: far beyond every item field, short of a hostile file.
inline constexpr std::size_t MaxCsvFieldBytes = 1024;
// The most columns a header may name.
inline constexpr std::size_t MaxCsvColumns = 256;

// Appends one field, quoted when it holds a comma, a quote, a line break or blanks at its ends.
void appendCsvField(std::string& line, std::string_view utf8);

struct CsvRow {
    std::vector<std::string> fields; // at most the limit asked for
    std::size_t line = 0;            // the line the row starts on, from 1
    std::size_t droppedFields = 0;   // fields beyond the limit
    std::size_t cutFields = 0;       // fields longer than MaxCsvFieldBytes, cut
    bool blank = false;              // an empty line
};

// Walks the rows of a CSV file held in memory. LF, CR LF and CR end a row outside quotes; a
// UTF-8 byte-order mark at the start is skipped; a quote left open ends with the file.
class CsvReader {
public:
    explicit CsvReader(std::string_view bytes);

    bool atEnd() const { return pos_ >= bytes_.size(); }
    std::size_t offset() const { return pos_; }
    // The next row with at most maxFields fields; false at the end of the file.
    bool next(CsvRow& row, std::size_t maxFields);

private:
    bool readField(std::string& text); // true when the field was cut
    void skipLineEnd();

    std::string_view bytes_;
    std::size_t pos_ = 0;
    std::size_t line_ = 1;
    std::string dropped_; // a field beyond the limit, read only to pass it
};

} // namespace exchange
