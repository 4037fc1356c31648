#pragma once

// How a window shows its group's colour set: which of its controls take which roles.

#include "model/Settings.h"

#include <vector>

class QWidget;

namespace ui {

// A window's colour table. Each window's SetColors fills one with its own controls and hands
// it over with its group's set, e.g.
//   ui::SetColors(database.settings.colorSets[model::ConfigureColorSet],
//                 {.window = this, .minorTitles = {NotesLabel}, .lists = {ExportGrid}});
struct ColorControls {
    QWidget* window = nullptr;           // the window's surface: Main Background
    std::vector<QWidget*> majorTitles{}; // heading labels: Major Title on Main Background
    std::vector<QWidget*> minorTitles{}; // captions, minor labels, group box captions
    std::vector<QWidget*> panels{};      // panels and group boxes: Main Background
    std::vector<QWidget*> edits{};       // edit and masked edit boxes, read-only ones too
    std::vector<QWidget*> combos{};      // combo boxes and drive boxes
    std::vector<QWidget*> lists{};       // list boxes, folder lists and string grids
    std::vector<QWidget*> radios{};
    std::vector<QWidget*> checks{};
};

// Applies the set: the window and its panels take Main Background, the titles their text
// colours on it, and the boxes, lists and buttons their own background and text. Controls the
// table does not name keep their own colours.
void SetColors(const model::ColorSet& set, const ColorControls& controls);

} // namespace ui
