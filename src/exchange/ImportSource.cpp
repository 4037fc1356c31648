/*
 * Turns import input into rows of SourceValue. Two text sources wrap a DelimitedReader or
 * CsvReader over a file's bytes, which the source itself holds, and a dBase source walks an open
 * table record by record. Each source's next() fills a caller-owned SourceRow and skips blank text
 * lines, while done() and total() report progress in bytes for text and in records for dBase.
 * readImportFile loads a whole file into memory for the text sources. csvHeader and csvPreview
 * read the same bytes again with their own reader, so columns can be shown before an import.
 */
#include "exchange/ImportSource.h"

#include "platform/fileio/FileError.h"
#include "platform/fileio/FileIo.h"
#include "platform/text/Cp1252.h"

#include <algorithm>
#include <fcntl.h>

namespace exchange {

namespace {

// A file beyond this is no item file of any kind, and reading it would take all memory.
constexpr std::uint64_t LargestImportFile = std::uint64_t{4} << 30;

// Any byte of 0x80 or more makes the text non-ASCII; pure ASCII reads the same in UTF-8 and
// Windows-1252, so such fields skip the conversion.
bool isAscii(std::string_view text) {
    return std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The fields as text values, UTF-8 taken into Windows-1252; the row's strings are used again.
void takeTexts(const std::vector<std::string>& fields, bool utf8, SourceRow& row) {
    // Resizing rather than clearing keeps the strings of a reused row, so assign below can use
    // their buffers again; every value is set to Text, even an empty one.
    row.values.resize(fields.size());
    for (std::size_t i = 0; i < fields.size(); ++i) {
        SourceValue& value = row.values[i];
        value.kind = SourceValue::Kind::Text;
        if (utf8 && !isAscii(fields[i]))
            value.text = text::cp1252FromUtf8(fields[i]);
        else
            value.text.assign(fields[i]);
    }
}

class DelimitedSource : public ImportSource {
public:
    // bytes_ is declared before reader_, so it is already filled when reader_ is built from it.
    DelimitedSource(std::string bytes, std::size_t fieldCount, bool skipFirst)
        : bytes_(std::move(bytes)), reader_(bytes_), fieldCount_(fieldCount) {
        TextRow first;
        // With skipFirst exactly one line is read and thrown away, blank or not, before next() is
        // ever called.
        if (skipFirst)
            reader_.next(first, fieldCount_);
    }

    bool next(SourceRow& row) override {
        while (reader_.next(line_, fieldCount_)) {
            if (line_.blank)
                continue;
            // Text counts as UTF-8 only when the file starts with a byte-order mark; otherwise it
            // is taken as Windows-1252 as it stands.
            takeTexts(line_.fields, reader_.hasByteOrderMark(), row);
            row.position = line_.line;
            row.droppedFields = line_.droppedFields;
            return true;
        }
        return false;
    }
    // Progress is the reader's byte offset against the file's size in bytes.
    std::size_t done() const override { return reader_.offset(); }
    std::size_t total() const override { return bytes_.size(); }
    const char* positionName() const override { return "line"; }

private:
    std::string bytes_;
    DelimitedReader reader_;
    std::size_t fieldCount_;
    TextRow line_;
};

class CsvSource : public ImportSource {
public:
    CsvSource(std::string bytes, std::size_t fieldCount)
        : bytes_(std::move(bytes)), reader_(bytes_), fieldCount_(fieldCount) {
        CsvRow header;
        // Leading blank rows are passed over, and the first non-blank row, the header, is consumed
        // with the widest column limit; the loop body is empty because next() does the work.
        while (reader_.next(header, MaxCsvColumns) && header.blank) {
        }
    }

    bool next(SourceRow& row) override {
        while (reader_.next(line_, fieldCount_)) {
            if (line_.blank)
                continue;
            // Spreadsheet CSV is always treated as UTF-8, with or without a byte-order mark.
            takeTexts(line_.fields, true, row);
            row.position = line_.line;
            row.droppedFields = line_.droppedFields;
            return true;
        }
        return false;
    }
    std::size_t done() const override { return reader_.offset(); }
    std::size_t total() const override { return bytes_.size(); }
    const char* positionName() const override { return "line"; }

private:
    std::string bytes_;
    CsvReader reader_;
    std::size_t fieldCount_;
    CsvRow line_;
};

bool isNumberType(dbase::FieldType type) {
    using dbase::FieldType;
    return type == FieldType::Numeric || type == FieldType::Float || type == FieldType::Integer ||
           type == FieldType::AutoIncrement || type == FieldType::Currency ||
           type == FieldType::Double;
}

class DbaseSource : public ImportSource {
public:
    explicit DbaseSource(dbase::Table& table) : table_(table), total_(table.recordCount()) {}

    bool next(SourceRow& row) override {
        // row_ counts records already given, so it is both the next index and, after the
        // increment, the position from 1: the first call reads record 0 and reports position 1.
        if (row_ >= total_)
            return false;
        const dbase::RecordView record = table_.recordAt(static_cast<int>(row_));
        ++row_;
        row.values.clear();
        for (int field = 0; field < table_.fieldCount(); ++field)
            row.values.push_back(valueOf(record, field));
        row.position = row_;
        row.droppedFields = 0;
        return true;
    }
    std::size_t done() const override { return row_; }
    std::size_t total() const override { return total_; }
    const char* positionName() const override { return "record"; }

private:
    // Text is always filled, and the kind says whether a typed value came with it. A number or
    // date field whose value cannot be read stays Blank but keeps its text, and a field of any
    // other type is Text only when its text is non-empty.
    SourceValue valueOf(const dbase::RecordView& record, int field) const {
        SourceValue value;
        const dbase::FieldType type = table_.fields()[static_cast<std::size_t>(field)].def.type;
        value.text = record.windows1252Text(field).text;
        if (isNumberType(type) || type == dbase::FieldType::Binary) {
            if (const std::optional<double> number = record.number(field)) {
                value.kind = SourceValue::Kind::Number;
                value.number = *number;
            }
        } else if (type == dbase::FieldType::Date || type == dbase::FieldType::DateTime ||
                   type == dbase::FieldType::Timestamp) {
            if (const std::optional<dbase::Date> date = record.date(field)) {
                value.kind = SourceValue::Kind::Date;
                value.date = *date;
            }
        } else if (!value.text.empty()) {
            value.kind = SourceValue::Kind::Text;
        }
        return value;
    }

    dbase::Table& table_;
    std::size_t row_ = 0;
    std::size_t total_;
};

} // namespace

std::string readImportFile(const std::string& path) {
    fileio::UniqueFd fd = fileio::openFile(path, O_RDONLY | O_CLOEXEC);
    const std::uint64_t size = fileio::fileSize(fd.get(), path);
    // The size is checked before the buffer is allocated, so an over-large file fails with a
    // FileError instead of a huge allocation.
    if (size > LargestImportFile)
        throw fileio::FileError(path + " is too large to import.");
    std::string bytes(static_cast<std::size_t>(size), '\0');
    std::size_t got = 0;
    // Reads repeat until the buffer is full; a zero read means the file ended early, and the
    // buffer is then cut to what was read.
    while (got < bytes.size()) {
        const std::size_t read =
            fileio::readSome(fd.get(), bytes.data() + got, bytes.size() - got, path);
        if (read == 0)
            break;
        got += read;
    }
    bytes.resize(got);
    return bytes;
}

std::unique_ptr<ImportSource> delimitedSource(std::string bytes, std::size_t fieldCount,
                                              bool skipFirst) {
    return std::make_unique<DelimitedSource>(std::move(bytes), fieldCount, skipFirst);
}

std::unique_ptr<ImportSource> csvSource(std::string bytes, std::size_t fieldCount) {
    return std::make_unique<CsvSource>(std::move(bytes), fieldCount);
}

std::unique_ptr<ImportSource> dbaseSource(dbase::Table& table) {
    return std::make_unique<DbaseSource>(table);
}

std::vector<std::string> csvHeader(std::string_view bytes) {
    CsvReader reader(bytes);
    CsvRow header;
    // The first non-blank row is the header; a file of only blank rows, or an empty one, gives an
    // empty list.
    while (reader.next(header, MaxCsvColumns))
        if (!header.blank)
            return header.fields;
    return {};
}

std::vector<std::vector<std::string>> csvPreview(std::string_view bytes, std::size_t fieldCount,
                                                 std::size_t rows) {
    CsvReader reader(bytes);
    CsvRow row;
    std::vector<std::vector<std::string>> preview;
    // The first non-blank row is the header and is skipped, and blank rows never count toward
    // rows: with rows 3 the loop stops once the third data row is added.
    bool header = true;
    while (preview.size() < rows && reader.next(row, fieldCount)) {
        if (row.blank)
            continue;
        if (!header)
            preview.push_back(row.fields);
        header = false;
    }
    return preview;
}

} // namespace exchange
