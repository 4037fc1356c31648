#include "platform/text/AsciiCase.h"

#include <gtest/gtest.h>

namespace {

TEST(AsciiCase, OnlyTheLettersAToZChange) {
    EXPECT_EQ(text::upperAscii("az AZ 09 `{ @[ _"), "AZ AZ 09 `{ @[ _");
    // Windows-1252 letters stay as they are whatever the locale says about them.
    EXPECT_EQ(text::upperAscii("caf\xE9 \xFF\xE0\x9A"), "CAF\xE9 \xFF\xE0\x9A");
    EXPECT_EQ(text::upperAscii(std::string("a\0b", 3)), std::string("A\0B", 3));
    static_assert(text::upperAscii('q') == 'Q' && text::upperAscii('\xE9') == '\xE9');
}

TEST(AsciiCase, EqualityIgnoresOnlyTheCaseOfAToZ) {
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    };
    const Case cases[] = {
        {"Item", "ITEM", true},
        {"newindex", "NewIndex", true},
        {"", "", true},
        {"Item", "Items", false},
        {"caf\xE9", "CAF\xC9", false}, // é and É are not folded
        {"a`", "A@", false},
        {"{", "[", false}, // neighbours of the letters
        {"T.dbf", "T.DBF", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text::equalsIgnoringAsciiCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
        EXPECT_EQ(text::equalsIgnoringAsciiCase(c.b, c.a), c.equal) << c.b << " / " << c.a;
    }
}

} // namespace
