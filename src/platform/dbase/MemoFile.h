#pragma once

#include "platform/dbase/FileIo.h"

#include <cstdint>
#include <optional>
#include <string>

namespace dbase {

enum class MemoKind : unsigned char {
    DbaseIII, // .DBT of 512-byte blocks, each text ending at 0x1A
    DbaseIV,  // .DBT with its block size in its header; texts carry their length
    FoxPro,   // .FPT, sizes and lengths big-endian
};

// The memo file beside a table, read only and trusted in nothing: every block number and length
// is checked against the file's size before it is used. A memo that cannot be read gives
// nothing, and the first fault met is kept so the table can say so once.
class MemoFile {
public:
    // Opens the file and reads its header; a DatabaseError naming the file when either fails.
    MemoFile(const std::string& path, MemoKind kind);

    const std::string& path() const { return path_; }
    MemoKind kind() const { return kind_; }
    std::uint32_t blockSize() const { return blockSize_; }

    // The stored bytes of the text memo that begins at `block`; "" for block 0 (no memo) and
    // for memos that hold pictures or objects, nullopt when the memo cannot be read.
    std::optional<std::string> text(std::uint32_t block);

    // Keeps the first fault met in reading memos; later ones add nothing new for the user.
    void noteFault(const std::string& fault);
    const std::string& fault() const { return fault_; }

    // Far more than any memo a table of this kind holds; a longer one is taken for damage.
    static constexpr std::uint64_t MaxMemoBytes = std::uint64_t{64} << 20;

private:
    std::optional<std::string> unreadable(std::uint32_t block, const std::string& why);
    std::optional<std::string> dbaseText(std::uint64_t offset, std::uint32_t block);
    std::optional<std::string> foxProText(std::uint64_t offset, std::uint32_t block);
    std::string readUpTo(std::uint64_t offset, std::uint64_t length);

    std::string path_;
    MemoKind kind_;
    UniqueFd fd_;
    std::uint64_t size_ = 0;
    std::uint32_t blockSize_ = 512;
    std::string fault_;
};

} // namespace dbase
