#pragma once

// Which fields an export writes and in which order, kept by field number so that duplicate or
// blank display names never lose or double a field.

#include "model/Settings.h"
#include "platform/dbase/Table.h"

#include <array>
#include <vector>

namespace exchange {

using FieldOrder = std::array<int, model::ItemFieldCount>; // the field at each position

// The fields in "Export Order", the first position first; an order that is not a permutation of
// 1 to 22 gives field-number order.
FieldOrder exportOrderOf(const model::Settings& settings);

// What the export grid holds when it is stored: the field in each row and its "EXPORT IT" cell.
struct ExportGridRow {
    int field = 0;
    bool exported = false;
};
// "Export Order" and "Export Fields" from the grid's rows (UpdateConfigs). Rows that are not a
// permutation of the fields change nothing.
void UpdateConfigs(const std::array<ExportGridRow, model::ItemFieldCount>& rows,
                   model::Settings& settings);

struct ExportColumn {
    int field = 0;      // 1 to 22
    int tableIndex = 0; // its position in the open table's field list
};
// The exported fields in export order with their places in the table (CalcIndexOrder); a field
// the table lacks is left out.
std::vector<ExportColumn> CalcIndexOrder(const model::Settings& settings,
                                         const dbase::Table& table);

} // namespace exchange
