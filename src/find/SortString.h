#pragma once

#include <array>
#include <string>

namespace find {

// The four sort levels, "Primary Sort" first: field numbers 1 to 22, 0 for none.
using SortLevels = std::array<int, 4>;

// A stored level as the program takes it: a field number 1 to 22, or 0 for none. A number
// outside 0 to 22 (a damaged or hand-edited settings file) reads as 0, so it neither selects a
// field nor narrows the character parts of the others.
int readSortLevel(int stored);
SortLevels readSortLevels(const SortLevels& stored);

// The dBase key expression of the sort order ("" when no level is set).
std::string BuildSortString(const SortLevels& levels);

} // namespace find
