#pragma once

#include <cstdint>

// Integers as files of other programs store them, read byte by byte so that neither the
// machine's byte order nor the alignment of the bytes matters.
namespace dbase::bytes {

inline std::uint64_t littleEndian(const unsigned char* p, int count) {
    std::uint64_t value = 0;
    for (int i = count - 1; i >= 0; --i) {
        value = (value << 8) | p[i];
    }
    return value;
}

inline std::uint64_t bigEndian(const unsigned char* p, int count) {
    std::uint64_t value = 0;
    for (int i = 0; i < count; ++i) {
        value = (value << 8) | p[i];
    }
    return value;
}

inline std::uint16_t le16(const unsigned char* p) {
    return static_cast<std::uint16_t>(littleEndian(p, 2));
}
inline std::uint32_t le32(const unsigned char* p) {
    return static_cast<std::uint32_t>(littleEndian(p, 4));
}
inline std::uint64_t le64(const unsigned char* p) {
    return littleEndian(p, 8);
}
inline std::uint16_t be16(const unsigned char* p) {
    return static_cast<std::uint16_t>(bigEndian(p, 2));
}
inline std::uint32_t be32(const unsigned char* p) {
    return static_cast<std::uint32_t>(bigEndian(p, 4));
}
inline std::uint64_t be64(const unsigned char* p) {
    return bigEndian(p, 8);
}

} // namespace dbase::bytes
