#pragma once

// The small text helpers every unit shares. Texts are at most 255 characters.

#include <string>

namespace model {

std::string YesNoText(bool flag);                // "Yes" / "No"
std::string TrimSpaces(const std::string& text); // code 32 only, at the end and then the start
// Spaces appended (PadRight) or prepended (PadLeft) up to `width`; padding stops at 255
// characters, and a longer text is returned as it is.
std::string PadRight(const std::string& text, int width);
std::string PadLeft(const std::string& text, int width);
std::string RepeatChar(char character, int count); // count clamped to 0..255

} // namespace model
