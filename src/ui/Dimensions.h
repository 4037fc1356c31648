#pragma once

// The design dimensions of a long-lived window, kept when it is created so that each showing
// scales it afresh from its design rather than from its last, already scaled, size.

#include "model/OpenDatabase.h"
#include "ui/Placement.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <optional>

namespace ui {

inline constexpr int DimensionSlotCount = 101; // components 0 to 100

struct ComponentDimensions {
    QPointer<QWidget> component; // the component the slot was saved from
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    // The font size set on the component itself (pixels or points, as it was set); nothing
    // for a bevel, or when the component takes its parent's size.
    std::optional<int> fontSize;
    bool fontInPixels = false;
};

struct DimensionRecord {
    int clientWidth = 0;
    int clientHeight = 0;
    // The window's own font size, which its components inherit unless they set one.
    int windowFontSize = 0;
    bool windowFontInPixels = false;
    std::array<std::optional<ComponentDimensions>, DimensionSlotCount> saved;
};

// Records the window's client size and each component's place, size and font size. A window
// with more than 101 components says so (title "Error") and keeps the first 101.
void SaveDimensions(QWidget& window, DimensionRecord& record);

// Puts the window and its saved components back to their design dimensions, then scales and
// centres it by the placement rule.
void RestoreDimensions(QWidget& window, const DimensionRecord& record,
                       const model::ProgramState& program,
                       WindowHeight height = WindowHeight::Normal);

} // namespace ui
