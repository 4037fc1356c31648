#pragma once

// The predefined colour combinations of the colour configuration, without any widget.

#include "model/Settings.h"

#include <array>

namespace ui {

struct PredefinedColorSet {
    const char* name;
    void (*operation)(model::ColorSet&); // sets the six colours the combination names
};

inline constexpr int PredefinedColorSetCount = 12;

// The combinations in the order of the list, which shows a blank entry before them.
const std::array<PredefinedColorSet, PredefinedColorSetCount>& predefinedColorSets();

void SetMonochrome(model::ColorSet& set);
void SetGrayMists(model::ColorSet& set);
void SetBlackKnight(model::ColorSet& set);
void SetDesertSunset(model::ColorSet& set);
void SetEasterPastel(model::ColorSet& set);
void SetOceanBlue(model::ColorSet& set);
void SetFieryRed(model::ColorSet& set);
void SetChristmasSeason(model::ColorSet& set);
void SetWine(model::ColorSet& set);
void SetMorePastels(model::ColorSet& set);
void SetGreenGlow(model::ColorSet& set);
void SetCamo(model::ColorSet& set);

// The seven colours that follow from the six a combination sets: combo and list box colours
// from the edit colours, radio and check backgrounds from Main Background, Check Text from Radio
// Text.
void deriveDependentColors(model::ColorSet& set);

// Entry 1 to 12 of the list: runs its combination and derives the rest. The blank entry 0 (or
// any other number) leaves the set as it is; the result says whether it changed anything.
bool choosePredefinedColorSet(model::ColorSet& set, int entry);

} // namespace ui
