// Reading the table: records, tag directory and the orders built from them.
#include "platform/dbase/TableImpl.h"

#include <utility>

namespace dbase {

// Serves a record's bytes from one of two buffers, a read-ahead block or a single-record buffer. A
// returned pointer stays good only until a read refills that buffer. Runs of adjacent record
// numbers, forward or backward, grow the block. A jump resets the read-ahead and reads the one
// record alone.
const char* Table::Impl::recordBytes(std::uint32_t recNo) {
    if (recNo >= blockFirst && recNo < blockFirst + blockCount) {
        lastRead = recNo;
        return block.data() + static_cast<std::size_t>(recNo - blockFirst) * recordLength();
    }
    if (recNo == singleRecNo) {
        lastRead = recNo;
        return single.data();
    }
    bool forward = lastRead != 0 && recNo == lastRead + 1;
    bool backward = lastRead != 0 && recNo + 1 == lastRead;
    lastRead = recNo;
    // Each adjacent step adds one, up to 16, and a jump resets it to 0. The block holds 4 << steps
    // records, capped at what fits in ReadBlockBytes (at least one): the first adjacent read takes
    // 8 records, the next 16.
    readAheadSteps = (forward || backward) ? std::min(readAheadSteps + 1, 16u) : 0;
    if (forward || backward) {
        const std::size_t fullBlock = std::max<std::size_t>(1, ReadBlockBytes / recordLength());
        const std::uint32_t perBlock = static_cast<std::uint32_t>(
            std::min<std::size_t>(fullBlock, std::size_t{4} << readAheadSteps));
        // Forward blocks start at the record, and backward ones end at it. For example, backward
        // at record 20 with 8 per block reads records 13 to 20.
        std::uint32_t first = forward ? recNo : (recNo > perBlock ? recNo - perBlock + 1 : 1);
        std::uint32_t count = std::min(perBlock, records - first + 1);
        block.resize(static_cast<std::size_t>(count) * recordLength());
        std::size_t got = readAt(fd.get(), block.data(), block.size(), recordOffset(first), path);
        blockFirst = first;
        // A short read keeps only the whole records that arrived. If the wanted one is not among
        // them, the block is emptied and the record is reported missing.
        blockCount = static_cast<std::uint32_t>(got / recordLength());
        if (recNo >= blockFirst + blockCount) {
            blockCount = 0;
            recordMissing(recNo);
        }
        return block.data() + static_cast<std::size_t>(recNo - blockFirst) * recordLength();
    }
    single.resize(recordLength());
    if (readAt(fd.get(), single.data(), single.size(), recordOffset(recNo), path) !=
        single.size()) {
        recordMissing(recNo);
    }
    singleRecNo = recNo;
    return single.data();
}

// One scan refills the deleted flags and every tag's keys, and each tag is then sorted once.
// Pending lists are cleared because the full scan already covers their records.
void Table::Impl::loadAllRecords() {
    ordersBuilt = true;
    invalidateReads();
    pendingRecords.clear();
    pendingVisible.clear();
    deleted.assign(records, 0);
    deleted.shrink_to_fit();
    deletedCount = 0;
    for (auto& tag : tags) {
        tag->clear();
        tag->reserve(records);
    }
    scan(1, records, [this](std::uint32_t recNo, const char* record) {
        if (record[0] == '*') {
            deleted[recNo - 1] = 1;
            ++deletedCount;
        }
        for (auto& tag : tags) {
            tag->appendKey(record);
        }
    });
    for (auto& tag : tags) {
        tag->sortAll();
    }
}

// Takes in records appended after the last loaded one. deleted is indexed by record number minus 1
// and grows by push_back, so first must follow the records already loaded.
void Table::Impl::loadAppended(std::uint32_t first, std::uint32_t last) {
    if (first > last) {
        return;
    }
    flushPending();
    std::vector<std::uint32_t> added;
    std::vector<std::uint32_t> shown;
    scan(first, last, [&](std::uint32_t recNo, const char* record) {
        deleted.push_back(record[0] == '*' ? 1 : 0);
        deletedCount += record[0] == '*' ? 1 : 0;
        for (auto& tag : tags) {
            tag->appendKey(record);
        }
        added.push_back(recNo);
        if (passes(record)) {
            shown.push_back(recNo);
        }
    });
    // The count is raised before the tags merge the new numbers, and the index is marked as
    // changed since it was last written.
    records = last;
    for (auto& tag : tags) {
        tag->merge(added);
    }
    mergeVisible(std::move(shown));
    recordsChangedSinceMdx = true;
}

// Requires visible to be ordered by before() already. The new numbers are sorted by the same order
// and merged in place, and the generation bump makes currentRow recompute its cached row.
void Table::Impl::mergeVisible(std::vector<std::uint32_t> recNos) {
    if (recNos.empty()) {
        return;
    }
    auto less = [this](std::uint32_t a, std::uint32_t b) { return before(a, b); };
    std::sort(recNos.begin(), recNos.end(), less);
    auto middle = static_cast<std::ptrdiff_t>(visible.size());
    visible.insert(visible.end(), recNos.begin(), recNos.end());
    std::inplace_merge(visible.begin(), visible.begin() + middle, visible.end(), less);
    ++visibleGeneration;
}

void Table::Impl::buildDeferredOrders() {
    loadAllRecords();
    rebuildVisible();
    settleCursor(0);
}

// The first call on a lazily opened table builds every order. After that, only records queued as
// pending are merged into the tags and the visible list.
void Table::Impl::flushPending() {
    if (!ordersBuilt) {
        buildDeferredOrders();
    }
    if (pendingRecords.empty()) {
        return;
    }
    for (auto& tag : tags) {
        tag->merge(pendingRecords);
    }
    pendingRecords.clear();
    mergeVisible(std::move(pendingVisible));
    pendingVisible.clear();
}

// With a filter, passes() decides for each record. Without one, every undeleted record is shown.
void Table::Impl::rebuildVisible() {
    if (!ordersBuilt) {
        loadAllRecords();
    }
    flushPending();
    std::vector<std::uint8_t> shown(records, 0);
    if (hasFilter()) {
        scan(1, records, [&](std::uint32_t recNo, const char* record) {
            shown[recNo - 1] = passes(record) ? 1 : 0;
        });
    } else {
        for (std::uint32_t i = 0; i < records; ++i) {
            shown[i] = deleted[i] ? 0 : 1;
        }
    }
    reorderVisible(shown);
}

// The rows follow the selected tag's sorted order, or record-number order when no tag is selected.
void Table::Impl::reorderVisible(const std::vector<std::uint8_t>& shown) {
    visible.clear();
    if (selected) {
        for (std::uint32_t recNo : selected->sorted()) {
            if (shown[recNo - 1]) {
                visible.push_back(recNo);
            }
        }
    } else {
        for (std::uint32_t recNo = 1; recNo <= records; ++recNo) {
            if (shown[recNo - 1]) {
                visible.push_back(recNo);
            }
        }
    }
    visible.shrink_to_fit();
    ++visibleGeneration;
}

// Returns -1 when there is no current record or no visible row. After visible changes, the row is
// found again with lowerRow, clamped to the last row, and cur moves to the record at that row.
int Table::Impl::currentRow() {
    flushPending();
    if (cur == 0 || visible.empty()) {
        return -1;
    }
    if (rowGeneration != visibleGeneration) {
        std::size_t row = std::min(lowerRow(cur), visible.size() - 1);
        cur = visible[row];
        cachedRow = static_cast<int>(row);
        rowGeneration = visibleGeneration;
    }
    return cachedRow;
}

// A wanted value of 0 places the cursor on the first row and sets BOF. Any other number lands on
// its row or the next, clamped to the last row.
void Table::Impl::settleCursor(std::uint32_t wanted) {
    flushPending();
    if (visible.empty()) {
        cur = 0;
        atBof = atEof = true;
        return;
    }
    if (wanted == 0) {
        placeAt(0);
        atBof = true;
        return;
    }
    std::size_t row = lowerRow(wanted);
    placeAt(std::min(row, visible.size() - 1));
}

// Writable opens throw on any tag they cannot keep up to date. Read-only opens record such tags in
// unusableTags, which indexTags still lists and tagToSelect refuses with the stored reason. The
// tag named by replaced is skipped entirely.
void Table::Impl::readTagDirectory(std::string_view replaced) {
    tags.clear();
    unusableTags.clear();
    if (header.readOnlyFormat || !header.mdxFlag) {
        return; // other formats use byte 28 for other things
    }
    // A missing index file is only repaired on a writable open, by clearing the header flag. A
    // read-only open leaves the header as it is.
    if (!fileExists(mdxPath)) {
        if (writable()) {
            setMdxFlag(false);
            noteRepair("Header byte 28 announced an index file that is not there; the flag was "
                       "cleared.");
        }
        return;
    }
    // Adds the tag's order, or says why its expression cannot give one.
    auto addOrder = [this](const MdxTagInfo& info, std::string& problem) {
        try {
            tags.push_back(std::make_unique<TagOrder>(
                info, KeyExpression::parse(info.expression, header.fields)));
            return true;
        } catch (const DatabaseError& error) {
            problem = error.what();
            return false;
        }
    };
    std::vector<MdxTagInfo> directory;
    try {
        directory = readMdxDirectory(mdxPath);
    } catch (const DatabaseError& error) {
        if (writable()) {
            throw;
        }
        // Reading needs no index: the records are there in file order all the same.
        openWarnings.push_back(std::string(error.what()) + "; the records are read in file order.");
        return;
    }
    for (MdxTagInfo& info : directory) {
        if (!replaced.empty() && text::equalsIgnoringAsciiCase(info.name, replaced)) {
            continue; // its old expression no longer matters, even one that cannot be used
        }
        std::string problem;
        const bool conditional = !info.filter.empty();
        // Tags with a FOR condition never get an order here. A writable open throws, and a
        // read-only one retries below without the condition.
        if (conditional) {
            problem = "its condition FOR " + text::utf8FromCp1252(info.filter) +
                      " cannot be kept up to date";
        } else if (addOrder(info, problem)) {
            continue;
        }
        const std::string shownExpression = text::utf8FromCp1252(info.expression);
        if (writable()) {
            throw DatabaseError("Index tag " + text::utf8FromCp1252(info.name) + " of " + mdxPath +
                                " cannot be used (expression " + shownExpression + "): " + problem);
        }
        if (conditional) {
            // Read-only: the tag still orders, only over every record.
            info.filter.clear();
            if (addOrder(info, problem)) {
                continue;
            }
        }
        unusableTags.push_back({info, "(expression " + shownExpression + "): " + problem});
    }
}

// An empty name selects no tag, which means record-number order.
TagOrder* Table::Impl::tagToSelect(const std::string& name) const {
    if (name.empty()) {
        return nullptr;
    }
    if (TagOrder* tag = findTag(name)) {
        return tag;
    }
    for (const UnusableTag& tag : unusableTags) {
        if (text::equalsIgnoringAsciiCase(tag.info.name, name)) {
            throw DatabaseError("Index tag " + text::utf8FromCp1252(tag.info.name) +
                                " cannot be used " + tag.reason);
        }
    }
    missingIndex(name);
}

// The count is the smaller of the header's count and the whole records the file size holds. For
// example, a header saying 100 over a file with 98 whole records opens 98 and leaves a note.
void Table::Impl::readHeaderAndCount() {
    std::uint64_t size = fileSize(fd.get(), path);
    header = readHeader(fd.get(), size, path);
    std::uint32_t whole = wholeRecordsIn(size);
    records = std::min(header.recordCount, whole);
    countNote.clear();
    if (header.recordCount > whole) {
        countNote = "The header counts " + std::to_string(header.recordCount) +
                    " records but the file holds " + std::to_string(whole) +
                    "; the whole records were opened.";
    }
    blank.assign(recordLength(), ' ');
    stamp = currentStamp();
    othersChanged = false;
}

// The data should end at the header length plus records times the record length, followed by at
// most an end marker. For example, a header of 100 bytes, 10-byte records and 5 records give an
// end of 150. A 157-byte file gets a marker at 150 and is cut to 151, and 7 bytes are reported.
void Table::Impl::discardUnfinishedAppend() {
    // Under the append lock: bytes another live run is appending are not a dead run's.
    ByteLock appendLock = ByteLock::acquire(fd.get(), AppendLockOffset, ByteLock::Kind::Write);
    readHeaderAndCount();
    if (records < header.recordCount) {
        return; // the file is short instead, which the count note says
    }
    const std::uint64_t end = static_cast<std::uint64_t>(header.headerLength) +
                              static_cast<std::uint64_t>(records) * recordLength();
    const std::uint64_t size = fileSize(fd.get(), path);
    if (size <= end) {
        return;
    }
    char last = 0;
    if (size == end + 1 && readAt(fd.get(), &last, 1, end, path) == 1 && last == EndOfFileMarker) {
        return;
    }
    writeAt(fd.get(), &EndOfFileMarker, 1, end, path);
    truncateFile(fd.get(), end + 1, path);
    syncData(fd.get(), path);
    stamp = currentStamp();
    noteRepair("An append that never finished had left " + std::to_string(size - end) +
               " bytes after record " + std::to_string(records) + "; they were discarded.");
}

void Table::Impl::catchUpIndexAfterCrash() {
    // While another run has the table open the mark may be its own, and its close will write
    // the index; a run that died holds no lock.
    if (ByteLock::wouldConflict(fd.get(), OpenLockOffset, ByteLock::Kind::Write)) {
        return;
    }
    // With no tags there is nothing to rebuild, so only the behind flag is cleared, under the
    // append lock.
    if (tags.empty()) {
        ByteLock appendLock = ByteLock::acquire(fd.get(), AppendLockOffset, ByteLock::Kind::Write);
        setHeaderFlag(IndexBehindOffset, false);
        return;
    }
    writeIndexFile();
    noteRepair("The index file " + mdxPath +
               " lacked changes of a run that ended early; it was rebuilt.");
}

void Table::Impl::open() {
    requireClosed();
    // A definition is for this open alone: after a failure it must not reach the next table.
    const std::optional<TagDefinition> defining = std::exchange(tagToDefine, std::nullopt);
    path = resolveTablePath(folder, tableName);
    mdxPath = resolveIndexPath(path);
    if (!fileExists(path)) {
        throw DatabaseError("Table does not exist: " + path);
    }
    if (defining && readOnly) {
        throw DatabaseError("Table is read-only. " + path);
    }
    // An exclusive hold is a write lock, which needs a handle open for writing even when
    // the table is only read; a file we may not write falls back to testing for others.
    bool testOnly = false;
    // Read-only without exclusive opens for reading. Read-only with exclusive tries read-write
    // first and falls back to read-only plus testOnly. Any writable open needs read-write.
    if (readOnly && !exclusive) {
        fd = openFile(path, O_RDONLY);
    } else if (readOnly) {
        try {
            fd = openFile(path, O_RDWR);
        } catch (const DatabaseError&) {
            fd = openFile(path, O_RDONLY);
            testOnly = true;
        }
    } else {
        fd = openFile(path, O_RDWR);
    }
    // A tag is defined with the table to ourselves, so that no run reads the index file while
    // it is replaced.
    bool writeLock = (exclusive || defining) && !testOnly;
    // A testOnly handle cannot take a write lock, so it only tries a read lock when no one holds a
    // conflicting one. Otherwise openLock stays unheld and the open fails as busy.
    if (!testOnly || !ByteLock::wouldConflict(fd.get(), OpenLockOffset, ByteLock::Kind::Write)) {
        openLock = ByteLock::tryAcquire(fd.get(), OpenLockOffset,
                                        writeLock ? ByteLock::Kind::Write : ByteLock::Kind::Read);
    }
    if (!openLock.held()) {
        fd.reset();
        throw DatabaseError("Table is busy. " + path);
    }
    try {
        repairsMade.clear();
        readHeaderAndCount();
        prepareRecordFormat();
        if (defining && !writable()) {
            throw DatabaseError("Table is read-only. " + path);
        }
        if (writable()) {
            discardUnfinishedAppend();
        }
        // While defining a tag, the old tag of the same name is skipped, and the new definition is
        // appended after the remaining tags.
        readTagDirectory(defining ? std::string_view(defining->name) : std::string_view());
        if (defining) {
            tags.push_back(newTag(defining->name, defining->expression));
        }
        if (criteria) {
            matcher.emplace(*criteria, header.fields, format);
        }
        selected = tagToSelect(indexName);
        // Nothing needs the records yet when no order is asked for and none is kept up to date:
        // a count or a search then reads the file once.
        if (writable() || selected) {
            loadAllRecords();
            rebuildVisible();
        } else {
            ordersBuilt = false;
        }
        if (defining) {
            writeIndexFile();
            // Once the index file holds the new tag, a non-exclusive open downgrades its write
            // lock so other runs may share the table.
            if (!exclusive) {
                openLock.downgrade();
            }
        } else if (writable() && header.indexBehind) {
            catchUpIndexAfterCrash();
        }
        isOpen = true;
        state = State::Browse;
        recordsChangedSinceMdx = false;
        if (ordersBuilt) {
            settleCursor(0);
        }
    } catch (...) {
        release();
        throw;
    }
}

void Table::Impl::release() {
    selected = nullptr;
    matcher.reset();
    ordersBuilt = true;
    tags.clear();
    unusableTags.clear();
    visible = {};
    deleted = {};
    pendingRecords.clear();
    pendingVisible.clear();
    block = {};
    single.clear();
    invalidateReads();
    format.memo = nullptr;
    memo.reset();
    openWarnings.clear();
    openLock.release();
    fd.reset();
    isOpen = false;
    state = State::Inactive;
    cur = 0;
    atBof = atEof = true;
    bulkDepth = 0;
    bulkEdited.clear();
    bulkAppended.clear();
    bulkDateDue = false;
    indexMarkedBehind = false;
    records = 0;
    deletedCount = 0;
}

// Only when another run has written: everything is reloaded, the cursor returns near its record,
// and the index is marked as changed so close writes it.
void Table::Impl::catchUpWithOthers() {
    if (!othersWrote()) {
        return;
    }
    std::uint32_t keep = cur;
    readHeaderAndCount();
    loadAllRecords();
    rebuildVisible();
    settleCursor(keep);
    recordsChangedSinceMdx = true;
}

// An open bulk operation is finished, and the index file is written only when tags exist and
// records changed since it was last written. The release happens on both the success and the
// failure path.
void Table::Impl::close() {
    if (!isOpen) {
        return;
    }
    if (state != State::Browse) {
        state = State::Browse; // unposted edits are dropped, never half written
    }
    try {
        if (writable()) {
            if (bulkDepth > 0) {
                bulkDepth = 0;
                finishBulk();
            }
            if (!tags.empty() && recordsChangedSinceMdx) {
                writeIndexFile();
            }
        }
    } catch (...) {
        release();
        throw;
    }
    release();
}

} // namespace dbase
