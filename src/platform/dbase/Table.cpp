/*
 * Table is a thin front that forwards every call to its Impl, which holds the configuration, the
 * open file and the record order. The configuration setters refuse an open table, while fields(),
 * info() and toUtf8() refuse a closed one, so a table is configured, then opened, then read.
 * setIndexName is the one setter that also works while open: it swaps the selected order and
 * rebuilds the visible rows around the current record. create() writes a new empty table file on
 * its own, with no Impl involved.
 */
#include "platform/dbase/TableImpl.h"

namespace dbase {

Table::Table() : impl_(std::make_unique<Impl>()) {}

Table::~Table() {
    try {
        impl_->close();
    } catch (...) {
        // A destructor cannot report; close() explicitly to see the error.
    }
}

void Table::setDatabaseName(const std::string& folder) {
    // requireClosed refuses an open table, so the folder cannot change under an open file. The
    // other setters below follow the same rule.
    impl_->requireClosed();
    impl_->folder = folder;
}
const std::string& Table::databaseName() const {
    return impl_->folder;
}
void Table::setTableName(const std::string& name) {
    impl_->requireClosed();
    impl_->tableName = name;
}
const std::string& Table::tableName() const {
    return impl_->tableName;
}
void Table::setExclusive(bool exclusive) {
    impl_->requireClosed();
    impl_->exclusive = exclusive;
}
bool Table::exclusive() const {
    return impl_->exclusive;
}
void Table::setReadOnly(bool readOnly) {
    impl_->requireClosed();
    impl_->readOnly = readOnly;
}
bool Table::readOnly() const {
    return impl_->readOnly;
}

void Table::setIndexName(const std::string& tag) {
    Impl& d = *impl_;
    // While closed the name is only kept for the next open, and no check is made that the tag
    // exists.
    if (!d.isOpen) {
        d.indexName = tag;
        return;
    }
    d.leaveEditing(*this);
    // The tag is looked up before indexName is stored, so a tag that is refused leaves the name as
    // it was.
    TagOrder* wanted = d.tagToSelect(tag);
    d.indexName = tag;
    // The same tag, or record order again, only updates the stored name and leaves the rows
    // untouched.
    if (wanted == d.selected) {
        return;
    }
    d.flushPending();
    // One mark per physical record, where record number n is at index n - 1. This keeps which
    // records are visible while their order is rebuilt.
    std::vector<std::uint8_t> shown(d.records, 0);
    for (std::uint32_t recNo : d.visible) {
        shown[recNo - 1] = 1;
    }
    // The current record is saved before the reorder so that settleCursor can look for it again in
    // the new order.
    std::uint32_t keep = d.cur;
    d.selected = wanted;
    d.reorderVisible(shown);
    d.settleCursor(keep);
}
const std::string& Table::indexName() const {
    return impl_->indexName;
}

void Table::defineTagAtOpen(const std::string& name, const std::string& expression) {
    impl_->requireClosed();
    impl_->tagToDefine = Impl::TagDefinition{name, expression};
}

std::string Table::path() const {
    return impl_->isOpen ? impl_->path : resolveTablePath(impl_->folder, impl_->tableName);
}
std::string Table::indexPath() const {
    return impl_->isOpen ? impl_->mdxPath : resolveIndexPath(path());
}

void Table::open() {
    impl_->open();
}
void Table::close() {
    impl_->close();
}
bool Table::isOpen() const {
    return impl_->isOpen;
}
Table::State Table::state() const {
    return impl_->state;
}

TableInfo Table::info() const {
    Impl& d = *impl_;
    d.requireOpen();
    // The header is read afresh from the file rather than taken from the copy held since open.
    unsigned char head[FileHeaderSize];
    if (readAt(d.fd.get(), head, sizeof head, 0, d.path) != sizeof head) {
        throw DatabaseError("Damaged table " + d.path + ": the header could not be read");
    }
    TableInfo info;
    info.version = head[0];
    // Byte 1 counts years after 1900.
    info.lastUpdate = Date{1900 + head[1], head[2], head[3]};
    // A little-endian 32-bit count in bytes 4 to 7: the bytes 0A 01 00 00 give 266. It is reported
    // as stored and may differ from physicalRecords.
    info.headerRecordCount =
        static_cast<std::uint32_t>(head[4]) | (static_cast<std::uint32_t>(head[5]) << 8) |
        (static_cast<std::uint32_t>(head[6]) << 16) | (static_cast<std::uint32_t>(head[7]) << 24);
    // Pending work is flushed before the record and deletion counts are taken.
    d.flushPending();
    info.physicalRecords = d.records;
    info.deletedRecords = d.deletedCount;
    info.headerLength = d.header.headerLength;
    info.recordLength = d.header.recordLength;
    info.languageDriver = head[29];
    info.productionIndexFlag = head[MdxFlagOffset] == 1;
    info.readOnlyFormat = d.header.readOnlyFormat;
    info.plainRecords = d.plainRecords();
    info.codePage = d.codePageNote;
    info.memoFile = d.memo ? d.memo->path() : std::string();
    info.warnings = d.warnings();
    info.repairNote = d.countNote;
    if (!d.repairsMade.empty()) {
        info.repairNote += (info.repairNote.empty() ? "" : " ") + d.repairsMade;
    }
    return info;
}

void Table::create(const std::string& path, const std::vector<FieldDef>& fields) {
    // A header that cannot be encoded is refused before any file is looked at.
    std::string header = encodeNewHeader(fields);
    // Replacing a table that someone has open would pull it from under them.
    if (fileExists(path)) {
        // Another run is detected only by whether a write lock on the open-lock byte would
        // conflict.
        UniqueFd existing = openFile(path, O_RDONLY);
        if (ByteLock::wouldConflict(existing.get(), OpenLockOffset, ByteLock::Kind::Write)) {
            throw DatabaseError("Table is busy. " + path);
        }
    }
    TempFile file(path);
    // The new file holds the open-lock byte until create returns, so no other run opens it half
    // written.
    ByteLock hold = ByteLock::tryAcquire(file.fd(), OpenLockOffset, ByteLock::Kind::Write);
    // The end-of-file marker follows the header directly: the table has no records.
    header.push_back(EndOfFileMarker);
    writeAt(file.fd(), header.data(), header.size(), 0, file.target());
    file.commit();
    std::string index = resolveIndexPath(path);
    // An index left beside the new table would describe the old table's records, so it is removed
    // and the folder is synced.
    if (fileExists(index)) {
        if (::unlink(index.c_str()) != 0) {
            throw DatabaseError("Cannot remove the old index " + index);
        }
        syncFolderOf(index);
    }
}

const std::vector<FieldLayout>& Table::fields() const {
    impl_->requireOpen();
    return impl_->header.fields;
}
int Table::fieldCount() const {
    return static_cast<int>(fields().size());
}
int Table::fieldIndex(std::string_view name) const {
    const auto& list = fields();
    // The first match in field order wins.
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (text::equalsIgnoringAsciiCase(list[i].def.name, name)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::string Table::toUtf8(std::string_view stored) const {
    impl_->requireOpen();
    // The code page is known only once the table is open.
    return impl_->format.codePage.toUtf8(stored);
}

} // namespace dbase
