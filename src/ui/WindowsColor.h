#pragma once

// Colour sets as the windows use them: the thirteen roles, and Windows colour numbers
// (red + 256 * green + 65536 * blue) turned into QColor and back.

#include "model/Settings.h"

#include <QColor>

#include <array>
#include <cstdint>
#include <optional>

namespace ui {

// The roles of a colour set, in the order they are stored.
enum class ColorRole {
    MainBackground,
    MajorTitle,
    MinorTitle,
    EditBackground,
    EditText,
    ComboBackground,
    ComboText,
    ListBoxBackground,
    ListBoxText,
    RadioBackground,
    RadioText,
    CheckBackground,
    CheckText,
};
inline constexpr int ColorRoleCount = 13;

std::int32_t& colorNumber(model::ColorSet& set, ColorRole role);
std::int32_t colorNumber(const model::ColorSet& set, ColorRole role);

// The colour of a number from 0 to 16,777,215; nothing for any other number.
std::optional<QColor> colorFromNumber(std::int32_t number);
std::int32_t numberFromColor(const QColor& color);

// The colour a window shows for the role. A stored number outside the colour range (a damaged
// or hand-edited file) shows the role's default instead.
QColor roleColor(const model::ColorSet& set, ColorRole role);

} // namespace ui
