/*
 * Finds the next row whose field matches a typed value, choosing the comparison by field type.
 * Character fields go through the table's own search conditions, compiled once; an exact match on
 * a field with decimals compares numbers; every other case builds each record's text, dates as the
 * display pattern writes them, and compares it. The typed value is first converted to the table's
 * text encoding and refused when converting it back changes it.
 */
#include "find/LocateValue.h"

#include "platform/forms/AnsiText.h"
#include "platform/text/AsciiCase.h"

#include <QRegularExpression>

namespace find {
namespace {

using Match = TMyLocateMatchType;

bool hasDecimals(const dbase::FieldDef& def) {
    switch (def.type) {
    case dbase::FieldType::Numeric:
        // A Numeric field without decimals is compared as text.
        return def.decimals > 0;
    case dbase::FieldType::Float:
    case dbase::FieldType::Currency:
    case dbase::FieldType::Double:
        return true;
    default:
        return false;
    }
}

// Digits and points only, with a leading minus when there is more than one character; of those
// only a plain decimal reads as a number.
std::optional<double> exactNumber(const QString& value) {
    // 1.2.3 fits the shape but is no decimal; a lone minus fails the shape; -.5 passes both.
    static const QRegularExpression shape(QStringLiteral("^(-?[0-9.]+|[0-9.])$"));
    static const QRegularExpression decimal(QStringLiteral("^-?(\\d+\\.?\\d*|\\.\\d+)$"));
    if (!shape.match(value).hasMatch() || !decimal.match(value).hasMatch())
        return std::nullopt;
    return value.toDouble();
}

bool textMatches(const std::string& field, const std::string& value, Match match) {
    switch (match) {
    case Match::mtExactMatch:
        return field == value;
    case Match::mtPartialMatchStart:
        return field.starts_with(value);
    case Match::mtPartialMatchAny:
        break;
    }
    // Partial match anywhere leaves the switch and is handled here.
    return field.find(value) != std::string::npos;
}

dbase::Condition textCondition(const std::string& name, const std::string& value, Match match) {
    switch (match) {
    case Match::mtExactMatch:
        return dbase::Condition::equals(name, value);
    case Match::mtPartialMatchStart:
        return dbase::Condition::startsWith(name, value);
    case Match::mtPartialMatchAny:
        break;
    }
    return dbase::Condition::contains(name, value);
}

} // namespace

int findMatchingRow(dbase::Table& table, const model::DisplayFormats& formats,
                    const LocateSearch& search, int afterRow) {
    const int field = table.fieldIndex(search.fieldName);
    const QString typed = search.value.trimmed();
    // A partial match of nothing would match every record; it finds none instead.
    if (field < 0 || (typed.isEmpty() && search.matchType != Match::mtExactMatch))
        return -1;
    const std::string stored = forms::toAnsi(typed);
    // A character the encoding cannot hold does not survive the round trip, and no stored text
    // could match it.
    if (forms::fromAnsi(stored) != typed)
        return -1;
    // Only the per-record comparison below uses the uppercased value; the Character path passes
    // the stored text with the case flag.
    const std::string value = search.caseSensitive ? stored : text::upperAscii(stored);
    const dbase::FieldDef& def = table.fields()[static_cast<std::size_t>(field)].def;

    if (def.type == dbase::FieldType::Character) {
        dbase::Condition condition = textCondition(def.name, stored, search.matchType);
        condition.caseSensitive = search.caseSensitive;
        dbase::SearchCriteria criteria;
        criteria.levels.push_back({std::move(condition)});
        return table.findNext(afterRow, table.compile(criteria));
    }
    // Partial matches on a field with decimals go on to the text comparison below.
    if (hasDecimals(def) && search.matchType == Match::mtExactMatch) {
        const std::optional<double> number = exactNumber(typed);
        if (!number)
            return -1;
        return table.findNext(afterRow, [field, wanted = *number](const dbase::RecordView& record) {
            // A record with no number counts as 0, so an exact search for 0 also finds it.
            return record.number(field).value_or(0) == wanted;
        });
    }
    const bool isDate = def.type == dbase::FieldType::Date;
    return table.findNext(afterRow, [&](const dbase::RecordView& record) {
        std::string text;
        if (isDate) {
            const std::optional<dbase::Date> date = record.date(field);
            // A record with no date leaves the text empty, which only an exact search for an empty
            // value matches.
            if (date)
                text = forms::toAnsi(model::dateText(formats, *date));
        } else {
            text = record.text(field);
        }
        if (!search.caseSensitive)
            text = text::upperAscii(text);
        return textMatches(text, value, search.matchType);
    });
}

} // namespace find
