/*
 * Finds the file behind a table name, and the files stored beside it, matching names without
 * regard to ASCII case. resolveTablePath and existingFileBeside first test fixed spellings with
 * fileExists, and only then list the folder through findIgnoringCase. resolveIndexPath builds on
 * existingFileBeside. When nothing is found, resolveTablePath and resolveIndexPath return the path
 * a new file would take, and existingFileBeside returns an empty string.
 */
#include "platform/dbase/TableNames.h"

#include "platform/dbase/FileIo.h"
#include "platform/text/AsciiCase.h"

#include <dirent.h>
#include <memory>

namespace dbase {

bool hasTableExtension(std::string_view name) {
    // Only the last four characters are compared. For example, "a.Dbf" compares ".Dbf" and
    // qualifies.
    return name.size() > 4 && text::equalsIgnoringAsciiCase(name.substr(name.size() - 4), ".DBF");
}

namespace {

std::string join(const std::string& folder, const std::string& name) {
    if (folder.empty()) {
        return name;
    }
    // For example, folder "data" or "data/" with name "t.dbf" both give "data/t.dbf". An empty
    // folder leaves the name as given.
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// The exact spelling of an existing file in the folder whose name matches without regard to
// case; empty when there is none.
std::string findIgnoringCase(const std::string& folder, const std::string& name) {
    // The unique_ptr closes the directory on every return, including the early return on a hit. A
    // folder that cannot be opened gives an empty result.
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir) {
        return {};
    }
    while (dirent* entry = ::readdir(dir.get())) {
        std::string candidate = entry->d_name;
        // The first entry in readdir order that matches and passes fileExists wins. With two files
        // spelled alike but for case, which one is returned depends on that order.
        if (text::equalsIgnoringAsciiCase(candidate, name) && fileExists(join(folder, candidate))) {
            return join(folder, candidate);
        }
    }
    return {};
}

} // namespace

std::string resolveTablePath(const std::string& folder, const std::string& name) {
    std::string given = join(folder, name);
    if (hasTableExtension(name)) {
        if (fileExists(given)) {
            return given;
        }
        // This is reached only when the exact spelling is missing. If the scan finds nothing, the
        // caller's spelling is kept for a new table.
        std::string found = findIgnoringCase(folderOf(given), fileNameOf(given));
        return found.empty() ? given : found;
    }
    // For name "sales" in folder "d", this tests "d/sales.DBF", then "d/sales.dbf", and only then
    // scans for a spelling such as "d/SALES.Dbf".
    for (const char* extension : {".DBF", ".dbf"}) {
        if (fileExists(given + extension)) {
            return given + extension;
        }
    }
    std::string found = findIgnoringCase(folderOf(given), fileNameOf(given) + ".DBF");
    // A new table named without an extension gets ".DBF".
    return found.empty() ? given + ".DBF" : found;
}

std::string existingFileBeside(const std::string& tablePath, std::string_view extension) {
    const std::string base =
        hasTableExtension(tablePath) ? tablePath.substr(0, tablePath.size() - 4) : tablePath;
    // Both case forms come from the extension, so ".dbt" and ".DBT" as arguments test the same two
    // candidates.
    const std::string upper = text::upperAscii(extension);
    std::string lower = upper;
    for (char& c : lower) {
        c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    for (const std::string& candidate : {base + upper, base + lower}) {
        if (fileExists(candidate)) {
            return candidate;
        }
    }
    // A mixed-case file such as "T.Dbt" is found only by this scan.
    return findIgnoringCase(folderOf(base), fileNameOf(base) + upper);
}

std::string resolveIndexPath(const std::string& tablePath) {
    const std::string found = existingFileBeside(tablePath, ".MDX");
    if (!found.empty()) {
        return found;
    }
    std::string base =
        hasTableExtension(tablePath) ? tablePath.substr(0, tablePath.size() - 4) : tablePath;
    // Only an all-lower-case "dbf" makes the new index lower case. For example, "t.dbf" gives
    // "t.mdx", while "t.DBF", "t.Dbf" or a path without extension gives "t.MDX".
    bool lowerCase =
        hasTableExtension(tablePath) && tablePath.substr(tablePath.size() - 3) == "dbf";
    return base + (lowerCase ? ".mdx" : ".MDX");
}

} // namespace dbase
