/*
 * Checks the tip table through tipText and nextTip: the length of every tip against a limit of 130
 * characters, the exact texts of the first and last tips, and that repeated nextTip calls from any
 * tip stay in range and come back to where they started.
 */
#include "ui/TipTable.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(TipTable, NoTipIsLongerThan130AndTwelveIsTheLongest) {
    std::size_t longest = 0;
    int longestNumber = 0;
    // Tip numbers are one-based, from 1 to TipCount; the strict greater-than keeps the first of
    // two equally long tips as longestNumber.
    for (int number = 1; number <= ui::TipCount; ++number) {
        const std::size_t length = std::strlen(ui::tipText(number));
        EXPECT_LE(length, 130u) << number;
        if (length > longest) {
            longest = length;
            longestNumber = number;
        }
    }
    EXPECT_EQ(longestNumber, 12);
    EXPECT_EQ(longest, 122u);
}

TEST(TipTable, FirstAndLastTipsAreExact) {
    EXPECT_STREQ(ui::tipText(1), "You can rename database fields to your liking.");
    EXPECT_STREQ(ui::tipText(24), "A \"Browse Mode\" is available where a user has access to the "
                                  "data, but cannot change it.");
}

TEST(TipTable, TwentyFourNextTipsComeBackFromAnyTip) {
    for (int start = 1; start <= ui::TipCount; ++start) {
        int number = start;
        // TipCount steps from any start must come back to that start, with each step staying
        // within 1 to TipCount.
        for (int step = 0; step < ui::TipCount; ++step) {
            number = ui::nextTip(number);
            ASSERT_GE(number, 1);
            ASSERT_LE(number, ui::TipCount);
        }
        EXPECT_EQ(number, start);
    }
    // The last tip wraps round to tip 1.
    EXPECT_EQ(ui::nextTip(24), 1);
}

} // namespace
