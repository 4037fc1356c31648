#include "Commands.h"
#include "CsvWriter.h"
#include "TableAccess.h"
#include "TextMatch.h"
#include "platform/text/Cp1252.h"

#include <iostream>

namespace pnhold_dbf {

int runCount(const Invocation& inv) {
    const std::string& spec = inv.options.at("--contains");
    const std::size_t eq = spec.find('=');
    const std::string fieldName = spec.substr(0, eq);
    bool lossless = true;
    const std::string needle = text::cp1252FromUtf8(spec.substr(eq + 1), &lossless);

    dbase::Table table;
    openTable(table, inv.table(), Access::ReadOnly);
    const int field = table.fieldIndex(fieldName);
    if (field < 0)
        throw std::runtime_error("no field named " + fieldName + " in " + inv.table());
    const auto& fields = table.fields();
    const auto& layout = fields[static_cast<std::size_t>(field)];
    const bool character = layout.def.type == dbase::FieldType::Character;

    std::uint64_t hits = 0;
    const ContainsMatcher matcher(needle);
    const int rows = table.recordCount();
    // A character cp1252 cannot hold is in no value the program takes in, so such a text matches
    // nothing.
    if (lossless && !table.info().plainRecords) {
        for (int row = 0; row < rows; ++row) {
            const std::string value = table.recordAt(row).windows1252Text(field).text;
            hits +=
                matcher.matches(reinterpret_cast<const unsigned char*>(value.data()), value.size());
        }
    } else if (lossless) {
        for (int row = 0; row < rows; ++row) {
            const auto* s = reinterpret_cast<const unsigned char*>(
                recordStart(table.recordAt(row), fields) + layout.offset);
            const unsigned char* e = s + layout.def.length;
            const csv::Span value = character ? csv::Span{s, csv::trimRight(s, csv::untilNul(s, e))}
                                              : csv::trimmedValue(s, e);
            hits += matcher.matches(value.begin, static_cast<std::size_t>(value.end - value.begin));
        }
    }
    std::cout << hits << '\n' << std::flush;
    if (!std::cout)
        throw std::runtime_error("cannot write the output");
    return 0;
}

} // namespace pnhold_dbf
