#pragma once

// The texts a run prints: item values as the report shows them, totals, the footer's insurance
// details and the closing statement.

#include "model/DisplayFormats.h"
#include "model/ItemSchema.h"
#include "model/Settings.h"
#include "platform/dbase/Table.h"

#include <QDate>
#include <QString>

#include <array>

namespace reports {

// The values of the item fields 1 to 22 of a table's records, found by their names once.
class ItemValues {
public:
    ItemValues(const dbase::Table& table, const model::DisplayFormats& formats);

    // Money with two decimals, the quantity as a whole number (a blank number reads 0), dates
    // by the date pattern, other text as stored. A field the table lacks, or a number outside
    // 1 to 22, gives an empty text.
    QString text(const dbase::RecordView& record, int fieldNumber) const;
    // A number field's value; blank or not a number reads 0.
    double number(const dbase::RecordView& record, int fieldNumber) const;
    // The field as stored, in the table's code page; "" for a field the table lacks.
    std::string stored(const dbase::RecordView& record, int fieldNumber) const;

private:
    int indexOf(int fieldNumber) const;

    const model::DisplayFormats& formats_;
    std::array<int, model::ItemFieldCount> indexes_{};
};

// A total of total field 1 to 3 as money, 4 as a whole number.
QString totalText(const model::DisplayFormats& formats, int totalField, double value);

// A day by the date pattern in force.
QString printedDate(const model::DisplayFormats& formats, const QDate& date);

// The footer's middle: the insurance company and the policy number, as far as the settings
// ask for them.
QString insuranceText(const model::Settings& settings);

// The second line of the insurance statement.
QString statementText(const QString& today);
inline constexpr const char* SignatureLine = "___________________________________";

// The footer of a page in the text file, without its form feed.
QString footerTextLine(bool pageNumbers, int page, const QString& insurance, const QString& date);

} // namespace reports
