#pragma once

// The dialog placement rule: every dialog is laid out for a 640 x 480 screen and, when shown, is
// scaled by the screen-size factor and centred on the screen.

#include "model/OpenDatabase.h"

#include <QSize>

#include <initializer_list>

class QTableView;
class QWidget;

namespace ui {

// The tall windows move up a little so that their lower buttons stay clear of a task bar.
enum class WindowHeight { Normal, Tall };

// M of the rule: the factor times 100, to the nearest whole number.
int scalePercent(double factor);
// A design length scaled by percent / 100, to the nearest whole pixel.
int scaleLength(int length, int percent);

// The screen the dialogs are centred on: the one read at start-up, or the primary screen while
// none has been read.
QSize screenSize(const model::ProgramState& program);

// Scales the window and every component (position, size and font size) by the factor.
void scaleWindow(QWidget& window, double factor);
// Centres the window on the screen, rounding toward zero; a tall window then moves 10 pixels up
// when its top edge lies more than 10 pixels below the top of the screen.
void centreWindow(QWidget& window, const model::ProgramState& program, WindowHeight height);
// The whole rule: scale, then centre.
void PlaceDialog(QWidget& window, const model::ProgramState& program,
                 WindowHeight height = WindowHeight::Normal);

// Grid columns and rows whose design sizes are given in pixels: each width and the row height
// times the factor.
int scaleGridLength(int pixels, double factor);
void scaleGrid(QTableView& grid, std::initializer_list<int> columnWidths, int rowHeight,
               double factor);

} // namespace ui
