/*
 * Writes CSV fields into a line and reads CSV rows back from bytes held in memory. appendCsvField
 * quotes a field only when it must and doubles each quote inside it. CsvReader keeps one position
 * and one line counter, shared by next, readField and skipLineEnd, so each call to next takes
 * exactly one row and its line end. Fields beyond the caller's limit are read into a scratch
 * string and only counted, and no field keeps more than MaxCsvFieldBytes of text.
 */
#include "exchange/SpreadsheetCsv.h"

#include <algorithm>

namespace exchange {

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

bool isLineEnd(char c) {
    return c == '\r' || c == '\n';
}

} // namespace

// Spreadsheets may drop the blanks at the ends of an unquoted field, so those are quoted too,
// and so is a field that starts like a byte-order mark, which a reader would take for one.
void appendCsvField(std::string& line, std::string_view utf8) {
    const bool quoted = utf8.find_first_of(",\"\r\n") != std::string_view::npos ||
                        (!utf8.empty() && (utf8.front() == ' ' || utf8.back() == ' ')) ||
                        utf8.starts_with(ByteOrderMark);
    if (!quoted) {
        line.append(utf8);
        return;
    }
    line.push_back('"');
    // Each quote is copied with the text before it, then written once more, so a"b comes out as
    // "a""b".
    for (std::size_t quote; (quote = utf8.find('"')) != std::string_view::npos;) {
        line.append(utf8.substr(0, quote + 1));
        line.push_back('"');
        utf8.remove_prefix(quote + 1);
    }
    line.append(utf8);
    line.push_back('"');
}

CsvReader::CsvReader(std::string_view bytes) : bytes_(bytes) {
    // Only a mark at the very start is skipped; the same bytes later in the file stay field text.
    if (bytes_.starts_with(ByteOrderMark))
        pos_ = ByteOrderMark.size();
}

void CsvReader::skipLineEnd() {
    if (pos_ >= bytes_.size())
        return;
    // CR LF counts as one line end and raises the line number once, as does a lone CR or LF.
    if (bytes_[pos_] == '\r' && pos_ + 1 < bytes_.size() && bytes_[pos_ + 1] == '\n')
        ++pos_;
    ++pos_;
    ++line_;
}

// Text after a closing quote, up to the comma, is kept as it stands rather than lost.
bool CsvReader::readField(std::string& text) {
    text.clear();
    bool cut = false;
    // Bytes past the limit are not kept, but they are still consumed, so the reader stays in step
    // with the row.
    const auto take = [&](char c) {
        if (text.size() < MaxCsvFieldBytes)
            text.push_back(c);
        else
            cut = true;
    };
    if (pos_ < bytes_.size() && bytes_[pos_] == '"') {
        ++pos_;
        while (pos_ < bytes_.size()) {
            const char c = bytes_[pos_++];
            if (c == '"') {
                if (pos_ < bytes_.size() && bytes_[pos_] == '"') {
                    take('"');
                    ++pos_;
                    continue;
                }
                break;
            }
            // A line break inside quotes still counts toward the line number: LF, or a CR not
            // followed by LF, so CR LF counts once, at its LF.
            if (c == '\n' || (c == '\r' && (pos_ >= bytes_.size() || bytes_[pos_] != '\n')))
                ++line_;
            take(c);
        }
    }
    std::size_t run = pos_;
    while (run < bytes_.size() && bytes_[run] != ',' && !isLineEnd(bytes_[run]))
        ++run;
    // The min keeps the subtraction from wrapping; take never lets text grow past the limit.
    const std::size_t room = MaxCsvFieldBytes - std::min(text.size(), MaxCsvFieldBytes);
    if (run - pos_ > room)
        cut = true;
    // After a quoted part the rest up to the comma is appended, so "ab"cd reads as abcd.
    text.append(bytes_.substr(pos_, std::min(run - pos_, room)));
    pos_ = run;
    return cut;
}

bool CsvReader::next(CsvRow& row, std::size_t maxFields) {
    if (atEnd())
        return false;
    row.line = line_;
    row.droppedFields = 0;
    row.cutFields = 0;
    row.blank = isLineEnd(bytes_[pos_]);
    std::size_t kept = 0;
    if (!row.blank) {
        for (;;) {
            // The row's strings are reused from call to call; the vector grows only when needed,
            // and the resize below drops the extras.
            if (kept < maxFields && kept == row.fields.size())
                row.fields.emplace_back();
            const bool cut = readField(kept < maxFields ? row.fields[kept] : dropped_);
            if (kept < maxFields) {
                ++kept;
                row.cutFields += cut ? 1 : 0;
            } else {
                ++row.droppedFields;
            }
            // A trailing comma starts one more field, so a, gives two fields, the second empty.
            if (pos_ < bytes_.size() && bytes_[pos_] == ',') {
                ++pos_;
                continue;
            }
            break;
        }
    }
    row.fields.resize(kept);
    skipLineEnd();
    return true;
}

} // namespace exchange
