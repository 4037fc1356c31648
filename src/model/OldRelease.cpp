/*
 * Reads the tables of the two old releases and turns their records into item values without
 * writing anything. Recognition compares only a table's field count and the names of its fields
 * after the first. readOldRelease opens the table read-only and builds a fresh RecordConverter for
 * each record. The converter copies each old field by name into an item field number. A value the
 * item field cannot take is recorded as a ConversionProblem and left unset, while an over-long
 * text is cut and counted instead. problemLines turns the collected problems into message text.
 */
#include "model/OldRelease.h"

#include "model/ItemTable.h"
#include "platform/dbase/Table.h"
#include "platform/dbase/TableProbe.h"
#include "platform/fileio/FileIo.h"
#include "platform/text/AsciiCase.h"

#include <QDate>
#include <QString>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace model {

namespace {

// A dBase field name holds at most 10 characters: "Description" is the field "Descriptio".
std::string_view fieldNameOf(const char* name) {
    // A shorter name comes back whole, so "Item" stays "Item".
    return std::string_view(name).substr(0, 10);
}

// Only spaces are removed; tabs and other blanks stay and make numberText fail.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// A plain decimal number: an optional sign, digits and at most one point, blanks around it.
std::optional<double> numberText(std::string_view text) {
    text = trimmed(text);
    // from_chars takes no leading "+", so one is dropped here; the next check refuses "++5" and a
    // text that is empty or only a sign.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty() || text.front() == '+')
        return std::nullopt;
    double value = 0;
    // The fixed format refuses exponent forms such as "1e5", and the end check refuses trailing
    // text, so "12 x" gives nothing.
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<int> wholeNumberText(std::string_view text) {
    const std::optional<double> value = numberText(text);
    // The 1e6 bound keeps the cast to int in range; "3.0" gives 3, "3.5" gives nothing.
    if (!value || *value != std::floor(*value) || std::fabs(*value) > 1e6)
        return std::nullopt;
    return static_cast<int>(*value);
}

// Whether the engine can write the number into the field: its text with the field's decimals
// fits the field's width.
bool fitsField(double value, const dbase::FieldDef& field) {
    char text[64];
    // snprintf returns the length of the full text, sign and rounding included: 9.996 with 2
    // decimals is "10.00", 5 characters, which needs a field of length 5 or more.
    const int length = std::snprintf(text, sizeof text, "%.*f", field.decimals, value);
    return length > 0 && length <= field.length;
}

constexpr std::array<const char*, 12> MonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Turns the values of one old record into item values, noting what an item field cannot take.
class RecordConverter {
public:
    // The record is taken from table.current() once, here, which is why readOldRelease builds a
    // new converter for every record.
    RecordConverter(const dbase::Table& table, const DisplayFormats& formats,
                    OldReleaseContent& content)
        : table_(table), record_(table.current()), formats_(formats), content_(content),
          itemDefs_(itemTableFieldDefs()) {}

    // The old field named `name` into item field `field` (1 to 22).
    void copy(const char* name, int field, ConvertedItem& item) {
        // Field numbers count from 1, so both the item field description and the slot in the item
        // are taken at field - 1.
        const int index = table_.fieldIndex(fieldNameOf(name));
        const ItemField& target = ItemFields[static_cast<std::size_t>(field - 1)];
        ConvertedValue& value = item[static_cast<std::size_t>(field - 1)];
        // Texts are always converted, and an empty one ends up unset. A blank number or date field
        // is skipped, leaving the slot unset with no problem recorded.
        switch (target.kind) {
        case FieldKind::Text:
            value = text(index, field, target.width);
            break;
        case FieldKind::Integer:
        case FieldKind::Float:
            if (!record_.isBlank(index))
                value = number(index, name, itemDefs_[static_cast<std::size_t>(field - 1)],
                               target.kind == FieldKind::Integer);
            break;
        case FieldKind::Date:
            if (!record_.isBlank(index))
                value = date(index, name);
            break;
        }
    }

    // The purchase date of a version 1 record from its three fields.
    void purchaseDate(ConvertedItem& item) {
        const std::string day = textOf("PurchDay");
        const std::string month = textOf("PurchMonth");
        const std::string year = textOf("PurchYear");
        // All three texts empty gives Date{}, which leaves the purchase date unset without a
        // problem; unreadable texts record one problem naming all three fields, shown as
        // month/day/year.
        const std::optional<dbase::Date> date = versionOnePurchaseDate(day, month, year);
        if (!date)
            problem("PurchDay, PurchMonth, PurchYear", month + "/" + day + "/" + year,
                    "is not a date");
        else if (!(*date == dbase::Date{}))
            item[FieldPurchDate - 1] = *date;
    }

private:
    std::string textOf(const char* name) const { return record_.utf8Text(table_.fieldIndex(name)); }

    const dbase::FieldLayout& layout(int index) const {
        return table_.fields()[static_cast<std::size_t>(index)];
    }

    ConvertedValue text(int index, int field, int width) {
        // The Windows-1252 bytes are kept because a ConvertedValue text is Windows-1252; the width
        // cut below therefore counts bytes.
        std::string value = record_.windows1252Text(index).text;
        // A warranty kept as a logical field reads as the words the item table stores.
        if (field == FieldWarranty && layout(index).def.type == dbase::FieldType::Logical)
            value = value == "T" || value == "Y" ? "Yes" : value == "F" || value == "N" ? "No" : "";
        if (value.size() > static_cast<std::size_t>(width)) {
            value.resize(static_cast<std::size_t>(width));
            ++content_.shortenedTexts;
        }
        if (value.empty())
            return std::monostate{};
        return value;
    }

    ConvertedValue number(int index, const char* name, const dbase::FieldDef& target, bool whole) {
        // The field's own numeric reading comes first; when it gives nothing, for instance for a
        // number kept in a character field, the raw text is parsed.
        std::optional<double> value = record_.number(index);
        if (!value)
            value = numberText(record_.text(index));
        if (!value)
            return problem(name, record_.utf8Text(index), "is not a number");
        // A whole-number item field refuses 2.5 and anything outside the 32-bit range before the
        // width check.
        if (whole &&
            (*value != std::floor(*value) || *value < std::numeric_limits<std::int32_t>::min() ||
             *value > std::numeric_limits<std::int32_t>::max()))
            return problem(name, record_.utf8Text(index), "is not a whole number the field holds");
        // Checked against the item table's own definition of the target field, not the old field.
        if (!fitsField(*value, target))
            return problem(name, record_.utf8Text(index), "is too large for the field");
        return *value;
    }

    ConvertedValue date(int index, const char* name) {
        const dbase::FieldType type = layout(index).def.type;
        std::optional<dbase::Date> value;
        // Only date and date-time fields are read as dates; any other type has its text read by
        // the display formats' date pattern.
        if (type == dbase::FieldType::Date || type == dbase::FieldType::DateTime)
            value = record_.date(index);
        else
            value = readDate(formats_, QString::fromStdString(record_.utf8Text(index)));
        if (!value)
            return problem(name, record_.utf8Text(index), "is not a date");
        return *value;
    }

    // Returns the unset value so that every converter can report and return in one statement; the
    // record number comes from the table's current position.
    ConvertedValue problem(std::string field, std::string value, std::string reason) {
        content_.problems.push_back(
            {table_.recNo(), std::move(field), std::move(value), std::move(reason)});
        return std::monostate{};
    }

    const dbase::Table& table_;
    dbase::RecordView record_;
    const DisplayFormats& formats_;
    OldReleaseContent& content_;
    std::vector<dbase::FieldDef> itemDefs_;
};

struct VersionOneField {
    const char* name;
    int field;
};

// Version 1 names mapped to item field numbers; PurchDay, PurchMonth and PurchYear are absent
// because purchaseDate joins them into one date.
constexpr std::array<VersionOneField, 11> VersionOneFields = {{
    {"Item", 1},
    {"Brand", 2},
    {"Model", 3},
    {"Serial", 4},
    {"Room", 5},
    {"Description", 6},
    {"BoughtFrom", 7},
    {"IDMarks", 8},
    {"Quantity", FieldQuantity},
    {"Cost", FieldCost},
    {"Category", FieldCategory},
}};

} // namespace

// The name lists leave out the first field, so each count is its list size plus one: 18 + 1 = 19
// and 14 + 1 = 15.
const OldReleaseInfo& oldReleaseInfo(OldRelease release) {
    static const OldReleaseInfo versionTwo{"H2LOG.DBF",
                                           19,
                                           {"Item", "Brand", "Model", "Serial", "Location",
                                            "Description", "BoughtFrom", "IDMarks", "Quantity",
                                            "PurchDate", "Cost", "Category", "RepCost", "Warranty",
                                            "WarDate", "WarNotes", "Owner", "Value"}};
    static const OldReleaseInfo versionOne{
        "HLOG.DBF",
        15,
        {"Item", "Brand", "Model", "Serial", "Room", "Description", "BoughtFrom", "IDMarks",
         "Quantity", "PurchDay", "PurchMonth", "PurchYear", "Cost", "Category"}};
    return release == OldRelease::Version2 ? versionTwo : versionOne;
}

bool hasOldReleaseFields(OldRelease release, const std::vector<dbase::FieldLayout>& fields) {
    const OldReleaseInfo& info = oldReleaseInfo(release);
    if (fields.size() != static_cast<std::size_t>(info.fieldCount))
        return false;
    for (std::size_t i = 0; i < info.names.size(); ++i) {
        // fields[i + 1] skips the first field; the count check above keeps i + 1 within fields.
        if (!text::equalsIgnoringAsciiCase(fields[i + 1].def.name, fieldNameOf(info.names[i])))
            return false;
    }
    return true;
}

bool isOldReleaseTable(OldRelease release, const std::string& path) {
    try {
        // Any exception while reading the structure means the file is not such a table.
        return hasOldReleaseFields(release, dbase::readTableStructure(path).fields);
    } catch (const std::exception&) {
        return false;
    }
}

std::optional<int> versionOneMonth(std::string_view text) {
    for (std::size_t i = 0; i < MonthNames.size(); ++i) {
        // Names match exactly, so "jan" falls through to the number reading and fails; "03" gives
        // 3.
        if (text == MonthNames[i])
            return static_cast<int>(i) + 1;
    }
    const std::optional<int> number = wholeNumberText(text);
    if (!number || *number < 1 || *number > 12)
        return std::nullopt;
    return number;
}

std::optional<dbase::Date> versionOnePurchaseDate(std::string_view day, std::string_view month,
                                                  std::string_view year) {
    // Each text is cut to 4 characters, so a year "19870" is read as 1987.
    day = trimmed(day).substr(0, 4);
    month = trimmed(month).substr(0, 4);
    year = trimmed(year).substr(0, 4);
    if (day.empty() && month.empty() && year.empty())
        return dbase::Date{};
    const std::optional<int> dayNumber = wholeNumberText(day);
    const std::optional<int> monthNumber = versionOneMonth(month);
    std::optional<int> yearNumber = wholeNumberText(year);
    if (!dayNumber || !monthNumber || !yearNumber)
        return std::nullopt;
    // One or two digits lie in the 1900s: "87" gives 1987 and "5" gives 1905.
    if (trimmed(year).size() <= 2)
        *yearNumber += 1900;
    // QDate rejects days that do not exist, such as day "31" with month "Apr"; years below 1 are
    // refused as well.
    if (*yearNumber < 1 || !QDate::isValid(*yearNumber, *monthNumber, *dayNumber))
        return std::nullopt;
    return dbase::Date{*yearNumber, *monthNumber, *dayNumber};
}

OldReleaseContent readOldRelease(OldRelease release, const std::string& path,
                                 const DisplayFormats& formats) {
    dbase::Table table;
    table.setDatabaseName(fileio::folderOf(path));
    table.setTableName(fileio::fileNameOf(path));
    // Read-only because nothing is ever written back; open throws when the table cannot be read,
    // and the error passes to the caller.
    table.setReadOnly(true);
    table.open();
    OldReleaseContent content;
    const OldReleaseInfo& info = oldReleaseInfo(release);
    for (table.first(); !table.eof(); table.next()) {
        RecordConverter converter(table, formats, content);
        ConvertedItem item;
        if (release == OldRelease::Version2) {
            // The version 2 names are in item field order, so name i goes to field i + 1.
            for (std::size_t i = 0; i < info.names.size(); ++i)
                converter.copy(info.names[i], static_cast<int>(i) + 1, item);
        } else {
            for (const VersionOneField& field : VersionOneFields)
                converter.copy(field.name, field.field, item);
            converter.purchaseDate(item);
        }
        content.items.push_back(std::move(item));
    }
    return content;
}

std::string problemLines(const std::vector<ConversionProblem>& problems, std::size_t shown) {
    std::string lines;
    // With 5 problems and shown 3, three lines are written and then "... and 2 more."; shown 0
    // gives only the count line.
    for (std::size_t i = 0; i < problems.size() && i < shown; ++i) {
        const ConversionProblem& problem = problems[i];
        lines += "Record " + std::to_string(problem.record) + ", " + problem.field + ": \"" +
                 problem.value + "\" " + problem.reason + ".\n";
    }
    if (problems.size() > shown)
        lines += "... and " + std::to_string(problems.size() - shown) + " more.\n";
    return lines;
}

} // namespace model
