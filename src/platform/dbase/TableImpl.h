#pragma once

// The inside of Table: the open file, its orders, the cursor and the edit buffer. Shared by
// the Table*.cpp files only.

#include "platform/dbase/DbfHeader.h"
#include "platform/dbase/FieldCodec.h"
#include "platform/dbase/FileIo.h"
#include "platform/dbase/FileLock.h"
#include "platform/dbase/KeyExpression.h"
#include "platform/dbase/MdxFile.h"
#include "platform/dbase/MemoFile.h"
#include "platform/dbase/RecordMatcher.h"
#include "platform/dbase/Table.h"
#include "platform/dbase/TableNames.h"
#include "platform/dbase/TagOrder.h"
#include "platform/text/AsciiCase.h"
#include "platform/text/Cp1252.h"

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace dbase {

// Helpers of the Table*.cpp files.
namespace tableimpl {

inline constexpr std::size_t ScanBlockBytes = 1 << 20;
inline constexpr std::size_t ReadBlockBytes = 256 << 10;
inline constexpr std::size_t MaxTags = 47;

inline std::string baseNameOf(const std::string& tablePath) {
    std::string name = fileNameOf(tablePath);
    if (hasTableExtension(name)) {
        name.resize(name.size() - 4);
    }
    return name;
}

[[noreturn]] inline void missingIndex(const std::string& name) {
    throw DatabaseError("Index does not exist. " + text::utf8FromCp1252(name));
}

struct FileStamp {
    std::uint64_t size = 0;
    struct timespec modified {};
    bool operator==(const FileStamp& o) const {
        return size == o.size && modified.tv_sec == o.modified.tv_sec &&
               modified.tv_nsec == o.modified.tv_nsec;
    }
};

} // namespace tableimpl

using namespace tableimpl;

struct Table::Impl {
    // -- configuration
    std::string folder;
    std::string tableName;
    std::string indexName;
    bool exclusive = false;
    bool readOnly = false;
    struct TagDefinition {
        std::string name;
        std::string expression;
    };
    std::optional<TagDefinition> tagToDefine; // by the next open

    // -- the open file
    bool isOpen = false;
    State state = State::Inactive;
    std::string path;
    std::string mdxPath;
    UniqueFd fd;
    ByteLock openLock;
    DbfHeader header;
    std::uint32_t records = 0; // whole records we know of, deleted ones included
    std::vector<std::uint8_t> deleted;
    std::uint32_t deletedCount = 0;
    std::string countNote;   // the header counts more records than the file holds
    std::string repairsMade; // what the open mended after a run that died mid-change
    RecordFormat format;     // what the records' bytes need beyond the field layouts
    std::unique_ptr<MemoFile> memo;
    std::string codePageNote;              // which code page text is read by, and why
    std::vector<std::string> openWarnings; // what the open could not take as it stands
    FileStamp stamp;                       // the file as our last read or write left it
    bool othersChanged = false; // another run wrote before one of our writes moved the stamp

    // -- orders
    std::vector<std::unique_ptr<TagOrder>> tags;
    struct UnusableTag {
        MdxTagInfo info; // as the index file describes it
        std::string reason;
    };
    std::vector<UnusableTag> unusableTags; // read-only opens only
    TagOrder* selected = nullptr;
    Filter filter;
    std::optional<SearchCriteria> criteria;
    std::optional<RecordMatcher> matcher; // the criteria compiled while open
    // False after a read-only open with no tag selected, until the records are first needed.
    bool ordersBuilt = true;
    std::vector<std::uint32_t> visible;
    std::vector<std::uint32_t> pendingRecords; // appended in bulk work, not yet in the orders
    std::vector<std::uint32_t> pendingVisible;
    bool recordsChangedSinceMdx = false;
    std::uint64_t indexFileWrites = 0;

    // -- bulk work
    int bulkDepth = 0;
    std::vector<std::uint32_t> bulkEdited;   // their keys and visibility catch up at the end
    std::vector<std::uint32_t> bulkAppended; // what cancelBulk takes back
    struct BulkStart {
        std::uint32_t records = 0;
        std::string header; // the first 32 bytes of the file
        std::uint64_t fileSize = 0;
        bool recordsChangedSinceMdx = false;
        std::uint64_t indexFileWrites = 0;
    } bulkStart;
    bool bulkDateDue = false;       // edits in bulk work date the header once, at its end
    bool indexMarkedBehind = false; // known set, while the table is exclusive

    // -- cursor
    std::uint32_t cur = 0;
    bool atBof = true;
    bool atEof = true;
    std::uint64_t visibleGeneration = 0;
    std::uint64_t rowGeneration = ~0ull;
    int cachedRow = -1;

    // -- editing
    std::string editBuffer;
    std::uint32_t editRecNo = 0;
    bool modified = false;

    // -- reading
    std::vector<char> block;
    std::uint32_t blockFirst = 0;
    std::uint32_t blockCount = 0;
    std::string single;
    std::uint32_t singleRecNo = 0;
    std::uint32_t lastRead = 0;
    // Read-ahead doubles with each block a steady walk uses up, so a tag order whose equal keys
    // step through neighbouring records reads a few records at a time, not a whole block.
    std::uint32_t readAheadSteps = 0;
    std::string blank;

    // ---------------------------------------------------------------------------------------
    void requireOpen() const {
        if (!isOpen) {
            throw DatabaseError("Table is not open.");
        }
    }
    void requireClosed() const {
        if (isOpen) {
            throw DatabaseError("Table must be closed first. " + path);
        }
    }
    bool writable() const { return !readOnly && !header.readOnlyFormat; }
    void requireWritable() const {
        requireOpen();
        if (!writable()) {
            throw DatabaseError("Table is read-only. " + path);
        }
    }
    void requireExclusive(const char* what) const {
        requireWritable();
        if (!exclusive) {
            throw DatabaseError(std::string(what) + " needs exclusive use of the table. " + path);
        }
    }
    std::size_t recordLength() const { return static_cast<std::size_t>(header.recordLength); }
    std::uint64_t recordOffset(std::uint32_t recNo) const {
        return static_cast<std::uint64_t>(header.headerLength) +
               static_cast<std::uint64_t>(recNo - 1) * recordLength();
    }
    std::uint32_t wholeRecordsIn(std::uint64_t size) const {
        if (size < static_cast<std::uint64_t>(header.headerLength)) {
            return 0; // cut short by another program
        }
        std::uint64_t whole =
            (size - static_cast<std::uint64_t>(header.headerLength)) / recordLength();
        return static_cast<std::uint32_t>(std::min<std::uint64_t>(whole, 0xFFFFFFFFu));
    }

    FileStamp currentStamp() const {
        struct stat st {};
        if (::fstat(fd.get(), &st) != 0) {
            return {};
        }
        return FileStamp{static_cast<std::uint64_t>(st.st_size), st.st_mtim};
    }

    // -- comparing and finding rows ----------------------------------------------------------
    bool before(std::uint32_t a, std::uint32_t b) const {
        return selected ? selected->before(a, b) : a < b;
    }
    std::size_t lowerRow(std::uint32_t recNo) const {
        return static_cast<std::size_t>(
            std::lower_bound(visible.begin(), visible.end(), recNo,
                             [this](std::uint32_t a, std::uint32_t b) { return before(a, b); }) -
            visible.begin());
    }
    void eraseVisible(std::uint32_t recNo) {
        std::size_t row = lowerRow(recNo);
        if (row < visible.size() && visible[row] == recNo) {
            visible.erase(visible.begin() + static_cast<std::ptrdiff_t>(row));
            ++visibleGeneration;
        }
    }
    void insertVisible(std::uint32_t recNo) {
        auto at =
            std::upper_bound(visible.begin(), visible.end(), recNo,
                             [this](std::uint32_t a, std::uint32_t b) { return before(a, b); });
        visible.insert(at, recNo);
        ++visibleGeneration;
    }
    bool passes(const char* record) const {
        if (record[0] == '*') {
            return false;
        }
        if (matcher) {
            return matcher->matches(record);
        }
        return !filter || filter(RecordView(record, &header.fields, &format));
    }
    bool hasFilter() const { return filter || matcher; }

    // -- reading records ---------------------------------------------------------------------
    void invalidateReads() {
        blockCount = 0;
        singleRecNo = 0;
        lastRead = 0;
        readAheadSteps = 0;
    }

    [[noreturn]] void recordMissing(std::uint32_t recNo) const {
        throw DatabaseError("Damaged table " + path + ": record " + std::to_string(recNo) +
                            " could not be read (the file is shorter than it was)");
    }

    // Records in sequence (either way) come from one large block; a jump reads just the
    // record.
    const char* recordBytes(std::uint32_t recNo);

    // Calls found(recNo, record) for records first..last in file order, in large reads, until
    // it returns true; gives that record's number, 0 when it never did.
    template <typename Found>
    std::uint32_t scanUntil(std::uint32_t first, std::uint32_t last, Found found) {
        if (first > last) {
            return 0;
        }
        std::size_t perBlock = std::max<std::size_t>(1, ScanBlockBytes / recordLength());
        std::vector<char> buffer(std::min<std::size_t>(perBlock, last - first + 1) *
                                 recordLength());
        for (std::uint32_t recNo = first; recNo <= last;) {
            std::size_t count = std::min<std::size_t>(perBlock, last - recNo + 1);
            std::size_t bytes = count * recordLength();
            if (readAt(fd.get(), buffer.data(), bytes, recordOffset(recNo), path) != bytes) {
                recordMissing(recNo + static_cast<std::uint32_t>(count) - 1);
            }
            for (std::size_t i = 0; i < count; ++i) {
                const auto at = recNo + static_cast<std::uint32_t>(i);
                if (found(at, buffer.data() + i * recordLength())) {
                    return at;
                }
            }
            recNo += static_cast<std::uint32_t>(count);
        }
        return 0;
    }
    // Calls visit(recNo, record) for records first..last in file order, in large reads.
    template <typename Visit> void scan(std::uint32_t first, std::uint32_t last, Visit visit) {
        scanUntil(first, last, [&visit](std::uint32_t recNo, const char* record) {
            visit(recNo, record);
            return false;
        });
    }

    // -- building the orders -----------------------------------------------------------------
    // Reads every record: deletion flags and every tag's keys, then sorts the tags.
    void loadAllRecords();
    // What a read-only open left for later: the orders, the rows and the cursor on the first.
    void buildDeferredOrders();

    // Takes in records that another handle appended (first..last), placing them at once.
    void loadAppended(std::uint32_t first, std::uint32_t last);

    void mergeVisible(std::vector<std::uint32_t> recNos);

    // Places the records appended during bulk work into every order (and builds the orders a
    // read-only open deferred, which everything that reads rows passes through).
    void flushPending();

    // Brings the orders and rows up to the edits and appends of bulk work so far (before an
    // index file is written from them, too).
    void catchUpWithBulkWork();
    // The same at the end of bulk work, with the header's date and one sync.
    void finishBulk();
    // Reads the records edited in bulk work again: their keys, whether they pass the filter.
    void catchUpWithEdits();
    // Takes back the records bulk work appended (cancelBulk): cut off the end of the file when
    // they are its last records, else deleted.
    void removeBulkAppends();
    void dropRecordsAfter(std::uint32_t kept);
    void deleteBulkAppends();

    // The visible rows from scratch: the filter is tried in file order (large sequential
    // reads), then the rows are taken in the selected order.
    void rebuildVisible();

    // The same rows in the selected order (after a tag change).
    void reorderVisible(const std::vector<std::uint8_t>& shown);

    // -- cursor ------------------------------------------------------------------------------
    int currentRow();
    void placeAt(std::size_t row) {
        cur = visible[row];
        cachedRow = static_cast<int>(row);
        rowGeneration = visibleGeneration;
        atBof = false;
        atEof = false;
    }
    // After the rows changed: stay on the current record, or take the nearest following row
    // (the last one when nothing follows).
    void settleCursor(std::uint32_t wanted);

    // Moving away from an edited record keeps the edits, as a data-aware form expects; an
    // untouched insert or edit is simply dropped.
    void leaveEditing(Table& table) {
        if (state == State::Edit || state == State::Insert) {
            if (modified) {
                table.post();
            } else {
                state = State::Browse;
            }
        }
    }

    // -- writing -----------------------------------------------------------------------------
    void syncUnlessBulk() {
        if (bulkDepth == 0) {
            syncData(fd.get(), path);
        }
    }
    // Our writes move the stamp, which must not hide a change another run made before them.
    void beforeOwnWrite() {
        if (!(currentStamp() == stamp)) {
            othersChanged = true;
        }
    }
    bool othersWrote() const { return othersChanged || !(currentStamp() == stamp); }
    void noteOwnWrite() {
        invalidateReads();
        stamp = currentStamp();
        recordsChangedSinceMdx = true;
    }

    void writeExisting(std::uint32_t recNo, const char* data, std::size_t size,
                       std::size_t within) {
        ByteLock writeLock = ByteLock::acquire(fd.get(), AppendLockOffset, ByteLock::Kind::Write);
        beforeOwnWrite();
        markIndexBehind();
        try {
            writeAt(fd.get(), data, size, recordOffset(recNo) + within, path);
        } catch (...) {
            invalidateReads(); // part of it may have reached the file
            throw;
        }
        if (bulkDepth > 0) {
            bulkDateDue = true;
        } else {
            writeDate();
        }
        syncUnlessBulk();
        // The records read ahead stay good: only this one changed, and it changes in them too.
        patchReads(recNo, data, size, within);
        stamp = currentStamp();
        recordsChangedSinceMdx = true;
    }
    void writeDate() {
        const std::string date = encodeDate();
        writeAt(fd.get(), date.data(), date.size(), 1, path);
    }
    void patchReads(std::uint32_t recNo, const char* data, std::size_t size, std::size_t within) {
        if (recNo >= blockFirst && recNo < blockFirst + blockCount) {
            std::memcpy(block.data() +
                            static_cast<std::size_t>(recNo - blockFirst) * recordLength() + within,
                        data, size);
        }
        if (recNo == singleRecNo) {
            std::memcpy(single.data() + within, data, size);
        }
    }

    // Appends at the true end of the file under the append lock, so two writers never take
    // the same place; gives the new record's number.
    std::uint32_t appendRecord(const std::string& record);

    // Sets a header byte that marks a state of the index (byte 28 or 14), durably and only when
    // the file says otherwise: another run may have changed it since we read the header.
    bool setHeaderFlag(std::size_t offset, bool on) {
        unsigned char byte = 0;
        if (readAt(fd.get(), &byte, 1, offset, path) != 1) {
            throw DatabaseError("Damaged table " + path + ": the header could not be read");
        }
        if ((byte != 0) == on) {
            return false;
        }
        const char value = on ? 1 : 0;
        beforeOwnWrite();
        writeAt(fd.get(), &value, 1, offset, path);
        syncData(fd.get(), path);
        stamp = currentStamp();
        return true;
    }
    void setMdxFlag(bool on) {
        setHeaderFlag(MdxFlagOffset, on);
        header.mdxFlag = on;
    }
    // Before a record changes while the index file holds the old state; the caller holds the
    // append lock, so an index being written cannot clear the mark between the two.
    void markIndexBehind() {
        // While the table is ours alone, the mark once set stays until our index write clears it.
        if (tags.empty() || (exclusive && indexMarkedBehind)) {
            return;
        }
        setHeaderFlag(IndexBehindOffset, true);
        indexMarkedBehind = true;
    }

    // Writes the index file from the orders (after taking in what other runs wrote), under the
    // append lock so that no record changes between the orders and the cleared mark.
    void writeIndexFile();

    // A tag not yet in the index, its name checked and its expression parsed; its keys are still
    // to be taken.
    std::unique_ptr<TagOrder> newTag(const std::string& name, const std::string& expression) const;

    // -- opening -----------------------------------------------------------------------------
    // The tags of the index file, but for the one named `replaced` (none when empty).
    void readTagDirectory(std::string_view replaced);

    TagOrder* findTag(const std::string& name) const {
        for (const auto& tag : tags) {
            if (text::equalsIgnoringAsciiCase(tag->name(), name)) {
                return tag.get();
            }
        }
        return nullptr;
    }

    TagOrder* tagToSelect(const std::string& name) const;

    void readHeaderAndCount();

    // The code page, the memo file and the null flags by which records give their values.
    void prepareRecordFormat();
    // Every field a dBase III/IV type, text Windows-1252: stored bytes are values as they stand.
    bool plainRecords() const;
    // The open's warnings and what reading the memos has met since.
    std::vector<std::string> warnings() const;

    void noteRepair(const std::string& what) {
        repairsMade += (repairsMade.empty() ? "" : " ") + what;
    }

    // Bytes after the counted records are an append that never finished: no run ever saw them
    // as a record. A writable open cuts them off so that peers that read to the end of the file
    // agree with the count.
    void discardUnfinishedAppend();
    // A set byte 14 after the run that set it is gone means the index file lacks changes.
    void catchUpIndexAfterCrash();

    void open();

    void release();

    // Another handle may have written since we last looked: then everything is read again.
    void catchUpWithOthers();

    void close();
};

} // namespace dbase
