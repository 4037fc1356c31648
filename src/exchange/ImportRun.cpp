/*
 * Appends one table record per source row. runImport reads rows from an ImportSource inside one
 * bulk session, and ItemWriter converts each matched value by its item field's kind, counting the
 * values it leaves blank or cuts and noting their positions in the ImportSummary. A progress
 * callback runs every ProgressStep rows and can cancel, which cancels the bulk session and returns
 * a summary marked cancelled; an exception also cancels the session and is rethrown.
 * importSummaryText turns the summary into the closing message.
 */
#include "exchange/ImportRun.h"

#include "exchange/ValueTexts.h"
#include "model/ItemSchema.h"
#include "platform/dbase/DatabaseError.h"

#include <QDate>
#include <QStringList>

#include <array>

namespace exchange {

namespace {

// Progress is reported when the imported count is a multiple of this, 0 included, so once before
// the first row.
constexpr std::size_t ProgressStep = 1024;

char singleByte(QChar c, char fallback) {
    // An ASCII character becomes one byte; NUL and anything wider give the fallback.
    return c.unicode() > 0 && c.unicode() < 0x80 ? static_cast<char>(c.unicode()) : fallback;
}

// One position more than are listed is kept, to tell that the list goes on.
void note(std::size_t& count, std::vector<std::size_t>& positions, std::size_t position,
          std::size_t times = 1) {
    // Every value counts, but a position is listed once in a row: two cut values in row 7 add 2
    // and list 7 once.
    count += times;
    if (positions.size() <= ListedPositions && (positions.empty() || positions.back() != position))
        positions.push_back(position);
}

// Stores one row's values into the record being appended.
class ItemWriter {
public:
    ItemWriter(dbase::Table& table, const model::DisplayFormats& formats, const ImportRules& rules,
               ImportSummary& summary)
        : table_(table), formats_(formats), rules_(rules), summary_(summary),
          decimal_(singleByte(formats.regional.decimal, '.')),
          separator_(singleByte(formats.dateSeparator, '/')),
          layout_(dateLayoutOf(formats.datePattern.toStdString(), separator_)),
          today_(QDate::currentDate()) {
        // Table column indexes are looked up once; an item field the table lacks gets -1, and
        // store then skips it.
        for (std::size_t i = 0; i < model::ItemFields.size(); ++i)
            index_[i] = table.fieldIndex(model::ItemFields[i].tableName);
    }

    void store(int field, const SourceValue& value, std::size_t position) {
        // field is 1-based, as matchTableOf gives it.
        const int index = index_[static_cast<std::size_t>(field - 1)];
        if (index < 0)
            return;
        position_ = position;
        switch (model::ItemFields[static_cast<std::size_t>(field - 1)].kind) {
        case model::FieldKind::Text:
            storeText(index, value);
            break;
        case model::FieldKind::Integer:
        case model::FieldKind::Float:
            // The quantity field is read as a whole number, other numbers as amounts with the
            // regional decimal.
            storeNumber(index, field == model::FieldQuantity, value);
            break;
        case model::FieldKind::Date:
            storeDate(index, value);
            break;
        }
    }

private:
    void leftBlank() { note(summary_.leftBlank, summary_.blankAt, position_); }

    void storeText(int index, const SourceValue& value) {
        std::string_view text = value.text;
        std::string dateText;
        if (value.kind == SourceValue::Kind::Date) {
            dateText = model::dateText(formats_, value.date).toStdString();
            text = dateText;
        }
        const auto width =
            static_cast<std::size_t>(table_.fields()[static_cast<std::size_t>(index)].def.length);
        const std::size_t used = text.find_last_not_of(' ');
        if (used != std::string_view::npos && used + 1 > width) {
            note(summary_.cut, summary_.cutAt, position_);
            text = text.substr(0, width);
        }
        table_.setFieldText(index, text);
    }

    void storeNumber(int index, bool whole, const SourceValue& value) {
        std::optional<double> number;
        switch (value.kind) {
        // A blank source value leaves the field empty uncounted; a date cannot become a number and
        // counts as left blank.
        case SourceValue::Kind::Blank:
            return;
        case SourceValue::Kind::Date:
            leftBlank();
            return;
        case SourceValue::Kind::Number:
            number = value.number;
            break;
        case SourceValue::Kind::Text:
            if (trimmed(value.text).empty()) {
                // An empty text becomes 0 only where the rules say so; otherwise the field stays
                // empty, uncounted.
                if (rules_.emptyNumberIsZero)
                    number = 0.0;
                else
                    return;
            } else {
                number = whole ? readWholeNumber(value.text) : readAmount(value.text, decimal_);
            }
            break;
        }
        if (!number) {
            leftBlank();
            return;
        }
        try {
            table_.setFieldNumber(index, number);
        } catch (const dbase::DatabaseError&) { // too wide for the field
            // A number the table refuses leaves the field empty, and the value counts as left
            // blank.
            table_.setFieldNumber(index, std::nullopt);
            leftBlank();
        }
    }

    void storeDate(int index, const SourceValue& value) {
        std::optional<dbase::Date> date;
        switch (value.kind) {
        case SourceValue::Kind::Blank:
            return;
        case SourceValue::Kind::Number:
            // A number is not taken as a date and counts as left blank.
            leftBlank();
            return;
        case SourceValue::Kind::Date:
            date = value.date;
            break;
        case SourceValue::Kind::Text:
            if (trimmed(value.text).empty())
                return;
            date = textDate(value.text);
            break;
        }
        if (!date) {
            leftBlank();
            return;
        }
        table_.setFieldDate(index, date);
    }

    // A date is read only from a text with the date separator and no letter in it.
    std::optional<dbase::Date> textDate(const std::string& text) const {
        // ISO reading comes before the separator test, so an ISO date is taken whatever the
        // display separator is.
        if (rules_.isoDates)
            if (const std::optional<dbase::Date> iso = readIsoDate(text))
                return iso;
        if (text.find(separator_) == std::string::npos)
            return std::nullopt;
        for (const char c : text)
            if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
                return std::nullopt;
        // The display layout is tried before the general reader, which gets the date taken at
        // construction, so every row uses the same today.
        if (const std::optional<dbase::Date> date = readLayoutDate(text, layout_))
            return date;
        return model::readDate(formats_, QString::fromLatin1(text), today_);
    }

    dbase::Table& table_;
    const model::DisplayFormats& formats_;
    const ImportRules& rules_;
    ImportSummary& summary_;
    char decimal_;
    char separator_;
    DateLayout layout_;
    QDate today_;
    std::array<int, model::ItemFieldCount> index_{};
    std::size_t position_ = 0;
};

QString positionList(const std::vector<std::size_t>& positions, const char* name) {
    QStringList numbers;
    for (std::size_t i = 0; i < positions.size() && i < ListedPositions; ++i)
        numbers << QString::number(positions[i]);
    // For positions 3 and 7 under the name "row" this gives "rows 3, 7"; a list holding one more
    // than ListedPositions ends with ", ...".
    QString text = QString(name) + (positions.size() > 1 ? "s " : " ") + numbers.join(", ");
    if (positions.size() > ListedPositions)
        text += ", ...";
    return text;
}

} // namespace

ImportSummary runImport(dbase::Table& table, const model::DisplayFormats& formats,
                        const MatchTable& match, ImportSource& source, const ImportRules& rules,
                        const ImportProgress& progress) {
    ImportSummary summary;
    summary.positionName = source.positionName();
    ItemWriter writer(table, formats, rules, summary);
    SourceRow row;
    table.beginBulk();
    try {
        while (source.next(row)) {
            if (summary.imported % ProgressStep == 0 && progress &&
                !progress(summary.imported, source.done(), source.total())) {
                table.cancelBulk();
                ImportSummary cancelled;
                cancelled.positionName = summary.positionName;
                cancelled.cancelled = true;
                return cancelled;
            }
            if (row.droppedFields > 0)
                note(summary.dropped, summary.droppedAt, row.position, row.droppedFields);
            table.insert();
            // File columns past the match table, or matched to 0, are not stored.
            for (std::size_t i = 0; i < row.values.size() && i < match.size(); ++i)
                if (match[i] > 0)
                    writer.store(match[i], row.values[i], row.position);
            table.post();
            ++summary.imported;
        }
        table.endBulk();
    } catch (...) {
        // Any failure cancels the bulk session before passing the exception on.
        table.cancelBulk();
        throw;
    }
    if (progress)
        progress(summary.imported, source.total(), source.total());
    return summary;
}

QString importSummaryText(const ImportSummary& summary) {
    // For example 120 items, 2 blank and 0 cut give "120 items imported; 2 values left blank; 0
    // values cut." followed by a line listing the blank positions.
    QString text = QString("%1 items imported; %2 values left blank; %3 values cut")
                       .arg(summary.imported)
                       .arg(summary.leftBlank)
                       .arg(summary.cut);
    if (summary.dropped > 0)
        text += QString("; %1 extra fields left out").arg(summary.dropped);
    text += ".";
    if (summary.leftBlank > 0)
        text += "\nLeft blank: " + positionList(summary.blankAt, summary.positionName) + ".";
    if (summary.cut > 0)
        text += "\nCut: " + positionList(summary.cutAt, summary.positionName) + ".";
    if (summary.dropped > 0)
        text += "\nExtra fields: " + positionList(summary.droppedAt, summary.positionName) + ".";
    return text;
}

} // namespace exchange
