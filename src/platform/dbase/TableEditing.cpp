/*
 * Carries a record through editing: insert and edit fill editBuffer, the setField calls encode
 * into it at each field's offset, and post writes it by appending or rewriting, then updates the
 * tags and the visible rows. Inside bulk work, post leaves the order updates in the lists that
 * finishBulk catches up. cancel drops the buffer without writing, and deleteRecord writes only the
 * deletion flag.
 */
#include "platform/dbase/TableImpl.h"

namespace dbase {

void Table::insert() {
    Impl& d = *impl_;
    d.requireWritable();
    // A modified edit in progress is posted before the buffer is replaced.
    d.leaveEditing(*this);
    d.editBuffer = d.blank;
    d.editRecNo = 0;
    d.modified = false;
    d.state = State::Insert;
}

void Table::edit() {
    Impl& d = *impl_;
    d.requireWritable();
    // Already editing or inserting: the buffer in hand is kept.
    if (d.state != State::Browse) {
        return;
    }
    if (d.currentRow() < 0) {
        throw DatabaseError("There is no record to edit.");
    }
    // Read afresh: another run may have changed the record since it was shown (none can while
    // the table is ours alone, and our own writes keep what was read ahead up to date).
    if (!d.exclusive) {
        d.invalidateReads();
    }
    // The whole record, deletion flag byte included.
    d.editBuffer.assign(d.recordBytes(d.cur), d.recordLength());
    d.editRecNo = d.cur;
    d.modified = false;
    d.state = State::Edit;
}

namespace {

FieldLayout& editableField(Table::Impl& d, int field) {
    if (d.state != Table::State::Edit && d.state != Table::State::Insert) {
        throw DatabaseError("Table is not in edit or insert mode.");
    }
    if (field < 0 || static_cast<std::size_t>(field) >= d.header.fields.size()) {
        // Field numbers are 0-based but the message is 1-based: field 5 is reported as number 6.
        throw DatabaseError("There is no field number " + std::to_string(field + 1) + ".");
    }
    return d.header.fields[static_cast<std::size_t>(field)];
}

} // namespace

void Table::setFieldText(int field, std::string_view text) {
    FieldLayout& layout = editableField(*impl_, field);
    encodeFieldText(layout.def, text, impl_->editBuffer.data() + layout.offset);
    // Marks the buffer so that leaveEditing posts it rather than dropping it.
    impl_->modified = true;
}

void Table::setFieldNumber(int field, std::optional<double> value) {
    FieldLayout& layout = editableField(*impl_, field);
    encodeFieldNumber(layout.def, value, impl_->editBuffer.data() + layout.offset);
    impl_->modified = true;
}

void Table::setFieldDate(int field, std::optional<Date> value) {
    FieldLayout& layout = editableField(*impl_, field);
    encodeFieldDate(layout.def, value, impl_->editBuffer.data() + layout.offset);
    impl_->modified = true;
}

void Table::post() {
    Impl& d = *impl_;
    d.requireWritable();
    if (d.state == State::Browse) {
        return;
    }
    if (d.state == State::Insert) {
        // A space in the flag byte marks the new record as live.
        d.editBuffer[0] = ' ';
        std::uint32_t recNo = d.appendRecord(d.editBuffer);
        d.records = recNo;
        d.deleted.push_back(0);
        bool shown = d.passes(d.editBuffer.data());
        for (auto& tag : d.tags) {
            tag->appendKey(d.editBuffer.data());
        }
        if (d.bulkDepth > 0) {
            d.pendingRecords.push_back(recNo);
            // bulkAppended holds what cancelBulk may take back.
            d.bulkAppended.push_back(recNo);
            if (shown) {
                d.pendingVisible.push_back(recNo);
            }
        } else {
            for (auto& tag : d.tags) {
                tag->insertSorted(recNo);
            }
            if (shown) {
                d.insertVisible(recNo);
            }
        }
        d.state = State::Browse;
        if (d.bulkDepth > 0) {
            // Placing the cursor would merge the orders on every post; it waits until asked.
            d.cur = recNo;
            d.rowGeneration = ~0ull;
            d.atBof = d.atEof = false;
            return;
        }
        d.settleCursor(recNo);
        return;
    }
    // The write starts past the flag byte, so posting an edit never changes whether a record is
    // deleted.
    std::uint32_t recNo = d.editRecNo;
    if (d.bulkDepth > 0) {
        // Noted before the write, so that even a write that failed half way is read again.
        d.bulkEdited.push_back(recNo);
        d.writeExisting(recNo, d.editBuffer.data() + 1, d.recordLength() - 1, 1);
        d.state = State::Browse; // the record keeps its row until the bulk work ends
        return;
    }
    d.writeExisting(recNo, d.editBuffer.data() + 1, d.recordLength() - 1, 1);
    // Erased before any key changes: lowerRow finds the row by the selected order, which still
    // compares the old key.
    d.eraseVisible(recNo);
    for (auto& tag : d.tags) {
        // A tag whose key is unchanged keeps its place.
        if (!tag->keyEquals(recNo, d.editBuffer.data())) {
            tag->eraseSorted(recNo);
            tag->replaceKey(recNo, d.editBuffer.data());
            tag->insertSorted(recNo);
        }
    }
    // A deleted record stays out of the rows even when it is edited.
    if (!d.deleted[recNo - 1] && d.passes(d.editBuffer.data())) {
        d.insertVisible(recNo);
    }
    d.state = State::Browse;
    d.settleCursor(recNo);
}

void Table::cancel() {
    Impl& d = *impl_;
    if (d.state == State::Edit || d.state == State::Insert) {
        d.state = State::Browse;
    }
}

void Table::deleteRecord() {
    Impl& d = *impl_;
    d.requireWritable();
    if (d.state == State::Insert) {
        // An insert is simply dropped, since nothing was written for it.
        cancel();
        return;
    }
    // An unposted edit is dropped, not posted, before the record is flagged.
    cancel();
    d.flushPending();
    int row = d.currentRow();
    if (row < 0) {
        throw DatabaseError("There is no record to delete.");
    }
    std::uint32_t recNo = d.cur;
    char flag = '*';
    d.writeExisting(recNo, &flag, 1, 0);
    // A record whose flag was already set is not counted twice.
    if (!d.deleted[recNo - 1]) {
        d.deleted[recNo - 1] = 1;
        ++d.deletedCount;
    }
    d.eraseVisible(recNo);
    if (d.visible.empty()) {
        d.settleCursor(0);
        return;
    }
    // The cursor keeps its row index and so lands on the next record; deleting row 9 of 10 leaves
    // 9 rows and moves the cursor to row 8.
    d.placeAt(std::min(static_cast<std::size_t>(row), d.visible.size() - 1));
}

} // namespace dbase
