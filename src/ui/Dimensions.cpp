/*
 * Saves and restores a window's design geometry and font sizes. SaveDimensions walks componentsOf
 * and fills one slot per component, in that order, each holding a guarded pointer to its
 * component. RestoreDimensions resets the window and every surviving component, then hands the
 * window to PlaceDialog to scale and centre it. The save must therefore run while the window still
 * has its design size.
 */
#include "ui/Dimensions.h"

#include "platform/forms/MessageBox.h"
#include "ui/Components.h"

namespace ui {
namespace {

struct FontSize {
    std::optional<int> size;
    bool inPixels = false;
};

FontSize ownFontSize(const QFont& font, bool explicitOnly) {
    // With explicitOnly, a font that inherits its size yields no size, so a restore leaves that
    // component following its parent. A pixel size wins over a point size.
    if (explicitOnly && !(font.resolveMask() & QFont::SizeResolved))
        return {};
    if (font.pixelSize() > 0)
        return {font.pixelSize(), true};
    return {font.pointSize() > 0 ? font.pointSize() : static_cast<int>(font.pointSizeF()), false};
}

void restoreFontSize(QWidget& widget, int size, bool inPixels) {
    QFont font = widget.font();
    if (inPixels)
        font.setPixelSize(size);
    else
        font.setPointSize(size);
    widget.setFont(font);
}

} // namespace

void SaveDimensions(QWidget& window, DimensionRecord& record) {
    // The record is cleared first, so slots from an earlier save cannot outlive it when the window
    // now has fewer components.
    record = DimensionRecord{};
    record.clientWidth = window.width();
    record.clientHeight = window.height();
    const FontSize windowFont = ownFontSize(window.font(), false);
    record.windowFontSize = windowFont.size.value_or(0);
    record.windowFontInPixels = windowFont.inPixels;
    const std::vector<QWidget*> components = componentsOf(window);
    for (std::size_t index = 0; index < components.size(); ++index) {
        // The 102nd component shows the error and stops the save; the 101 already saved are kept.
        if (index >= record.saved.size()) {
            forms::showError(&window, "Too many compenents to save dimensions.");
            return;
        }
        QWidget& component = *components[index];
        // Every widget is restored, not only the kinds a dialog usually holds: a frame or
        // container left out would keep its scaled size while its contents went back.
        ComponentDimensions& slot = record.saved[index].emplace();
        slot.component = &component;
        const QRect geometry = component.geometry();
        slot.left = geometry.x();
        slot.top = geometry.y();
        slot.width = geometry.width();
        slot.height = geometry.height();
        if (componentKind(component) != ComponentKind::Bevel) {
            const FontSize font = ownFontSize(component.font(), true);
            slot.fontSize = font.size;
            slot.fontInPixels = font.inPixels;
        }
    }
}

void RestoreDimensions(QWidget& window, const DimensionRecord& record,
                       const model::ProgramState& program, WindowHeight height) {
    window.resize(record.clientWidth, record.clientHeight);
    // A zero size means none was recorded, and the window's font is left as it is.
    if (record.windowFontSize > 0)
        restoreFontSize(window, record.windowFontSize, record.windowFontInPixels);
    for (const std::optional<ComponentDimensions>& slot : record.saved) {
        // The guarded pointer turns null when its component is destroyed, so such slots are
        // skipped instead of dereferenced.
        if (!slot || slot->component.isNull())
            continue;
        QWidget& component = *slot->component;
        component.setGeometry(slot->left, slot->top, slot->width, slot->height);
        if (slot->fontSize)
            restoreFontSize(component, *slot->fontSize, slot->fontInPixels);
    }
    // Scaling comes after the reset, so each showing scales from the design sizes exactly once.
    PlaceDialog(window, program, height);
}

} // namespace ui
