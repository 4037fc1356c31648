#pragma once

// The viewer settings as the viewer shows them, and the viewer configuration's grids back into
// the settings, without widgets. Damaged settings never show a field twice or lose one for good:
// a "Field Order" that is not a permutation of 1 to 22 gives field-number order, and widths
// outside 1 to 255 are brought to the nearer end.

#include "model/Settings.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace ui {

inline constexpr int NarrowestColumn = 1;
inline constexpr int WidestColumn = 255;
inline constexpr int TypedWidthFallback = 10; // what a width that is no whole number 1..255 becomes
inline constexpr int FieldNameLength = 20;

// Field numbers (1 to 22) in viewer order, or one text per field in field order.
using FieldNumbers = std::array<int, model::ItemFieldCount>;
using FieldTexts = std::array<QString, model::ItemFieldCount>;

// The field at each viewer position, the first position first.
FieldNumbers viewerOrder(const model::Settings& settings);
// The stored width of field 1..22 brought into 1 to 255.
int columnWidth(const model::Settings& settings, int field);
QString fieldName(const model::Settings& settings, int field);

struct ViewerColumn {
    int field = 1; // 1 to 22
    QString title;
    int width = 15; // in characters
};

// The fields the viewer shows, in viewer order, with their names and widths.
std::vector<ViewerColumn> viewerColumns(const model::Settings& settings);

// -- the configuration window ---------------------------------------------------------------
// A typed width: a whole number 1 to 255 once the spaces around it are gone, otherwise 10.
int typedWidth(const QString& text);
// A typed name as it is stored: without the spaces around it, cut to 20 characters (and
// without a space the cut leaves at its end).
QString typedFieldName(const QString& text);
// The first name given to two fields, compared as they would be stored (two empty names are
// the same name); nothing when every name is different.
std::optional<QString> repeatedFieldName(const FieldTexts& typedNames);

// What the configuration's grids hold when it closes.
struct ViewerGrids {
    FieldTexts widths;  // the "WIDTH" cells
    FieldTexts display; // the "DISPLAY IT" cells: "Yes" shows the field
    FieldNumbers order; // the field in each row of the order grid
    FieldTexts names;   // the "NAME TO USE" cells
};
// Widths, display flags, order and names into the settings. An order that is not a permutation
// of the fields leaves the stored order as it was.
void storeViewerGrids(const ViewerGrids& grids, model::Settings& settings);

} // namespace ui
