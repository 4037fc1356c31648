/*
 * Keeps the five pick lists in one array, ordered by the enum value minus one. Each list is
 * replaced whole or added to one entry at a time, and the change observer is called after every
 * change. List files are read block by block through ListFileReader, which applies the format's
 * line rules and stops at the size bounds. They are written as CR LF text through a temporary
 * file. The Load and Save members never throw: each file's failure message and each file cut at a
 * bound is collected into a ListFileReport.
 */
#include "model/DataLists.h"

#include "platform/fileio/FileError.h"
#include "platform/fileio/FileIo.h"
#include "platform/fileio/TempFile.h"
#include "platform/fileio/UniqueFd.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace model {

namespace {

// Rows follow the enum values 1 to 5, because indexOf maps Brand to row 0. A list's database file
// is the base path plus its extension, for example "/d/MASTER" + ".004".
constexpr std::array<DataListInfo, DataListCount> ListTable = {{
    {".001", "BRAND.LST", "Brand", 20},
    {".002", "LOCATION.LST", "Location", 30},
    {".003", "BOUGHT.LST", "Purchased From", 40},
    {".004", "CATEGORY.LST", "Category", 20},
    {".005", "OWNER.LST", "Owner", 30},
}};

constexpr char CtrlZ = '\x1a';
constexpr std::size_t ReadBlock = 64 * 1024;

// Brand (1) gives 0 and Owner (5) gives 4. Only the five enum values fall inside the arrays.
std::size_t indexOf(DataList list) {
    return static_cast<std::size_t>(static_cast<int>(list) - 1);
}

bool onlySpaces(std::string_view text) {
    return text.find_first_not_of(' ') == std::string_view::npos;
}

// Removes only ' ', not tabs: "  Acme  " gives "Acme", and a text made only of spaces gives an
// empty view.
std::string_view trimSpaces(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string failure(const char* verb, const std::string& path, int error) {
    return std::string("Cannot ") + verb + " the data list \"" + path +
           "\": " + std::strerror(error) + ".";
}

// Takes the bytes of a list file block by block and keeps the lines the format keeps; it stops
// wanting bytes at a Ctrl+Z or at the bound, so a hostile file costs no more than the bound.
class ListFileReader {
public:
    // False once no more bytes are wanted.
    bool feed(std::string_view bytes) {
        // Bytes after the reader has stopped are not looked at. The return value tells the caller
        // to stop reading.
        for (const char c : bytes) {
            if (done_)
                break;
            take(c);
        }
        return !done_;
    }

    // A last line with no line end still becomes an entry.
    ListFileContent finish() {
        if (inLine_)
            endLine();
        return std::move(content_);
    }

private:
    void take(char c) {
        // The bound is checked before a byte is counted. A file of exactly MaxListFileBytes bytes
        // is read whole and not cut; only one more byte sets cut.
        if (bytes_ == MaxListFileBytes) {
            stopCut();
            return;
        }
        ++bytes_;
        // An LF right after a CR is dropped, so CR LF ends one line, not two. It still counts
        // toward the byte bound.
        if (afterCr_) {
            afterCr_ = false;
            if (c == '\n')
                return;
        }
        // Ctrl+Z is checked before the line bound, so it ends the file without setting cut even
        // after the last allowed line.
        if (c == CtrlZ) {
            done_ = true;
            return;
        }
        // After 10000 ended lines, any further byte other than Ctrl+Z or a CR's LF sets cut. A
        // file of exactly 10000 lines is not cut.
        if (lines_ == MaxListFileLines) {
            stopCut();
            return;
        }
        if (c == '\r' || c == '\n') {
            endLine();
            afterCr_ = c == '\r';
            return;
        }
        inLine_ = true;
        // Characters past 255 are dropped while the line runs on to its end, so an over-long line
        // gives one entry of its first 255 characters.
        if (line_.size() < MaxListEntryLength)
            line_.push_back(c);
    }

    // Every ended line counts toward the line bound, blank ones included. Kept lines are not
    // trimmed, and a tab counts as a non-space character.
    void endLine() {
        ++lines_;
        if (!onlySpaces(line_))
            content_.entries.push_back(line_);
        line_.clear();
        inLine_ = false;
    }

    void stopCut() {
        content_.cut = true;
        done_ = true;
    }

    ListFileContent content_;
    std::string line_;
    bool inLine_ = false;
    bool afterCr_ = false;
    bool done_ = false;
    std::size_t lines_ = 0;
    std::size_t bytes_ = 0;
};

} // namespace

const DataListInfo& dataListInfo(DataList list) {
    return ListTable[indexOf(list)];
}

// The reader stops itself at a bound or Ctrl+Z, so the result of feed is not needed here.
ListFileContent parseListFile(std::string_view bytes) {
    ListFileReader reader;
    reader.feed(bytes);
    return reader.finish();
}

// Every entry, the last included, is followed by CR LF, and an empty list gives empty text. An
// entry made only of spaces is written but skipped when read back.
std::string listFileText(const ListEntries& entries) {
    std::string text;
    for (const std::string& entry : entries) {
        text += entry;
        text += "\r\n";
    }
    return text;
}

ListFileContent readListFile(const std::string& path) {
    // Not blocking: a pipe put in the list's place must not stop the program.
    fileio::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    // A missing file gives an empty, uncut list. Every other open failure throws.
    if (!fd.valid()) {
        if (errno == ENOENT)
            return {};
        throw fileio::FileError(failure("read", path, errno));
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0)
        throw fileio::FileError(failure("read", path, errno));
    // fstat on the open descriptor checks the file actually opened. A directory is reported as
    // EISDIR and any other non-regular file as EINVAL.
    if (!S_ISREG(info.st_mode))
        throw fileio::FileError(failure("read", path, S_ISDIR(info.st_mode) ? EISDIR : EINVAL));

    ListFileReader reader;
    std::string block(ReadBlock, '\0');
    try {
        for (;;) {
            // Reading ends at end of file or as soon as the reader wants no more bytes, so a file
            // past the bounds is not read further.
            const std::size_t got = fileio::readSome(fd.get(), block.data(), block.size(), path);
            if (got == 0 || !reader.feed(std::string_view(block.data(), got)))
                break;
        }
    } catch (const std::system_error& error) {
        throw fileio::FileError(failure("read", path, error.code().value()));
    }
    return reader.finish();
}

void writeListFile(const std::string& path, const ListEntries& entries) {
    try {
        fileio::TempFile out(path);
        out.setMode(fileio::modeForReplacing(path));
        fileio::writeAll(out.fd(), listFileText(entries), out.path());
        out.commit();
    } catch (const std::system_error& error) {
        // Every system error from the temporary file becomes a FileError whose message says the
        // old contents remain.
        throw fileio::FileError(failure("write", path, error.code().value()) +
                                " The file keeps its previous contents.");
    }
}

std::string databaseListPath(const std::string& basePath, DataList list) {
    return basePath + dataListInfo(list).extension;
}

std::string defaultListPath(const std::string& programFolder, DataList list) {
    return programFolder + "/" + dataListInfo(list).defaultFile;
}

void ListFileReport::add(const ListFileReport& other) {
    errors.insert(errors.end(), other.errors.begin(), other.errors.end());
    cutFiles.insert(cutFiles.end(), other.cutFiles.begin(), other.cutFiles.end());
}

const ListEntries& DataLists::entries(DataList list) const {
    return lists_[indexOf(list)];
}

ListEntries& DataLists::at(DataList list) {
    return lists_[indexOf(list)];
}

void DataLists::changed(DataList list) {
    if (observer_)
        observer_(list);
}

// The list is stored before the observer runs, so the observer sees the new entries.
void DataLists::replace(DataList list, ListEntries entries) {
    at(list) = std::move(entries);
    changed(list);
}

bool DataLists::AddToList(DataList list, std::string_view text) {
    // The text is trimmed and then cut to 255 before comparing. Example: "  Acme  " adds "Acme",
    // and a second call returns false with no notification. "acme" would still be added, since the
    // comparison is exact.
    const std::string_view entry = trimSpaces(text).substr(0, MaxListEntryLength);
    if (entry.empty())
        return false;
    ListEntries& entries = at(list);
    for (const std::string& existing : entries)
        if (existing == entry)
            return false;
    entries.emplace_back(entry);
    changed(list);
    return true;
}

// When the read fails, content stays empty, so the list is still replaced by an empty one and the
// message is collected.
ListFileReport DataLists::LoadList(DataList list, const std::string& path) {
    ListFileReport report;
    ListFileContent content;
    try {
        content = readListFile(path);
    } catch (const fileio::FileError& error) {
        report.errors.push_back(error.what());
    }
    if (content.cut)
        report.cutFiles.push_back(path);
    replace(list, std::move(content.entries));
    return report;
}

ListFileReport DataLists::LoadAllList(const std::string& basePath,
                                      const std::string& programFolder) {
    struct stat category {};
    // stat follows links, and any stat failure, not only a missing file, switches to the default
    // files.
    if (::stat(databaseListPath(basePath, DataList::Category).c_str(), &category) != 0)
        return LoadDefaultList(programFolder);
    ListFileReport report;
    for (DataList list : AllDataLists)
        report.add(LoadList(list, databaseListPath(basePath, list)));
    return report;
}

ListFileReport DataLists::LoadDefaultList(const std::string& programFolder) {
    ListFileReport report;
    for (DataList list : AllDataLists)
        report.add(LoadList(list, defaultListPath(programFolder, list)));
    return report;
}

ListFileReport DataLists::SaveList(DataList list, const std::string& path) const {
    ListFileReport report;
    try {
        writeListFile(path, entries(list));
    } catch (const fileio::FileError& error) {
        report.errors.push_back(error.what());
    }
    return report;
}

ListFileReport DataLists::SaveAllLists(const std::string& basePath) const {
    ListFileReport report;
    if (basePath.empty()) // no database has been opened: there is nowhere to write
        return report;
    // Each SaveList catches its own failure, so the rest of the lists are still written.
    for (DataList list : AllDataLists)
        report.add(SaveList(list, databaseListPath(basePath, list)));
    return report;
}

ListFileReport DataLists::SaveDefaultLists(const std::string& programFolder) const {
    ListFileReport report;
    for (DataList list : AllDataLists)
        report.add(SaveList(list, defaultListPath(programFolder, list)));
    return report;
}

void DataLists::setChangeObserver(std::function<void(DataList)> observer) {
    observer_ = std::move(observer);
}

// Goes through replace, so the observer is called once for each of the five lists.
void DataLists::restore(const Content& content) {
    for (DataList list : AllDataLists)
        replace(list, content[indexOf(list)]);
}

} // namespace model
