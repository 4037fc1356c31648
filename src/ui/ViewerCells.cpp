/*
 * Builds the grid columns through which the viewer shows and edits item fields. viewerGridColumn
 * captures the field number in formatter and writer lambdas that call itemFieldText and
 * writeItemField, which choose their path by the field's kind in model::ItemFields. Writes go to
 * writeDate or writeNumber, which trim spaces, read the text by the display formats, and either
 * store the value or return the field's message without touching the record. The lambdas hold the
 * formats by reference, so that object must outlive every column built from it. Drop-down entries
 * come from a ListChoices callable that is called each time a list opens.
 */
#include "ui/ViewerCells.h"

#include "platform/forms/AnsiText.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace ui {
namespace {

// Field numbers start at 1, so field 1 is element 0; nothing here checks the range, so callers
// must pass a field from 1 to ItemFieldCount.
const model::ItemField& itemField(int field) {
    return model::ItemFields[static_cast<std::size_t>(field - 1)];
}

// The conventions' trimming: space characters only.
QString trimSpaces(const QString& text) {
    // Only U+0020 is removed: " 12\t" becomes "12\t", which readDecimal then refuses.
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == u' ')
        ++first;
    while (last > first && text[last - 1] == u' ')
        --last;
    return text.mid(first, last - first);
}

// A plain decimal as CleanTypedNumber leaves it: optional sign, digits, optional point and
// digits, optional exponent; nothing for any other text or a number too large to hold.
std::optional<double> readDecimal(const QString& text) {
    // The pattern is compiled once. "12", "-3.", ".5" and "1e3" match; "1,000", "." and "1e" do
    // not.
    static const QRegularExpression decimal(
        QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    if (!decimal.match(text).hasMatch())
        return std::nullopt;
    bool read = false;
    const double value = text.toDouble(&read);
    if (!read || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString invalidMessage(int field) {
    // Only the six date and number fields have messages; any other field gives an empty string.
    switch (field) {
    case model::FieldQuantity:
        return "Invalid quantity specified.  Please correct.";
    case model::FieldPurchDate:
        return "Invalid purchase date specified.  Please correct.";
    case model::FieldCost:
        return "Invalid cost specified.  Please correct.";
    case model::FieldRepCost:
        return "Invalid replacement cost specified.  Please correct.";
    case model::FieldWarDate:
        return "Invalid warranty date specified.  Please correct.";
    case model::FieldValue:
        return "Invalid value specified.  Please correct.";
    default:
        return {};
    }
}

// An empty box under any of the three date separators reads as no date.
bool isBlankDate(const QString& text) {
    // An empty text also counts as blank, so "", "  /  /  " and "--" all clear the date.
    for (const QChar character : text) {
        if (character != u' ' && character != u'/' && character != u'-' && character != u'.')
            return false;
    }
    return true;
}

QString writeNumber(const model::DisplayFormats& formats, dbase::Table& table, int tableField,
                    int field, const QString& typed) {
    // The Integer kind marks the quantity, which is cleaned by the numeric format; amounts use the
    // currency format.
    const bool quantity = itemField(field).kind == model::FieldKind::Integer;
    const QString text = trimSpaces(typed);
    // An emptied amount or quantity is 0, as the record editor takes it.
    double value = 0;
    if (!text.isEmpty()) {
        const std::optional<double> read = readDecimal(model::CleanTypedNumber(
            formats, text, quantity ? formats.numericFormat : formats.currencyFormat));
        // 2.0 is whole, 2.5 is not, and 3e9 is not because it exceeds the int32 maximum of
        // 2147483647. So a quantity of "3e9" is refused while an amount of 3e9 passes.
        const bool whole = read && std::trunc(*read) == *read &&
                           *read >= std::numeric_limits<std::int32_t>::min() &&
                           *read <= std::numeric_limits<std::int32_t>::max();
        // Returning before setFieldNumber leaves the stored value as it was whenever the text is
        // refused.
        if (!read || (quantity && !whole))
            return invalidMessage(field);
        value = *read;
    }
    table.setFieldNumber(tableField, value);
    return {};
}

QString writeDate(const model::DisplayFormats& formats, dbase::Table& table, int tableField,
                  int field, const QString& typed) {
    const QString text = trimSpaces(typed);
    // A blank date is stored as no date rather than read as one.
    if (isBlankDate(text)) {
        table.setFieldDate(tableField, std::nullopt);
        return {};
    }
    // A text the date pattern cannot read leaves the stored date unchanged and returns the
    // message.
    const std::optional<dbase::Date> date = model::readDate(formats, text);
    if (!date)
        return invalidMessage(field);
    table.setFieldDate(tableField, *date);
    return {};
}

} // namespace

// These are 1-based field numbers, the same numbering itemField uses.
std::optional<model::DataList> dataListOf(int field) {
    switch (field) {
    case 2:
        return model::DataList::Brand;
    case 5:
        return model::DataList::Location;
    case 7:
        return model::DataList::PurchasedFrom;
    case 12:
        return model::DataList::Category;
    case 17:
        return model::DataList::Owner;
    default:
        return std::nullopt;
    }
}

ListChoices dataListChoices(const model::DataLists& lists) {
    // The callable holds the lists by reference, so the DataLists must outlive it. Entries are
    // re-read and converted from ANSI on each call, so an edited list shows the next time a
    // drop-down opens.
    return [&lists](int field) {
        QStringList entries;
        if (const std::optional<model::DataList> list = dataListOf(field)) {
            for (const std::string& entry : lists.entries(*list))
                entries << forms::fromAnsi(entry);
        }
        return entries;
    };
}

QString itemFieldText(const model::DisplayFormats& formats, const dbase::RecordView& record,
                      int tableField, int field) {
    // A number or date the record cannot give falls through to the table's own cell text, which
    // text fields always use.
    switch (itemField(field).kind) {
    case model::FieldKind::Date:
        // A stored date that is no real day shows as it is stored rather than not at all.
        if (const std::optional<dbase::Date> date = record.date(tableField))
            return model::dateText(formats, *date);
        break;
    case model::FieldKind::Integer:
        if (const std::optional<double> number = record.number(tableField))
            return model::NumericText(formats, *number, 1, 0);
        break;
    case model::FieldKind::Float:
        if (const std::optional<double> number = record.number(tableField))
            return model::CurrencyText(formats, *number, 1);
        break;
    case model::FieldKind::Text:
        break;
    }
    return forms::defaultCellText(record, tableField);
}

QString writeItemField(const model::DisplayFormats& formats, dbase::Table& table, int tableField,
                       int field, const QString& typed) {
    switch (itemField(field).kind) {
    case model::FieldKind::Date:
        return writeDate(formats, table, tableField, field, typed);
    case model::FieldKind::Integer:
    case model::FieldKind::Float:
        return writeNumber(formats, table, tableField, field, typed);
    case model::FieldKind::Text:
        break;
    }
    // Text is stored trimmed but not cut here; the length limit comes from the column's maxLength.
    table.setFieldText(tableField, forms::toAnsi(trimSpaces(typed)));
    return {};
}

forms::GridColumn viewerGridColumn(const ViewerColumn& column, int tableField,
                                   const model::DisplayFormats& formats, ListChoices lists) {
    const int field = column.field;
    const model::ItemField& item = itemField(field);
    forms::GridColumn grid;
    grid.field = tableField;
    grid.title = column.title;
    grid.width = column.width;
    // Right alignment is given to both quantities and amounts.
    const bool number =
        item.kind == model::FieldKind::Integer || item.kind == model::FieldKind::Float;
    if (number)
        grid.alignment = Qt::AlignRight | Qt::AlignVCenter;
    // The field is captured by value; the stored table field is passed in at each call, so the
    // column need not hold it.
    grid.formatter = [&formats, field](const dbase::RecordView& record, int stored) {
        return itemFieldText(formats, record, stored, field);
    };
    grid.writer = [&formats, field](dbase::Table& table, int stored, const QString& typed) {
        return writeItemField(formats, table, stored, field, typed);
    };
    // Only text columns get a length limit, namely the item's stored width.
    if (item.kind == model::FieldKind::Text)
        grid.maxLength = item.width;
    // Warranty is tested first, so it gets the check box even if it is ever given a data list.
    if (field == model::FieldWarranty) {
        grid.editor = forms::CellEditor::CheckBox;
        grid.checkedText = "Yes";
        grid.uncheckedText = "No";
    } else if (dataListOf(field)) {
        grid.editor = forms::CellEditor::DropDown;
        // The lists are moved into the choices callable. An empty ListChoices gives an empty list
        // instead of throwing std::bad_function_call.
        grid.choices = [lists = std::move(lists), field] {
            return lists ? lists(field) : QStringList();
        };
    }
    return grid;
}

} // namespace ui
