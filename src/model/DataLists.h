#pragma once

// The five pick lists of the open database (brands, locations, shops, categories, owners), their
// files beside the database and the default files in the program folder. One copy of each list
// lives here; the editor's drop-down boxes and the viewer's in-cell drop-downs fill themselves
// from it, so they cannot drift apart. Standard library only: the list reader is fuzzed without
// Qt.

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace model {

enum class DataList : int { Brand = 1, Location = 2, PurchasedFrom = 3, Category = 4, Owner = 5 };

inline constexpr int DataListCount = 5;
inline constexpr std::array<DataList, DataListCount> AllDataLists = {
    DataList::Brand, DataList::Location, DataList::PurchasedFrom, DataList::Category,
    DataList::Owner};

struct DataListInfo {
    const char* extension;   // of the database's file: base path + extension
    const char* defaultFile; // in the program folder
    const char* shownName;   // in the maintenance window's caption
    int longestEntry;        // the width of the list's item field
};
const DataListInfo& dataListInfo(DataList list);

// Entries are single-byte Windows-1252 texts, as the table holds them.
using ListEntries = std::vector<std::string>;

inline constexpr std::size_t MaxListEntryLength = 255;
// A list file is read only this far; the rest is ignored and the reader says so.
inline constexpr std::size_t MaxListFileLines = 10000;
inline constexpr std::size_t MaxListFileBytes = 16 * 1024 * 1024;

struct ListFileContent {
    ListEntries entries;
    bool cut = false; // more than MaxListFileLines lines or MaxListFileBytes bytes
};

// The file format: one entry per line ended by CR LF (a lone CR or LF ends a line too), lines cut
// to 255 characters, Ctrl+Z ends the file, blank lines and lines of spaces are skipped, every
// other line kept exactly as it stands, duplicates included.
ListFileContent parseListFile(std::string_view bytes);
std::string listFileText(const ListEntries& entries);

// An absent file is an empty list. A file that exists but cannot be read throws
// fileio::FileError naming it and the reason; so does a failed write, which leaves the old file
// whole.
ListFileContent readListFile(const std::string& path);
void writeListFile(const std::string& path, const ListEntries& entries);

std::string databaseListPath(const std::string& basePath, DataList list);
std::string defaultListPath(const std::string& programFolder, DataList list);

// What a load or save met, for the caller to tell the user: each failure's message (naming the
// file and the reason) and the files read only up to the bound.
struct ListFileReport {
    std::vector<std::string> errors;
    std::vector<std::string> cutFiles;
    void add(const ListFileReport& other);
};

class DataLists {
public:
    const ListEntries& entries(DataList list) const;
    // Replaces the whole list (the maintenance window's Ok, a load).
    void replace(DataList list, ListEntries entries);
    // Appends the text without leading and trailing spaces unless it is empty or an entry is
    // exactly equal (same case); true when it was appended. The viewer's drop-downs show the
    // same list, so this is also the design's AddToListTwwDB.
    bool AddToList(DataList list, std::string_view text);

    ListFileReport LoadList(DataList list, const std::string& path);
    // The database's files when its Category file (".004") exists, else the default files.
    ListFileReport LoadAllList(const std::string& basePath, const std::string& programFolder);
    ListFileReport LoadDefaultList(const std::string& programFolder);
    ListFileReport SaveList(DataList list, const std::string& path) const;
    // Every file is attempted, whatever happened to the one before.
    ListFileReport SaveAllLists(const std::string& basePath) const;
    ListFileReport SaveDefaultLists(const std::string& programFolder) const;

    // Called after every change of a list.
    void setChangeObserver(std::function<void(DataList)> observer);

    // Every list at once, so a failed switch-over can put the lists of the database being left
    // back.
    using Content = std::array<ListEntries, DataListCount>;
    const Content& content() const { return lists_; }
    void restore(const Content& content);

private:
    ListEntries& at(DataList list);
    void changed(DataList list);

    Content lists_;
    std::function<void(DataList)> observer_;
};

} // namespace model
