/*
 * Scales a window and its components by the screen factor and centres it on the screen.
 * PlaceDialog runs scaleWindow and then centreWindow, so the centring uses the scaled frame size.
 * scaleGrid sizes a table's columns and rows from design pixel sizes on its own. Lengths are
 * rounded to whole pixels at each step.
 */
#include "ui/Placement.h"

#include "ui/Components.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QLayout>
#include <QScreen>
#include <QTableView>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace ui {
namespace {

constexpr int TallWindowLift = 10;

// A component inside a layout is sized by the layout from its fonts, so only its font scales.
bool placedByLayout(const QWidget& component) {
    const QWidget* parent = component.parentWidget();
    return parent != nullptr && parent->layout() != nullptr;
}

QFont scaledFont(QFont font, int percent) {
    // Pixel fonts scale through scaleLength, and point fonts from their fractional size: 9 points
    // at 125% gives 11.25, rounded to 11. Neither goes below 1.
    if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, scaleLength(font.pixelSize(), percent)));
    else
        font.setPointSize(
            std::max(1, static_cast<int>(std::lround(font.pointSizeF() * percent / 100.0))));
    return font;
}

} // namespace

int scalePercent(double factor) {
    // A factor of 1.25 gives 125; 0.996 also rounds to 100, which scaleWindow treats as no
    // scaling.
    return static_cast<int>(std::lround(factor * 100.0));
}

int scaleLength(int length, int percent) {
    // For example, 90 at 125% is 112.5, rounded to 113.
    return static_cast<int>(std::lround(static_cast<double>(length) * percent / 100.0));
}

QSize screenSize(const model::ProgramState& program) {
    // Sizes from the program win when both are positive; with neither those nor a primary screen,
    // the result is 640 by 480.
    if (program.screenWidth > 0 && program.screenHeight > 0)
        return {program.screenWidth, program.screenHeight};
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        return screen->size();
    return {640, 480};
}

void scaleWindow(QWidget& window, double factor) {
    const int percent = scalePercent(factor);
    // Returning at 100% keeps repeated calls at factor 1 from adding rounding drift.
    if (percent == 100)
        return;
    // Components first: a font set on the window changes the size of every component that
    // inherits it, so only sizes set on a component itself are scaled there.
    for (QWidget* component : componentsOf(window)) {
        if (component->font().resolveMask() & QFont::SizeResolved)
            component->setFont(scaledFont(component->font(), percent));
        if (!placedByLayout(*component)) {
            const QRect design = component->geometry();
            component->setGeometry(
                scaleLength(design.x(), percent), scaleLength(design.y(), percent),
                scaleLength(design.width(), percent), scaleLength(design.height(), percent));
        }
    }
    window.setFont(scaledFont(window.font(), percent));
    // The window is resized from its current size, so a second call scales it again;
    // RestoreDimensions puts the design size back first.
    window.resize(scaleLength(window.width(), percent), scaleLength(window.height(), percent));
}

void centreWindow(QWidget& window, const model::ProgramState& program, WindowHeight height) {
    const QSize screen = screenSize(program);
    // The frame size includes the title bar and borders. A 500 by 420 frame on a 1024 by 768
    // screen goes to 262, 174, and a tall one to 262, 164.
    const QSize outer = window.frameGeometry().size();
    const int left = (screen.width() - outer.width()) / 2;
    int top = (screen.height() - outer.height()) / 2;
    // The lift applies only when more than 10 pixels remain above, so it can never push the top
    // below 1.
    if (height == WindowHeight::Tall && top > TallWindowLift)
        top -= TallWindowLift;
    window.move(left, top);
}

void PlaceDialog(QWidget& window, const model::ProgramState& program, WindowHeight height) {
    scaleWindow(window, program.screenFactor);
    centreWindow(window, program, height);
}

int scaleGridLength(int pixels, double factor) {
    // This uses the raw factor, not a rounded percent: 100 pixels at 1.234 gives 123.
    return static_cast<int>(std::lround(pixels * factor));
}

void scaleGrid(QTableView& grid, std::initializer_list<int> columnWidths, int rowHeight,
               double factor) {
    QHeaderView* columns = grid.horizontalHeader();
    int column = 0;
    for (int width : columnWidths) {
        const int scaled = scaleGridLength(width, factor);
        // The header's minimum is lowered when needed, so a scaled width below it is not raised
        // back to it.
        columns->setMinimumSectionSize(std::min(columns->minimumSectionSize(), scaled));
        grid.setColumnWidth(column++, scaled);
    }
    QHeaderView* rows = grid.verticalHeader();
    const int height = scaleGridLength(rowHeight, factor);
    rows->setMinimumSectionSize(std::min(rows->minimumSectionSize(), height));
    // The height becomes the rows' default, so rows added later get it too.
    rows->setDefaultSectionSize(height);
}

} // namespace ui
