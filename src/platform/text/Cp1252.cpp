/*
 * Converts text both ways between Windows-1252 and UTF-8. Byte to UTF-8 uses a 256-entry table
 * built at compile time: bytes 0x80 to 0x9F take their code points from HighBlock, and every other
 * byte is the code point of the same value. UTF-8 to Windows-1252 reads one code point at a time
 * with a strict decoder, looks up its byte, and writes '?' where there is none, counting each
 * replacement. cp1252FromUtf8 wraps the counting form and reports only whether anything was
 * replaced.
 */
#include "platform/text/Cp1252.h"

#include <array>
#include <utility>

namespace text {
namespace {

// Code points of the bytes 0x80 to 0x9F.
constexpr std::array<char32_t, 32> HighBlock = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr char32_t codePointOf(unsigned char byte) {
    // Outside the 0x80 to 0x9F block a byte is its own code point: 0xE9 gives U+00E9, while 0x80
    // gives U+20AC from the table.
    return (byte >= 0x80 && byte < 0xA0) ? HighBlock[byte - 0x80] : byte;
}

// Three bytes are enough because no code point here reaches U+10000; the largest is U+2122. For
// example, U+20AC encodes as E2 82 AC.
constexpr Utf8Char encodeUtf8(char32_t c) {
    Utf8Char out{};
    if (c < 0x80) {
        out.bytes[0] = static_cast<char>(c);
        out.length = 1;
    } else if (c < 0x800) {
        out.bytes[0] = static_cast<char>(0xC0 | (c >> 6));
        out.bytes[1] = static_cast<char>(0x80 | (c & 0x3F));
        out.length = 2;
    } else {
        out.bytes[0] = static_cast<char>(0xE0 | (c >> 12));
        out.bytes[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out.bytes[2] = static_cast<char>(0x80 | (c & 0x3F));
        out.length = 3;
    }
    return out;
}

// Computed at compile time, so utf8FromCp1252 needs no setup and does no work beyond a lookup.
constexpr std::array<Utf8Char, 256> Utf8Table = [] {
    std::array<Utf8Char, 256> table{};
    for (int byte = 0; byte < 256; ++byte) {
        table[byte] = encodeUtf8(codePointOf(static_cast<unsigned char>(byte)));
    }
    return table;
}();

// The byte for a code point, or -1 when the code page has none.
int cp1252ByteFor(char32_t c) {
    // ASCII and 0xA0 to 0xFF map to themselves. A C1 point maps only if it appears in HighBlock,
    // so U+0081 finds index 1 and gives 0x81, while U+0080 finds nothing and gives -1.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        return static_cast<int>(c);
    }
    for (std::size_t i = 0; i < HighBlock.size(); ++i) {
        if (HighBlock[i] == c) {
            return static_cast<int>(0x80 + i);
        }
    }
    return -1;
}

constexpr char32_t Malformed = 0xFFFFFFFF;

// Decodes the sequence at s[i] and moves i past it. A malformed stretch gives Malformed and
// moves past its longest valid beginning only, so the byte that broke it starts afresh.
char32_t nextCodePoint(std::string_view s, std::size_t& i) {
    // The caller guarantees i < s.size(); past this point i has already moved past the lead byte.
    const auto lead = static_cast<unsigned char>(s[i++]);
    if (lead < 0x80) {
        return lead;
    }
    int extra = 0;
    char32_t c = 0;
    // The second byte's range rules out overlong forms, surrogates and points past U+10FFFF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1;
        c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2;
        c = lead & 0x0F;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3;
        c = lead & 0x07;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        // Bytes 0x80 to 0xC1 and 0xF5 to 0xFF cannot begin a sequence. Only the lead byte is
        // consumed, so each such byte becomes one Malformed.
        return Malformed;
    }
    for (int k = 0; k < extra; ++k) {
        if (i >= s.size()) {
            // A sequence cut off by the end of the text is Malformed, and i stays at the end.
            return Malformed;
        }
        const auto b = static_cast<unsigned char>(s[i]);
        if (b < low || b > high) {
            // The bad byte is not consumed and is read again as a lead byte. For example, ED A0 80
            // stops at A0, and A0 and 80 then each give a Malformed of their own: three '?' in
            // all.
            return Malformed;
        }
        c = (c << 6) | (b & 0x3F);
        // Only the second byte has a narrowed range; every later byte may be any continuation
        // byte.
        low = 0x80;
        high = 0xBF;
        ++i;
    }
    return c;
}

} // namespace

const Utf8Char& utf8FromCp1252(unsigned char byte) {
    return Utf8Table[byte];
}

std::string utf8FromCp1252(std::string_view cp1252) {
    std::string out;
    out.reserve(cp1252.size());
    for (const char ch : cp1252) {
        const Utf8Char& u = Utf8Table[static_cast<unsigned char>(ch)];
        out.append(u.bytes, u.length);
    }
    return out;
}

Cp1252Text cp1252CountingReplacements(std::string_view utf8) {
    Cp1252Text out;
    out.text.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t c = nextCodePoint(utf8, i);
        // A malformed stretch and an unmappable character both become a single '?' and are counted
        // once.
        const int byte = c == Malformed ? -1 : cp1252ByteFor(c);
        if (byte < 0) {
            out.text.push_back('?');
            ++out.replaced;
        } else {
            out.text.push_back(static_cast<char>(byte));
        }
    }
    return out;
}

std::string cp1252FromUtf8(std::string_view utf8, bool* lossless) {
    Cp1252Text converted = cp1252CountingReplacements(utf8);
    // lossless may be null; the conversion still runs and only the report is skipped.
    if (lossless) {
        *lossless = converted.replaced == 0;
    }
    return std::move(converted.text);
}

} // namespace text
