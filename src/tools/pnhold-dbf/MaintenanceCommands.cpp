#include "Commands.h"
#include "TableAccess.h"

#include "platform/text/Cp1252.h"
#include <iostream>

namespace pnhold_dbf {

// The engine writes the index when the table closes; closing here, not in the destructor,
// lets a failure reach the user.

int runTagAdd(const Invocation& inv) {
    dbase::Table table;
    openTable(table, inv.table(), Access::Exclusive);
    table.addIndex(text::cp1252FromUtf8(inv.arguments[0]), text::cp1252FromUtf8(inv.arguments[1]));
    table.close();
    return 0;
}

int runTagDelete(const Invocation& inv) {
    dbase::Table table;
    openTable(table, inv.table(), Access::Exclusive);
    table.deleteIndex(text::cp1252FromUtf8(inv.arguments[0]));
    table.close();
    return 0;
}

int runPack(const Invocation& inv) {
    dbase::Table table;
    openTable(table, inv.table(), Access::Exclusive);
    table.pack();
    table.close();
    return 0;
}

int runReindex(const Invocation& inv) {
    dbase::Table table;
    openTable(table, inv.table(), Access::Exclusive);
    table.regenerateIndexes();
    table.close();
    return 0;
}

// A writable open mends what a dead run left; exclusive use makes sure no live run is
// mid-change, so everything found is a dead run's.
int runRepair(const Invocation& inv) {
    dbase::Table table;
    openTable(table, inv.table(), Access::Exclusive);
    const std::string note = table.info().repairNote;
    table.close();
    std::cout << inv.table() << ": " << (note.empty() ? "nothing to repair" : note) << '\n'
              << std::flush;
    if (!std::cout)
        throw std::runtime_error("cannot write the output");
    return 0;
}

} // namespace pnhold_dbf
