/*
 * Sets one field to a new value in every record whose field equals a given value. searchedValue
 * turns --from into the kind of value the engine's equality condition compares against. runReplace
 * then checks --to against the field and walks the table, under an exclusive open and between
 * beginBulk and endBulk, editing and posting each match. On failure, the pending edit is
 * cancelled, the bulk run is ended, and the error says how many records were already changed.
 */
#include "Commands.h"
#include "TableAccess.h"
#include "platform/dbase/FieldCodec.h"
#include "platform/text/Cp1252.h"

#include <charconv>
#include <iostream>

namespace pnhold_dbf {
namespace {

// The value a record's field must hold to be changed, read by the field's kind. `matchable` is
// cleared for a text that cp1252 cannot hold, which no field holds.
dbase::Condition::Value searchedValue(const dbase::FieldDef& def, const std::string& from,
                                      bool& matchable) {
    switch (def.type) {
    case dbase::FieldType::Character: {
        bool lossless = true;
        // A --from that loses characters in cp1252 still returns its converted text, but matchable
        // false then keeps the loop from reading any record.
        std::string text = text::cp1252FromUtf8(from, &lossless);
        matchable = lossless;
        return text;
    }
    case dbase::FieldType::Numeric:
    case dbase::FieldType::Float: {
        double value = 0;
        const char* end = from.data() + from.size();
        // chars_format::fixed takes plain decimals such as 12.50 or -3. A text with an exponent or
        // anything trailing leaves stop short of end and is refused.
        const auto [stop, error] =
            std::from_chars(from.data(), end, value, std::chars_format::fixed);
        if (from.empty() || error != std::errc() || stop != end)
            throw std::runtime_error("--from " + from + " is not a number");
        return value;
    }
    case dbase::FieldType::Date: {
        // An empty --from searches with a default-constructed Date.
        if (from.empty())
            return dbase::Date{};
        if (const auto date = dbase::parseStoredDate(storedDateText(from)))
            return *date;
        throw std::runtime_error("--from " + from + " is not a date (YYYY-MM-DD or YYYYMMDD)");
    }
    default:
        throw std::runtime_error("replace changes character, number and date fields; " +
                                 text::utf8FromCp1252(def.name) + " is none of them");
    }
}

} // namespace

int runReplace(const Invocation& inv) {
    const std::string& fieldName = inv.options.at("--field");
    dbase::Table table;
    openTable(table, inv.table(), Access::Exclusive);
    const int field = table.fieldIndex(fieldName);
    if (field < 0)
        throw std::runtime_error("no field named " + fieldName + " in " + inv.table());
    const auto& fields = table.fields();
    const dbase::FieldDef& def = fields[static_cast<std::size_t>(field)].def;
    bool matchable = true;
    // Parsed before any record is touched, so a bad --from fails with nothing changed.
    const dbase::Condition::Value from = searchedValue(def, inv.options.at("--from"), matchable);
    bool lossless = true;
    std::string to = text::cp1252FromUtf8(inv.options.at("--to"), &lossless);
    if (!lossless)
        throw std::runtime_error("--to holds a character that cp1252 cannot hold");
    // The length is counted in cp1252 bytes, one per character, so "Müller" counts 6 here though
    // it is 7 bytes in UTF-8.
    if (def.type == dbase::FieldType::Character && to.size() > static_cast<std::size_t>(def.length))
        throw std::runtime_error("--to has " + std::to_string(to.size()) + " characters; field " +
                                 fieldName + " holds " + std::to_string(def.length));
    // A date given as YYYY-MM-DD becomes the stored YYYYMMDD; any other text is passed on for
    // setFieldText to accept or refuse.
    if (def.type == dbase::FieldType::Date)
        to = storedDateText(to);
    const dbase::RecordMatcher matcher =
        table.compile(dbase::SearchCriteria{{{dbase::Condition::equals(fieldName, from)}}});

    std::uint64_t changed = 0;
    table.beginBulk();
    try {
        // matchable is tested in the loop condition, so an unmatchable --from changes nothing and
        // reports 0 records.
        for (table.first(); matchable && !table.eof(); table.next()) {
            // The matcher tests the record's raw bytes, starting at the deletion flag.
            if (!matcher.matches(recordStart(table.current(), fields)))
                continue;
            table.edit();
            table.setFieldText(field, to);
            table.post();
            ++changed;
        }
        table.endBulk();
    } catch (const std::exception& e) {
        table.cancel();
        try {
            table.endBulk();
        } catch (const std::exception&) {
            // The failure that stopped the run is the one to report.
        }
        throw std::runtime_error(std::string(e.what()) + "; " + std::to_string(changed) +
                                 " records changed before it");
    }
    // Closing before the count is printed means a failure while closing is reported instead of a
    // success line.
    table.close();
    std::cout << changed << " records changed\n" << std::flush;
    if (!std::cout)
        throw std::runtime_error("cannot write the output");
    return 0;
}

} // namespace pnhold_dbf
