/*
 * Reads memo texts from the memo file beside a table, one block number at a time. The constructor
 * opens the file read-only, records its size and settles the block size from the header for the
 * given kind. text turns a block number into a byte offset and passes it to the dBase or FoxPro
 * reader. Each read goes through readUpTo, which clips to the file size, and each bad block goes
 * through unreadable, which keeps only the first fault and yields nullopt.
 */
#include "platform/dbase/MemoFile.h"

#include "platform/dbase/ByteOrder.h"
#include "platform/dbase/DatabaseError.h"

#include <algorithm>
#include <fcntl.h>

namespace dbase {

namespace {

constexpr std::uint32_t DbaseIIIBlockSize = 512;
constexpr char DbaseIIIEnd = 0x1A;
constexpr char DbaseIVTextEnd = 0x1F;
// A block that begins with this marker carries its length. A block without it is read up to the
// dBase III end mark, even in a dBase IV file.
constexpr std::string_view DbaseIVMarker("\xFF\xFF\x08\x00", 4);
constexpr std::uint32_t FoxProTextBlock = 1; // the others hold pictures and objects
constexpr std::size_t BlockHeaderSize = 8;

} // namespace

MemoFile::MemoFile(const std::string& path, MemoKind kind) : path_(path), kind_(kind) {
    fd_ = openFile(path, O_RDONLY);
    size_ = fileSize(fd_.get(), path);
    // Zeroed so a short file leaves no stray bytes; got says how much was really read, and each
    // kind checks its fields lie within it.
    unsigned char head[24] = {};
    const std::size_t got = readAt(fd_.get(), head, sizeof head, 0, path);
    const auto damagedHeader = [&] {
        return DatabaseError("Damaged memo file " + path + ": it is shorter than its header");
    };
    switch (kind) {
    case MemoKind::DbaseIII:
        blockSize_ = DbaseIIIBlockSize;
        break;
    case MemoKind::DbaseIV:
        if (got < sizeof head) {
            throw damagedHeader();
        }
        blockSize_ = bytes::le16(head + 20);
        // A stored size of 0 falls back to 512 rather than putting every block at offset 0.
        blockSize_ = blockSize_ == 0 ? DbaseIIIBlockSize : blockSize_;
        break;
    case MemoKind::FoxPro:
        if (got < 8) {
            throw damagedHeader();
        }
        // A block size of 0 means space is given out byte by byte.
        blockSize_ = std::max<std::uint32_t>(1, bytes::be16(head + 6));
        break;
    }
}

void MemoFile::noteFault(const std::string& fault) {
    if (fault_.empty()) {
        fault_ = fault;
    }
}

std::optional<std::string> MemoFile::unreadable(std::uint32_t block, const std::string& why) {
    noteFault("the memo at block " + std::to_string(block) + " " + why);
    return std::nullopt;
}

std::string MemoFile::readUpTo(std::uint64_t offset, std::uint64_t length) {
    // The inner min keeps size_ - offset from wrapping when offset lies past the end. Example:
    // size 1000, offset 990 and length 512 give a 10-byte buffer.
    std::string got(static_cast<std::size_t>(std::min(length, size_ - std::min(offset, size_))),
                    '\0');
    got.resize(readAt(fd_.get(), got.data(), got.size(), offset, path_));
    return got;
}

std::optional<std::string> MemoFile::text(std::uint32_t block) {
    if (block == 0) {
        return std::string();
    }
    // Computed in 64 bits, since a 32-bit block times a 16-bit block size can pass 32 bits. Block
    // 3 of 512-byte blocks starts at byte 1536.
    const std::uint64_t offset = std::uint64_t{block} * blockSize_;
    if (offset >= size_) {
        return unreadable(block, "lies beyond the end of the file");
    }
    return kind_ == MemoKind::FoxPro ? foxProText(offset, block) : dbaseText(offset, block);
}

std::optional<std::string> MemoFile::dbaseText(std::uint64_t offset, std::uint32_t block) {
    const std::string head = readUpTo(offset, BlockHeaderSize);
    if (head.size() == BlockHeaderSize && head.starts_with(DbaseIVMarker)) {
        // The length counts the eight bytes of the block's own header.
        const std::uint32_t length =
            bytes::le32(reinterpret_cast<const unsigned char*>(head.data()) + 4);
        // A length under eight cannot cover its own header, and the subtraction below would wrap.
        if (length < BlockHeaderSize) {
            return unreadable(block, "has a length of " + std::to_string(length));
        }
        if (offset + length > size_ || length > MaxMemoBytes) {
            return unreadable(block, "runs past the end of the file");
        }
        std::string text = readUpTo(offset + BlockHeaderSize, length - BlockHeaderSize);
        // The text is cut at the first end mark inside the stated length; when find gives npos,
        // min keeps the whole text.
        text.resize(std::min(text.size(), text.find(DbaseIVTextEnd)));
        return text;
    }
    // A text without a length ends at its end mark, read block by block.
    std::string text;
    // Steps in 512-byte chunks whatever the header's block size, since only the end mark bounds
    // the text.
    for (std::uint64_t at = offset; at < size_; at += DbaseIIIBlockSize) {
        const std::string chunk = readUpTo(at, DbaseIIIBlockSize);
        const std::size_t end = chunk.find(DbaseIIIEnd);
        text.append(chunk, 0, std::min(end, chunk.size()));
        if (end != std::string::npos) {
            return text;
        }
        // Checked after each chunk, so the text may pass the limit by up to one chunk before it is
        // refused.
        if (text.size() > MaxMemoBytes) {
            return unreadable(block, "has no end");
        }
    }
    return text;
}

std::optional<std::string> MemoFile::foxProText(std::uint64_t offset, std::uint32_t block) {
    const std::string head = readUpTo(offset, BlockHeaderSize);
    if (head.size() < BlockHeaderSize) {
        return unreadable(block, "runs past the end of the file");
    }
    const auto* raw = reinterpret_cast<const unsigned char*>(head.data());
    const std::uint32_t type = bytes::be32(raw);
    const std::uint32_t length = bytes::be32(raw + 4);
    if (offset + BlockHeaderSize + length > size_ || length > MaxMemoBytes) {
        return unreadable(block, "runs past the end of the file");
    }
    // Blocks that are not text give an empty string, not nullopt, so they are not recorded as
    // faults.
    if (type != FoxProTextBlock) {
        return std::string();
    }
    return readUpTo(offset + BlockHeaderSize, length);
}

} // namespace dbase
