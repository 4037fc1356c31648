#include "exchange/SpreadsheetCsv.h"

namespace exchange {

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

bool isLineEnd(char c) {
    return c == '\r' || c == '\n';
}

} // namespace

// Spreadsheets may drop the blanks at the ends of an unquoted field, so those are quoted too.
void appendCsvField(std::string& line, std::string_view utf8) {
    const bool quoted = utf8.find_first_of(",\"\r\n") != std::string_view::npos ||
                        (!utf8.empty() && (utf8.front() == ' ' || utf8.back() == ' '));
    if (!quoted) {
        line.append(utf8);
        return;
    }
    line.push_back('"');
    for (const char c : utf8) {
        if (c == '"')
            line.push_back('"');
        line.push_back(c);
    }
    line.push_back('"');
}

CsvReader::CsvReader(std::string_view bytes) : bytes_(bytes) {
    if (bytes_.starts_with(ByteOrderMark))
        pos_ = ByteOrderMark.size();
}

void CsvReader::skipLineEnd() {
    if (pos_ >= bytes_.size())
        return;
    if (bytes_[pos_] == '\r' && pos_ + 1 < bytes_.size() && bytes_[pos_ + 1] == '\n')
        ++pos_;
    ++pos_;
    ++line_;
}

// Text after a closing quote, up to the comma, is kept as it stands rather than lost.
bool CsvReader::readField(std::string& text) {
    text.clear();
    bool cut = false;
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
            if (c == '\n' || (c == '\r' && (pos_ >= bytes_.size() || bytes_[pos_] != '\n')))
                ++line_;
            take(c);
        }
    }
    while (pos_ < bytes_.size() && bytes_[pos_] != ',' && !isLineEnd(bytes_[pos_]))
        take(bytes_[pos_++]);
    return cut;
}

bool CsvReader::next(CsvRow& row, std::size_t maxFields) {
    if (atEnd())
        return false;
    row.fields.clear();
    row.line = line_;
    row.droppedFields = 0;
    row.cutFields = 0;
    row.blank = isLineEnd(bytes_[pos_]);
    std::string text;
    if (!row.blank) {
        for (;;) {
            const bool cut = readField(text);
            if (row.fields.size() < maxFields) {
                row.cutFields += cut ? 1 : 0;
                row.fields.push_back(text);
            } else {
                ++row.droppedFields;
            }
            if (pos_ < bytes_.size() && bytes_[pos_] == ',') {
                ++pos_;
                continue;
            }
            break;
        }
    }
    skipLineEnd();
    return true;
}

} // namespace exchange
