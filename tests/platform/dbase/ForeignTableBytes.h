#pragma once

// Tables and memo files as other programs write them, put together byte by byte from the format
// descriptions, so that no test depends on a sample file from elsewhere.

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace foreign {

inline std::string littleEndian(std::uint64_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
    return out;
}

inline std::string bigEndian(std::uint64_t value, int bytes) {
    std::string out;
    for (int i = bytes - 1; i >= 0; --i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
    return out;
}

inline std::string leftAligned(std::string text, std::size_t width, char pad = ' ') {
    text.resize(width, pad);
    return text;
}

inline std::string rightAligned(const std::string& text, std::size_t width) {
    return std::string(width - text.size(), ' ') + text;
}

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
inline std::int64_t daysSince1970(int year, int month, int day) {
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146'097 + dayOfEra - 719'468;
}

// Visual FoxPro's T: the Julian day and the milliseconds of the day, both little-endian.
inline std::string julianDateTime(int year, int month, int day, std::uint32_t millisecond) {
    return littleEndian(static_cast<std::uint64_t>(daysSince1970(year, month, day) + 2'440'588),
                        4) +
           littleEndian(millisecond, 4);
}

// Level 7 keeps numbers sortable as bytes: big-endian, positive ones with the sign bit set,
// negative ones with every bit inverted.
inline std::string level7Integer(std::int32_t value) {
    return bigEndian(static_cast<std::uint32_t>(value) ^ 0x8000'0000u, 4);
}

inline std::string level7Double(double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const std::uint64_t sign = std::uint64_t{1} << 63;
    return bigEndian((bits & sign) ? ~bits : bits | sign, 8);
}

// Level 7's @: milliseconds from the start of day 1, which is 0001-01-01.
inline std::string level7Timestamp(int year, int month, int day, std::int64_t millisecond) {
    const std::int64_t dayNumber = daysSince1970(year, month, day) - daysSince1970(1, 1, 1) + 1;
    return level7Double(static_cast<double>(dayNumber * 86'400'000 + millisecond));
}

struct Field {
    std::string name{};
    char type = 'C';
    int length = 0;
    int decimals = 0;
    std::uint8_t flags = 0; // Visual FoxPro: 0x02 nullable
};

struct TableSpec {
    std::uint8_t version = 0x03;
    std::uint8_t languageDriver = 0x57;
    std::vector<Field> fields{};
    std::vector<std::string> records{}; // each record's field bytes, after its deletion flag
    std::string terminator = "\r";      // "\n" as some writers have it, "" for none
    std::size_t afterTerminator = 0;    // Visual FoxPro's 263-byte backlink, inside the header
};

inline bool level7(std::uint8_t version) {
    return version == 0x04 || version == 0x8C;
}

inline std::string tableBytes(const TableSpec& spec) {
    const bool seven = level7(spec.version);
    const std::size_t headSize = seven ? 68 : 32;
    const std::size_t descriptorSize = seven ? 48 : 32;
    const std::size_t nameSize = seven ? 32 : 11;
    const std::size_t typeAt = seven ? 32 : 11;
    const std::size_t lengthAt = seven ? 33 : 16;
    std::string descriptors;
    std::uint32_t offset = 1;
    for (const Field& f : spec.fields) {
        std::string d(descriptorSize, '\0');
        d.replace(0, std::min(f.name.size(), nameSize), f.name.substr(0, nameSize));
        d[typeAt] = f.type;
        d[lengthAt] = static_cast<char>(f.length & 0xFF);
        // Wide character fields keep the high byte of their length in the decimal byte.
        d[lengthAt + 1] = static_cast<char>(f.type == 'C' ? f.length >> 8 : f.decimals);
        if (!seven) {
            d.replace(12, 4, littleEndian(offset, 4));
            d[18] = static_cast<char>(f.flags);
        }
        descriptors += d;
        offset += static_cast<std::uint32_t>(f.length);
    }
    const std::size_t headerLength =
        headSize + descriptors.size() + spec.terminator.size() + spec.afterTerminator;
    std::string head(headSize, '\0');
    head[0] = static_cast<char>(spec.version);
    head[1] = 124; // 2024-01-02
    head[2] = 1;
    head[3] = 2;
    head.replace(4, 4, littleEndian(spec.records.size(), 4));
    head.replace(8, 2, littleEndian(headerLength, 2));
    head.replace(10, 2, littleEndian(offset, 2));
    head[29] = static_cast<char>(spec.languageDriver);
    std::string bytes =
        head + descriptors + spec.terminator + std::string(spec.afterTerminator, '\0');
    for (const std::string& record : spec.records) {
        bytes += ' ' + record;
    }
    return bytes + '\x1A';
}

// A memo file and the block at which each of its memos begins.
struct MemoBytes {
    std::string file;
    std::vector<std::uint32_t> blocks;
};

// dBase III: 512-byte blocks, block 0 the header, each text ending at 0x1A 0x1A.
inline MemoBytes dbaseIIIMemo(const std::vector<std::string>& texts) {
    MemoBytes memo{std::string(512, '\0'), {}};
    memo.file[16] = 0x03;
    for (const std::string& text : texts) {
        memo.blocks.push_back(static_cast<std::uint32_t>(memo.file.size() / 512));
        std::string block = text + "\x1A\x1A";
        block.resize((block.size() + 511) / 512 * 512, '\0');
        memo.file += block;
    }
    memo.file.replace(0, 4, littleEndian(memo.file.size() / 512, 4));
    return memo;
}

// dBase IV: the block size in the header; each memo starts FF FF 08 00 and its length, which
// counts those eight bytes.
inline MemoBytes dbaseIVMemo(const std::vector<std::string>& texts, std::uint16_t blockSize) {
    MemoBytes memo{std::string(blockSize, '\0'), {}};
    memo.file.replace(20, 2, littleEndian(blockSize, 2));
    for (const std::string& text : texts) {
        memo.blocks.push_back(static_cast<std::uint32_t>(memo.file.size() / blockSize));
        std::string block =
            std::string("\xFF\xFF\x08\x00", 4) + littleEndian(text.size() + 8, 4) + text;
        block.resize((block.size() + blockSize - 1) / blockSize * blockSize, '\0');
        memo.file += block;
    }
    memo.file.replace(0, 4, littleEndian(memo.file.size() / blockSize, 4));
    return memo;
}

struct FoxProEntry {
    std::uint32_t type; // 0 picture, 1 text, 2 object
    std::string data;
};

// FoxPro: a 512-byte header with the block size big-endian at byte 6; each memo starts with its
// type and length, big-endian.
inline MemoBytes foxProMemo(const std::vector<FoxProEntry>& entries, std::uint16_t blockSize) {
    MemoBytes memo{std::string(512, '\0'), {}};
    memo.file.replace(6, 2, bigEndian(blockSize, 2));
    for (const FoxProEntry& entry : entries) {
        memo.blocks.push_back(static_cast<std::uint32_t>(memo.file.size() / blockSize));
        std::string block = bigEndian(entry.type, 4) + bigEndian(entry.data.size(), 4) + entry.data;
        block.resize((block.size() + blockSize - 1) / blockSize * blockSize, '\0');
        memo.file += block;
    }
    memo.file.replace(0, 4, bigEndian(memo.file.size() / blockSize, 4));
    return memo;
}

} // namespace foreign
