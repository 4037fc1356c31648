#pragma once

// The ASCII-delimited text format of exports and imports: every field in double quotes, the
// quotes in it doubled, fields joined by commas, lines ended by CR LF, Windows-1252 bytes.
// Standard library only, so the reader is fuzzed directly.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace exchange {

inline constexpr std::size_t MaxImportFields = 32;
inline constexpr std::size_t MaxImportFieldLength = 255;
inline constexpr std::size_t ImportFieldNameLength = 20;
inline constexpr const char* BlankFieldName = "<BLANK FIELD>";

// -- writing ----------------------------------------------------------------------------------
// Appends one field: its quotes doubled, the spaces around it removed, in double quotes.
void appendDelimitedField(std::string& line, std::string_view text);

// -- reading ----------------------------------------------------------------------------------
enum class FirstLineCode {
    Ok = 0,
    FieldTooLong = 1,  // a field of the first line has more than 255 characters
    UnexpectedEnd = 2, // the first line ended inside a field, or there is none
    TooManyFields = 3, // more than 32 fields
};

struct FirstLine {
    FirstLineCode code = FirstLineCode::Ok;
    std::vector<std::string> names; // each field's first 20 characters, or "<BLANK FIELD>"
};

// One line of fields as the import reads it.
struct TextRow {
    std::vector<std::string> fields; // at most the limit asked for
    std::size_t line = 0;            // the line number, from 1
    std::size_t droppedFields = 0;   // fields beyond the limit, left out
    std::size_t cutFields = 0;       // fields cut to 255 characters
    bool blank = false;              // an empty line: no record
};

// Walks the lines of a delimited file held in memory. LF, CR LF and CR each end a line; a UTF-8
// byte-order mark at the start is skipped (and remembered, so the caller decodes UTF-8).
class DelimitedReader {
public:
    explicit DelimitedReader(std::string_view bytes);

    bool hasByteOrderMark() const { return byteOrderMark_; }
    bool atEnd() const { return pos_ >= bytes_.size(); }
    std::size_t offset() const { return pos_; }

    // The first line's field names, or why the file is not of this format.
    FirstLine firstLine();
    // The next line's fields, at most maxFields of them; false at the end of the file.
    bool next(TextRow& row, std::size_t maxFields);

private:
    struct FieldEnd {
        bool closed = false; // ended by its closing quote
        bool cut = false;    // longer than 255 characters
    };
    bool atLineEnd() const;
    void skipLineEnd();
    FieldEnd readField(std::string& text);

    std::string_view bytes_;
    std::size_t pos_ = 0;
    std::size_t line_ = 1;
    bool byteOrderMark_ = false;
    std::string dropped_; // a field beyond the limit, read only to pass it
};

// The error code of a file's first line and its field names.
FirstLine GetFirstLine(std::string_view bytes);

} // namespace exchange
