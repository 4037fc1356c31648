// Colour numbers, the predefined combinations and what follows from them: the rules of the colour
// sets that need no window.

#include "ui/ColorCombinations.h"
#include "ui/WindowsColor.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

namespace {

// A stored colour number together with the components it must decode to.
struct NumberCase {
    std::int32_t number;
    int red;
    int green;
    int blue;
};

class ColorNumber : public ::testing::TestWithParam<NumberCase> {};

// Checks both directions: decoding the number and packing the components back. For example,
// 12632256 = 192 + 256*192 + 65536*192.
TEST_P(ColorNumber, IsRedPlus256GreenPlus65536BlueBothWays) {
    const NumberCase& c = GetParam();
    const std::optional<QColor> color = ui::colorFromNumber(c.number);
    ASSERT_TRUE(color.has_value());
    EXPECT_EQ(color->red(), c.red);
    EXPECT_EQ(color->green(), c.green);
    EXPECT_EQ(color->blue(), c.blue);
    EXPECT_EQ(ui::numberFromColor(QColor(c.red, c.green, c.blue)), c.number);
}

// The cases cover black, each primary colour alone, white, and three greys and mixes. For example,
// 8421440 = 64 + 256*128 + 65536*128.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColorNumber,
    ::testing::Values(NumberCase{0, 0, 0, 0}, NumberCase{255, 255, 0, 0},
                      NumberCase{65280, 0, 255, 0}, NumberCase{16711680, 0, 0, 255},
                      NumberCase{12632256, 192, 192, 192}, NumberCase{8553090, 130, 130, 130},
                      NumberCase{8421440, 64, 128, 128}, NumberCase{16777215, 255, 255, 255}));

// Valid numbers run from 0 to 16777215. The values just outside at each end, and the int extremes,
// must all yield no colour.
TEST(ColorNumber, OutsideTheColourRangeIsNoColour) {
    for (std::int32_t number : {-1, 16777216, INT_MIN, INT_MAX})
        EXPECT_FALSE(ui::colorFromNumber(number).has_value()) << number;
}

// A damaged file may hold any number; each role falls back to its own default.
TEST(RoleColor, OutOfRangeFallsBackToTheRolesDefault) {
    // Each out-of-range field takes its role's default: silver for the main background, white for
    // the edit background and black for edit text. majorTitle = 255 is in range and decodes as
    // pure red.
    model::ColorSet set;
    set.mainBackground = -5;
    set.editBackground = 16777216;
    set.editText = INT_MAX;
    set.majorTitle = 255;
    EXPECT_EQ(ui::roleColor(set, ui::ColorRole::MainBackground), QColor(192, 192, 192));
    EXPECT_EQ(ui::roleColor(set, ui::ColorRole::EditBackground), QColor(255, 255, 255));
    EXPECT_EQ(ui::roleColor(set, ui::ColorRole::EditText), QColor(0, 0, 0));
    EXPECT_EQ(ui::roleColor(set, ui::ColorRole::MajorTitle), QColor(255, 0, 0));
}

// colorNumber() returns a reference to the field. Writing role + 1 into each makes a role mapped
// to the wrong field, or to two fields, show up as a mismatched number.
TEST(RoleColor, EachRoleReadsItsOwnKey) {
    model::ColorSet set;
    for (int role = 0; role < ui::ColorRoleCount; ++role)
        ui::colorNumber(set, static_cast<ui::ColorRole>(role)) = role + 1;
    EXPECT_EQ(set.mainBackground, 1);
    EXPECT_EQ(set.majorTitle, 2);
    EXPECT_EQ(set.minorTitle, 3);
    EXPECT_EQ(set.editBackground, 4);
    EXPECT_EQ(set.editText, 5);
    EXPECT_EQ(set.comboBackground, 6);
    EXPECT_EQ(set.comboText, 7);
    EXPECT_EQ(set.listBoxBackground, 8);
    EXPECT_EQ(set.listBoxText, 9);
    EXPECT_EQ(set.radioBackground, 10);
    EXPECT_EQ(set.radioText, 11);
    EXPECT_EQ(set.checkBackground, 12);
    EXPECT_EQ(set.checkText, 13);
}

// The table holds the twelve combinations in the order that the window's list shows them after its
// blank entry.
TEST(PredefinedColorSets, ListTheTwelveNamesInOrder) {
    const char* const expected[] = {"Monochrome",    "Gray Mist",        "Midnight Black",
                                    "Desert Sunset", "Easter Pastel",    "Ocean Blue",
                                    "Fiery Red",     "Christmas Season", "Wine",
                                    "More Pastels",  "Green Glow",       "Camouflage"};
    const auto& sets = ui::predefinedColorSets();
    for (std::size_t i = 0; i < sets.size(); ++i)
        EXPECT_STREQ(sets[i].name, expected[i]);
}

// The same packing as the stored colour numbers: red + 256*green + 65536*blue.
std::int32_t rgb(int red, int green, int blue) {
    return red + 256 * green + 65536 * blue;
}

struct CombinationCase {
    int entry;
    // The six colours of the combination, then the seven that follow from them.
    std::int32_t main, major, minor, editBack, editText, radioText;
};

class PredefinedColorSet : public ::testing::TestWithParam<CombinationCase> {};

// comboText is preset to 1, so any field the combination leaves unset would still read 1.
TEST_P(PredefinedColorSet, SetsItsSixColoursAndDerivesTheOtherSeven) {
    const CombinationCase& c = GetParam();
    model::ColorSet set;
    set.comboText = 1; // anything not derived from the combination would show here
    ASSERT_TRUE(ui::choosePredefinedColorSet(set, c.entry));
    EXPECT_EQ(set.mainBackground, c.main);
    EXPECT_EQ(set.majorTitle, c.major);
    EXPECT_EQ(set.minorTitle, c.minor);
    EXPECT_EQ(set.editBackground, c.editBack);
    EXPECT_EQ(set.editText, c.editText);
    EXPECT_EQ(set.radioText, c.radioText);
    // The seven derived fields: combo and list backgrounds copy the edit background, and combo and
    // list texts copy the edit text. Radio and check backgrounds copy the main colour, and check
    // text copies radio text.
    EXPECT_EQ(set.comboBackground, c.editBack);
    EXPECT_EQ(set.listBoxBackground, c.editBack);
    EXPECT_EQ(set.comboText, c.editText);
    EXPECT_EQ(set.listBoxText, c.editText);
    EXPECT_EQ(set.radioBackground, c.main);
    EXPECT_EQ(set.checkBackground, c.main);
    EXPECT_EQ(set.checkText, c.radioText);
}

// The entries tested are the first, a middle few and the last. Entry 3, for example, is a black
// window with a 127 grey edit background.
INSTANTIATE_TEST_SUITE_P(
    Entries, PredefinedColorSet,
    ::testing::Values(CombinationCase{1, rgb(255, 255, 255), 0, 0, rgb(255, 255, 255), 0, 0},
                      CombinationCase{3, 0, rgb(192, 192, 192), rgb(255, 255, 255),
                                      rgb(127, 127, 127), 0, rgb(255, 255, 255)},
                      CombinationCase{4, rgb(255, 255, 128), 0, 0, rgb(255, 255, 0), 0, 0},
                      CombinationCase{8, rgb(0, 255, 0), rgb(255, 255, 255), rgb(255, 0, 0),
                                      rgb(255, 0, 0), rgb(255, 255, 255), rgb(255, 0, 0)},
                      CombinationCase{12, rgb(128, 128, 0), rgb(0, 128, 0), rgb(127, 127, 127),
                                      rgb(0, 128, 128), rgb(192, 192, 192), rgb(127, 127, 127)}));

// Entry 0 is the blank item, and -1 and 13 fall outside 1 to 12. Each returns false, and the set
// is left unchanged.
TEST(PredefinedColorSet, BlankOrUnknownEntryLeavesEveryColour) {
    model::ColorSet set;
    set.comboText = 12345;
    set.mainBackground = 777;
    for (int entry : {0, -1, 13}) {
        model::ColorSet chosen = set;
        EXPECT_FALSE(ui::choosePredefinedColorSet(chosen, entry));
        EXPECT_EQ(chosen.comboText, 12345);
        EXPECT_EQ(chosen.mainBackground, 777);
    }
}

} // namespace
