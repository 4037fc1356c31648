/*
 * Writes a complete multiple-index file from keys that arrive already sorted. writeMdx first
 * validates the tags, then plans each tag's B-tree with shapeTree, which hands out page numbers in
 * file order. That way the header, the tag table and each tag header can name pages before any are
 * written. It then streams the file header, and for each tag its header block, leaves and branch
 * levels bottom up, through SafeOutput. SafeOutput buffers into a temporary file and renames it
 * over the target only on commit. TagWriter checks key order as the leaves go out and makes branch
 * separators from the last key under each child.
 */
#include "platform/dbase/MdxFile.h"

#include "platform/dbase/DatabaseError.h"
#include "platform/dbase/KeyEncoding.h"
#include "platform/dbase/MdxLayout.h"
#include "platform/fileio/FileIo.h"
#include "platform/fileio/TempFile.h"
#include "platform/text/AsciiCase.h"
#include "platform/text/Cp1252.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <ctime>
#include <limits>
#include <string_view>
#include <system_error>

namespace dbase {
namespace {

using namespace mdx;

// The expression and filter areas each keep one byte for the ending NUL that readMdxDirectory
// looks for.
constexpr std::size_t kMaxExpression = kTagExpressionEnd - kTagExpression - 1;
constexpr std::size_t kMaxFilter = kBlock - kTagFilter - 1;
constexpr int kMaxCharacterKey = 100;

// The shape of one tag's tree: the leaves split the keys evenly, every branch level splits the
// level below evenly, so no node is left with a single child.
struct TreeShape {
    std::size_t maxKeys = 0;
    std::size_t item = 0;
    // levels[0] are the leaves; bounds[i]..bounds[i+1] are the keys (or children) of node i.
    std::vector<std::vector<std::size_t>> levels;
    std::vector<std::uint32_t> firstPage; // page of node 0 of each level
    std::uint32_t headerPage = 0;
    std::uint64_t nodeCount = 0;

    std::size_t nodesAt(std::size_t level) const { return levels[level].size() - 1; }
    std::uint32_t pageOf(std::size_t level, std::size_t node) const {
        return firstPage[level] + static_cast<std::uint32_t>(node) * kPagesPerBlock;
    }
    std::uint32_t rootPage() const { return pageOf(levels.size() - 1, 0); }
};

// Bound i is floor(items * i / parts), so part sizes differ by at most one: 10 items in 3 parts
// give bounds 0, 3, 6, 10. The 128-bit product keeps items * i from overflowing.
std::vector<std::size_t> splitEvenly(std::size_t items, std::size_t parts) {
    std::vector<std::size_t> bounds(parts + 1);
    for (std::size_t i = 0; i <= parts; ++i)
        bounds[i] = static_cast<std::size_t>(static_cast<unsigned __int128>(items) * i / parts);
    return bounds;
}

TreeShape shapeTree(std::size_t keyCount, std::size_t keyLength, std::uint64_t& nextPage) {
    TreeShape shape;
    shape.item = itemLength(keyLength);
    shape.maxKeys = maxKeysPerNode(keyLength);
    // Leaves are ceil(keyCount / maxKeys), but at least one, so a tag with no keys still gets a
    // leaf that is also its root.
    const std::size_t leaves =
        std::max<std::size_t>(1, (keyCount + shape.maxKeys - 1) / shape.maxKeys);
    shape.levels.push_back(splitEvenly(keyCount, leaves));
    // A branch holds maxKeys separators and so maxKeys + 1 children, and levels are added until
    // one node is left. With maxKeys 10 and 250 keys: 25 leaves, then 3 branches, then 1 root.
    while (shape.nodesAt(shape.levels.size() - 1) > 1) {
        const std::size_t children = shape.nodesAt(shape.levels.size() - 1);
        const std::size_t fanOut = shape.maxKeys + 1;
        shape.levels.push_back(splitEvenly(children, (children + fanOut - 1) / fanOut));
    }
    // Pages are given in the order TagWriter writes: the header block, every leaf, then each
    // branch level up to the root. nextPage carries on into the next tag.
    shape.headerPage = static_cast<std::uint32_t>(nextPage);
    nextPage += kPagesPerBlock;
    for (std::size_t level = 0; level < shape.levels.size(); ++level) {
        shape.firstPage.push_back(static_cast<std::uint32_t>(nextPage));
        nextPage += std::uint64_t{kPagesPerBlock} * shape.nodesAt(level);
        shape.nodeCount += shape.nodesAt(level);
    }
    // Page numbers are stored in 32 bits, so a plan beyond that is refused before anything is
    // written.
    if (nextPage > std::numeric_limits<std::uint32_t>::max())
        throw DatabaseError("Too many index keys for one index file.");
    return shape;
}

void putDate(unsigned char* p, const std::tm& t) {
    // tm_year counts from 1900, so the year byte holds years since 1900.
    p[0] = static_cast<unsigned char>(t.tm_year);
    p[1] = static_cast<unsigned char>(t.tm_mon + 1);
    p[2] = static_cast<unsigned char>(t.tm_mday);
}

// True when the expression is only letters, digits and underscores; the result sets the tag
// header's bare-field byte.
bool isBareFieldName(const std::string& expression) {
    return !expression.empty() && std::all_of(expression.begin(), expression.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               c == '_';
    });
}

// Numeric and date keys arrive in the order-preserving encoding of key expressions. The file
// holds dates as the Julian day in a little-endian double (blank as day 0). Numbers are kept
// the same way, blank as minus infinity, so both orders match the tree.
void putKey(unsigned char* out, const MdxTagInfo& info, const char* key) {
    if (info.keyType == 'C') {
        std::memcpy(out, key, static_cast<std::size_t>(info.keyLength));
        return;
    }
    const auto value = keycode::decodeOrdered(key);
    const double stored = value                 ? *value
                          : info.keyType == 'D' ? 0.0
                                                : -std::numeric_limits<double>::infinity();
    // The double's bits go out low byte first, whatever the host's byte order is.
    const auto bits = std::bit_cast<std::uint64_t>(stored);
    for (int i = 0; i < 8; ++i)
        out[i] = static_cast<unsigned char>(bits >> (8 * i));
}

void validate(const std::vector<MdxTagKeys>& tags) {
    if (tags.empty())
        throw DatabaseError("An index file needs at least one tag.");
    if (tags.size() > kMaxTags)
        throw DatabaseError("An index file holds at most 47 tags.");
    std::vector<std::string> names;
    for (const auto& tag : tags) {
        const MdxTagInfo& info = tag.info;
        // Names are compared upper case, so "Name" and "NAME" count as the same tag; the name must
        // be 1 to 10 bytes with no NUL.
        const std::string name = text::upperAscii(info.name);
        const std::string shown = text::utf8FromCp1252(name);
        if (name.empty() || name.size() > 10 || name.find('\0') != std::string::npos)
            throw DatabaseError("Invalid index tag name \"" + shown + "\".");
        if (std::find(names.begin(), names.end(), name) != names.end())
            throw DatabaseError("Index tag " + shown + " appears twice.");
        names.push_back(name);
        if (info.expression.empty() || info.expression.size() > kMaxExpression ||
            info.expression.find('\0') != std::string::npos)
            throw DatabaseError("The key expression of index tag " + shown + " cannot be stored.");
        if (info.filter.size() > kMaxFilter || info.filter.find('\0') != std::string::npos)
            throw DatabaseError("The filter of index tag " + shown + " cannot be stored.");
        // Character keys may be 1 to 100 bytes; numeric and date keys must be exactly the ordered
        // encoding's length, because they arrive in that encoding.
        const bool sized = info.keyType == 'C'
                               ? info.keyLength >= 1 && info.keyLength <= kMaxCharacterKey
                               : (info.keyType == 'N' || info.keyType == 'D') &&
                                     info.keyLength == keycode::kOrderedLength;
        if (!sized)
            throw DatabaseError("Index tag " + shown + " has an unsupported key type or length.");
        // A tag with keys needs an entry accessor; a tag with count 0 may lack one.
        if (tag.count > 0 && !tag.entry)
            throw DatabaseError("Index tag " + shown + " has no keys to write.");
    }
}

// A file written beside its target and renamed over it only when it is complete and synced.
class SafeOutput {
public:
    // The function-try-block turns a failure to create the temporary file into a DatabaseError
    // that names the target.
    explicit SafeOutput(const std::string& target) try : file_(target) {
        file_.setMode(fileio::newFileMode());
        buffer_.reserve(kBuffer);
    } catch (const std::system_error& error) {
        fail(target, error);
    }
    SafeOutput(const SafeOutput&) = delete;
    SafeOutput& operator=(const SafeOutput&) = delete;

    void append(const unsigned char* data, std::size_t size) {
        buffer_.insert(buffer_.end(), data, data + size);
        // Bytes go to the file in chunks of about kBuffer, so memory stays bounded however large
        // the trees are.
        if (buffer_.size() >= kBuffer)
            flush();
    }

    // The steps run in this order: flush what is left, sync the data, close, rename over the
    // target, then sync the folder. A failure before the rename leaves the target as it was.
    void commit() {
        flush();
        try {
            file_.sync();
            file_.close();
            file_.replaceTarget();
        } catch (const std::system_error& error) {
            fail(file_.target(), error);
        }
        fileio::syncFolderOfIfPossible(file_.target());
    }

private:
    static constexpr std::size_t kBuffer = 1 << 20;

    [[noreturn]] static void fail(const std::string& target, const std::system_error& error) {
        throw DatabaseError("Cannot write index file " + target + ": " +
                            std::strerror(error.code().value()));
    }

    void flush() {
        try {
            fileio::writeAll(
                file_.fd(),
                std::string_view(reinterpret_cast<const char*>(buffer_.data()), buffer_.size()),
                file_.path());
        } catch (const std::system_error& error) {
            fail(file_.target(), error);
        }
        buffer_.clear();
    }

    fileio::TempFile file_;
    std::vector<unsigned char> buffer_;
};

class TagWriter {
public:
    TagWriter(const MdxTagKeys& tag, const TreeShape& shape, const std::tm& today)
        : tag_(tag), info_(tag.info), shape_(shape), today_(today),
          keyLength_(static_cast<std::size_t>(info_.keyLength)) {}

    // The write order must match shapeTree's page plan: the header, then the leaves left to right,
    // then the branch levels bottom up, each left to right.
    void write(SafeOutput& out) {
        writeHeader(out);
        for (std::size_t node = 0; node < shape_.nodesAt(0); ++node)
            writeLeaf(out, node);
        for (std::size_t level = 1; level < shape_.levels.size(); ++level)
            for (std::size_t node = 0; node < shape_.nodesAt(level); ++node)
                writeBranch(out, level, node);
    }

private:
    void writeHeader(SafeOutput& out) const {
        unsigned char block[kBlock] = {};
        put32(block + kTagRoot, shape_.rootPage());
        // The page count covers the tag's tree nodes; the header block is not counted.
        put32(block + kTagPages, static_cast<std::uint32_t>(shape_.nodeCount * kPagesPerBlock));
        block[kTagKeyFormat] =
            static_cast<unsigned char>(kFormatKey | (info_.descending ? kFormatDescending : 0) |
                                       (info_.unique ? kFormatUnique : 0));
        block[kTagKeyType] = static_cast<unsigned char>(info_.keyType);
        put16(block + kTagKeyLength, static_cast<std::uint32_t>(keyLength_));
        put16(block + kTagMaxKeys, static_cast<std::uint32_t>(shape_.maxKeys));
        put16(block + kTagSecondaryType, info_.keyType == 'D' ? 1 : 0);
        put16(block + kTagItemLength, static_cast<std::uint32_t>(shape_.item));
        block[kTagChangeCounter] = 1;
        block[kTagUnique] = info_.unique ? 1 : 0;
        std::memcpy(block + kTagExpression, info_.expression.data(), info_.expression.size());
        if (!info_.filter.empty()) {
            block[kTagHasFilter] = 1;
            std::memcpy(block + kTagFilter, info_.filter.data(), info_.filter.size());
        }
        block[kTagHasKeys] = tag_.count > 0 ? 1 : 0;
        put32(block + kTagLeftLeaf, shape_.pageOf(0, 0));
        // For a tag with one leaf, including an empty tag, the left and right leaf are the same
        // page.
        put32(block + kTagRightLeaf, shape_.pageOf(0, shape_.nodesAt(0) - 1));
        putDate(block + kTagDate, today_);
        block[kTagBareField] = isBareFieldName(info_.expression) ? 1 : 0;
        out.append(block, kBlock);
    }

    std::pair<const char*, std::uint32_t> entry(std::size_t i) const {
        // Each entry needs a key pointer and a nonzero record number; anything else stops the
        // write.
        const auto e = tag_.entry(i);
        if (!e.first || e.second == 0)
            throw DatabaseError("Index tag " + text::utf8FromCp1252(info_.name) +
                                " has an invalid key entry.");
        return e;
    }

    // The caller hands the keys in index order; a slip would give a tree that readers
    // search wrongly, so the order is checked as the leaves are written.
    void checkOrder(const char* key, std::uint32_t record) {
        if (havePrevious_) {
            // Keys are compared as raw bytes, and a descending tag flips the sign. Equal keys must
            // come with rising record numbers, so duplicates are accepted only in record order.
            int order = std::memcmp(previous_.data(), key, keyLength_);
            if (info_.descending)
                order = -order;
            if (order > 0 || (order == 0 && previousRecord_ >= record))
                throw DatabaseError("The keys of index tag " + text::utf8FromCp1252(info_.name) +
                                    " are not in index order.");
        }
        previous_.assign(key, keyLength_);
        previousRecord_ = record;
        havePrevious_ = true;
    }

    void writeLeaf(SafeOutput& out, std::size_t node) {
        unsigned char block[kBlock] = {};
        const auto& bounds = shape_.levels[0];
        // A leaf's first word is its key count; each item is a 4-byte record number followed by
        // the key, and the items are shape_.item apart.
        put32(block, static_cast<std::uint32_t>(bounds[node + 1] - bounds[node]));
        unsigned char* item = block + kNodeHeader;
        for (std::size_t i = bounds[node]; i < bounds[node + 1]; ++i, item += shape_.item) {
            const auto [key, record] = entry(i);
            checkOrder(key, record);
            put32(item, record);
            putKey(item + 4, info_, key);
        }
        out.append(block, kBlock); // the word after the last item stays 0: a leaf
    }

    // The highest key below node `node` of `level` is the last key of its last leaf.
    std::size_t lastKeyBelow(std::size_t level, std::size_t node) const {
        // At each level, bounds[node + 1] - 1 is the node's last child one level down. Following
        // it to level 0 reaches the last leaf, whose last key index is returned.
        while (level > 0) {
            node = shape_.levels[level][node + 1] - 1;
            --level;
        }
        return shape_.levels[0][node + 1] - 1;
    }

    void writeBranch(SafeOutput& out, std::size_t level, std::size_t node) const {
        unsigned char block[kBlock] = {};
        const auto& bounds = shape_.levels[level];
        const std::size_t first = bounds[node];
        // A branch with n + 1 children stores n items of child page plus separator, then the last
        // child's page alone, with no key.
        const std::size_t last = bounds[node + 1] - 1; // the trailing child
        put32(block, static_cast<std::uint32_t>(last - first));
        unsigned char* item = block + kNodeHeader;
        for (std::size_t child = first; child < last; ++child, item += shape_.item) {
            put32(item, shape_.pageOf(level - 1, child));
            // The separator is the highest key in that child's subtree, taken again from the
            // caller's entries.
            putKey(item + 4, info_, entry(lastKeyBelow(level - 1, child)).first);
        }
        put32(item, shape_.pageOf(level - 1, last));
        out.append(block, kBlock);
    }

    const MdxTagKeys& tag_;
    const MdxTagInfo& info_;
    const TreeShape& shape_;
    const std::tm& today_;
    std::size_t keyLength_;
    std::string previous_;
    std::uint32_t previousRecord_ = 0;
    bool havePrevious_ = false;
};

// Tag 1 is the root of a binary search tree over the names; each later tag is hung below it
// by name comparison. Links count tags from 1; 0 is none.
void linkNames(const std::vector<std::string>& names, std::vector<unsigned char>& table) {
    // Links are one-byte tag numbers counted from 1. The table is built in memory and copied into
    // the header afterwards.
    for (std::size_t j = 1; j < names.size(); ++j) {
        std::size_t node = 0;
        for (;;) {
            unsigned char* entry = &table[node * kTagEntry];
            // Names compare as std::string, byte by byte; equal names cannot occur because
            // validate refused duplicates.
            const std::size_t link = names[j] < names[node] ? kEntryLower : kEntryHigher;
            if (entry[link] == 0) {
                entry[link] = static_cast<unsigned char>(j + 1);
                table[j * kTagEntry + kEntryParent] = static_cast<unsigned char>(node + 1);
                break;
            }
            node = entry[link] - 1u;
        }
    }
}

} // namespace

void writeMdx(const std::string& path, const std::string& tableName,
              const std::vector<MdxTagKeys>& tags) {
    validate(tags);
    // Pages before kFirstFreePage hold the file header and tag table; the tag pages follow them.
    std::uint64_t nextPage = kFirstFreePage;
    std::vector<TreeShape> shapes;
    for (const auto& tag : tags)
        shapes.push_back(
            shapeTree(tag.count, static_cast<std::size_t>(tag.info.keyLength), nextPage));

    // One local date stamps the file's created and updated fields and every tag header.
    const std::time_t now = std::time(nullptr);
    std::tm today{};
    localtime_r(&now, &today);

    std::vector<unsigned char> head(kFirstFreePage * kPage, 0);
    head[kVersion] = 2;
    putDate(&head[kCreated], today);
    // The table name is stored upper case and cut to kTableNameSize; the bytes after it stay zero.
    const std::string name = text::upperAscii(tableName).substr(0, kTableNameSize);
    std::memcpy(&head[kTableName], name.data(), name.size());
    put16(&head[kPagesPerBlockAt], kPagesPerBlock);
    put16(&head[kBlockSizeAt], kBlock);
    head[kProduction] = 1;
    head[kEntryCount] = kTagTableEntries;
    head[kEntryLength] = kTagEntry;
    put16(&head[kTagsInUse], static_cast<std::uint32_t>(tags.size()));
    // After all tags are planned, nextPage is the file's total page count; the free-page field is
    // 0.
    put32(&head[kPagesInFile], static_cast<std::uint32_t>(nextPage));
    put32(&head[kFreePage], 0);
    putDate(&head[kUpdated], today);

    std::vector<unsigned char> table(tags.size() * kTagEntry, 0);
    std::vector<std::string> names;
    for (std::size_t i = 0; i < tags.size(); ++i) {
        unsigned char* entry = &table[i * kTagEntry];
        names.push_back(text::upperAscii(tags[i].info.name));
        put32(entry + kEntryHeaderPage, shapes[i].headerPage);
        std::memcpy(entry + kEntryName, names.back().data(), names.back().size());
        // Each entry repeats the key type, so readMdxDirectory can take it from the table.
        entry[kEntryKeyFormat] = kFormatKey;
        entry[kEntryReserved19] = 0x02;
        entry[kEntryKeyType] = static_cast<unsigned char>(tags[i].info.keyType);
    }
    // Runs only after every name is collected, because each tag is inserted by comparing it with
    // earlier names.
    linkNames(names, table);
    std::copy(table.begin(), table.end(), head.begin() + kHeaderSize);

    // Output is opened only after validation and planning succeed, so their errors leave no
    // temporary file.
    SafeOutput out(path);
    out.append(head.data(), head.size());
    for (std::size_t i = 0; i < tags.size(); ++i)
        TagWriter(tags[i], shapes[i], today).write(out);
    out.commit();
}

} // namespace dbase
