/*
 * Small text helpers: Yes/No text, trimming of spaces, and padding or repeating characters with
 * every requested width capped at MaxText.
 */
#include "model/Utility.h"

#include <algorithm>

namespace model {

namespace {

constexpr std::size_t MaxText = 255;

} // namespace

std::string YesNoText(bool flag) {
    return flag ? "Yes" : "No";
}

std::string TrimSpaces(const std::string& text) {
    // Searching from the end first lets empty or all-space text return early. After that,
    // find_first_not_of always succeeds: "  ab " gives first 2 and last 3, so the result is "ab".
    const std::size_t last = text.find_last_not_of(' ');
    if (last == std::string::npos)
        return {};
    const std::size_t first = text.find_first_not_of(' ');
    return text.substr(first, last - first + 1);
}

std::string PadRight(const std::string& text, int width) {
    // A negative width clamps to 0, so the text comes back unchanged.
    const std::size_t wanted = static_cast<std::size_t>(std::clamp(width, 0, int(MaxText)));
    return text.size() < wanted ? text + std::string(wanted - text.size(), ' ') : text;
}

std::string PadLeft(const std::string& text, int width) {
    const std::size_t wanted = static_cast<std::size_t>(std::clamp(width, 0, int(MaxText)));
    return text.size() < wanted ? std::string(wanted - text.size(), ' ') + text : text;
}

std::string RepeatChar(char character, int count) {
    return std::string(static_cast<std::size_t>(std::clamp(count, 0, int(MaxText))), character);
}

} // namespace model
