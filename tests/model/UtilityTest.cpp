/*
 * Checks the model's text and file helpers. Numbers are formatted in plain and US comma-grouped
 * forms across sign, rounding, width and decimal cases, and the formatters and padders share a
 * 255-character cap. Spaces are trimmed, text is padded and characters repeated. Whole files are
 * copied in a fresh temporary folder per test, checking the target bytes, the false return for
 * paths that cannot be opened, and the InOutError raised on a failed read that leaves the old
 * target untouched.
 */
#include "model/Utility.h"
#include "model/FileCopy.h"
#include "model/NumberText.h"
#include "model/SettingsStore.h"
#include "support/FileText.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

using testsupport::Slurp;
using testsupport::Spit;

// One row: the value formatted at this minimum width and decimal count, with the expected plain
// and US texts.
struct NumberCase {
    double value;
    int width;
    int decimals;
    const char* plain;
    const char* us;
};

class NumberText : public ::testing::TestWithParam<NumberCase> {};

// Each case goes through both formatters, so they must agree on rounding and padding and differ
// only in grouping.
TEST_P(NumberText, WritesPlainAndUsForms) {
    const NumberCase& c = GetParam();
    EXPECT_EQ(model::PlainNumberText(c.value, c.width, c.decimals), c.plain);
    EXPECT_EQ(model::USNumberText(c.value, c.width, c.decimals), c.us);
}

// The width counts the commas: 1234 at width 8 with one decimal is "  1234.0" plain but " 1,234.0"
// US. Halves round away from zero (2.5 to 3, -2.5 to -3), -0.001 at two decimals loses its minus
// sign, and a width smaller than the text never cuts it.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberText,
    ::testing::Values(NumberCase{-123.45, 1, 2, "-123.45", "-123.45"},
                      NumberCase{-123456.78, 1, 2, "-123456.78", "-123,456.78"},
                      NumberCase{999, 1, 0, "999", "999"}, NumberCase{1000, 1, 0, "1000", "1,000"},
                      NumberCase{5, 4, 0, "   5", "   5"},
                      NumberCase{1234567.891, 1, 2, "1234567.89", "1,234,567.89"},
                      NumberCase{-1000000, 1, 0, "-1000000", "-1,000,000"},
                      NumberCase{1234, 8, 1, "  1234.0", " 1,234.0"},
                      NumberCase{1234, 3, 0, "1234", "1,234"}, NumberCase{0, 1, 2, "0.00", "0.00"},
                      NumberCase{2.5, 1, 0, "3", "3"}, NumberCase{-2.5, 1, 0, "-3", "-3"},
                      NumberCase{2.675, 1, 2, "2.68", "2.68"},
                      NumberCase{999.995, 1, 2, "1000.00", "1,000.00"},
                      NumberCase{-0.001, 1, 2, "0.00", "0.00"},
                      NumberCase{0.1, 1, 20, "0.10000000000000000000", "0.10000000000000000000"},
                      NumberCase{2147483647, 1, 0, "2147483647", "2,147,483,647"},
                      NumberCase{-2147483648.0, 1, 0, "-2147483648", "-2,147,483,648"}));

// A huge value, a width of 1000 and 400 decimals are all cut to 255 characters, while a negative
// width and decimal count give the bare integer.
TEST(NumberTextLimits, StaysWithin255Characters) {
    EXPECT_EQ(model::PlainNumberText(1e300, 1, 0).size(), 255u);
    EXPECT_EQ(model::USNumberText(1, 1000, 0).size(), 255u);
    EXPECT_EQ(model::PlainNumberText(1, 1, 400).size(), 255u);
    EXPECT_EQ(model::PlainNumberText(1, -5, -2), "1");
}

TEST(TextHelpers, TrimPadAndRepeat) {
    EXPECT_EQ(model::TrimSpaces("  a  b  "), "a  b");
    EXPECT_EQ(model::TrimSpaces("\ta \t"), "\ta \t") << "only code 32 is a space";
    EXPECT_EQ(model::TrimSpaces("    "), "");
    EXPECT_EQ(model::PadRight("ab", 4), "ab  ");
    EXPECT_EQ(model::PadLeft("ab", 4), "  ab");
    // Padding never shortens: a target at or below the length, or a negative one, returns the text
    // unchanged.
    EXPECT_EQ(model::PadRight("abcdef", 3), "abcdef");
    EXPECT_EQ(model::PadLeft("abcdef", -1), "abcdef");
    EXPECT_EQ(model::PadRight("ab", 1000).size(), 255u);
    EXPECT_EQ(model::RepeatChar('-', 3), "---");
    EXPECT_EQ(model::RepeatChar('-', 0), "");
    // A count of zero or below gives an empty string rather than failing.
    EXPECT_EQ(model::RepeatChar('-', -4), "");
    EXPECT_EQ(model::RepeatChar('=', 1000), std::string(255, '='));
    EXPECT_EQ(model::YesNoText(true) + model::YesNoText(false), "YesNo");
}

// temp_ is declared before dir_ so it exists when dir_ is initialised from its path, and Path
// joins a file name onto that folder.
class CopyWholeFileTest : public ::testing::Test {
protected:
    std::string Path(const char* name) const { return (dir_ / name).string(); }
    testsupport::TempFolder temp_{
        "pnhold-copy", testsupport::TempFolderOptions().homeIn("home").configIn("config")};
    fs::path dir_{temp_.path()};
};

TEST_F(CopyWholeFileTest, CopiesEveryByteOverAnyOldTarget) {
    std::string bytes;
    // 4113 bytes: two runs of 2048 and 17 more, and since 7 and 256 share no factor, every byte
    // value, zero included, appears.
    for (int i = 0; i < 2048 * 2 + 17; ++i)
        bytes += static_cast<char>(i * 7);
    // Binary of odd length, exactly 2048 bytes, and empty, each copied over a target longer than
    // some of them, so leftover old bytes would show.
    for (const std::string& content : {bytes, std::string(2048, 'x'), std::string()}) {
        Spit(Path("SOURCE.DBF"), content);
        Spit(Path("TARGET.DBF"), "old and longer than some of the sources");
        ASSERT_TRUE(model::CopyWholeFile(Path("SOURCE.DBF"), Path("TARGET.DBF")));
        EXPECT_EQ(Slurp(Path("TARGET.DBF")), content);
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2)
        << "no temporary file is left behind";
}

TEST_F(CopyWholeFileTest, FalseWhenSourceOrTargetCannotBeOpened) {
    Spit(Path("SOURCE.DBF"), "data");
    Spit(Path("LOCKED.DBF"), "keep");
    // A read-only target, so opening it for writing fails.
    chmod(Path("LOCKED.DBF").c_str(), 0444);
    fs::create_directory(dir_ / "FOLDER");
    // In turn: a missing source, a folder as source, a target in a missing folder, a folder as
    // target and a read-only target each give false, and none creates T.DBF.
    EXPECT_FALSE(model::CopyWholeFile(Path("ABSENT.DBF"), Path("T.DBF")));
    EXPECT_FALSE(model::CopyWholeFile(Path("FOLDER"), Path("T.DBF")));
    EXPECT_FALSE(model::CopyWholeFile(Path("SOURCE.DBF"), Path("missing/T.DBF")));
    EXPECT_FALSE(model::CopyWholeFile(Path("SOURCE.DBF"), Path("FOLDER")));
    EXPECT_FALSE(model::CopyWholeFile(Path("SOURCE.DBF"), Path("LOCKED.DBF")));
    EXPECT_FALSE(fs::exists(Path("T.DBF")));
    EXPECT_EQ(Slurp(Path("LOCKED.DBF")), "keep");
}

TEST_F(CopyWholeFileTest, ReadErrorAfterOpeningIsRaisedAndTheOldTargetKept) {
    // The process's own memory file opens but fails to read at offset 0.
    Spit(Path("TARGET.DBF"), "previous backup");
    try {
        model::CopyWholeFile("/proc/self/mem", Path("TARGET.DBF"));
        FAIL() << "a failed read was reported as a copy";
    } catch (const model::InOutError& error) {
        // The message names the path in quotes and adds the system error text.
        EXPECT_EQ(std::string(error.what()), "Cannot read \"/proc/self/mem\": Input/output error.");
    }
    EXPECT_EQ(Slurp(Path("TARGET.DBF")), "previous backup");
    // Only TARGET.DBF remains, so the failed copy left no temporary file.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

} // namespace
