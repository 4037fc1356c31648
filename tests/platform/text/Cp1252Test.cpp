#include "platform/text/Cp1252.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string allBytes() {
    std::string bytes;
    for (int byte = 0; byte < 256; ++byte) {
        bytes.push_back(static_cast<char>(byte));
    }
    return bytes;
}

TEST(Cp1252, EveryByteSurvivesTheRoundTripThroughUtf8) {
    const std::string utf8 = text::utf8FromCp1252(allBytes());
    bool lossless = false;
    EXPECT_EQ(text::cp1252FromUtf8(utf8, &lossless), allBytes());
    EXPECT_TRUE(lossless);
    for (int byte = 0; byte < 256; ++byte) {
        const text::Utf8Char& one = text::utf8FromCp1252(static_cast<unsigned char>(byte));
        EXPECT_EQ(text::utf8FromCp1252(std::string(1, static_cast<char>(byte))),
                  std::string(one.bytes, one.length))
            << byte;
    }
}

TEST(Cp1252, BytesBecomeTheirCharacters) {
    struct Case {
        unsigned char byte;
        std::string utf8;
    };
    const Case cases[] = {
        {0x00, std::string(1, '\0')},
        {0x41, "A"},
        {0x7F, "\x7F"},
        {0x80, "\u20AC"},
        {0x81, "\u0081"}, // undefined: its C1 control point
        {0x8A, "\u0160"},
        {0x8D, "\u008D"},
        {0x8F, "\u008F"},
        {0x90, "\u0090"},
        {0x93, "\u201C"},
        {0x99, "\u2122"},
        {0x9D, "\u009D"},
        {0x9F, "\u0178"},
        {0xA0, "\u00A0"},
        {0xE9, "\u00E9"},
        {0xFF, "\u00FF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text::utf8FromCp1252(std::string(1, static_cast<char>(c.byte))), c.utf8)
            << std::hex << int(c.byte);
    }
}

TEST(Cp1252, CharactersOutsideTheCodePageBecomeOneQuestionMarkEach) {
    struct Case {
        const char* utf8;
        const char* cp1252;
    };
    const Case cases[] = {
        {"caf\u00E9 \u20AC5", "caf\xE9 \x80"
                              "5"},
        {"\u4E2D\u6587", "??"},
        {"a\U0001F600b", "a?b"}, // four bytes, one character
        {"\u0080", "?"},         // a C1 point whose byte holds the euro sign
        {"\u0100", "?"},
        {"\uFFFD", "?"},
    };
    for (const Case& c : cases) {
        bool lossless = true;
        EXPECT_EQ(text::cp1252FromUtf8(c.utf8, &lossless), c.cp1252) << c.utf8;
        EXPECT_EQ(lossless, std::string(c.cp1252).find('?') == std::string::npos) << c.utf8;
    }
}

TEST(Cp1252, MalformedUtf8BecomesQuestionMarksAndTheNextCharacterSurvives) {
    struct Case {
        std::string utf8;
        std::string cp1252;
    };
    const Case cases[] = {
        {"\x80x", "?x"},                 // a continuation byte with no lead
        {"\xE2\x82", "?"},               // cut short at the end
        {"\xE2\x82x\xC3\xA9", "?x\xE9"}, // cut short before more text
        {"\xC3\xC3\xA9", "?\xE9"},       // a lead where a continuation belongs
        {"\xC0\xAF", "??"},              // overlong
        {"\xE0\x80\x80", "???"},         // overlong in three bytes
        {"\xED\xA0\x80", "???"},         // a surrogate
        {"\xF4\x90\x80\x80", "????"},    // past U+10FFFF
        {"\xFE\xFF", "??"},              // bytes UTF-8 never uses
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const Case& c : cases) {
        bool lossless = true;
        EXPECT_EQ(text::cp1252FromUtf8(c.utf8, &lossless), c.cp1252);
        EXPECT_EQ(lossless, c.cp1252.find('?') == std::string::npos);
    }
}

// Import reports how many characters a table's text lost on its way in; a question mark that
// was in the text all along is not one of them.
TEST(Cp1252, ConversionCountsTheCharactersItReplaced) {
    struct Case {
        std::string utf8;
        std::string cp1252;
        std::size_t replaced;
    };
    const Case cases[] = {
        {"caf\u00E9?", "caf\xE9?", 0},
        {"\u041F\u0440\u0438 \u20AC", "??? \x80", 3},
        {"\xE2\x82x\U0001F600", "?x?", 2},
        {"", "", 0},
    };
    for (const Case& c : cases) {
        const text::Cp1252Text converted = text::cp1252CountingReplacements(c.utf8);
        EXPECT_EQ(converted.text, c.cp1252) << c.utf8;
        EXPECT_EQ(converted.replaced, c.replaced) << c.utf8;
    }
}

} // namespace
