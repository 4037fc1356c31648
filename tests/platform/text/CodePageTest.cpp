#include "platform/text/CodePage.h"
#include "platform/text/Cp1252.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A few letters of each code page that tables from other countries arrive in, as those code
// pages store them.
TEST(CodePage, DecodesEachCodePageItsLettersToUtf8) {
    struct Case {
        const char* codePage;
        std::string stored;
        std::string utf8;
    };
    const Case cases[] = {
        {"CP1250", "\xA3\xF3\x64\x9F", "Łódź"},
        {"CP1251", "\xCF\xF0\xE8\xE2\xE5\xF2", "Привет"},
        {"CP1253", "\xC1\xE8\xDE\xED\xE1", "Αθήνα"},
        {"CP1254", "I\xFE\xFDk", "Işık"},
        {"CP1257", "R\xEEga", "Rīga"},
        {"CP437",
         "Gr\x94\xE1"
         "e",
         "Größe"},
        {"CP850", "Se\xA4or", "Señor"},
        {"CP852", "\x9D\xA2\x64\xAB", "Łódź"},
        {"CP866", "\x8F\xE0\xA8\xA2\xA5\xE2", "Привет"},
        {"CP932", "\x93\xFA\x96\x7B", "日本"},
        {"CP936", "\xD6\xD0\xCE\xC4", "中文"},
        {"CP949", "\xC7\xD1\xB1\xB9", "한국"},
        {"CP950", "\xA5\x78\xC6\x57", "台灣"},
        {"UTF-8", "caf\xC3\xA9", "café"},
    };
    for (const Case& c : cases) {
        const std::optional<text::CodePage> codePage = text::CodePage::named(c.codePage);
        if (!codePage) {
            ADD_FAILURE() << c.codePage << " is not installed";
            continue;
        }
        EXPECT_EQ(codePage->name(), c.codePage);
        EXPECT_FALSE(codePage->isWindows1252());
        EXPECT_EQ(codePage->toUtf8(c.stored), c.utf8) << c.codePage;
        EXPECT_EQ(codePage->toUtf8("plain ASCII, 1-2"), "plain ASCII, 1-2") << c.codePage;
    }
}

// Damage must show, and must not swallow the text after it.
TEST(CodePage, BytesTheCodePageLacksBecomeReplacementCharacters) {
    struct Case {
        const char* codePage;
        std::string stored;
        std::string utf8;
    };
    const Case cases[] = {
        {"UTF-8",
         "a\xFF"
         "b",
         "a\uFFFDb"},
        {"UTF-8", "ab\xC3", "ab\uFFFD"},         // cut off at the end
        {"CP932", "\x93 \x93\xFA", "\uFFFD 日"}, // a lead byte without its trail
        {"CP932", "x\x93", "x\uFFFD"},
        {"CP1253", "\xAA", "\uFFFD"}, // a byte the code page leaves undefined
    };
    for (const Case& c : cases) {
        const std::optional<text::CodePage> codePage = text::CodePage::named(c.codePage);
        ASSERT_TRUE(codePage) << c.codePage;
        EXPECT_EQ(codePage->toUtf8(c.stored), c.utf8) << c.codePage << " " << c.stored;
    }
}

TEST(CodePage, Windows1252NeedsNoIconvAndUnknownNamesAreRefused) {
    const text::CodePage own = text::CodePage::windows1252();
    EXPECT_TRUE(own.isWindows1252());
    EXPECT_EQ(own.toUtf8("caf\xE9 \x80"), "café €");
    EXPECT_EQ(own.toUtf8("\x81"), "\u0081"); // as the program's own table has it
    EXPECT_FALSE(text::CodePage::named("NO-SUCH-CODE-PAGE"));
}

} // namespace
