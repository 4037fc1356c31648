/*
 * Maps each ColorRole to its ColorSet member through a member-pointer table indexed by the enum
 * value, so the table order must match the enum order. Converts colour numbers that hold red in
 * the low byte, then green, then blue, to QColor and back. Roles whose stored number is out of
 * range fall back to a default-constructed set.
 */
#include "ui/WindowsColor.h"

namespace ui {
namespace {

constexpr std::int32_t LargestColorNumber = 0xFFFFFF;

using ColorMember = std::int32_t model::ColorSet::*;

// The entries follow ColorRole's declaration order; memberOf indexes by the enum's integer value.
constexpr std::array<ColorMember, ColorRoleCount> Members = {
    &model::ColorSet::mainBackground, &model::ColorSet::majorTitle,
    &model::ColorSet::minorTitle,     &model::ColorSet::editBackground,
    &model::ColorSet::editText,       &model::ColorSet::comboBackground,
    &model::ColorSet::comboText,      &model::ColorSet::listBoxBackground,
    &model::ColorSet::listBoxText,    &model::ColorSet::radioBackground,
    &model::ColorSet::radioText,      &model::ColorSet::checkBackground,
    &model::ColorSet::checkText,
};

ColorMember memberOf(ColorRole role) {
    return Members[static_cast<std::size_t>(role)];
}

} // namespace

std::int32_t& colorNumber(model::ColorSet& set, ColorRole role) {
    return set.*memberOf(role);
}

std::int32_t colorNumber(const model::ColorSet& set, ColorRole role) {
    return set.*memberOf(role);
}

std::optional<QColor> colorFromNumber(std::int32_t number) {
    if (number < 0 || number > LargestColorNumber)
        return std::nullopt;
    // 0x0000FF gives red 255, and 0xFF0000 gives blue 255.
    return QColor(number & 0xFF, (number >> 8) & 0xFF, (number >> 16) & 0xFF);
}

std::int32_t numberFromColor(const QColor& color) {
    const QColor rgb = color.toRgb();
    // QColor(255,128,0) becomes 255 + 32768 = 33023.
    return rgb.red() + 256 * rgb.green() + 65536 * rgb.blue();
}

QColor roleColor(const model::ColorSet& set, ColorRole role) {
    if (std::optional<QColor> stored = colorFromNumber(colorNumber(set, role)))
        return *stored;
    // The defaults are built once and read for any role whose stored number is out of range.
    static const model::ColorSet defaults;
    return *colorFromNumber(colorNumber(defaults, role));
}

} // namespace ui
