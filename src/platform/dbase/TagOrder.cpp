/*
 * Holds one index tag's keys in memory along with record numbers ordered by those keys. Each key
 * is evaluated from a raw record into a fixed-width arena slot, padded with blanks. appendKey must
 * follow record order, because slot i belongs to record i+1. sortAll builds sorted_ with a prefix
 * radix sort. After that, merge, resort, insertSorted and eraseSorted keep it current, all using
 * the order defined by before. updateKey and replaceKey change arena keys without touching
 * sorted_.
 */
#include "platform/dbase/TagOrder.h"

#include <algorithm>
#include <cstring>

namespace dbase {

// The info's expression, key type and key length are overwritten from the expression, so the info
// passed in need not carry them.
TagOrder::TagOrder(MdxTagInfo info, KeyExpression expression)
    : info_(std::move(info)), expression_(std::move(expression)),
      keyLength_(expression_.keyLength()) {
    info_.expression = expression_.text();
    info_.keyType = expression_.keyType();
    info_.keyLength = keyLength_;
}

void TagOrder::reserve(std::size_t records) {
    // This reserves room for `records` keys of keyLength_ bytes each. It only saves reallocation.
    arena_.reserve(records * static_cast<std::size_t>(keyLength_));
    sorted_.reserve(records);
}

void TagOrder::clear() {
    arena_.clear();
    sorted_.clear();
    keyCount_ = 0;
}

void TagOrder::appendKey(const char* record) {
    expression_.evaluate(record, scratch_);
    // Shorter keys are blank-padded and longer ones cut, so every slot has one width. For example,
    // with keyLength 6, "AB" is stored as "AB    ".
    scratch_.resize(static_cast<std::size_t>(keyLength_), ' ');
    arena_.insert(arena_.end(), scratch_.begin(), scratch_.end());
    ++keyCount_;
}

void TagOrder::replaceKey(std::uint32_t recNo, const char* record) {
    expression_.evaluate(record, scratch_);
    scratch_.resize(static_cast<std::size_t>(keyLength_), ' ');
    // recNo must lie in 1..keyCount, since it addresses slot recNo-1 directly.
    std::memcpy(arena_.data() + static_cast<std::size_t>(recNo - 1) * keyLength_, scratch_.data(),
                scratch_.size());
}

bool TagOrder::keyEquals(std::uint32_t recNo, const char* record) {
    expression_.evaluate(record, scratch_);
    scratch_.resize(static_cast<std::size_t>(keyLength_), ' ');
    // The fresh key is left in scratch_, and updateKey copies it from there without evaluating the
    // expression a second time.
    return std::memcmp(key(recNo), scratch_.data(), scratch_.size()) == 0;
}

bool TagOrder::updateKey(std::uint32_t recNo, const char* record) {
    if (keyEquals(recNo, record)) {
        return false;
    }
    std::memcpy(arena_.data() + static_cast<std::size_t>(recNo - 1) * keyLength_, scratch_.data(),
                scratch_.size());
    return true;
}

bool TagOrder::before(std::uint32_t a, std::uint32_t b) const {
    int c = std::memcmp(key(a), key(b), static_cast<std::size_t>(keyLength_));
    if (info_.descending) {
        c = -c;
    }
    // Equal keys are ordered by ascending record number, even in a descending tag. The order is
    // therefore strict and never ties two distinct records.
    return c < 0 || (c == 0 && a < b);
}

// Eight key bytes as one big-endian number, so comparing numbers compares bytes; a
// descending tag inverts them.
std::uint64_t TagOrder::prefixAt(std::uint32_t recNo, int level) const {
    // level 0 covers key bytes 0-7 and level 1 covers bytes 8-15. Bytes past the key read as 0.
    // For example, with keyLength 10, level 1 packs bytes 8 and 9 followed by six zero bytes.
    const auto* k = reinterpret_cast<const unsigned char*>(key(recNo));
    std::uint64_t value = 0;
    for (int i = 0; i < 8; ++i) {
        int at = level * 8 + i;
        value = (value << 8) | (at < keyLength_ ? k[at] : 0);
    }
    return info_.descending ? ~value : value;
}

namespace {

// A stable sort by the 64-bit prefix: byte-wise radix passes, skipping the bytes every entry
// shares (the blank tails of padded keys), so equal prefixes keep their record order.
template <typename Entry> void radixByPrefix(Entry* begin, Entry* end, Entry* scratch) {
    auto n = static_cast<std::size_t>(end - begin);
    // Small ranges use a comparison sort on (prefix, recNo), which gives the same order as the
    // stable radix passes.
    if (n < 64) {
        std::sort(begin, end, [](const Entry& a, const Entry& b) {
            return a.prefix != b.prefix ? a.prefix < b.prefix : a.recNo < b.recNo;
        });
        return;
    }
    // One pass over the entries fills the counts for all eight byte positions.
    std::size_t counts[8][256] = {};
    for (const Entry* e = begin; e != end; ++e) {
        for (int b = 0; b < 8; ++b) {
            ++counts[b][(e->prefix >> (8 * b)) & 0xFF];
        }
    }
    Entry* from = begin;
    Entry* to = scratch;
    // Passes run from the lowest byte of the prefix (the last key byte of the group) upward. Each
    // pass is stable, so the final order is by full prefix with earlier order kept among equals.
    for (int b = 0; b < 8; ++b) {
        std::size_t* count = counts[b];
        // A pass is skipped when the first entry's byte bucket holds all n entries, meaning every
        // entry shares that byte.
        if (count[(begin->prefix >> (8 * b)) & 0xFF] == n) {
            continue;
        }
        std::size_t offsets[256];
        std::size_t total = 0;
        for (int v = 0; v < 256; ++v) {
            offsets[v] = total;
            total += count[v];
        }
        for (const Entry* e = from; e != from + n; ++e) {
            to[offsets[(e->prefix >> (8 * b)) & 0xFF]++] = *e;
        }
        // The buffers alternate after each pass. After an odd number of passes the result sits in
        // scratch and is copied back below.
        std::swap(from, to);
    }
    if (from != begin) {
        std::copy(from, from + n, begin);
    }
}

} // namespace

// Sorts by eight key bytes at a time and refines only runs that tie, so most of the work is
// on a small, contiguous array instead of the arena.
void TagOrder::sortEntries(Entry* begin, Entry* end, Entry* scratch, int level) const {
    radixByPrefix(begin, end, scratch);
    // Refining stops once this level's bytes reach the key's end. For example, keyLength 10 stops
    // after level 1.
    if ((level + 1) * 8 >= keyLength_) {
        return;
    }
    for (Entry* run = begin; run != end;) {
        Entry* stop = run + 1;
        while (stop != end && stop->prefix == run->prefix) {
            ++stop;
        }
        // Only runs of two or more equal prefixes are refined with the next eight bytes. The
        // scratch slice is offset to match the run's position in the range.
        if (stop - run > 1) {
            for (Entry* e = run; e != stop; ++e) {
                e->prefix = prefixAt(e->recNo, level + 1);
            }
            sortEntries(run, stop, scratch + (run - begin), level + 1);
        }
        run = stop;
    }
}

void TagOrder::sortAll() {
    // Entries start in record order, and the stable passes keep equal keys that way, which matches
    // the tie-break in before.
    std::vector<Entry> entries(keyCount_);
    for (std::size_t i = 0; i < keyCount_; ++i) {
        auto recNo = static_cast<std::uint32_t>(i + 1);
        entries[i] = Entry{prefixAt(recNo, 0), recNo};
    }
    std::vector<Entry> scratch(keyCount_);
    sortEntries(entries.data(), entries.data() + entries.size(), scratch.data(), 0);
    scratch = {};
    sorted_.resize(keyCount_);
    for (std::size_t i = 0; i < keyCount_; ++i) {
        sorted_[i] = entries[i].recNo;
    }
}

void TagOrder::merge(std::vector<std::uint32_t> recNos) {
    // recNos must not already be in sorted_, or they would appear twice. Their keys must already
    // be in the arena.
    auto less = [this](std::uint32_t a, std::uint32_t b) { return before(a, b); };
    std::sort(recNos.begin(), recNos.end(), less);
    auto middle = static_cast<std::ptrdiff_t>(sorted_.size());
    sorted_.insert(sorted_.end(), recNos.begin(), recNos.end());
    std::inplace_merge(sorted_.begin(), sorted_.begin() + middle, sorted_.end(), less);
}

void TagOrder::resort(const std::vector<std::uint32_t>& changed,
                      const std::vector<std::uint32_t>& appended) {
    // With no changed keys, the existing order stays valid and appended records are just merged
    // in.
    if (changed.empty()) {
        if (!appended.empty()) {
            merge(appended);
        }
        return;
    }
    // For example, with 1000 keys, 100 changed plus 30 appended gives 130, which exceeds 125, so
    // everything is sorted again.
    if (changed.size() + appended.size() > keyCount_ / 8) {
        sortAll();
        return;
    }
    // The flags, indexed by record number, drop a record listed in both lists to one entry. They
    // also mark what to pull out of sorted_. Appended records not yet there simply match nothing.
    std::vector<std::uint8_t> placing(keyCount_ + 1, 0);
    std::vector<std::uint32_t> recNos;
    for (const auto* list : {&changed, &appended}) {
        for (std::uint32_t recNo : *list) {
            if (!placing[recNo]) {
                placing[recNo] = 1;
                recNos.push_back(recNo);
            }
        }
    }
    std::erase_if(sorted_, [&placing](std::uint32_t recNo) { return placing[recNo] != 0; });
    merge(std::move(recNos));
}

void TagOrder::dropRecordsAfter(std::uint32_t records) {
    // Otherwise the arena shrinks to `records` slots, and higher record numbers leave sorted_.
    if (records >= keyCount_) {
        return;
    }
    keyCount_ = records;
    arena_.resize(keyCount_ * static_cast<std::size_t>(keyLength_));
    std::erase_if(sorted_, [records](std::uint32_t recNo) { return recNo > records; });
}

void TagOrder::insertSorted(std::uint32_t recNo) {
    // Because before never ties distinct records, upper_bound finds the one position this record
    // belongs in. Its key must already be in the arena.
    auto at = std::upper_bound(sorted_.begin(), sorted_.end(), recNo,
                               [this](std::uint32_t a, std::uint32_t b) { return before(a, b); });
    sorted_.insert(at, recNo);
}

void TagOrder::eraseSorted(std::uint32_t recNo) {
    // The binary search uses the record's current arena key, so this must run before that key
    // changes. Otherwise the record may not be found, and nothing is erased.
    auto at = std::lower_bound(sorted_.begin(), sorted_.end(), recNo,
                               [this](std::uint32_t a, std::uint32_t b) { return before(a, b); });
    if (at != sorted_.end() && *at == recNo) {
        sorted_.erase(at);
    }
}

} // namespace dbase
