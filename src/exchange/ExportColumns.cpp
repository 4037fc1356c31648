/*
 * Converts between the stored export settings and field orders keyed by field number.
 * exportOrderOf turns each field's stored position into a list of fields by position.
 * UpdateConfigs writes a grid's rows back as positions and flags. CalcIndexOrder combines the
 * order, the flags and the open table into the columns an export writes.
 */
#include "exchange/ExportColumns.h"

#include "model/ItemSchema.h"

#include <algorithm>

namespace exchange {

namespace {

// Both callers pass exactly ItemFieldCount entries, so if every entry is in range and none
// repeats, each field number appears once; a slot left at 0 fails the range test.
template <class Numbers> bool isPermutation(const Numbers& fields) {
    std::array<bool, model::ItemFieldCount> seen{};
    for (const int field : fields) {
        if (field < 1 || field > model::ItemFieldCount || seen[static_cast<std::size_t>(field - 1)])
            return false;
        seen[static_cast<std::size_t>(field - 1)] = true;
    }
    return true;
}

} // namespace

FieldOrder exportOrderOf(const model::Settings& settings) {
    FieldOrder order{};
    for (int field = 1; field <= model::ItemFieldCount; ++field) {
        const int position = settings.exportOrder[static_cast<std::size_t>(field - 1)];
        if (position < 1 || position > model::ItemFieldCount)
            return model::FieldNumbersInOrder();
        // Duplicate positions leave a slot at zero. If fields 3 and 4 both claim position 1,
        // position 1 ends up holding 4 and field 3 is placed nowhere; the zero slot that results
        // makes isPermutation fail.
        order[static_cast<std::size_t>(position - 1)] = field;
    }
    return isPermutation(order) ? order : model::FieldNumbersInOrder();
}

void UpdateConfigs(const std::array<ExportGridRow, model::ItemFieldCount>& rows,
                   model::Settings& settings) {
    FieldOrder fields{};
    std::ranges::transform(rows, fields.begin(), &ExportGridRow::field);
    if (!isPermutation(fields))
        return;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        const auto index = static_cast<std::size_t>(rows[row].field - 1);
        // Positions are kept per field and start at 1: field 5 in row 0 stores 1 at
        // exportOrder[4].
        settings.exportOrder[index] = static_cast<std::int32_t>(row + 1);
        settings.exportFields[index] = rows[row].exported;
    }
}

std::vector<ExportColumn> CalcIndexOrder(const model::Settings& settings,
                                         const dbase::Table& table) {
    std::vector<ExportColumn> columns;
    for (const int field : exportOrderOf(settings)) {
        const auto index = static_cast<std::size_t>(field - 1);
        if (!settings.exportFields[index])
            continue;
        const int stored = table.fieldIndex(model::ItemFields[index].tableName);
        if (stored >= 0)
            columns.push_back({field, stored});
    }
    return columns;
}

} // namespace exchange
