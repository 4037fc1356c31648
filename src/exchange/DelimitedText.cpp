#include "exchange/DelimitedText.h"

namespace exchange {

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

bool isLineEnd(char c) {
    return c == '\r' || c == '\n';
}

bool isBlankOrControl(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}

} // namespace

void appendDelimitedField(std::string& line, std::string_view text) {
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    line.push_back('"');
    for (std::size_t quote; (quote = text.find('"')) != std::string_view::npos;) {
        line.append(text.substr(0, quote + 1));
        line.push_back('"');
        text.remove_prefix(quote + 1);
    }
    line.append(text);
    line.push_back('"');
}

DelimitedReader::DelimitedReader(std::string_view bytes) : bytes_(bytes) {
    if (bytes_.starts_with(ByteOrderMark)) {
        pos_ = ByteOrderMark.size();
        byteOrderMark_ = true;
    }
}

bool DelimitedReader::atLineEnd() const {
    return pos_ >= bytes_.size() || isLineEnd(bytes_[pos_]);
}

// CR LF is one line end; a CR or an LF alone is one too.
void DelimitedReader::skipLineEnd() {
    if (pos_ >= bytes_.size())
        return;
    if (bytes_[pos_] == '\r' && pos_ + 1 < bytes_.size() && bytes_[pos_ + 1] == '\n')
        ++pos_;
    ++pos_;
    ++line_;
}

// Text before the opening quote belongs to the field, as it always has. A quote inside the
// field that is followed by blanks up to a comma or the line end closes it; one followed by
// anything else is a quote of the text (an inch mark nobody doubled), so nothing is lost.
DelimitedReader::FieldEnd DelimitedReader::readField(std::string& text) {
    FieldEnd end;
    text.clear();
    bool open = false;
    const auto take = [&](std::string_view part) {
        const std::size_t room = MaxImportFieldLength - text.size();
        if (part.size() > room)
            end.cut = true;
        text.append(part.substr(0, room));
    };
    while (!atLineEnd()) {
        const char c = bytes_[pos_];
        if (static_cast<unsigned char>(c) < ' ') {
            ++pos_;
            continue;
        }
        if (c != '"') {
            std::size_t run = pos_ + 1;
            while (run < bytes_.size() && bytes_[run] != '"' &&
                   static_cast<unsigned char>(bytes_[run]) >= ' ')
                ++run;
            take(bytes_.substr(pos_, run - pos_));
            pos_ = run;
            continue;
        }
        ++pos_;
        if (!open) {
            open = true;
            continue;
        }
        if (pos_ < bytes_.size() && bytes_[pos_] == '"') {
            take("\"");
            ++pos_;
            continue;
        }
        std::size_t after = pos_;
        while (after < bytes_.size() && !isLineEnd(bytes_[after]) && bytes_[after] != ',' &&
               isBlankOrControl(bytes_[after]))
            ++after;
        if (after >= bytes_.size() || isLineEnd(bytes_[after]) || bytes_[after] == ',') {
            pos_ = after < bytes_.size() && bytes_[after] == ',' ? after + 1 : after;
            end.closed = true;
            return end;
        }
        take("\"");
    }
    return end;
}

FirstLine DelimitedReader::firstLine() {
    FirstLine result;
    bool lastClosed = false;
    std::string text;
    while (!atLineEnd()) {
        if (result.names.size() == MaxImportFields) {
            result.code = FirstLineCode::TooManyFields;
            return result;
        }
        const FieldEnd end = readField(text);
        if (end.cut) {
            result.code = FirstLineCode::FieldTooLong;
            return result;
        }
        result.names.push_back(text.empty() ? std::string(BlankFieldName)
                                            : text.substr(0, ImportFieldNameLength));
        lastClosed = end.closed;
    }
    if (!lastClosed)
        result.code = FirstLineCode::UnexpectedEnd;
    skipLineEnd();
    return result;
}

// The row's strings are used again from line to line, so a long file is read without
// allocating for every field.
bool DelimitedReader::next(TextRow& row, std::size_t maxFields) {
    if (atEnd())
        return false;
    row.line = line_;
    row.droppedFields = 0;
    row.cutFields = 0;
    std::size_t read = 0;
    std::size_t kept = 0;
    bool firstEmpty = false;
    while (!atLineEnd()) {
        if (kept < maxFields && kept == row.fields.size())
            row.fields.emplace_back();
        std::string& text = kept < maxFields ? row.fields[kept] : dropped_;
        const FieldEnd end = readField(text);
        if (read++ == 0)
            firstEmpty = text.empty();
        if (kept < maxFields) {
            ++kept;
            row.cutFields += end.cut ? 1 : 0;
        } else {
            ++row.droppedFields;
        }
    }
    row.fields.resize(kept);
    row.blank = read == 0 || (read == 1 && firstEmpty);
    skipLineEnd();
    return true;
}

FirstLine GetFirstLine(std::string_view bytes) {
    return DelimitedReader(bytes).firstLine();
}

} // namespace exchange
