/*
 * Adds, drops, lists and rebuilds a table's index tags, and packs the table by copying its
 * undeleted records into a new file. Each changing call first demands a writable or exclusive open
 * and leaves any edit in progress. It then updates the tag orders held in memory and writes the
 * index file from them. Dropping the last tag removes the index file and clears the header flag
 * instead. Packing and rebuilding reload every record and order afterwards and then place the
 * cursor again.
 */
#include "platform/dbase/DbaseNames.h"
#include "platform/dbase/TableImpl.h"

namespace dbase {

// The stored name is the upper-case ASCII form of the given name. The expression is parsed against
// the header's fields, so a parse error surfaces here, before any tag is added.
std::unique_ptr<TagOrder> Table::Impl::newTag(const std::string& name,
                                              const std::string& expression) const {
    if (!isDbaseName(name)) {
        throw DatabaseError("Invalid index tag name: \"" + text::utf8FromCp1252(name) + "\"");
    }
    if (tags.size() >= MaxTags) {
        throw DatabaseError("Too many index tags. " + mdxPath);
    }
    MdxTagInfo info;
    info.name = text::upperAscii(name);
    return std::make_unique<TagOrder>(info, KeyExpression::parse(expression, header.fields));
}

void Table::addIndex(const std::string& name, const std::string& expression) {
    Impl& d = *impl_;
    d.requireWritable();
    d.leaveEditing(*this);
    if (d.findTag(name)) {
        throw DatabaseError("Index already exists. " + text::utf8FromCp1252(name));
    }
    std::unique_ptr<TagOrder> tag = d.newTag(name, expression);
    // Builds any deferred orders and merges pending records into the existing tags first, so the
    // new tag joins tags that are already in step with the records.
    d.flushPending();
    tag->reserve(d.records);
    // Every record from 1 to the count gives a key, deleted ones included, in file order; one sort
    // afterwards orders them.
    d.scan(1, d.records, [&](std::uint32_t, const char* record) { tag->appendKey(record); });
    tag->sortAll();
    d.tags.push_back(std::move(tag));
    // If the index file cannot be written, the new tag is dropped again so the tags in memory
    // match the file.
    try {
        d.writeIndexFile();
    } catch (...) {
        d.tags.pop_back();
        throw;
    }
}

void Table::deleteIndex(const std::string& name) {
    Impl& d = *impl_;
    d.requireWritable();
    d.leaveEditing(*this);
    TagOrder* tag = d.findTag(name);
    if (!tag) {
        missingIndex(name);
    }
    // The selection is cleared before the erase, so the selected pointer never refers to a
    // destroyed tag.
    if (tag == d.selected) {
        setIndexName("");
    }
    d.tags.erase(std::find_if(d.tags.begin(), d.tags.end(),
                              [tag](const auto& held) { return held.get() == tag; }));
    if (!d.tags.empty()) {
        d.writeIndexFile();
        return;
    }
    // With no tag left, the file is deleted rather than written empty. The folder is synced so the
    // removal lasts, and the header flag is cleared only after that.
    if (fileExists(d.mdxPath)) {
        if (::unlink(d.mdxPath.c_str()) != 0) {
            throw DatabaseError("Cannot remove the index " + d.mdxPath);
        }
        syncFolderOf(d.mdxPath);
    }
    d.setMdxFlag(false);
}

std::vector<IndexTagInfo> Table::indexTags() const {
    impl_->requireOpen();
    std::vector<IndexTagInfo> list;
    for (const auto& tag : impl_->tags) {
        list.push_back(
            {tag->name(), tag->info().expression, tag->info().keyType, tag->info().keyLength});
    }
    // Tags a read-only open cannot order by are still part of the index file.
    for (const auto& tag : impl_->unusableTags) {
        list.push_back({tag.info.name, tag.info.expression, tag.info.keyType, tag.info.keyLength});
    }
    return list;
}

void Table::regenerateIndexes() {
    Impl& d = *impl_;
    d.requireExclusive("Rebuilding the indexes");
    d.leaveEditing(*this);
    // The current record number is kept so the cursor lands on it again, or on the nearest later
    // row, after the reload.
    std::uint32_t keep = d.cur;
    d.readHeaderAndCount();
    d.loadAllRecords();
    d.rebuildVisible();
    d.settleCursor(keep);
    if (!d.tags.empty()) {
        d.writeIndexFile();
    }
}

void Table::pack() {
    Impl& d = *impl_;
    d.requireExclusive("Packing");
    d.leaveEditing(*this);
    d.flushPending();
    // The header is copied byte for byte and only its date, count and index-behind bytes are
    // patched below.
    std::string head(static_cast<std::size_t>(d.header.headerLength), '\0');
    if (readAt(d.fd.get(), head.data(), head.size(), 0, d.path) != head.size()) {
        throw DatabaseError("Damaged table " + d.path + ": the header could not be read");
    }
    // The new file is locked before it takes the table's name, so no other run can slip in
    // between the rename and our hold on it.
    TempFile file(d.path);
    ByteLock newLock = ByteLock::tryAcquire(file.fd(), OpenLockOffset, ByteLock::Kind::Write);
    std::uint64_t at = head.size();
    std::uint32_t live = 0;
    std::string out;
    out.reserve(ScanBlockBytes + d.recordLength());
    // Records whose first byte is '*' are deleted and are left out. Output goes to disk whenever
    // the buffer reaches ScanBlockBytes, so memory stays near one block.
    d.scan(1, d.records, [&](std::uint32_t, const char* record) {
        if (record[0] != '*') {
            ++live;
            out.append(record, d.recordLength());
            if (out.size() >= ScanBlockBytes) {
                writeAt(file.fd(), out.data(), out.size(), at, file.target());
                at += out.size();
                out.clear();
            }
        }
    });
    out.push_back(EndOfFileMarker);
    writeAt(file.fd(), out.data(), out.size(), at, file.target());
    // The date and the new live count overwrite the header bytes from offset 1. For example, 10
    // records with 3 deleted give a count of 7.
    std::string stampAndCount = encodeDateAndCount(live);
    std::memcpy(head.data() + 1, stampAndCount.data(), stampAndCount.size());
    // The records move, so the index file is behind them until it is written anew.
    head[IndexBehindOffset] = d.tags.empty() ? 0 : 1;
    // The header is written last, after every record and the end marker, and the file is committed
    // only after that.
    writeAt(file.fd(), head.data(), head.size(), 0, file.target());
    file.commit();

    // The old lock is let go only now, and the packed file's descriptor and its already-held lock
    // take its place.
    d.openLock.release();
    d.fd = file.takeFd();
    d.openLock = std::move(newLock);
    d.readHeaderAndCount();
    d.loadAllRecords();
    d.rebuildVisible();
    d.settleCursor(0);
    if (!d.tags.empty()) {
        d.writeIndexFile();
    }
}

} // namespace dbase
