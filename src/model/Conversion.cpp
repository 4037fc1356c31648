/*
 * Adds converted old-release items to the item table so that either all of them arrive or none do,
 * even if the program is killed part way. A small text journal beside the old file records the
 * work copy's path and whether that copy is complete. A start reads it back through readJournal,
 * which tells an absent journal apart from a damaged one. appendConvertedItems writes the journal
 * before the work copy exists and marks it complete before the rename. finishInterruptedConversion
 * then has two choices: remove the journal and work copy, or finish retiring the old file.
 */
#include "model/Conversion.h"

#include "model/FileCopy.h"
#include "model/ItemSchema.h"
#include "model/SafetyCopy.h"
#include "platform/dbase/Table.h"
#include "platform/dbase/TableNames.h"
#include "platform/fileio/FileError.h"
#include "platform/fileio/FileIo.h"
#include "platform/fileio/TempFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace model {

namespace {

// The exact first line of every journal. readJournal treats any other first line as a damaged
// journal.
constexpr const char* JournalHeading = "Pennyhold Inventory conversion journal";
// readJournal makes a single read of up to this many bytes and parses only what that read
// returned.
constexpr std::size_t MaxJournalBytes = 64 * 1024;

// The parsed journal. complete is true for "state=complete" and false for "state=building"; table
// and work are the paths written by appendConvertedItems.
struct Journal {
    bool complete = false;
    std::string table;
    std::string work;
};

// Turns an errno value into a FileError that names the action and the file, for example: Cannot
// remove "<path>": followed by the strerror text and a full stop.
[[noreturn]] void fail(const std::string& what, const std::string& file, int error) {
    throw fileio::FileError("Cannot " + what + " \"" + file + "\": " + std::strerror(error) + ".");
}

// lstat does not follow a symbolic link, so a link whose target is gone still counts as present.
bool exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// A file that is already gone is not an error, so abandon and a later start can repeat a removal
// that was half done.
void removeFile(const std::string& path) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
        fail("remove", path, errno);
}

// Cuts the extension from the file name only, so dots in folder names are ignored: "/d/MASTER.DBF"
// gives "/d/MASTER" and "/d/HOME.OLD.DBF" gives "/d/HOME.OLD". A name with no dot returns the
// whole path.
std::string stemOf(const std::string& path) {
    const std::string name = fileio::fileNameOf(path);
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? path : path.substr(0, path.size() - name.size() + dot);
}

// The journal is four lines: the heading, "state=building" or "state=complete", "table=<path>" and
// "work=<path>". Each write produces a whole new file through TempFile, and a system error is
// rethrown as a FileError carrying its code.
void writeJournal(const std::string& path, const Journal& journal) {
    const std::string text = std::string(JournalHeading) + "\n" +
                             "state=" + (journal.complete ? "complete" : "building") + "\n" +
                             "table=" + journal.table + "\n" + "work=" + journal.work + "\n";
    try {
        fileio::TempFile file(path);
        file.setMode(fileio::newFileMode());
        fileio::writeAll(file.fd(), text, path);
        file.commit();
    } catch (const std::system_error& error) {
        fail("write", path, error.code().value());
    }
}

// Nothing when there is no journal; a journal that does not read as one is damaged (nullopt
// inside).
std::optional<std::optional<Journal>> readJournal(const std::string& path) {
    // Only ENOENT means there is no journal (the outer nullopt). Any other open or read failure
    // throws.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return std::nullopt;
        fail("read", path, errno);
    }
    std::string text(MaxJournalBytes, '\0');
    const ssize_t got = ::read(fd, text.data(), text.size());
    ::close(fd);
    if (got < 0)
        fail("read", path, errno);
    text.resize(static_cast<std::size_t>(got));
    Journal journal;
    std::optional<std::string> state;
    std::size_t at = 0;
    bool first = true;
    // Lines are split at LF. A final line with no LF is still parsed.
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        if (first) {
            first = false;
            if (line != JournalHeading)
                return std::optional<Journal>();
            continue;
        }
        // Lines without "=" and unknown keys are skipped. A repeated key keeps its last value.
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        const std::string key = line.substr(0, equals);
        const std::string value = line.substr(equals + 1);
        if (key == "state")
            state = value;
        else if (key == "table")
            journal.table = value;
        else if (key == "work")
            journal.work = value;
    }
    // A journal is usable only if state is one of the two words and both paths are non-empty;
    // anything else counts as damaged.
    if (!state || (*state != "complete" && *state != "building") || journal.table.empty() ||
        journal.work.empty())
        return std::optional<Journal>();
    journal.complete = *state == "complete";
    return std::optional<Journal>(journal);
}

// The journal goes first: while it names a work copy that still exists, the items have not
// arrived, so a work copy is never removed while a journal could call it complete.
void abandon(const std::string& journalPath, const std::string& workPath) {
    // The folder sync after the journal's removal comes before the work copy is removed, so the
    // removals happen in the order the comment above requires.
    removeFile(journalPath);
    fileio::syncFolderOfIfPossible(journalPath);
    removeFile(workPath);
}

// A value that holds none of these three alternatives leaves its field as the insert made it.
void setValue(dbase::Table& table, int index, const ConvertedValue& value) {
    if (const auto* text = std::get_if<std::string>(&value))
        table.setFieldText(index, *text);
    else if (const auto* number = std::get_if<double>(&value))
        table.setFieldNumber(index, *number);
    else if (const auto* date = std::get_if<dbase::Date>(&value))
        table.setFieldDate(index, *date);
}

// Item position i belongs to ItemFields[i]. Each field's index is looked up by name once, and a
// negative index (a field this table lacks) is skipped for every item.
void appendItems(const std::string& workPath, const std::vector<ConvertedItem>& items) {
    dbase::Table table;
    table.setDatabaseName(fileio::folderOf(workPath));
    table.setTableName(fileio::fileNameOf(workPath));
    table.setExclusive(true);
    table.open();
    std::array<int, ItemFieldCount> indexes{};
    for (std::size_t i = 0; i < ItemFields.size(); ++i)
        indexes[i] = table.fieldIndex(ItemFields[i].tableName);
    table.beginBulk();
    for (const ConvertedItem& item : items) {
        table.insert();
        for (std::size_t i = 0; i < item.size(); ++i) {
            if (indexes[i] >= 0)
                setValue(table, indexes[i], item[i]);
        }
        table.post();
    }
    table.endBulk();
    table.close();
}

// Steps 6 and 7: "" when done, else what stood in the way.
std::string retireOldFile(const std::string& oldPath, const std::string& journalPath) {
    try {
        // If the old file is already gone, the rename is skipped and only the journal is removed.
        // The folder sync makes the rename durable before the journal disappears; otherwise a kill
        // could leave the old file in place with no journal, and it would be offered again.
        if (exists(oldPath)) {
            const std::string kept = backupNameOf(oldPath);
            if (::rename(oldPath.c_str(), kept.c_str()) != 0)
                fail("rename", oldPath, errno);
            fileio::syncFolderOf(oldPath);
        }
        removeFile(journalPath);
        fileio::syncFolderOfIfPossible(journalPath);
    } catch (const std::system_error& error) {
        return error.what();
    } catch (const fileio::FileError& error) {
        return error.what();
    }
    return {};
}

} // namespace

// Example: "/d/OLD.DBF" gives "/d/.OLD.DBF.converting", a hidden file beside the old file.
std::string conversionJournalPath(const std::string& oldPath) {
    return fileio::folderOf(oldPath) + "/." + fileio::fileNameOf(oldPath) + ".converting";
}

// Example: "/d/MASTER.DBF" gives "/d/.MASTER.DBF.converting.DBF", in the item table's own folder,
// so the later rename stays within one folder.
std::string conversionWorkPath(const std::string& tablePath) {
    return fileio::folderOf(tablePath) + "/." + fileio::fileNameOf(tablePath) + ".converting.DBF";
}

std::string appendConvertedItems(const std::string& tablePath, const std::string& oldPath,
                                 const std::vector<ConvertedItem>& items) {
    // 1
    const std::string safetyCopy = stemOf(tablePath) + ConversionCopySuffix;
    // errno is cleared so that a copy failure that sets no errno is reported as EIO rather than as
    // a stale value.
    errno = 0;
    if (!CopyWholeFile(tablePath, safetyCopy))
        fail("copy the database to", safetyCopy, errno != 0 ? errno : EIO);
    // 2
    const std::string journalPath = conversionJournalPath(oldPath);
    const std::string workPath = conversionWorkPath(tablePath);
    // The journal exists before the work copy does, so a kill while copying leaves a "building"
    // journal that points the next start at the partial copy to remove.
    writeJournal(journalPath, {false, tablePath, workPath});
    try {
        // 3
        errno = 0;
        if (!CopyWholeFile(tablePath, workPath))
            fail("copy the database to", workPath, errno != 0 ? errno : EIO);
        appendItems(workPath, items);
        // 4
        writeJournal(journalPath, {true, tablePath, workPath});
        // From this point the journal says complete, so a start decides by whether the work copy
        // still exists. Only the rename below makes the work copy vanish, by replacing the table
        // in one step.
        removeFile(dbase::resolveIndexPath(tablePath));
        // 5
        if (::rename(workPath.c_str(), tablePath.c_str()) != 0)
            fail("replace", tablePath, errno);
    } catch (...) {
        // Any failure up to the rename removes the journal and work copy, then rethrows the
        // original error. The item table has not been replaced at that point.
        try {
            abandon(journalPath, workPath);
        } catch (const fileio::FileError&) {
            // What is left is settled by the next start; the error that stopped the conversion
            // is the one the user hears.
        }
        throw;
    }
    // The table's folder is synced so the replacement reaches disk before the old file is retired.
    fileio::syncFolderOfIfPossible(tablePath);
    // 6, 7
    return retireOldFile(oldPath, journalPath);
}

InterruptedConversion finishInterruptedConversion(const std::string& oldPath) {
    const std::string journalPath = conversionJournalPath(oldPath);
    const std::optional<std::optional<Journal>> found = readJournal(journalPath);
    if (!found)
        return InterruptedConversion::None;
    if (!*found) {
        // A journal is only ever replaced whole, so one that does not read as a journal is not
        // this program's: it names nothing to settle, and the old file is offered again.
        removeFile(journalPath);
        return InterruptedConversion::RolledBack;
    }
    const Journal& journal = **found;
    // A "building" journal, or a "complete" one whose work copy still exists, means the kill came
    // before the rename, so the items never arrived.
    if (!journal.complete || exists(journal.work)) {
        abandon(journalPath, journal.work);
        return InterruptedConversion::RolledBack;
    }
    // If retiring fails, the journal stays in place and the message is thrown, so a later start
    // tries again.
    const std::string problem = retireOldFile(oldPath, journalPath);
    if (!problem.empty())
        throw fileio::FileError(problem);
    return InterruptedConversion::Completed;
}

} // namespace model
