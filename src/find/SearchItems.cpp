/*
 * Turns the search window's cells into search items, and those items into database criteria and
 * readable text. Items sit in one flat vector: a level is the run of items up to one whose
 * endsLevel is set, its items are joined by "and", and the levels by "or", as describeSearch
 * spells out. saveLevel reads one grid's cells into one new level through cellItems and readValue,
 * and buildCriteria turns each level into a list of dbase conditions. The warranty functions build
 * ready-made one-level searches, while searchKind and criterionMask also serve the window in
 * masking its editors.
 */
#include "find/SearchItems.h"

#include "platform/forms/AnsiText.h"

#include <QRegularExpression>

namespace find {
namespace {

using Operation = SearchItem::Operation;

// Longest text an item keeps; longer typed text is cut.
constexpr qsizetype MaxTextLength = 110;

const QString& numberPart() {
    // Nine characters, the number part of every number mask; the window's refitValues reads the
    // same length.
    static const QString part = QStringLiteral("ccccccccc");
    return part;
}

const QString& datePart() {
    // Ten characters, the date part of every date mask.
    static const QString part = QStringLiteral("99/99/0000");
    return part;
}

dbase::Date toDate(QDate date) {
    return {date.year(), date.month(), date.day()};
}

// A date cell left as the mask shows it: separators and blanks only.
bool isEmptyDate(const QString& text) {
    // Matches an empty string or any mix of '/', '-', '.' and spaces, so an untouched date mask
    // counts as empty rather than invalid.
    static const QRegularExpression blank(QStringLiteral("^[/\\-. ]*$"));
    return blank.match(text).hasMatch();
}

QString withoutFirst(QString text, QChar character) {
    // Only the first occurrence goes: "> 12" with '>' gives "12"; text without the character is
    // only trimmed.
    const qsizetype at = text.indexOf(character);
    if (at >= 0)
        text.remove(at, 1);
    return text.trimmed();
}

// One typed value of a number or date cell: nothing when the cell is empty, an error when it
// does not read.
struct TypedValue {
    // valid stays true for an empty value, so callers test empty first.
    bool empty = false;
    bool valid = true;
    double number = 0;
    dbase::Date date{};
};

TypedValue readValue(const QString& text, bool isDate, const model::DisplayFormats& formats,
                     QDate today) {
    TypedValue value;
    // An empty number or date gives no item, not an error.
    if (text.isEmpty() || (isDate && isEmptyDate(text))) {
        value.empty = true;
        return value;
    }
    if (isDate) {
        // The date is read by the display formats, with today passed on to readDate.
        const std::optional<dbase::Date> date = model::readDate(formats, text, today);
        value.valid = date.has_value();
        if (date)
            value.date = *date;
    } else {
        const std::optional<double> number = readSearchNumber(text);
        value.valid = number.has_value();
        if (number)
            value.number = *number;
    }
    return value;
}

SearchItem valueItem(int field, Operation operation, const TypedValue& value, bool isDate,
                     const QString& typed) {
    SearchItem item;
    // The typed text is kept, cut to MaxTextLength, though the comparison uses the number or the
    // date.
    item.text = typed.left(MaxTextLength);
    item.number = value.number;
    item.date = value.date;
    item.field = field;
    item.operation = operation;
    item.isDate = isDate;
    return item;
}

// The items one cell gives; nullopt when the cell does not read.
std::optional<std::vector<SearchItem>> cellItems(int field, const QString& cell,
                                                 SearchOption option,
                                                 const model::DisplayFormats& formats,
                                                 QDate today) {
    const QString text = cell.trimmed();
    const SearchKind kind = searchKind(field);
    // A text cell gives one Contains item, upper-cased in ASCII; an empty one gives none.
    if (kind == SearchKind::Text) {
        if (text.isEmpty())
            return std::vector<SearchItem>{};
        SearchItem item;
        item.text = forms::upperAscii(text).left(MaxTextLength);
        item.field = field;
        item.operation = Operation::Contains;
        return std::vector<SearchItem>{item};
    }
    const bool isDate = kind == SearchKind::Date;
    if (option != SearchOption::Between) {
        static constexpr std::array<QChar, 3> Signs = {u'=', u'>', u'<'};
        // Signs is indexed by option - 1: Equal drops '=', Greater '>', Less '<'. The option's
        // value also becomes the item's operation.
        const QString rest = withoutFirst(text, Signs[static_cast<std::size_t>(option) - 1]);
        const TypedValue value = readValue(rest, isDate, formats, today);
        if (value.empty)
            return std::vector<SearchItem>{};
        if (!value.valid)
            return std::nullopt;
        return std::vector<SearchItem>{
            valueItem(field, static_cast<Operation>(option), value, isDate, rest)};
    }
    // Between: the first '<' and the first '>' go, then the text splits at "AND". Example: "> 5
    // AND < 20" becomes "5 AND  20", giving lower "5" and upper "20".
    const QString rest = withoutFirst(withoutFirst(text, u'<'), u'>');
    const qsizetype join = rest.indexOf(QStringLiteral("AND"));
    const QString lowerText = (join < 0 ? rest : rest.left(join)).trimmed();
    const QString upperText = join < 0 ? QString() : rest.mid(join + 3).trimmed();
    const TypedValue lower = readValue(lowerText, isDate, formats, today);
    const TypedValue upper = readValue(upperText, isDate, formats, today);
    // Both bounds empty gives no item; only one bound, or a bound that does not read, makes the
    // cell invalid.
    if (lower.empty && upper.empty)
        return std::vector<SearchItem>{};
    if (lower.empty || upper.empty || !lower.valid || !upper.valid)
        return std::nullopt;
    // Both bounds are excluded: the pair is a greater-than and a less-than item within the same
    // level.
    return std::vector<SearchItem>{valueItem(field, Operation::Greater, lower, isDate, lowerText),
                                   valueItem(field, Operation::Less, upper, isDate, upperText)};
}

dbase::Condition condition(const SearchItem& item) {
    // The table's column name comes from the field table, indexed by field - 1.
    const std::string name = model::ItemFields[static_cast<std::size_t>(item.field - 1)].tableName;
    dbase::Condition::Value value;
    // Contains compares text converted to the tables' encoding; the others compare a date or a
    // number, as isDate says.
    if (item.operation == Operation::Contains)
        value = forms::toAnsi(item.text);
    else if (item.isDate)
        value = item.date;
    else
        value = item.number;
    switch (item.operation) {
    case Operation::Equal:
        return dbase::Condition::equals(name, value);
    case Operation::Greater:
        return dbase::Condition::greater(name, value);
    case Operation::Less:
        return dbase::Condition::less(name, value);
    case Operation::Contains:
        break;
    }
    return dbase::Condition::contains(name, std::get<std::string>(value));
}

bool fitsTables(const SearchItem& item) {
    // Only text can fail: it fits when converting to the tables' encoding and back gives the same
    // text.
    return item.operation != Operation::Contains ||
           forms::fromAnsi(forms::toAnsi(item.text)) == item.text;
}

QString itemWords(const SearchItem& item, const QString& fieldName,
                  const model::DisplayFormats& formats) {
    switch (item.operation) {
    case Operation::Contains:
        return fieldName + " contains " + item.text;
    case Operation::Equal:
    case Operation::Greater:
    case Operation::Less:
        break;
    }
    static constexpr std::array<const char*, 3> Signs = {" = ", " > ", " < "};
    // Up to 15 significant digits, in the shortest form.
    QString value = QString::number(item.number, 'g', 15);
    if (item.isDate)
        value = item.date == dbase::Date{} ? "(blank)" : model::dateText(formats, item.date);
    return fieldName + Signs[static_cast<std::size_t>(item.operation) - 1] + value;
}

SearchItem warrantyItem(Operation operation, dbase::Date date, bool endsLevel) {
    SearchItem item;
    item.field = model::FieldWarDate;
    item.operation = operation;
    item.date = date;
    item.isDate = true;
    item.endsLevel = endsLevel;
    return item;
}

} // namespace

SearchKind searchKind(int field) {
    // Integer and Float fields both search as numbers.
    switch (model::ItemFields[static_cast<std::size_t>(field - 1)].kind) {
    case model::FieldKind::Text:
        return SearchKind::Text;
    case model::FieldKind::Integer:
    case model::FieldKind::Float:
        return SearchKind::Number;
    case model::FieldKind::Date:
        break;
    }
    return SearchKind::Date;
}

QString criterionMask(int field, SearchOption option) {
    const QString& part = searchKind(field) == SearchKind::Date ? datePart() : numberPart();
    switch (option) {
    case SearchOption::Equal:
        return "= " + part + ";1";
    case SearchOption::Greater:
        return "\\> " + part + ";1";
    case SearchOption::Less:
        return "\\< " + part + ";1";
    case SearchOption::Between:
        break;
    }
    // The between mask puts " AND < " between its two parts, matching the offsets refitValues
    // uses.
    return "\\> " + part + " \\A\\ND \\< " + part + ";1";
}

std::optional<double> readSearchNumber(const QString& text) {
    // Accepts an optional sign and digits with at most one point: "12", "-3.5", ".5" and "7."
    // read, while "1e3", "1,000" and a lone "." do not.
    static const QRegularExpression decimal(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
    if (!decimal.match(text).hasMatch())
        return std::nullopt;
    return text.toDouble();
}

SaveOutcome saveLevel(std::vector<SearchItem>& items,
                      const std::array<QString, model::ItemFieldCount>& cells,
                      const FieldOptions& options, const model::DisplayFormats& formats,
                      QDate today) {
    // Items before this index belong to earlier levels; an invalid cell cuts items back to it, so
    // nothing of this level stays.
    const std::size_t kept = items.size();
    for (int field = 1; field <= model::ItemFieldCount; ++field) {
        const auto at = static_cast<std::size_t>(field - 1);
        const std::optional<std::vector<SearchItem>> added =
            cellItems(field, cells[at], options[at], formats, today);
        if (!added) {
            items.resize(kept);
            return {SaveOutcome::Kind::Invalid, field};
        }
        for (const SearchItem& item : *added) {
            // The limit counts items, not cells, and a between cell adds two; items already added
            // stay when it is reached.
            if (items.size() >= static_cast<std::size_t>(MaxSearchItems))
                return {SaveOutcome::Kind::TooMany, field};
            items.push_back(item);
        }
    }
    // No cell gave an item, so no level is made.
    if (items.size() == kept)
        return {SaveOutcome::Kind::NoCriteria, 0};
    // Marks the end of this level; buildCriteria and describeSearch split the levels here.
    items.back().endsLevel = true;
    return {};
}

dbase::SearchCriteria buildCriteria(const std::vector<SearchItem>& items) {
    dbase::SearchCriteria criteria;
    dbase::ConditionLevel level;
    bool possible = true;
    for (const SearchItem& item : items) {
        // possible turns false once any item of the level fails fitsTables and stays so until the
        // level ends.
        possible = possible && fitsTables(item);
        level.push_back(condition(item));
        if (!item.endsLevel)
            continue;
        // A level without conditions holds for no record.
        if (!possible)
            level.clear();
        criteria.levels.push_back(std::move(level));
        level.clear();
        possible = true;
    }
    return criteria;
}

QString describeSearch(const std::vector<SearchItem>& items,
                       const std::array<std::string, model::ItemFieldCount>& fieldNames,
                       const model::DisplayFormats& formats) {
    QString words;
    bool levelStarts = true;
    for (const SearchItem& item : items) {
        // Example: items A and B, with B ending a level, then C ending another, read "A and B", a
        // line break, then "or C".
        if (levelStarts && !words.isEmpty())
            words += "\nor ";
        else if (!levelStarts)
            words += " and ";
        const QString name =
            QString::fromStdString(fieldNames[static_cast<std::size_t>(item.field - 1)]).trimmed();
        words += itemWords(item, name, formats);
        levelStarts = item.endsLevel;
    }
    return words;
}

// Example: for today D and 90 days the items are above D - 1 and below D + 91, so dates D through
// D + 90 pass.
std::vector<SearchItem> warrantyExpiringItems(QDate today, int days) {
    // Both bounds of a between are excluded, so the day before today and the day after the last.
    return {warrantyItem(Operation::Greater, toDate(today.addDays(-1)), false),
            warrantyItem(Operation::Less, toDate(today.addDays(days + 1)), true)};
}

std::vector<SearchItem> warrantyExpiredItems(QDate today) {
    // Above the blank date and below today, in one level: warranty dates before today.
    return {warrantyItem(Operation::Greater, dbase::Date{}, false),
            warrantyItem(Operation::Less, toDate(today), true)};
}

} // namespace find
