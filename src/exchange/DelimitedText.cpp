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
    const std::size_t first = text.find_first_not_of(' ');
    text = first == std::string_view::npos
               ? std::string_view()
               : text.substr(first, text.find_last_not_of(' ') - first + 1);
    line.push_back('"');
    for (const char c : text) {
        if (c == '"')
            line.push_back('"');
        line.push_back(c);
    }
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
DelimitedReader::Field DelimitedReader::readField() {
    Field field;
    bool open = false;
    const auto take = [&field](char c) {
        if (field.text.size() < MaxImportFieldLength)
            field.text.push_back(c);
        else
            field.cut = true;
    };
    while (!atLineEnd()) {
        const char c = bytes_[pos_];
        if (static_cast<unsigned char>(c) < ' ') {
            ++pos_;
            continue;
        }
        if (c != '"') {
            take(c);
            ++pos_;
            continue;
        }
        ++pos_;
        if (!open) {
            open = true;
            continue;
        }
        if (pos_ < bytes_.size() && bytes_[pos_] == '"') {
            take('"');
            ++pos_;
            continue;
        }
        std::size_t after = pos_;
        while (after < bytes_.size() && !isLineEnd(bytes_[after]) && bytes_[after] != ',' &&
               isBlankOrControl(bytes_[after]))
            ++after;
        if (after >= bytes_.size() || isLineEnd(bytes_[after]) || bytes_[after] == ',') {
            pos_ = after < bytes_.size() && bytes_[after] == ',' ? after + 1 : after;
            field.closed = true;
            return field;
        }
        take('"');
    }
    return field;
}

FirstLine DelimitedReader::firstLine() {
    FirstLine result;
    bool lastClosed = false;
    while (!atLineEnd()) {
        if (result.names.size() == MaxImportFields) {
            result.code = FirstLineCode::TooManyFields;
            return result;
        }
        Field field = readField();
        if (field.cut) {
            result.code = FirstLineCode::FieldTooLong;
            return result;
        }
        result.names.push_back(field.text.empty() ? std::string(BlankFieldName)
                                                  : field.text.substr(0, ImportFieldNameLength));
        lastClosed = field.closed;
    }
    if (!lastClosed)
        result.code = FirstLineCode::UnexpectedEnd;
    skipLineEnd();
    return result;
}

bool DelimitedReader::next(TextRow& row, std::size_t maxFields) {
    if (atEnd())
        return false;
    row.fields.clear();
    row.line = line_;
    row.droppedFields = 0;
    row.cutFields = 0;
    std::size_t read = 0;
    bool firstEmpty = false;
    while (!atLineEnd()) {
        Field field = readField();
        if (read == 0)
            firstEmpty = field.text.empty();
        ++read;
        if (row.fields.size() < maxFields) {
            row.cutFields += field.cut ? 1 : 0;
            row.fields.push_back(std::move(field.text));
        } else {
            ++row.droppedFields;
        }
    }
    row.blank = read == 0 || (read == 1 && firstEmpty);
    skipLineEnd();
    return true;
}

FirstLine GetFirstLine(std::string_view bytes) {
    return DelimitedReader(bytes).firstLine();
}

} // namespace exchange
