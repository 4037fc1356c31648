#include "Commands.h"
#include "TableAccess.h"
#include "platform/text/Cp1252.h"

#include <iostream>

namespace pnhold_dbf {

int runCount(const Invocation& inv) {
    const std::string& spec = inv.options.at("--contains");
    const std::size_t eq = spec.find('=');
    const std::string fieldName = spec.substr(0, eq);
    bool lossless = true;
    const std::string needle = text::cp1252FromUtf8(spec.substr(eq + 1), &lossless);

    // Read-only with no tag: the open reads the header alone, the count reads the file once.
    dbase::Table table;
    openTable(table, inv.table(), Access::ReadOnly);
    if (table.fieldIndex(fieldName) < 0)
        throw std::runtime_error("no field named " + fieldName + " in " + inv.table());
    // A character cp1252 cannot hold is in no value the program takes in, so such a text matches
    // nothing.
    std::uint64_t hits = 0;
    if (lossless) {
        const dbase::SearchCriteria criteria{{{dbase::Condition::contains(fieldName, needle)}}};
        hits = table.countMatching(table.compile(criteria));
    }
    std::cout << hits << '\n' << std::flush;
    if (!std::cout)
        throw std::runtime_error("cannot write the output");
    return 0;
}

} // namespace pnhold_dbf
