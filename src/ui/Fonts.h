#pragma once

// The fonts of the settings as the windows use them, and how a window's components are given
// the three control fonts.

#include "model/Settings.h"

#include <QFont>
#include <QString>

class QWidget;

namespace ui {

inline constexpr int SmallestFontSize = 6;
inline constexpr int LargestFontSize = 72;

// The face a stored font name is shown in: the name itself when the system has it (or a face
// standing in for it), else "Arial".
QString availableFamily(const QString& name);

// The font of a stored description: a name the system lacks becomes "Arial", a size outside 6 to
// 72 points is brought to the nearer end. The colour is not part of a QFont (see FontSpec::color).
QFont toQFont(const model::FontSpec& spec);
// Everything a font dialog chose, into a stored description; its colour stays as it was.
void takeFont(model::FontSpec& spec, const QFont& font);

// Gives the window's components the label, edit and button fonts by their kind. Only the face and
// the style (bold, italic, underline, strikeout) are given; every component keeps its size and
// colour.
// Labels that no longer hold their text then grow to it, as labels sized to their text do.
void ApplyFonts(QWidget& window, const model::Settings& settings);

// Each label of the window whose text is wider than the label grows to the text's width: a
// centred label about its centre, a right-aligned one to the left, any other to the right.
// Word-wrapped labels and labels in a layout keep their size.
void fitLabelsToText(QWidget& window);

} // namespace ui
