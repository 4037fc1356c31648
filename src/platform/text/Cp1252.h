#pragma once

#include <string>
#include <string_view>

// Table texts are single-byte Windows-1252; file names, messages, the command line and the
// windows speak UTF-8. This is the one table between the two.
namespace text {

// The UTF-8 form of one Windows-1252 byte (1 to 3 bytes). The five bytes the code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the C1 control points of the same number,
// so that every byte survives a round trip.
struct Utf8Char {
    char bytes[3];
    unsigned char length;
};
const Utf8Char& utf8FromCp1252(unsigned char byte);

std::string utf8FromCp1252(std::string_view cp1252);

// A character Windows-1252 cannot hold, and each malformed stretch of UTF-8, becomes '?'.
// `lossless` (when given) tells whether every character made it through unchanged.
std::string cp1252FromUtf8(std::string_view utf8, bool* lossless = nullptr);

// The same conversion, telling how many characters became '?' (a '?' of the text itself is not
// counted), for callers that report what a conversion could not keep.
struct Cp1252Text {
    std::string text;
    std::size_t replaced = 0;
};
Cp1252Text cp1252CountingReplacements(std::string_view utf8);

} // namespace text
