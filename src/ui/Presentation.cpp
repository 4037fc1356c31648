#include "ui/Presentation.h"

#include "ui/Fonts.h"

namespace ui {

void PresentDialog(QWidget& dialog, const model::OpenDatabase& database, WindowHeight height) {
    ApplyFonts(dialog, database.settings);
    PlaceDialog(dialog, database.program, height);
}

void PresentDialog(QWidget& dialog, const model::OpenDatabase& database,
                   const DimensionRecord& dimensions, WindowHeight height) {
    ApplyFonts(dialog, database.settings);
    RestoreDimensions(dialog, dimensions, database.program, height);
    // The design sizes are back: labels grow again to a face wider than the design's.
    fitLabelsToText(dialog);
}

} // namespace ui
