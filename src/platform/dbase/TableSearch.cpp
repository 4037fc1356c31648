// Searching the records: criteria as the table's filter, counts and the forward search, each
// one read of the file in large blocks.
#include "platform/dbase/TableImpl.h"

namespace dbase {

namespace {

// The first row from `from` on whose record passes `test`.
template <typename Test> int findFrom(Table::Impl& d, std::size_t from, Test test) {
    // A result of -1 means no row. Rows are positions in d.visible, which holds record numbers.
    if (from >= d.visible.size()) {
        return -1;
    }
    const auto rowOf = [&d](std::vector<std::uint32_t>::const_iterator at) {
        return static_cast<int>(at - d.visible.begin());
    };
    // Without `selected`, the lower_bound below relies on visible being in ascending record-number
    // order.
    if (!d.selected) {
        // In record order the rows follow the file, so the read stops at the first hit.
        const auto rows = d.visible.cbegin() + static_cast<std::ptrdiff_t>(from);
        int found = -1;
        d.scanUntil(*rows, d.records, [&](std::uint32_t recNo, const char* record) {
            if (!test(record)) {
                return false;
            }
            // Searching from `rows` onward checks that the record is still a visible row at or
            // after `from`. A passing record not in the list lets the scan continue.
            const auto at = std::lower_bound(rows, d.visible.cend(), recNo);
            if (at == d.visible.cend() || *at != recNo) {
                return false; // deleted or filtered out
            }
            found = rowOf(at);
            return true;
        });
        return found;
    }
    // Here rows need not follow the file, so the whole file is read once into one flag per record
    // number (index 0 unused), and the rows are then walked in their own order. Records whose
    // first byte is '*' never count. For example, visible {7,3,5}, from 1 and hits on records 3
    // and 7 give row 1.
    std::vector<std::uint8_t> hit(static_cast<std::size_t>(d.records) + 1, 0);
    d.scan(1, d.records, [&](std::uint32_t recNo, const char* record) {
        hit[recNo] = record[0] != '*' && test(record);
    });
    const auto at = std::find_if(d.visible.cbegin() + static_cast<std::ptrdiff_t>(from),
                                 d.visible.cend(), [&](std::uint32_t recNo) { return hit[recNo]; });
    return at == d.visible.cend() ? -1 : rowOf(at);
}

// The search starts just after `row`, or at the first row when `row` is negative. The current edit
// is left and pending writes are flushed first, so the scan reads the records as changed.
template <typename Test> int findAfter(Table& table, Table::Impl& d, int row, Test test) {
    d.requireOpen();
    d.leaveEditing(table);
    d.flushPending();
    return findFrom(d, row < 0 ? 0 : static_cast<std::size_t>(row) + 1, test);
}

} // namespace

// Once the table is open, the criteria are compiled before anything is changed. If compiling
// throws, the old filter, criteria and rows stay as they were.
void Table::setCriteria(SearchCriteria criteria) {
    Impl& d = *impl_;
    if (!d.isOpen) {
        d.filter = {};
        d.criteria = std::move(criteria);
        return;
    }
    RecordMatcher compiled(criteria, d.header.fields, d.format);
    d.leaveEditing(*this);
    d.filter = {};
    d.criteria = std::move(criteria);
    d.matcher = std::move(compiled);
    // The current record number is kept so the cursor is settled from it after the rows are
    // rebuilt.
    std::uint32_t keep = d.cur;
    d.rebuildVisible();
    d.settleCursor(keep);
}

RecordMatcher Table::compile(const SearchCriteria& criteria) const {
    impl_->requireOpen();
    return RecordMatcher(criteria, impl_->header.fields, impl_->format);
}

// Each record in the file is counted if it passes both the table's own test (passes) and the
// matcher. The row list and any starting row play no part.
std::uint64_t Table::countMatching(const RecordMatcher& matcher) {
    Impl& d = *impl_;
    d.requireOpen();
    d.leaveEditing(*this);
    std::uint64_t hits = 0;
    d.scan(1, d.records, [&](std::uint32_t, const char* record) {
        hits += d.passes(record) && matcher.matches(record);
    });
    return hits;
}

int Table::findNext(int row, const RecordMatcher& matcher) {
    return findAfter(*this, *impl_, row,
                     [&matcher](const char* record) { return matcher.matches(record); });
}

int Table::findNext(int row, const Filter& test) {
    const Impl& d = *impl_;
    return findAfter(*this, *impl_, row, [&](const char* record) {
        // The filter sees each record through a RecordView over the table's field layouts and
        // record format.
        return test(RecordView(record, &d.header.fields, &d.format));
    });
}

} // namespace dbase
