#pragma once

#include "platform/text/CodePage.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace dbase {

// The code page a table's text is read by, and how the engine came to it.
struct TableEncoding {
    text::CodePage codePage = text::CodePage::windows1252();
    std::string description; // "Windows-1251 (language driver 0xC9)", "UTF-8 (T.CPG)"
    std::string warning;     // what named a code page that cannot be used; "" when nothing did
};

// A .CPG file beside the table names the code page; else the language-driver byte does; a table
// with neither is Windows-1252. A code page the system's iconv lacks falls back the same way,
// with a warning that says so.
TableEncoding chooseEncoding(const std::string& tablePath, std::uint8_t languageDriver);

// The iconv name of the code page a language-driver byte stands for; "" for none or unknown.
std::string codePageOfLanguageDriver(std::uint8_t languageDriver);
// The iconv name of the code page a .CPG file's text names ("1251", "UTF-8", "ANSI 1252", …).
std::string codePageOfCpgText(std::string_view text);

} // namespace dbase
