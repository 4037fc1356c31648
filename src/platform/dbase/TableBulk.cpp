// Bulk work: many posts written at once and synced once, the orders brought up to them once,
// and the appends of a run that is given up taken back.
#include "platform/dbase/TableImpl.h"

namespace dbase {

namespace {

// Reads the little-endian count in header bytes 4 to 7: bytes 0x10 0x27 0x00 0x00 give 10000.
std::uint32_t countIn(const unsigned char* head) {
    return static_cast<std::uint32_t>(head[4]) | (static_cast<std::uint32_t>(head[5]) << 8) |
           (static_cast<std::uint32_t>(head[6]) << 16) |
           (static_cast<std::uint32_t>(head[7]) << 24);
}

} // namespace

// Only the outermost call takes the snapshot that cancelBulk restores from; nested calls just
// deepen the count.
void Table::beginBulk() {
    Impl& d = *impl_;
    d.requireWritable();
    if (d.bulkDepth++ > 0) {
        return;
    }
    d.bulkStart.records = d.records;
    d.bulkStart.header.resize(FileHeaderSize);
    if (readAt(d.fd.get(), d.bulkStart.header.data(), FileHeaderSize, 0, d.path) !=
        FileHeaderSize) {
        --d.bulkDepth;
        throw DatabaseError("Damaged table " + d.path + ": the header could not be read");
    }
    // Tells removeBulkAppends whether bytes lay past the records before the appends.
    d.bulkStart.fileSize = fileSize(d.fd.get(), d.path);
    d.bulkStart.recordsChangedSinceMdx = d.recordsChangedSinceMdx;
    d.bulkStart.indexFileWrites = d.indexFileWrites;
    d.bulkEdited.clear();
    d.bulkAppended.clear();
    d.bulkDateDue = false;
}

// Only the end that brings the depth to zero keeps the appends and catches the orders up; an
// unmatched end does nothing.
void Table::endBulk() {
    Impl& d = *impl_;
    if (d.bulkDepth == 0) {
        return;
    }
    if (--d.bulkDepth == 0 && d.isOpen) {
        d.bulkAppended.clear();
        d.finishBulk();
    }
}

// One call ends every nesting level. Only appends are taken back: edits posted in bulk work stay
// written, and finishBulk still catches the orders up with them.
void Table::cancelBulk() {
    Impl& d = *impl_;
    if (d.bulkDepth == 0) {
        return;
    }
    cancel();
    if (d.isOpen) {
        d.removeBulkAppends();
    }
    d.bulkDepth = 0;
    if (d.isOpen) {
        d.finishBulk();
    }
}

// With no edits, only the appends need placing; catchUpWithEdits places them as well, through each
// tag's resort.
void Table::Impl::catchUpWithBulkWork() {
    try {
        if (bulkEdited.empty()) {
            flushPending();
        } else {
            catchUpWithEdits();
        }
    } catch (...) {
        // Orders caught up half way cannot be searched: they are built afresh when next needed.
        ordersBuilt = false;
        bulkEdited.clear();
        pendingRecords.clear();
        pendingVisible.clear();
        throw;
    }
}

// The header date that writeExisting put off is written here once, under the append lock, and one
// sync covers every bulk write. Posts left the cached row stale, so the cursor settles last.
void Table::Impl::finishBulk() {
    catchUpWithBulkWork();
    if (bulkDateDue) {
        ByteLock writeLock = ByteLock::acquire(fd.get(), AppendLockOffset, ByteLock::Kind::Write);
        beforeOwnWrite();
        writeDate();
        stamp = currentStamp();
        bulkDateDue = false;
    }
    syncData(fd.get(), path);
    if (cur != 0) {
        settleCursor(cur);
    }
}

void Table::Impl::catchUpWithEdits() {
    // A record posted twice is noted twice; once sorted, the list also follows file order.
    std::sort(bulkEdited.begin(), bulkEdited.end());
    bulkEdited.erase(std::unique(bulkEdited.begin(), bulkEdited.end()), bulkEdited.end());
    std::vector<std::uint8_t> shownNow(bulkEdited.size(), 0);
    std::vector<std::vector<std::uint32_t>> changed(tags.size());
    const auto takeIn = [&](std::size_t i, const char* record) {
        shownNow[i] = passes(record) ? 1 : 0;
        for (std::size_t t = 0; t < tags.size(); ++t) {
            if (tags[t]->updateKey(bulkEdited[i], record)) {
                changed[t].push_back(bulkEdited[i]);
            }
        }
    };
    // Many edits are read back in one scan from the first to the last edited record: with 10000
    // records the limit is 312, so 400 edits are scanned and 300 are read singly.
    if (bulkEdited.size() > records / 32) {
        std::size_t i = 0;
        scan(bulkEdited.front(), bulkEdited.back(), [&](std::uint32_t recNo, const char* record) {
            // i moves only on an edited record, which works because the list is sorted and unique.
            if (recNo == bulkEdited[i]) {
                takeIn(i++, record);
            }
        });
    } else {
        for (std::size_t i = 0; i < bulkEdited.size(); ++i) {
            takeIn(i, recordBytes(bulkEdited[i]));
        }
    }
    for (std::size_t t = 0; t < tags.size(); ++t) {
        tags[t]->resort(changed[t], pendingRecords);
    }
    // Indexed by record number minus one; an edited record's new verdict overrides what was shown
    // before.
    std::vector<std::uint8_t> shown(records, 0);
    for (const auto* rows : {&visible, &pendingVisible}) {
        for (std::uint32_t recNo : *rows) {
            shown[recNo - 1] = 1;
        }
    }
    for (std::size_t i = 0; i < bulkEdited.size(); ++i) {
        shown[bulkEdited[i] - 1] = shownNow[i];
    }
    pendingRecords.clear();
    pendingVisible.clear();
    bulkEdited.clear();
    reorderVisible(shown);
}

// Cut only when the appends are one unbroken run that ends both the file's count and ours: appends
// 101 to 105 with both counts at 105 leave 100; if another run appended 106, they are flagged
// deleted instead.
void Table::Impl::removeBulkAppends() {
    if (bulkAppended.empty()) {
        return;
    }
    ByteLock appendLock = ByteLock::acquire(fd.get(), AppendLockOffset, ByteLock::Kind::Write);
    unsigned char head[FileHeaderSize];
    if (readAt(fd.get(), head, sizeof head, 0, path) != sizeof head) {
        throw DatabaseError("Damaged table " + path + ": the header could not be read");
    }
    const std::uint32_t first = bulkAppended.front();
    const std::uint32_t last = bulkAppended.back();
    const bool atTheEnd = last == countIn(head) && last == records &&
                          bulkAppended.size() == static_cast<std::size_t>(last - first + 1);
    if (!atTheEnd) {
        // writeExisting takes the append lock itself for each record it flags.
        appendLock.release();
        deleteBulkAppends();
        return;
    }
    const std::uint32_t kept = first - 1;
    // Nothing else changed since bulk work began: the header and the index file's state are
    // put back byte for byte.
    const bool asBefore =
        kept == bulkStart.records && !bulkDateDue && indexFileWrites == bulkStart.indexFileWrites;
    // The count goes first: a run that dies before the file is cut leaves records after the
    // counted ones, which the next writable open discards.
    beforeOwnWrite();
    // The date and count, bytes 1 to 7, come back from the snapshot unchanged.
    const std::string dateAndCount =
        asBefore ? bulkStart.header.substr(1, 7) : encodeDateAndCount(kept);
    writeAt(fd.get(), dateAndCount.data(), dateAndCount.size(), 1, path);
    syncData(fd.get(), path);
    dropRecordsAfter(kept);
    const std::uint64_t end = recordOffset(kept + 1);
    // When the header is restored exactly, a marker returns only if the start size passed the
    // records: a start size equal to end gets none, and end + 1 gets one back.
    const bool marker = !asBefore || bulkStart.fileSize > end;
    if (marker) {
        writeAt(fd.get(), &EndOfFileMarker, 1, end, path);
    }
    truncateFile(fd.get(), end + (marker ? 1 : 0), path);
    if (asBefore) {
        // Bulk writes set the index-behind byte; it is cleared only if it was clear at the start.
        if (bulkStart.header[IndexBehindOffset] == 0) {
            setHeaderFlag(IndexBehindOffset, false);
            indexMarkedBehind = false;
        }
        recordsChangedSinceMdx = bulkStart.recordsChangedSinceMdx;
    }
    syncData(fd.get(), path);
    stamp = currentStamp();
}

// Forgets every record past kept in the tags, the rows, the lists and the deletion flags; a cursor
// past them goes to the first row.
void Table::Impl::dropRecordsAfter(std::uint32_t kept) {
    for (auto& tag : tags) {
        tag->dropRecordsAfter(kept);
    }
    const auto after = [kept](std::uint32_t recNo) { return recNo > kept; };
    std::erase_if(visible, after);
    std::erase_if(pendingRecords, after);
    std::erase_if(pendingVisible, after);
    std::erase_if(bulkEdited, after);
    ++visibleGeneration;
    for (std::uint32_t recNo = kept + 1; recNo <= records; ++recNo) {
        deletedCount -= deleted[recNo - 1];
    }
    deleted.resize(kept);
    records = kept;
    bulkAppended.clear();
    invalidateReads();
    if (cur > kept) {
        cur = 0;
        settleCursor(0);
    }
}

// Flags the appended records still within the count as deleted, counting each only once, and takes
// them out of the rows; the pending list keeps them.
void Table::Impl::deleteBulkAppends() {
    const char flag = '*';
    for (std::uint32_t recNo : bulkAppended) {
        if (recNo <= records && !deleted[recNo - 1]) {
            writeExisting(recNo, &flag, 1, 0);
            deleted[recNo - 1] = 1;
            ++deletedCount;
        }
    }
    const auto gone = [this](std::uint32_t recNo) { return deleted[recNo - 1] != 0; };
    std::erase_if(visible, gone);
    std::erase_if(pendingVisible, gone);
    ++visibleGeneration;
    bulkAppended.clear();
}

} // namespace dbase
