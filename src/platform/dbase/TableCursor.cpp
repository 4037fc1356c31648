/*
 * Moves a cursor over visible, the record numbers that pass the filter, in the selected tag's
 * order: cur holds a record number, currentRow finds its row, and placeAt sets both along with the
 * end flags. Each move first leaves editing, which posts a modified edit, and several also flush
 * the appends still pending from bulk work so that the rows are complete.
 */
#include "platform/dbase/TableImpl.h"

namespace dbase {

// Counts visible rows, so deleted and filtered-out records are left out.
int Table::recordCount() const {
    if (!impl_->isOpen) {
        return 0;
    }
    impl_->flushPending();
    return static_cast<int>(impl_->visible.size());
}

void Table::first() {
    Impl& d = *impl_;
    d.requireOpen();
    d.leaveEditing(*this);
    d.settleCursor(0);
}

void Table::last() {
    Impl& d = *impl_;
    d.requireOpen();
    d.leaveEditing(*this);
    d.flushPending();
    if (d.visible.empty()) {
        d.settleCursor(0);
        return;
    }
    // placeAt clears both flags; eof is set after it, so last() reports the end at once.
    d.placeAt(d.visible.size() - 1);
    d.atEof = true;
}

void Table::next() {
    Impl& d = *impl_;
    d.requireOpen();
    d.leaveEditing(*this);
    int row = d.currentRow();
    // With no current row, both ends are reported.
    if (row < 0) {
        d.atBof = d.atEof = true;
        return;
    }
    // On the last row the cursor stays where it is and only eof is set.
    if (static_cast<std::size_t>(row) + 1 < d.visible.size()) {
        d.placeAt(static_cast<std::size_t>(row) + 1);
    } else {
        d.atEof = true;
    }
}

void Table::prior() {
    Impl& d = *impl_;
    d.requireOpen();
    d.leaveEditing(*this);
    int row = d.currentRow();
    if (row < 0) {
        d.atBof = d.atEof = true;
        return;
    }
    if (row > 0) {
        d.placeAt(static_cast<std::size_t>(row) - 1);
    } else {
        d.atBof = true;
    }
}

bool Table::eof() const {
    if (!impl_->isOpen) {
        return true;
    }
    impl_->flushPending();
    return impl_->atEof;
}
bool Table::bof() const {
    if (!impl_->isOpen) {
        return true;
    }
    impl_->flushPending();
    return impl_->atBof;
}
int Table::position() const {
    return impl_->isOpen ? impl_->currentRow() : -1;
}

void Table::moveTo(int row) {
    Impl& d = *impl_;
    d.requireOpen();
    d.leaveEditing(*this);
    d.flushPending();
    if (d.visible.empty()) {
        d.settleCursor(0);
        return;
    }
    auto last = static_cast<int>(d.visible.size()) - 1;
    // Out-of-range rows are clamped: -5 goes to row 0, and 99 with 10 rows goes to row 9.
    d.placeAt(static_cast<std::size_t>(std::clamp(row, 0, last)));
}

std::uint32_t Table::recNo() const {
    if (!impl_->isOpen) {
        return 0;
    }
    // An insert has no record number until it is posted.
    if (impl_->state == State::Insert) {
        return 0;
    }
    if (impl_->state == State::Edit) {
        return impl_->editRecNo;
    }
    return impl_->currentRow() < 0 ? 0 : impl_->cur;
}

// A bookmark is a record number, so it survives a change of order; 0 marks none.
Table::Bookmark Table::bookmark() const {
    return recNo();
}

bool Table::gotoBookmark(Bookmark mark) {
    Impl& d = *impl_;
    d.requireOpen();
    d.leaveEditing(*this);
    d.flushPending();
    if (mark == 0 || mark > d.records) {
        return false;
    }
    std::size_t row = d.lowerRow(mark);
    // Fails when the record is deleted or filtered out, since lowerRow then finds a different
    // record or none.
    if (row >= d.visible.size() || d.visible[row] != mark) {
        return false;
    }
    d.placeAt(row);
    return true;
}

RecordView Table::recordAt(int row) const {
    Impl& d = *impl_;
    d.requireOpen();
    d.flushPending();
    if (row < 0 || static_cast<std::size_t>(row) >= d.visible.size()) {
        throw DatabaseError("There is no row " + std::to_string(row) + ".");
    }
    return RecordView(d.recordBytes(d.visible[static_cast<std::size_t>(row)]), &d.header.fields,
                      &d.format);
}

RecordView Table::current() const {
    Impl& d = *impl_;
    d.requireOpen();
    // Unposted changes are seen through the edit buffer; with no row, a blank record is shown.
    if (d.state == State::Edit || d.state == State::Insert) {
        return RecordView(d.editBuffer.data(), &d.header.fields, &d.format);
    }
    if (d.currentRow() < 0) {
        return RecordView(d.blank.data(), &d.header.fields, &d.format);
    }
    return RecordView(d.recordBytes(d.cur), &d.header.fields, &d.format);
}

void Table::setFilter(Filter filter) {
    Impl& d = *impl_;
    if (d.isOpen) {
        d.leaveEditing(*this);
    }
    d.filter = std::move(filter);
    // A new filter drops any search criteria and their compiled matcher.
    d.criteria.reset();
    d.matcher.reset();
    if (d.isOpen) {
        std::uint32_t keep = d.cur;
        d.rebuildVisible();
        d.settleCursor(keep);
    }
}

bool Table::filtered() const {
    return impl_->filter || impl_->criteria;
}

void Table::refresh() {
    Impl& d = *impl_;
    d.requireOpen();
    d.leaveEditing(*this);
    std::uint32_t keep = d.cur;
    // With no foreign write the rows are only rebuilt; otherwise everything is read again.
    if (!d.othersWrote()) {
        d.rebuildVisible();
        d.settleCursor(keep);
        return;
    }
    d.catchUpWithOthers();
}

} // namespace dbase
