#pragma once

// Numbers as fixed-point texts, the way the settings files and the U.S. formats write them.

#include <string>

namespace model {

// Fixed-point text with exactly `decimals` decimals ("." only when decimals > 0), rounded half
// away from zero, "-" before negatives, no separators, spaces before it up to `width`.
std::string PlainNumberText(double value, int width, int decimals);
// As PlainNumberText with "," between groups of three digits of the whole-number part.
std::string USNumberText(double value, int minimumWidth, int decimals);

} // namespace model
