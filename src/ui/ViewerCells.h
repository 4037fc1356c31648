#pragma once

// How the viewer shows each item field and takes what is typed into it in place: dates by the
// date pattern, amounts by the currency format and quantities by the number format (read back
// by the same rules), Warranty as a check box storing "Yes" or "No", and the five list fields
// with drop-down lists.

#include "model/DataLists.h"
#include "model/DisplayFormats.h"
#include "platform/dbase/Table.h"
#include "platform/forms/TableModel.h"
#include "ui/ViewerColumns.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace ui {

// The data list a field's drop-down offers (fields 2, 5, 7, 12 and 17), read as it opens.
using ListChoices = std::function<QStringList(int field)>;

// The data list of field 1..22, if it is one of the five list fields.
std::optional<model::DataList> dataListOf(int field);
// The open database's lists as the drop-downs offer them, read each time one opens.
ListChoices dataListChoices(const model::DataLists& lists);

// The text the viewer shows for field 1..22, stored at tableField of the record.
QString itemFieldText(const model::DisplayFormats& formats, const dbase::RecordView& record,
                      int tableField, int field);

// Writes what was typed into field 1..22 (stored at tableField) of the record being edited; the
// message to show when the text cannot be read, empty when it was written. The engine's
// refusals (an amount too wide for its field) are thrown.
QString writeItemField(const model::DisplayFormats& formats, dbase::Table& table, int tableField,
                       int field, const QString& typed);

// The grid column of a viewer column whose field the table holds at tableField. The formats and
// the lists are read when a cell is shown or edited, so a change of either shows at once.
forms::GridColumn viewerGridColumn(const ViewerColumn& column, int tableField,
                                   const model::DisplayFormats& formats, ListChoices lists);

} // namespace ui
