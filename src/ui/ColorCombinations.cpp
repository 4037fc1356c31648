/*
 * Fills a colour set from one of twelve fixed combinations. Each Set function writes six colours
 * through setSix, packing red, green and blue into one number. choosePredefinedColorSet picks the
 * combination by its list entry and then derives seven more colours from those six, so the combo,
 * list, radio and check colours follow the combination just set.
 */
#include "ui/ColorCombinations.h"

#include <cstdint>

namespace ui {
namespace {

struct Rgb {
    std::int32_t red;
    std::int32_t green;
    std::int32_t blue;
};

std::int32_t number(Rgb rgb) {
    // Red sits in the low byte, then green, then blue: {255, 255, 128} gives 255 + 65280 + 8388608
    // = 8454143. Nothing is clamped, so each component must stay within 0 to 255 to keep the bytes
    // apart.
    return rgb.red + 256 * rgb.green + 65536 * rgb.blue;
}

// Every call below passes the colours in this fixed order, so the fifth argument is edit text and
// the sixth is radio text, which check text later copies.
void setSix(model::ColorSet& set, Rgb mainBackground, Rgb majorTitle, Rgb minorTitle,
            Rgb editBackground, Rgb editText, Rgb radioText) {
    set.mainBackground = number(mainBackground);
    set.majorTitle = number(majorTitle);
    set.minorTitle = number(minorTitle);
    set.editBackground = number(editBackground);
    set.editText = number(editText);
    set.radioText = number(radioText);
}

constexpr Rgb Black{0, 0, 0};
constexpr Rgb White{255, 255, 255};
constexpr Rgb Silver{192, 192, 192};
constexpr Rgb MidGrey{127, 127, 127};

} // namespace

void SetMonochrome(model::ColorSet& set) {
    setSix(set, White, Black, Black, White, Black, Black);
}

void SetGrayMists(model::ColorSet& set) {
    setSix(set, Silver, Black, Black, White, Black, Black);
}

void SetBlackKnight(model::ColorSet& set) {
    setSix(set, Black, Silver, White, MidGrey, Black, White);
}

void SetDesertSunset(model::ColorSet& set) {
    setSix(set, {255, 255, 128}, Black, Black, {255, 255, 0}, Black, Black);
}

void SetEasterPastel(model::ColorSet& set) {
    setSix(set, {255, 128, 255}, {0, 0, 255}, Black, {128, 0, 128}, {0, 255, 255}, Black);
}

void SetOceanBlue(model::ColorSet& set) {
    setSix(set, {0, 255, 255}, {255, 0, 0}, Black, White, {0, 0, 128}, Black);
}

void SetFieryRed(model::ColorSet& set) {
    setSix(set, {255, 0, 0}, {0, 0, 128}, Black, White, {255, 0, 0}, Black);
}

void SetChristmasSeason(model::ColorSet& set) {
    setSix(set, {0, 255, 0}, White, {255, 0, 0}, {255, 0, 0}, White, {255, 0, 0});
}

void SetWine(model::ColorSet& set) {
    setSix(set, {128, 0, 64}, {255, 0, 0}, {255, 0, 255}, {128, 0, 128}, {255, 0, 0},
           {255, 0, 255});
}

void SetMorePastels(model::ColorSet& set) {
    setSix(set, {0, 255, 128}, {255, 0, 255}, {128, 0, 128}, {0, 255, 255}, {0, 0, 255},
           {128, 0, 128});
}

void SetGreenGlow(model::ColorSet& set) {
    setSix(set, Black, {0, 255, 0}, {0, 255, 0}, {0, 255, 0}, Black, {0, 255, 0});
}

void SetCamo(model::ColorSet& set) {
    setSix(set, {128, 128, 0}, {0, 128, 0}, MidGrey, {0, 128, 128}, Silver, MidGrey);
}

const std::array<PredefinedColorSet, PredefinedColorSetCount>& predefinedColorSets() {
    // Built on the first call and kept for the rest of the program. The order here is the list's
    // order, entry n being index n−1; the display names need not match the function names.
    static const std::array<PredefinedColorSet, PredefinedColorSetCount> sets = {{
        {"Monochrome", &SetMonochrome},
        {"Gray Mist", &SetGrayMists},
        {"Midnight Black", &SetBlackKnight},
        {"Desert Sunset", &SetDesertSunset},
        {"Easter Pastel", &SetEasterPastel},
        {"Ocean Blue", &SetOceanBlue},
        {"Fiery Red", &SetFieryRed},
        {"Christmas Season", &SetChristmasSeason},
        {"Wine", &SetWine},
        {"More Pastels", &SetMorePastels},
        {"Green Glow", &SetGreenGlow},
        {"Camouflage", &SetCamo},
    }};
    return sets;
}

void deriveDependentColors(model::ColorSet& set) {
    // These copies read the six colours a combination writes, so they must run after it, never
    // before.
    set.comboBackground = set.editBackground;
    set.listBoxBackground = set.editBackground;
    set.comboText = set.editText;
    set.listBoxText = set.editText;
    set.radioBackground = set.mainBackground;
    set.checkBackground = set.mainBackground;
    set.checkText = set.radioText;
}

bool choosePredefinedColorSet(model::ColorSet& set, int entry) {
    // Both ends are checked before indexing, since entry − 1 indexes the fixed array directly;
    // entry 0, the blank item, and 13 both return false with the set untouched.
    if (entry < 1 || entry > PredefinedColorSetCount)
        return false;
    predefinedColorSets()[static_cast<std::size_t>(entry - 1)].operation(set);
    deriveDependentColors(set);
    return true;
}

} // namespace ui
