#pragma once

#include <string_view>

namespace dbase {

// A field or tag name as dBase files hold it: 1 to 10 characters, a letter first, then letters,
// digits and "_". Only a to z and A to Z are letters, in every locale: a Windows-1252 letter
// would be read otherwise by every other tool.
constexpr bool isDbaseName(std::string_view name) {
    const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (name.empty() || name.size() > 10 || !letter(name.front())) {
        return false;
    }
    for (char c : name) {
        if (!letter(c) && !(c >= '0' && c <= '9') && c != '_') {
            return false;
        }
    }
    return true;
}

} // namespace dbase
