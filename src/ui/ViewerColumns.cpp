/*
 * Converts between the per-field arrays in model::Settings, indexed by field minus one, and the
 * viewer's columns and configuration grids. The settings store each field's position. viewerOrder
 * inverts this into the field at each position, and storeViewerGrids inverts the grid rows back.
 * Bad data falls back: a broken order gives field-number order, stored widths are clamped, typed
 * widths that cannot be read become 10, and names are trimmed and cut.
 */
#include "ui/ViewerColumns.h"

#include <algorithm>

namespace ui {
namespace {

constexpr std::size_t FieldCount = model::ItemFieldCount;

// Each field must appear exactly once. {2,1,3,…} passes, and {1,1,…} fails at its second entry.
bool isPermutation(const FieldNumbers& fields) {
    std::array<bool, FieldCount> seen{};
    for (int field : fields) {
        if (field < 1 || field > model::ItemFieldCount || seen[static_cast<std::size_t>(field - 1)])
            return false;
        seen[static_cast<std::size_t>(field - 1)] = true;
    }
    return true;
}

// The conventions' trimming: space characters only, never tabs or other blanks.
QString trimSpaces(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == u' ')
        ++first;
    while (last > first && text[last - 1] == u' ')
        --last;
    return text.mid(first, last - first);
}

} // namespace

FieldNumbers viewerOrder(const model::Settings& settings) {
    // For a fieldOrder of {2,1,3,…} (field 1 at position 2, field 2 at position 1), atPosition
    // becomes {2,1,3,…}.
    FieldNumbers atPosition{};
    for (std::size_t i = 0; i < FieldCount; ++i) {
        const int position = settings.fieldOrder[i];
        if (position < 1 || position > model::ItemFieldCount)
            return model::FieldNumbersInOrder();
        atPosition[static_cast<std::size_t>(position - 1)] = static_cast<int>(i) + 1;
    }
    // Two fields with the same position leave some slot at 0, which isPermutation rejects.
    return isPermutation(atPosition) ? atPosition : model::FieldNumbersInOrder();
}

int columnWidth(const model::Settings& settings, int field) {
    // A stored 0 becomes 1 and 300 becomes 255.
    return std::clamp<int>(settings.fieldWidths[static_cast<std::size_t>(field - 1)],
                           NarrowestColumn, WidestColumn);
}

QString fieldName(const model::Settings& settings, int field) {
    return QString::fromStdString(settings.fieldNames[static_cast<std::size_t>(field - 1)]);
}

std::vector<ViewerColumn> viewerColumns(const model::Settings& settings) {
    std::vector<ViewerColumn> columns;
    // A hidden field is skipped, and the shown fields keep their relative order.
    for (int field : viewerOrder(settings)) {
        if (settings.displayFields[static_cast<std::size_t>(field - 1)])
            columns.push_back({field, fieldName(settings, field), columnWidth(settings, field)});
    }
    return columns;
}

int typedWidth(const QString& text) {
    bool whole = false;
    // "12.5", "" and "abc" fail toInt; " 300 " reads but is out of range. All of these become 10.
    const int width = trimSpaces(text).toInt(&whole);
    return whole && width >= NarrowestColumn && width <= WidestColumn ? width : TypedWidthFallback;
}

QString typedFieldName(const QString& text) {
    // A space the cut leaves at the end would not survive the settings file.
    return trimSpaces(trimSpaces(text).left(FieldNameLength));
}

std::optional<QString> repeatedFieldName(const FieldTexts& typedNames) {
    // The check compares every pair in stored form and returns the earliest name that has a later
    // duplicate.
    for (std::size_t i = 0; i < FieldCount; ++i) {
        const QString name = typedFieldName(typedNames[i]);
        for (std::size_t j = i + 1; j < FieldCount; ++j) {
            if (typedFieldName(typedNames[j]) == name)
                return name;
        }
    }
    return std::nullopt;
}

void storeViewerGrids(const ViewerGrids& grids, model::Settings& settings) {
    for (std::size_t i = 0; i < FieldCount; ++i) {
        settings.fieldWidths[i] = typedWidth(grids.widths[i]);
        settings.displayFields[i] = grids.display[i] == QLatin1String("Yes");
        settings.fieldNames[i] = typedFieldName(grids.names[i]).toStdString();
    }
    // Widths, flags and names are already stored even when the order is rejected.
    if (!isPermutation(grids.order))
        return;
    // A row 0 holding field 5 sets fieldOrder[4] to 1.
    for (std::size_t row = 0; row < FieldCount; ++row)
        settings.fieldOrder[static_cast<std::size_t>(grids.order[row] - 1)] =
            static_cast<int>(row) + 1;
}

} // namespace ui
