#pragma once

// The tips of the day, numbered 1 to 24, and the order they are shown in.

namespace ui {

inline constexpr int TipCount = 24;

// The text of tip number 1 to 24.
const char* tipText(int number);
// The tip after number: one up, and 1 after 24.
int nextTip(int number);

} // namespace ui
