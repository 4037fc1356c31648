#pragma once

// What every window does first when it is shown: the three control fonts, then the placement
// rule (scaled by the screen-size factor, centred, the tall windows a little higher). Its
// colours follow from the window's own SetColors (ui/WindowColors.h) at the end of its showing.
//
//   void TMyThing::showEvent(QShowEvent* event) {
//       ui::PresentDialog(*this, database_, ui::WindowHeight::Tall);
//       ...
//       SetColors();
//       QDialog::showEvent(event);
//   }

#include "model/OpenDatabase.h"
#include "ui/Dimensions.h"
#include "ui/Placement.h"

class QWidget;

namespace ui {

// A dialog created for one showing.
void PresentDialog(QWidget& dialog, const model::OpenDatabase& database,
                   WindowHeight height = WindowHeight::Normal);

// A long-lived window, with the dimension record SaveDimensions filled when it was created: it
// goes back to its design dimensions before it is scaled, so every showing has the size the
// factor in force gives.
void PresentDialog(QWidget& dialog, const model::OpenDatabase& database,
                   const DimensionRecord& dimensions, WindowHeight height = WindowHeight::Normal);

} // namespace ui
