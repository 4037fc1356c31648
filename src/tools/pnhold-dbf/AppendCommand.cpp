/*
 * Appends the rows of a CSV file to a dbase table. The first CSV line names a table field for each
 * column. Each later row is converted from UTF-8, inserted, filled field by field and posted, with
 * date columns passed through storedDateText. Any failure stops the run and is rethrown with the
 * CSV path, the row and line, and how many rows were appended before it. With --bulk the table
 * runs in bulk mode, which is ended explicitly on success so that a failing sync is reported.
 */
#include "Commands.h"
#include "CsvReader.h"
#include "TableAccess.h"
#include "platform/text/Cp1252.h"

#include <iostream>

namespace pnhold_dbf {
namespace {

// A row that cannot be appended; its message already names the row and what went before.
class RowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One CSV column: the table field it fills and whether that field is a date.
struct Target {
    int field;
    bool date;
};

// Header names are converted to CP-1252 before lookup. Targets follow the header's order, so
// columns may come in any order and need not cover every field. An unknown or repeated name stops
// the run before any row is read.
std::vector<Target> targetsOf(const std::vector<std::string>& header, const dbase::Table& table,
                              const std::string& csvPath) {
    std::vector<Target> targets;
    std::vector<bool> used(static_cast<std::size_t>(table.fieldCount()), false);
    for (const std::string& name : header) {
        const int field = table.fieldIndex(text::cp1252FromUtf8(name));
        if (field < 0)
            throw std::runtime_error(csvPath + ": the header names " + name +
                                     ", which is not a field of " + table.path());
        if (used[static_cast<std::size_t>(field)])
            throw std::runtime_error(csvPath + ": the header names " + name + " twice");
        used[static_cast<std::size_t>(field)] = true;
        targets.push_back({field, table.fields()[static_cast<std::size_t>(field)].def.type ==
                                      dbase::FieldType::Date});
    }
    return targets;
}

// Keeps the table in bulk mode while on and ends it when the scope ends.
class BulkScope {
public:
    BulkScope(dbase::Table& table, bool on) : table_(table), on_(on) {
        if (on_)
            table_.beginBulk();
    }
    // Syncs what was posted; a failure to sync must be reported, so callers end it themselves
    // on the normal path and this destructor only covers an error already on its way.
    ~BulkScope() {
        if (on_) {
            try {
                table_.endBulk();
            } catch (const std::exception&) {
            }
        }
    }
    void end() {
        if (on_) {
            // Cleared first, so the destructor does not end bulk mode a second time even if
            // endBulk throws.
            on_ = false;
            table_.endBulk();
        }
    }

private:
    dbase::Table& table_;
    bool on_;
};

} // namespace

int runAppend(const Invocation& inv) {
    const std::string& csvPath = inv.options.at("--csv");
    CsvReader reader(csvPath);
    dbase::Table table;
    openTable(table, inv.table(), Access::SharedWrite);

    std::vector<std::string> row;
    // The first row read is the header; an empty file has none.
    if (!reader.next(row))
        throw std::runtime_error(csvPath + ": no header line");
    const std::vector<Target> targets = targetsOf(row, table, csvPath);
    const auto& fields = table.fields();

    std::uint64_t appended = 0;
    // Counts every row after the header, blank ones included.
    std::uint64_t rowNumber = 0;
    auto failure = [&](const std::string& what) {
        return RowError(csvPath + ": row " + std::to_string(rowNumber) + " (line " +
                        std::to_string(reader.rowLine()) + ")" + what + "; " +
                        std::to_string(appended) + " rows appended before it");
    };
    // Made outside the try so it outlives every rethrow below, and its destructor still ends bulk
    // mode.
    BulkScope bulk(table, inv.has("--bulk"));
    try {
        while (reader.next(row)) {
            ++rowNumber;
            if (row.size() == 1 && row[0].empty())
                continue; // a blank line
            if (row.size() != targets.size())
                throw failure(": " + std::to_string(row.size()) + " values where the header has " +
                              std::to_string(targets.size()));
            table.insert();
            for (std::size_t i = 0; i < targets.size(); ++i) {
                const Target& t = targets[i];
                std::string value = text::cp1252FromUtf8(row[i]);
                try {
                    table.setFieldText(t.field, t.date ? storedDateText(value) : value);
                } catch (const dbase::DatabaseError& e) {
                    // The half-filled record is dropped before the error leaves.
                    table.cancel();
                    throw failure(
                        ", field " +
                        text::utf8FromCp1252(fields[static_cast<std::size_t>(t.field)].def.name) +
                        ": " + e.what());
                }
            }
            try {
                table.post();
            } catch (const dbase::DatabaseError& e) {
                table.cancel();
                throw failure(std::string(": ") + e.what());
            }
            ++appended;
        }
    } catch (const RowError&) {
        // RowError derives from runtime_error, so it must be caught first to pass through without
        // a second suffix.
        throw;
    } catch (const dbase::DatabaseError& e) {
        // A database error raised outside the field and post steps, such as by insert, still gets
        // the row added.
        throw failure(std::string(": ") + e.what());
    } catch (const std::runtime_error& e) { // the CSV file itself is malformed
        // Keeps the reader's message and adds the count of rows already appended.
        throw std::runtime_error(std::string(e.what()) + "; " + std::to_string(appended) +
                                 " rows appended before it");
    }
    // Ending bulk mode here lets a failing sync throw instead of being swallowed by the
    // destructor.
    bulk.end();
    table.close();
    std::cout << appended << " rows appended\n" << std::flush;
    return 0;
}

} // namespace pnhold_dbf
