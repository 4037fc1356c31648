/*
 * Turns records and settings into report text. ItemValues maps item field numbers 1 to
 * ItemFieldCount to the table's column indexes once, then formats each value by the field's kind.
 * The free functions build the totals, the printed date, the footer and the closing statement.
 */
#include "reports/ReportTexts.h"

#include "platform/forms/AnsiText.h"

namespace reports {

ItemValues::ItemValues(const dbase::Table& table, const model::DisplayFormats& formats)
    : formats_(formats) {
    for (std::size_t i = 0; i < indexes_.size(); ++i)
        indexes_[i] = table.fieldIndex(model::ItemFields[i].tableName);
}

// Answers -1 for a number outside the item fields. Any negative index makes text, number and
// stored give an empty text or 0.
int ItemValues::indexOf(int fieldNumber) const {
    if (fieldNumber < 1 || fieldNumber > model::ItemFieldCount)
        return -1;
    return indexes_[static_cast<std::size_t>(fieldNumber - 1)];
}

QString ItemValues::text(const dbase::RecordView& record, int fieldNumber) const {
    const int index = indexOf(fieldNumber);
    if (index < 0)
        return {};
    // Integers print as whole numbers and floats as currency, with a blank reading 0. A date that
    // is a real day is formatted; any other date falls through to the stored text, as text fields
    // do.
    switch (model::ItemFields[static_cast<std::size_t>(fieldNumber - 1)].kind) {
    case model::FieldKind::Integer:
        return model::NumericText(formats_, record.number(index).value_or(0), 1, 0);
    case model::FieldKind::Float:
        return model::CurrencyText(formats_, record.number(index).value_or(0), 1);
    case model::FieldKind::Date:
        // A stored date that is no real day shows as it is stored, as in the viewer.
        if (const std::optional<dbase::Date> date = record.date(index))
            return model::dateText(formats_, *date);
        break;
    case model::FieldKind::Text:
        break;
    }
    return forms::fromAnsi(record.text(index));
}

double ItemValues::number(const dbase::RecordView& record, int fieldNumber) const {
    const int index = indexOf(fieldNumber);
    return index < 0 ? 0 : record.number(index).value_or(0);
}

std::string ItemValues::stored(const dbase::RecordView& record, int fieldNumber) const {
    const int index = indexOf(fieldNumber);
    return index < 0 ? std::string() : record.text(index);
}

QString totalText(const model::DisplayFormats& formats, int totalField, double value) {
    constexpr int QuantityTotal = 4;
    return totalField == QuantityTotal ? model::NumericText(formats, value, 1, 0)
                                       : model::CurrencyText(formats, value, 1);
}

QString printedDate(const model::DisplayFormats& formats, const QDate& date) {
    return model::dateText(formats, dbase::Date{date.year(), date.month(), date.day()});
}

QString insuranceText(const model::Settings& settings) {
    QString text;
    if (settings.printInsuranceCompany)
        text += QString::fromStdString(settings.insuranceCompany) + "    ";
    if (settings.printPolicyNumber)
        text += "#" + QString::fromStdString(settings.policyNumber);
    return text;
}

QString statementText(const QString& today) {
    return "As of this date, " + today + ", this is a true and accurate inventory of my home.";
}

// For example, page 3 with no insurance text and a date gives "Page 3", ten spaces, then the date.
// Without a page number or insurance text, the date stands alone. The line is cut at 255
// characters.
QString footerTextLine(bool pageNumbers, int page, const QString& insurance, const QString& date) {
    constexpr int Longest = 255;
    const QString gap(5, u' ');
    QString line = pageNumbers ? "Page " + QString::number(page) + gap + insurance : insurance;
    if (!date.isEmpty())
        line += (line.isEmpty() ? QString() : gap) + date;
    return line.left(Longest);
}

} // namespace reports
