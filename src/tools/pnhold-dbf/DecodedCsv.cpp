/*
 * Builds CSV lines for tables read through the engine. The header holds each field name converted
 * to UTF-8. Each record line holds every field's UTF-8 text, except that a Date field with a value
 * is written as YYYY-MM-DD. Values are joined by commas and each line ends with csv::kLineEnd.
 */
#include "DecodedCsv.h"

#include "CsvWriter.h"

#include <cstdio>

namespace pnhold_dbf {

std::string decodedHeaderLine(const dbase::Table& table) {
    std::string line;
    for (const dbase::FieldLayout& field : table.fields()) {
        if (!line.empty())
            line += ',';
        csv::appendField(line, table.toUtf8(field.def.name));
    }
    line += csv::kLineEnd;
    return line;
}

std::string decodedLine(const dbase::RecordView& record,
                        const std::vector<dbase::FieldLayout>& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const int field = static_cast<int>(i);
        if (field)
            line += ',';
        const std::optional<dbase::Date> date =
            fields[i].def.type == dbase::FieldType::Date ? record.date(field) : std::nullopt;
        // A Date field for which record.date gives nothing falls back to the engine's text, like
        // any other field.
        if (date) {
            char text[32];
            std::snprintf(text, sizeof text, "%04d-%02d-%02d", date->year, date->month, date->day);
            line += text;
        } else {
            csv::appendField(line, record.utf8Text(field));
        }
    }
    line += csv::kLineEnd;
    return line;
}

} // namespace pnhold_dbf
