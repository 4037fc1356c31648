/*
 * Writes the table's records, in record order, as delimited text, spreadsheet CSV or a new dBase
 * table. exportItems fixes the value rules from the format, the display formats and the table,
 * then hands over to writeTextFile or writeDBaseTable. Both read every record through recordAt and
 * call the progress callback every ProgressStep records and once more at the end. They commit the
 * output only after that last call agrees. Text values go through valueText into a buffer written
 * out in pieces; dBase values are copied by type through copyRecord.
 */
#include "exchange/ExportRun.h"

#include "exchange/DbfExportFile.h"
#include "exchange/DelimitedText.h"
#include "exchange/SpreadsheetCsv.h"
#include "exchange/ValueTexts.h"
#include "model/ItemSchema.h"
#include "model/ItemTable.h"
#include "platform/fileio/FileIo.h"
#include "platform/fileio/TempFile.h"
#include "platform/text/AsciiCase.h"
#include "platform/text/Cp1252.h"

#include <fcntl.h>

namespace exchange {

namespace {

// Text is gathered in 1 MiB pieces before each write, and every 16 MiB written since the last
// writeback request starts another one.
constexpr std::size_t FlushSize = std::size_t{1} << 20;
constexpr std::size_t WritebackSize = std::size_t{16} << 20;
// Progress is asked at records 0, 2048, 4096 and so on, so a cancel takes effect within 2048
// records.
constexpr std::size_t ProgressStep = 2048;

const model::ItemField& itemField(int field) {
    return model::ItemFields[static_cast<std::size_t>(field - 1)];
}

// How the values of one export are written.
struct ValueRules {
    DateLayout dates;
    char decimal = '.';
    bool plainRecords = true; // stored text bytes are the values
};

// Only code points 1 to 127 fit in one byte unchanged. NUL and anything beyond ASCII give the
// fallback, so a regional decimal of ',' stays ',' while a non-ASCII separator becomes the
// fallback.
char singleByte(QChar c, char fallback) {
    return c.unicode() > 0 && c.unicode() < 0x80 ? static_cast<char>(c.unicode()) : fallback;
}

// CSV ignores the display formats and uses ISO dates and '.' as decimal whatever the region. The
// other formats follow the viewer's date pattern and separator and the regional decimal.
// writeDBaseTable reads only plainRecords from these rules.
ValueRules rulesFor(ExchangeFormat format, const model::DisplayFormats& formats,
                    const dbase::Table& table) {
    ValueRules rules;
    rules.plainRecords = table.info().plainRecords;
    if (format == ExchangeFormat::SpreadsheetCsv) {
        rules.dates = isoDateLayout();
        return rules;
    }
    rules.dates =
        dateLayoutOf(formats.datePattern.toStdString(), singleByte(formats.dateSeparator, '/'));
    rules.decimal = singleByte(formats.regional.decimal, '.');
    return rules;
}

// A character field's text in Windows-1252 without the blanks around it.
std::string_view storedText(const dbase::RecordView& record, int index, const ValueRules& rules,
                            std::string& scratch) {
    if (rules.plainRecords) {
        // The padding goes first, so the search for a NUL covers only the text.
        std::string_view raw = trimmed(record.raw(index));
        return trimmed(raw.substr(0, raw.find('\0')));
    }
    // The returned view points into scratch, so it is valid only until scratch is next written.
    scratch = record.windows1252Text(index).text;
    return trimmed(scratch);
}

// A stored number as the shortest general form writes it, taken from its digits when they are
// few enough to be exact (-12.5000 gives -12.5); nothing when they are not plain digits.
bool appendStoredNumber(std::string& out, std::string_view stored, char decimal) {
    // Trace of -0.000: the sign is set aside, whole is 0 and the fraction strips to empty, so the
    // result is 0 without a sign.
    const bool negative = stored.starts_with('-');
    std::string_view digits = negative ? stored.substr(1) : stored;
    const std::size_t point = digits.find('.');
    std::string_view whole = digits.substr(0, point);
    std::string_view fraction = point == std::string_view::npos ? "" : digits.substr(point + 1);
    while (!fraction.empty() && fraction.back() == '0')
        fraction.remove_suffix(1);
    const auto isDigits = [](std::string_view text) {
        return text.find_first_not_of("0123456789") == std::string_view::npos;
    };
    // An empty whole part (.5), any non-digit (1E5 or 1,5), a leading zero (007) or more than 15
    // digits in all is refused; 15 digits is what a double keeps exactly. Nothing has been
    // appended at that point, so the caller's scratch stays empty for the fallback.
    if (whole.empty() || !isDigits(whole) || !isDigits(fraction) ||
        (whole.size() > 1 && whole.front() == '0') || whole.size() + fraction.size() > 15)
        return false;
    if (negative && !(whole == "0" && fraction.empty()))
        out.push_back('-');
    out.append(whole);
    if (!fraction.empty()) {
        out.push_back(decimal);
        out.append(fraction);
    }
    return true;
}

// The value's text as the text formats write it (Windows-1252): a view of the stored text or
// of scratch.
std::string_view valueText(const dbase::RecordView& record, const ExportColumn& column,
                           const ValueRules& rules, std::string& scratch) {
    const int index = column.tableIndex;
    const model::FieldKind kind = itemField(column.field).kind;
    // Text fields come out as stored. Every other kind is built in scratch, which is cleared first
    // so the previous column's value never carries over.
    if (kind == model::FieldKind::Text)
        return storedText(record, index, rules, scratch);
    scratch.clear();
    // A date the record cannot give leaves the value empty.
    if (kind == model::FieldKind::Date) {
        if (const std::optional<dbase::Date> value = record.date(index))
            appendDate(scratch, *value, rules.dates);
        return scratch;
    }
    if (rules.plainRecords) {
        const std::string_view stored = trimmed(record.raw(index));
        // A blank stored number gives an empty value. Stored text that the digit path refuses
        // falls through to the parsed number below.
        if (stored.empty() || appendStoredNumber(scratch, stored, rules.decimal))
            return scratch;
    }
    // Integer fields are written as whole numbers. Float fields go through appendAmount with the
    // regional decimal. A number the record cannot give stays empty.
    if (const std::optional<double> value = record.number(index)) {
        if (kind == model::FieldKind::Integer)
            appendWholeNumber(scratch, *value);
        else
            appendAmount(scratch, *value, rules.decimal);
    }
    return scratch;
}

// CSV is UTF-8, and bytes below 0x80 are the same in Windows-1252 and UTF-8, so only values with
// higher bytes are converted.
bool isAscii(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

bool reportProgress(const ExportProgress& progress, std::size_t done, std::size_t total) {
    // An empty callback never cancels.
    return !progress || progress(done, total);
}

ExportOutcome writeTextFile(const dbase::Table& table, const model::Settings& settings,
                            const ValueRules& rules, const ExportRequest& request,
                            const ExportProgress& progress) {
    // Every return before commit leaves request.path as it was, whether it comes from a cancel or
    // a throw. The temporary file gets the mode of the file it replaces.
    const bool csv = request.format == ExchangeFormat::SpreadsheetCsv;
    fileio::TempFile file(request.path);
    file.setMode(fileio::modeForReplacing(request.path));
    std::string buffer;
    // The reserve covers a full flush threshold plus one more line, so a line appended near the
    // threshold usually fits without reallocating.
    buffer.reserve(FlushSize + 4096);
    std::size_t unsynced = 0;
    const auto flush = [&] {
        fileio::writeAll(file.fd(), buffer, request.path);
        // The disk starts on what is written while the rest is made, so the sync at the end
        // waits for little; a file system that cannot do this syncs it all then.
        unsynced += buffer.size();
        if (unsynced >= WritebackSize) {
            ::sync_file_range(file.fd(), 0, 0, SYNC_FILE_RANGE_WRITE);
            unsynced = 0;
        }
        buffer.clear();
    };
    // CSV always has a header row, but delimited text has one only when firstRow asks for it. CSV
    // labels stay UTF-8; delimited labels are Windows-1252.
    if (csv || request.firstRow) {
        for (std::size_t i = 0; i < request.columns.size(); ++i) {
            if (i > 0)
                buffer.push_back(',');
            const int field = request.columns[i].field;
            if (csv)
                appendCsvField(buffer, csvHeaderLabel(settings, field));
            else
                appendDelimitedField(buffer, delimitedHeaderLabel(settings, field));
        }
        buffer.append("\r\n");
    }
    const auto total = static_cast<std::size_t>(table.recordCount());
    std::string scratch;
    for (std::size_t row = 0; row < total; ++row) {
        // The check runs before each block of records and once after the loop, so an empty table
        // still gets a single call with 0 of 0.
        if (row % ProgressStep == 0 && !reportProgress(progress, row, total))
            return ExportOutcome::Cancelled;
        const dbase::RecordView record = table.recordAt(static_cast<int>(row));
        const std::size_t lineStart = buffer.size();
        for (std::size_t i = 0; i < request.columns.size(); ++i) {
            if (i > 0)
                buffer.push_back(',');
            const std::string_view value = valueText(record, request.columns[i], rules, scratch);
            if (!csv)
                appendDelimitedField(buffer, value);
            else if (isAscii(value))
                appendCsvField(buffer, value);
            else
                appendCsvField(buffer, text::utf8FromCp1252(value));
        }
        // One empty field alone would be a blank line, which no reader takes for a row.
        if (buffer.size() == lineStart)
            buffer.append("\"\"");
        buffer.append("\r\n");
        // The size is tested only after a line ends, so each write holds whole lines.
        if (buffer.size() >= FlushSize)
            flush();
    }
    // A cancel at this final call still discards the whole file, because nothing has been
    // committed yet.
    if (!reportProgress(progress, total, total))
        return ExportOutcome::Cancelled;
    // The last partial buffer must be written before commit gives the file the target's name.
    flush();
    file.commit();
    return ExportOutcome::Completed;
}

// Values are copied by type, so dates keep their century and numbers their digits.
void copyRecord(dbase::Table& target, const dbase::RecordView& record,
                const std::vector<ExportColumn>& columns, const ValueRules& rules,
                std::string& scratch) {
    // Target field i receives columns[i], which matches the definitions writeDBaseTable built in
    // column order. Numbers and dates are passed as the record's optional values, so an absent
    // value is passed on empty.
    target.insert();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const int index = columns[i].tableIndex;
        const int to = static_cast<int>(i);
        switch (itemField(columns[i].field).kind) {
        case model::FieldKind::Text:
            target.setFieldText(to, storedText(record, index, rules, scratch));
            break;
        case model::FieldKind::Integer:
        case model::FieldKind::Float:
            target.setFieldNumber(to, record.number(index));
            break;
        case model::FieldKind::Date:
            target.setFieldDate(to, record.date(index));
            break;
        }
    }
    target.post();
}

ExportOutcome writeDBaseTable(const dbase::Table& table, const ValueRules& rules,
                              const ExportRequest& request, const ExportProgress& progress) {
    // Each target field takes the item table's definition for its field number, so types and sizes
    // follow the source and the field order is the export order.
    const std::vector<dbase::FieldDef> itemDefs = model::itemTableFieldDefs();
    std::vector<dbase::FieldDef> defs;
    for (const ExportColumn& column : request.columns)
        defs.push_back(itemDefs[static_cast<std::size_t>(column.field - 1)]);
    DbfExportFile file(request.path, defs);
    dbase::Table& target = file.table();
    // Records are added between beginBulk and endBulk. A cancel returns without endBulk or commit.
    target.beginBulk();
    const auto total = static_cast<std::size_t>(table.recordCount());
    std::string scratch;
    for (std::size_t row = 0; row < total; ++row) {
        if (row % ProgressStep == 0 && !reportProgress(progress, row, total))
            return ExportOutcome::Cancelled;
        copyRecord(target, table.recordAt(static_cast<int>(row)), request.columns, rules, scratch);
    }
    if (!reportProgress(progress, total, total))
        return ExportOutcome::Cancelled;
    target.endBulk();
    file.commit();
    return ExportOutcome::Completed;
}

} // namespace

// Any stored value other than 2 or 3, including 0 or a negative number, is read as ASCII
// delimited.
ExchangeFormat exchangeFormatOf(int stored) {
    switch (stored) {
    case 2:
        return ExchangeFormat::DBase;
    case 3:
        return ExchangeFormat::SpreadsheetCsv;
    default:
        return ExchangeFormat::AsciiDelimited;
    }
}

std::string delimitedHeaderLabel(const model::Settings& settings, int field) {
    const auto index = static_cast<std::size_t>(field - 1);
    // A field shown in the viewer is labelled with its display name, converted from UTF-8. A
    // hidden field is labelled with its table name in capitals.
    if (settings.displayFields[index])
        return text::cp1252FromUtf8(settings.fieldNames[index]);
    return text::upperAscii(model::ItemFields[index].tableName);
}

std::string csvHeaderLabel(const model::Settings& settings, int field) {
    // The display name is used whether or not the field is shown, and it stays UTF-8.
    return settings.fieldNames[static_cast<std::size_t>(field - 1)];
}

ExportOutcome exportItems(const dbase::Table& table, const model::Settings& settings,
                          const model::DisplayFormats& formats, const ExportRequest& request,
                          const ExportProgress& progress) {
    const ValueRules rules = rulesFor(request.format, formats, table);
    if (request.format == ExchangeFormat::DBase)
        return writeDBaseTable(table, rules, request, progress);
    return writeTextFile(table, settings, rules, request, progress);
}

} // namespace exchange
