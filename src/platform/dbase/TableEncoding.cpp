/*
 * Decides which code page a table's text is decoded by: a .CPG file beside the table comes first,
 * then the header's language-driver byte, else Windows-1252. codePageOfCpgText turns the many
 * spellings a .CPG file uses into iconv names, and codePageOfLanguageDriver looks the byte up.
 * Each path returns a description and, when a named code page cannot be used, a warning.
 */
#include "platform/dbase/TableEncoding.h"

#include "platform/dbase/DatabaseError.h"
#include "platform/dbase/FileIo.h"
#include "platform/dbase/TableNames.h"
#include "platform/text/AsciiCase.h"
#include "platform/text/Cp1252.h"

#include <array>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <utility>

namespace dbase {

namespace {

constexpr std::size_t MostCpgBytes = 256; // a code page's name; anything longer is not one

struct Driver {
    std::uint8_t id;
    const char* codePage;
};

// Language drivers as the dBase and FoxPro families number them.
constexpr std::array<Driver, 61> Drivers = {{
    {0x01, "CP437"},
    {0x02, "CP850"},
    {0x03, "CP1252"},
    {0x04, "MACINTOSH"},
    {0x08, "CP865"},
    {0x09, "CP437"},
    {0x0A, "CP850"},
    {0x0B, "CP437"},
    {0x0D, "CP437"},
    {0x0E, "CP850"},
    {0x0F, "CP437"},
    {0x10, "CP850"},
    {0x11, "CP437"},
    {0x12, "CP850"},
    {0x13, "CP932"},
    {0x14, "CP850"},
    {0x15, "CP437"},
    {0x16, "CP850"},
    {0x17, "CP865"},
    {0x18, "CP437"},
    {0x19, "CP437"},
    {0x1A, "CP850"},
    {0x1B, "CP437"},
    {0x1C, "CP863"},
    {0x1D, "CP850"},
    {0x1F, "CP852"},
    {0x22, "CP852"},
    {0x23, "CP852"},
    {0x24, "CP860"},
    {0x25, "CP850"},
    {0x26, "CP866"},
    {0x37, "CP850"},
    {0x40, "CP852"},
    {0x4D, "CP936"},
    {0x4E, "CP949"},
    {0x4F, "CP950"},
    {0x50, "CP874"},
    {0x57, "CP1252"},
    {0x58, "CP1252"},
    {0x59, "CP1252"},
    {0x64, "CP852"},
    {0x65, "CP866"},
    {0x66, "CP865"},
    {0x67, "CP861"},
    {0x6A, "CP737"},
    {0x6B, "CP857"},
    {0x78, "CP950"},
    {0x79, "CP949"},
    {0x7A, "CP936"},
    {0x7B, "CP932"},
    {0x7C, "CP874"},
    {0x7D, "CP1255"},
    {0x7E, "CP1256"},
    {0x96, "MAC-CYRILLIC"},
    {0x97, "MAC-CENTRALEUROPE"},
    {0x98, "MACGREEK"},
    {0xC8, "CP1250"},
    {0xC9, "CP1251"},
    {0xCA, "CP1254"},
    {0xCB, "CP1253"},
    {0xCC, "CP1257"},
}};

// The value is masked to one byte, so the text always fits: 26 gives "0x1A".
std::string hexByte(unsigned byte) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", byte & 0xFFu);
    return text;
}

// An empty string does not count as a number.
bool allDigits(std::string_view s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// Only the first matching prefix is removed, so order matters: with "WINDOWS-" before "WIN",
// "WINDOWS-1251" gives "1251", not "DOWS-1251".
std::string withoutPrefix(std::string_view name, std::initializer_list<std::string_view> prefixes) {
    for (const std::string_view prefix : prefixes) {
        if (name.starts_with(prefix)) {
            name.remove_prefix(prefix.size());
            break;
        }
    }
    return std::string(name);
}

// "CP1251" is shown as "Windows-1251", "CP866" as "code page 866", others as iconv names them.
std::string shownName(const std::string& codePage) {
    const std::string_view number = std::string_view(codePage).substr(2);
    if (!codePage.starts_with("CP") || !allDigits(number)) {
        return codePage;
    }
    // Four digits are read as Windows, any other count as a code page number: "CP12345" gives
    // "code page 12345".
    return (number.size() == 4 ? "Windows-" : "code page ") + std::string(number);
}

// Windows-1252 needs no lookup by name; any other name is looked up and gives nullopt when the
// system lacks it.
std::optional<text::CodePage> codePageNamed(const std::string& name) {
    if (name == "CP1252") {
        return text::CodePage::windows1252();
    }
    return text::CodePage::named(name);
}

// The code page the .CPG file beside the table names; "" when there is no such file.
std::string cpgCodePage(const std::string& cpgPath) {
    // Only the first MostCpgBytes bytes are read, and the text shrinks to the count readAt
    // returns.
    UniqueFd fd = openFile(cpgPath, O_RDONLY);
    std::string content(MostCpgBytes, '\0');
    content.resize(readAt(fd.get(), content.data(), content.size(), 0, cpgPath));
    return codePageOfCpgText(content);
}

// Beyond a known, installed code page there are three outcomes: byte 0 gives Windows-1252 without
// a warning, while an unknown byte or an uninstalled code page gives it with one. Leaving codePage
// unset is what makes the result Windows-1252.
TableEncoding fromLanguageDriver(const std::string& tablePath, std::uint8_t languageDriver) {
    TableEncoding chosen;
    if (languageDriver == 0) {
        chosen.description = "Windows-1252 (no language driver)";
        return chosen;
    }
    const std::string driver = "language driver " + hexByte(languageDriver);
    const std::string name = codePageOfLanguageDriver(languageDriver);
    if (name.empty()) {
        chosen.description = "Windows-1252 (" + driver + " is not known)";
        chosen.warning = "The " + driver + " of " + tablePath +
                         " names no code page known here; its text is read as Windows-1252.";
        return chosen;
    }
    if (std::optional<text::CodePage> codePage = codePageNamed(name)) {
        chosen.codePage = std::move(*codePage);
        chosen.description = shownName(name) + " (" + driver + ")";
        return chosen;
    }
    chosen.description = "Windows-1252 (" + shownName(name) + " is not installed)";
    chosen.warning = "The code page " + shownName(name) + " of " + tablePath +
                     " is not installed on this system; its text is read as Windows-1252.";
    return chosen;
}

} // namespace

std::string codePageOfLanguageDriver(std::uint8_t languageDriver) {
    // The first match in the table wins; a byte absent from it gives an empty string.
    for (const Driver& driver : Drivers) {
        if (driver.id == languageDriver) {
            return driver.codePage;
        }
    }
    return {};
}

std::string codePageOfCpgText(std::string_view text) {
    // Only the first line counts; a file with no line break is taken whole.
    const std::size_t end = text.find_first_of("\r\n");
    text = text.substr(0, end);
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3); // a byte-order mark
    }
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    // Trailing NUL bytes are trimmed as well as blanks.
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\0')) {
        text.remove_suffix(1);
    }
    const std::string upper = text::upperAscii(text);
    if (upper == "UTF-8" || upper == "UTF8" || upper == "65001") {
        return "UTF-8";
    }
    if (upper == "LATIN1") {
        return "ISO-8859-1";
    }
    // "ISO8859_5" loses "ISO", leaving "8859_5", and becomes "ISO-8859-5".
    const std::string iso = withoutPrefix(upper, {"ISO-", "ISO_", "ISO"});
    if (iso.starts_with("8859-") || iso.starts_with("8859_")) {
        return "ISO-8859-" + iso.substr(5);
    }
    const std::string number =
        withoutPrefix(upper, {"ANSI ", "OEM ", "WINDOWS-", "WINDOWS", "WIN", "CP", "IBM", "MS"});
    // "ANSI 1252" leaves "1252" and gives "CP1252"; "88591" gives "ISO-8859-1".
    if (allDigits(number)) {
        if (number.starts_with("8859") && number.size() > 4) {
            return "ISO-8859-" + number.substr(4);
        }
        if (number.size() == 5 && number.starts_with("285")) {
            // A five-digit number starting with 285 is taken as an offset from 28590: "28595"
            // gives "ISO-8859-5".
            return "ISO-8859-" + std::to_string(std::stoi(number) - 28590);
        }
        return "CP" + number;
    }
    // An unrecognised name is returned upper-cased, such as "KOI8-R" for "koi8-r".
    return upper;
}

TableEncoding chooseEncoding(const std::string& tablePath, std::uint8_t languageDriver) {
    // With no .CPG file, the language driver alone decides.
    const std::string cpgPath = existingFileBeside(tablePath, ".CPG");
    if (cpgPath.empty()) {
        return fromLanguageDriver(tablePath, languageDriver);
    }
    std::string named;
    try {
        named = cpgCodePage(cpgPath);
    } catch (const DatabaseError& error) {
        // A .CPG file that cannot be read falls back to the language driver, and its error takes
        // the place of any warning the driver gave.
        TableEncoding chosen = fromLanguageDriver(tablePath, languageDriver);
        chosen.warning = std::string(error.what()) + "; the code page file is not used.";
        return chosen;
    }
    // An empty .CPG name is not looked up and counts as unknown.
    if (std::optional<text::CodePage> codePage =
            named.empty() ? std::nullopt : codePageNamed(named)) {
        TableEncoding chosen;
        chosen.codePage = std::move(*codePage);
        chosen.description = shownName(named) + " (" + fileNameOf(cpgPath) + ")";
        return chosen;
    }
    TableEncoding chosen = fromLanguageDriver(tablePath, languageDriver);
    // The .CPG warning replaces the driver's; the name's bytes are read as Windows-1252 so that
    // the message is UTF-8.
    chosen.warning = "The code page \"" + text::utf8FromCp1252(named) + "\" that " + cpgPath +
                     " names is not known here; the table's language driver is used instead.";
    return chosen;
}

} // namespace dbase
