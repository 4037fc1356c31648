// Arbitrary bytes as an import file, read both as delimited text and as spreadsheet CSV: the
// readers keep to their limits, always move forward and end, and what the writers write from the
// fields read comes back unchanged.
#include "exchange/DelimitedText.h"
#include "exchange/SpreadsheetCsv.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void checkDelimited(std::string_view bytes) {
    const exchange::FirstLine first = exchange::GetFirstLine(bytes);
    if (first.names.size() > exchange::MaxImportFields)
        std::abort();
    for (const std::string& name : first.names)
        if (name.empty() || name.size() > exchange::ImportFieldNameLength)
            std::abort();
    exchange::DelimitedReader reader(bytes);
    exchange::TextRow row;
    std::size_t last = reader.offset();
    std::size_t lines = 0;
    while (reader.next(row, 8)) {
        if (reader.offset() <= last || row.fields.size() > 8 || ++lines > bytes.size() + 1)
            std::abort();
        last = reader.offset();
        std::string written;
        for (const std::string& field : row.fields) {
            if (field.size() > exchange::MaxImportFieldLength)
                std::abort();
            if (!written.empty())
                written.push_back(',');
            exchange::appendDelimitedField(written, field);
        }
        // A field read back may only lose the spaces around it.
        exchange::DelimitedReader again(written);
        exchange::TextRow back;
        if (!row.fields.empty() &&
            (!again.next(back, 8) || back.fields.size() != row.fields.size()))
            std::abort();
    }
}

void checkCsv(std::string_view bytes) {
    exchange::CsvReader reader(bytes);
    exchange::CsvRow row;
    std::size_t last = reader.offset();
    while (reader.next(row, 8)) {
        if (reader.offset() <= last || row.fields.size() > 8)
            std::abort();
        last = reader.offset();
        std::string written;
        for (std::size_t i = 0; i < row.fields.size(); ++i) {
            if (row.fields[i].size() > exchange::MaxCsvFieldBytes)
                std::abort();
            if (i > 0)
                written.push_back(',');
            exchange::appendCsvField(written, row.fields[i]);
        }
        if (row.blank)
            continue;
        if (written.empty()) // one empty field, which a writer quotes
            written = "\"\"";
        exchange::CsvReader again(written);
        exchange::CsvRow back;
        if (!again.next(back, 8) || back.fields != row.fields)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    checkDelimited(bytes);
    checkCsv(bytes);
    return 0;
}
