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

namespace exchange {

namespace {

constexpr std::size_t FlushSize = std::size_t{1} << 20;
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

char singleByte(QChar c, char fallback) {
    return c.unicode() > 0 && c.unicode() < 0x80 ? static_cast<char>(c.unicode()) : fallback;
}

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
        std::string_view raw = record.raw(index);
        raw = raw.substr(0, raw.find('\0'));
        return trimmed(raw);
    }
    scratch = record.windows1252Text(index).text;
    return trimmed(scratch);
}

// The value's text as the text formats write it (Windows-1252).
void appendValue(std::string& out, const dbase::RecordView& record, const ExportColumn& column,
                 const ValueRules& rules, std::string& scratch) {
    switch (itemField(column.field).kind) {
    case model::FieldKind::Text:
        out.append(storedText(record, column.tableIndex, rules, scratch));
        break;
    case model::FieldKind::Integer:
        if (const std::optional<double> value = record.number(column.tableIndex))
            appendWholeNumber(out, *value);
        break;
    case model::FieldKind::Float:
        if (const std::optional<double> value = record.number(column.tableIndex))
            appendAmount(out, *value, rules.decimal);
        break;
    case model::FieldKind::Date:
        if (const std::optional<dbase::Date> value = record.date(column.tableIndex))
            appendDate(out, *value, rules.dates);
        break;
    }
}

bool reportProgress(const ExportProgress& progress, std::size_t done, std::size_t total) {
    return !progress || progress(done, total);
}

ExportOutcome writeTextFile(const dbase::Table& table, const model::Settings& settings,
                            const ValueRules& rules, const ExportRequest& request,
                            const ExportProgress& progress) {
    const bool csv = request.format == ExchangeFormat::SpreadsheetCsv;
    fileio::TempFile file(request.path);
    file.setMode(fileio::modeForReplacing(request.path));
    std::string buffer;
    buffer.reserve(FlushSize + 4096);
    const auto flush = [&] {
        fileio::writeAll(file.fd(), buffer, request.path);
        buffer.clear();
    };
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
    std::string value;
    std::string scratch;
    for (std::size_t row = 0; row < total; ++row) {
        if (row % ProgressStep == 0 && !reportProgress(progress, row, total))
            return ExportOutcome::Cancelled;
        const dbase::RecordView record = table.recordAt(static_cast<int>(row));
        for (std::size_t i = 0; i < request.columns.size(); ++i) {
            if (i > 0)
                buffer.push_back(',');
            value.clear();
            appendValue(value, record, request.columns[i], rules, scratch);
            if (csv)
                appendCsvField(buffer, text::utf8FromCp1252(value));
            else
                appendDelimitedField(buffer, value);
        }
        buffer.append("\r\n");
        if (buffer.size() >= FlushSize)
            flush();
    }
    if (!reportProgress(progress, total, total))
        return ExportOutcome::Cancelled;
    flush();
    file.commit();
    return ExportOutcome::Completed;
}

// Values are copied by type, so dates keep their century and numbers their digits.
void copyRecord(dbase::Table& target, const dbase::RecordView& record,
                const std::vector<ExportColumn>& columns, const ValueRules& rules,
                std::string& scratch) {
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
    const std::vector<dbase::FieldDef> itemDefs = model::itemTableFieldDefs();
    std::vector<dbase::FieldDef> defs;
    for (const ExportColumn& column : request.columns)
        defs.push_back(itemDefs[static_cast<std::size_t>(column.field - 1)]);
    DbfExportFile file(request.path, defs);
    dbase::Table& target = file.table();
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
    if (settings.displayFields[index])
        return text::cp1252FromUtf8(settings.fieldNames[index]);
    return text::upperAscii(model::ItemFields[index].tableName);
}

std::string csvHeaderLabel(const model::Settings& settings, int field) {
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
