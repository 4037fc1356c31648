/*
 * Checks the display-format rules: the twelve numbered date patterns, how typed dates are read,
 * how a locale's short date format is translated, and how numbers and money are written and
 * cleaned. A DisplayFormats value carries the chosen format numbers, the date pattern and
 * separator, the leading-zeros flag, and the regional decimal, group and currency-decimal values.
 * chooseDateFormat, setLeadingZeros, applyStoredFormats and LoadIntlSettings fill it, and
 * dateText, readDate, NumericText, CurrencyText and CleanTypedNumber read it. Settings carry the
 * stored choices in through applyStoredFormats and out through storeFormatChoices.
 */
#include "model/DisplayFormats.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace {

using model::DisplayFormats;
using Date = dbase::Date;

// Reference "today" values. readDate uses one to place two-digit years and to supply the year when
// only day and month are typed.
const QDate In1997(1997, 6, 15);
const QDate In2025(2025, 3, 1);

// The flag is set before chooseDateFormat because the chosen pattern depends on it: format 1 gives
// "m/d/yy" without it and "mm/dd/yy" with it.
DisplayFormats withDateFormat(int number, bool leadingZeros = false) {
    DisplayFormats formats;
    formats.leadingZeros = leadingZeros;
    model::chooseDateFormat(formats, number);
    return formats;
}

// The worked examples' regional values: "," before the decimals, "." between groups.
DisplayFormats regional(int numericFormat = model::RegionalNumberFormat,
                        int currencyFormat = model::RegionalNumberFormat) {
    DisplayFormats formats;
    // Both choices default to regional; passing model::USNumberFormat for either switches only
    // that one.
    formats.numericFormat = numericFormat;
    formats.currencyFormat = currencyFormat;
    formats.regional = {u',', u'.', 2};
    return formats;
}

} // namespace

// Readable failures.
void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
// A single character prints through the QString overload.
void PrintTo(QChar character, std::ostream* out) {
    PrintTo(QString(character), out);
}

namespace dbase {
// Declared in dbase so gtest finds it by argument-dependent lookup beside Date.
void PrintTo(const Date& date, std::ostream* out) {
    *out << date.year << "-" << date.month << "-" << date.day;
}
} // namespace dbase

// -- the twelve date formats ------------------------------------------------------------------

struct DateFormatCase {
    // Format number from 1 to 12, passed to chooseDateFormat.
    int number;
    bool leadingZeros;
    const char* pattern;
    // Expected text for 3 January 1997.
    const char* january3rd1997;
};

class DateFormats : public ::testing::TestWithParam<DateFormatCase> {};

TEST_P(DateFormats, WriteByThePatternAndReadBack) {
    const DateFormatCase& c = GetParam();
    const DisplayFormats formats = withDateFormat(c.number, c.leadingZeros);
    EXPECT_EQ(formats.dateFormat, c.number);
    EXPECT_EQ(formats.datePattern, QString(c.pattern));
    // In every numbered pattern the year comes last, so the separator is the character just before
    // the first 'y'. For "m/d/yy" that is index 3, '/'.
    EXPECT_EQ(formats.dateSeparator, formats.datePattern[formats.datePattern.indexOf(u'y') - 1]);
    EXPECT_EQ(model::dateText(formats, {1997, 1, 3}), QString(c.january3rd1997));
    // "97" reads as 1997 from either reference year.
    EXPECT_EQ(model::readDate(formats, c.january3rd1997, In1997), (Date{1997, 1, 3}));
    EXPECT_EQ(model::readDate(formats, c.january3rd1997, In2025), (Date{1997, 1, 3}));
}

// Formats 1 to 6 write two-digit years and 7 to 12 four-digit years. Within each half, the first
// three put the month first with '/', '-' and '.', and the next three put the day first. The flag
// doubles m and d.
INSTANTIATE_TEST_SUITE_P(AllTwelve, DateFormats,
                         ::testing::Values(DateFormatCase{1, false, "m/d/yy", "1/3/97"},
                                           DateFormatCase{1, true, "mm/dd/yy", "01/03/97"},
                                           DateFormatCase{2, false, "m-d-yy", "1-3-97"},
                                           DateFormatCase{2, true, "mm-dd-yy", "01-03-97"},
                                           DateFormatCase{3, false, "m.d.yy", "1.3.97"},
                                           DateFormatCase{3, true, "mm.dd.yy", "01.03.97"},
                                           DateFormatCase{4, false, "d/m/yy", "3/1/97"},
                                           DateFormatCase{4, true, "dd/mm/yy", "03/01/97"},
                                           DateFormatCase{5, false, "d-m-yy", "3-1-97"},
                                           DateFormatCase{5, true, "dd-mm-yy", "03-01-97"},
                                           DateFormatCase{6, false, "d.m.yy", "3.1.97"},
                                           DateFormatCase{6, true, "dd.mm.yy", "03.01.97"},
                                           DateFormatCase{7, false, "m/d/yyyy", "1/3/1997"},
                                           DateFormatCase{7, true, "mm/dd/yyyy", "01/03/1997"},
                                           DateFormatCase{8, false, "m-d-yyyy", "1-3-1997"},
                                           DateFormatCase{8, true, "mm-dd-yyyy", "01-03-1997"},
                                           DateFormatCase{9, false, "m.d.yyyy", "1.3.1997"},
                                           DateFormatCase{9, true, "mm.dd.yyyy", "01.03.1997"},
                                           DateFormatCase{10, false, "d/m/yyyy", "3/1/1997"},
                                           DateFormatCase{10, true, "dd/mm/yyyy", "03/01/1997"},
                                           DateFormatCase{11, false, "d-m-yyyy", "3-1-1997"},
                                           DateFormatCase{11, true, "dd-mm-yyyy", "03-01-1997"},
                                           DateFormatCase{12, false, "d.m.yyyy", "3.1.1997"},
                                           DateFormatCase{12, true, "dd.mm.yyyy", "03.01.1997"}));

TEST(DateChoices, LeadingZerosFollowTheFormatOrOnlyTheFlag) {
    DisplayFormats formats = withDateFormat(8);
    // Changing the flag after a format is chosen changes what dateText writes.
    model::setLeadingZeros(formats, true);
    EXPECT_EQ(model::dateText(formats, {1997, 1, 3}), "01-03-1997");
    model::setLeadingZeros(formats, false);
    EXPECT_EQ(model::dateText(formats, {1997, 1, 3}), "1-3-1997");
    // yyyy always writes four digits, so year 997 appears as "0997" without leading zeros, while
    // 11 and 23 need no padding.
    EXPECT_EQ(model::dateText(formats, {997, 11, 23}), "11-23-0997");
    // yy keeps the last two digits, "04" for 2004.
    EXPECT_EQ(model::dateText(withDateFormat(1), {2004, 12, 25}), "12/25/04");

    // Without a format number the pattern in force (the locale's) stays.
    formats.dateFormat = 0;
    formats.datePattern = "yyyy/m/d";
    model::setLeadingZeros(formats, true);
    // The flag is still recorded even though the pattern is kept.
    EXPECT_TRUE(formats.leadingZeros);
    EXPECT_EQ(formats.datePattern, "yyyy/m/d");
}

TEST(DateChoices, StoredNumbersOutsideOneToTwelveKeepThePatternInForce) {
    // None of these lies in 1 to 12.
    for (int stored : {0, 13, -1}) {
        model::Settings settings;
        settings.dateFormat = stored;
        settings.dateLeadingZeros = true;
        settings.currencyFormat = 3;
        DisplayFormats formats;
        formats.datePattern = "dd.mm.yy";
        formats.dateSeparator = u'.';
        model::applyStoredFormats(formats, settings);
        EXPECT_EQ(formats.datePattern, "dd.mm.yy");
        EXPECT_EQ(formats.dateFormat, stored);
        EXPECT_TRUE(formats.leadingZeros);
        // The currency choice and flag are copied whatever the date number is.
        EXPECT_EQ(formats.currencyFormat, 3);

        // chooseDateFormat records an out-of-range number too, yet leaves the pattern as it was.
        model::chooseDateFormat(formats, stored);
        EXPECT_EQ(formats.dateFormat, stored);
        EXPECT_EQ(formats.datePattern, "dd.mm.yy");
    }

    model::Settings settings;
    settings.dateFormat = 11;
    settings.dateLeadingZeros = true;
    DisplayFormats formats;
    // With a valid number the stored flag reaches the pattern: 11 with leading zeros gives
    // "dd-mm-yyyy".
    model::applyStoredFormats(formats, settings);
    EXPECT_EQ(formats.datePattern, "dd-mm-yyyy");
    EXPECT_EQ(formats.dateSeparator, u'-');

    model::Settings written;
    // storeFormatChoices copies the numeric and currency format numbers back into Settings.
    model::storeFormatChoices(regional(0, 3), written);
    EXPECT_EQ(written.numericFormat, 0);
    EXPECT_EQ(written.currencyFormat, 3);
}

// -- reading typed dates ----------------------------------------------------------------------

struct ReadCase {
    const char* name;
    int format;
    const char* text;
    QDate today;
    // std::nullopt means the text is refused.
    std::optional<Date> expected;
};

class ReadDate : public ::testing::TestWithParam<ReadCase> {};

// The pattern's order and separator and the reference date decide the result.
TEST_P(ReadDate, FollowsOrderSeparatorAndCentury) {
    const ReadCase& c = GetParam();
    EXPECT_EQ(model::readDate(withDateFormat(c.format), c.text, c.today), c.expected);
}

// Only the pattern's own separator is accepted, blanks around the parts are allowed, either year
// length works under either pattern, and impossible dates are refused. From In2025, "75" gives
// 2075 and "76" gives 1976, so two-digit years land from 49 years back to 50 ahead; from In1997,
// "03" gives 2003. "0097" goes through the same window as 97, while "997" stays year 997. Two
// parts give day and month in the pattern's order with today's year, so day-first "12/25" has
// month 25 and is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadDate,
    ::testing::Values(ReadCase{"DayFirstWithDots", 6, "3.1.97", In2025, Date{1997, 1, 3}},
                      ReadCase{"ForeignSeparator", 6, "3/1/97", In2025, std::nullopt},
                      ReadCase{"MixedSeparators", 6, "3.1/97", In2025, std::nullopt},
                      ReadCase{"BlanksAround", 6, "  03 . 01 . 1997 ", In2025, Date{1997, 1, 3}},
                      ReadCase{"FullYearUnderShortPattern", 1, "1/3/1997", In2025,
                               Date{1997, 1, 3}},
                      ReadCase{"ShortYearUnderFullPattern", 7, "1/3/97", In2025, Date{1997, 1, 3}},
                      ReadCase{"February31st", 1, "2/31/97", In2025, std::nullopt},
                      ReadCase{"February31stDayFirst", 10, "31/02/1997", In2025, std::nullopt},
                      ReadCase{"LeapDay", 10, "29/2/1996", In2025, Date{1996, 2, 29}},
                      ReadCase{"NoLeapDay", 10, "29/2/1997", In2025, std::nullopt},
                      ReadCase{"Month13", 1, "13/1/97", In2025, std::nullopt},
                      ReadCase{"Day0", 1, "1/0/97", In2025, std::nullopt},
                      ReadCase{"DayAndMonthTakeThisYear", 1, "12/25", In2025, Date{2025, 12, 25}},
                      ReadCase{"DayAndMonthDayFirst", 4, "25/12", In2025, Date{2025, 12, 25}},
                      ReadCase{"DayAndMonthWrongOrder", 4, "12/25", In2025, std::nullopt},
                      ReadCase{"Feb29ThisYearOnly", 4, "29/2", In2025, std::nullopt},
                      ReadCase{"ShortYearNearToday", 1, "1/3/05", In2025, Date{2005, 1, 3}},
                      ReadCase{"ShortYearAhead", 1, "1/3/75", In2025, Date{2075, 1, 3}},
                      ReadCase{"ShortYearBehind", 1, "1/3/76", In2025, Date{1976, 1, 3}},
                      ReadCase{"ShortYearIn1997", 1, "1/3/03", In1997, Date{2003, 1, 3}},
                      ReadCase{"PaddedShortYear", 7, "1/3/0097", In2025, Date{1997, 1, 3}},
                      ReadCase{"ThreeDigitYear", 7, "1/3/997", In2025, Date{997, 1, 3}},
                      ReadCase{"Empty", 1, "", In2025, std::nullopt},
                      ReadCase{"OnePart", 1, "13", In2025, std::nullopt},
                      ReadCase{"FourParts", 1, "1/3/97/1", In2025, std::nullopt},
                      ReadCase{"EmptyPart", 1, "1//97", In2025, std::nullopt},
                      ReadCase{"Letters", 1, "a/3/97", In2025, std::nullopt},
                      ReadCase{"TrailingLetter", 1, "1/3/97x", In2025, std::nullopt},
                      ReadCase{"Sign", 1, "+1/3/97", In2025, std::nullopt},
                      ReadCase{"ThreeDigitDay", 1, "1/003/97", In2025, std::nullopt},
                      ReadCase{"FiveDigitYear", 7, "1/3/19970", In2025, std::nullopt},
                      ReadCase{"FullWidthDigits", 1, "\xef\xbc\x91/3/97", In2025, std::nullopt}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

// "dd.dd" has no month or year, so both writing and reading use the format 1 layout "m/d/yy".
TEST(DatePattern, AnUnusablePatternWritesAndReadsAsByDefault) {
    DisplayFormats formats;
    formats.datePattern = "dd.dd";
    EXPECT_EQ(model::dateText(formats, {1997, 1, 3}), "1/3/97");
    EXPECT_EQ(model::readDate(formats, "1/3/97", In2025), (Date{1997, 1, 3}));
}

// -- the user's locale ------------------------------------------------------------------------

struct LocalePatternCase {
    const char* locale;
    const char* pattern;
    char16_t separator;
    const char* january3rd1997;
};

class LocaleDatePattern : public ::testing::TestWithParam<LocalePatternCase> {};

TEST_P(LocaleDatePattern, TranslatesTheShortPattern) {
    const LocalePatternCase& c = GetParam();
    DisplayFormats formats;
    // Number 0 means no numbered choice, so LoadIntlSettings takes the locale's pattern.
    formats.dateFormat = 0;
    model::LoadIntlSettings(formats, QLocale(c.locale));
    EXPECT_EQ(formats.datePattern, QString(c.pattern));
    // ja_JP puts the year first, so here the separator cannot be found before 'y' as in
    // DateFormats.
    EXPECT_EQ(formats.dateSeparator, QChar(c.separator));
    EXPECT_EQ(model::dateText(formats, {1997, 1, 3}), QString(c.january3rd1997));
    EXPECT_EQ(model::readDate(formats, c.january3rd1997, In2025), (Date{1997, 1, 3}));
}

INSTANTIATE_TEST_SUITE_P(
    Locales, LocaleDatePattern,
    ::testing::Values(LocalePatternCase{"en_US", "m/d/yy", u'/', "1/3/97"},
                      LocalePatternCase{"de_DE", "dd.mm.yy", u'.', "03.01.97"},
                      LocalePatternCase{"ja_JP", "yyyy/mm/dd", u'/', "1997/01/03"},
                      // spaces after the separators, and a quoted literal at the end
                      LocalePatternCase{"hu_HU", "yyyy.mm.dd", u'.', "1997.01.03"},
                      LocalePatternCase{"bg_BG", "d.mm.yy", u'.', "3.01.97"},
                      // a month name and blanks only between the parts
                      LocalePatternCase{"C", "d/m/yyyy", u'/', "3/1/1997"}));

// A chosen format 8 keeps "m-d-yyyy", while the locale's decimal ',' is still taken.
TEST(LocaleDatePattern, AChosenFormatKeepsItsPattern) {
    DisplayFormats formats = withDateFormat(8);
    model::LoadIntlSettings(formats, QLocale("de_DE"));
    EXPECT_EQ(formats.datePattern, "m-d-yyyy");
    EXPECT_EQ(formats.regional.decimal, u',');
}

struct RegionalCharacterCase {
    const char* value;
    char16_t expected;
};

class RegionalCharacter : public ::testing::TestWithParam<RegionalCharacterCase> {};

TEST_P(RegionalCharacter, FirstCharacterSpaceOrFallback) {
    // u'#' is the fallback returned when the first character cannot be used.
    EXPECT_EQ(model::regionalCharacter(QString::fromUtf8(GetParam().value), u'#'),
              QChar(GetParam().expected));
}

// Empty and blank-like values give a space; otherwise only the first printable character is kept,
// as ".x" shows. The last two values give the fallback.
INSTANTIATE_TEST_SUITE_P(
    Values, RegionalCharacter,
    ::testing::Values(RegionalCharacterCase{"", u' '}, RegionalCharacterCase{",", u','},
                      RegionalCharacterCase{".x", u'.'}, RegionalCharacterCase{"\u2019", u'\u2019'},
                      RegionalCharacterCase{"\u202f", u' '}, RegionalCharacterCase{"\u00a0", u' '},
                      RegionalCharacterCase{"\t", u' '}, RegionalCharacterCase{"\u066b", u'#'},
                      RegionalCharacterCase{"\x01", u'#'}));

struct RegionalValuesCase {
    const char* locale;
    char16_t decimal;
    char16_t thousands;
    int currencyDecimals;
};

class RegionalValuesOfLocale : public ::testing::TestWithParam<RegionalValuesCase> {};

TEST_P(RegionalValuesOfLocale, TakesWhatTheTablesCanHold) {
    const RegionalValuesCase& c = GetParam();
    const model::RegionalValues values = model::regionalValuesOf(QLocale(c.locale));
    EXPECT_EQ(values.decimal, QChar(c.decimal));
    EXPECT_EQ(values.thousands, QChar(c.thousands));
    EXPECT_EQ(values.currencyDecimals, c.currencyDecimals);
}

// ja_JP has no currency decimals, fr_FR's group separator is expected as a plain space, and ar_SA
// is expected to match the C locale.
INSTANTIATE_TEST_SUITE_P(Locales, RegionalValuesOfLocale,
                         ::testing::Values(RegionalValuesCase{"C", u'.', u',', 2},
                                           RegionalValuesCase{"de_DE", u',', u'.', 2},
                                           RegionalValuesCase{"fr_FR", u',', u' ', 2},
                                           RegionalValuesCase{"de_CH", u'.', u'\u2019', 2},
                                           RegionalValuesCase{"ja_JP", u'.', u',', 0},
                                           RegionalValuesCase{"ar_SA", u'.', u',', 2}));

// -- numbers and money ------------------------------------------------------------------------

struct NumberCase {
    double value;
    // Minimum width, padded on the left with spaces.
    int width;
    int decimals;
    // Expected text with the US choice: '.' before the decimals and ',' between groups.
    const char* us;
    // Expected text with regional()'s ',' and '.'.
    const char* regional;
};

class NumericText : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumericText, WritesUSOrRegional) {
    const NumberCase& c = GetParam();
    EXPECT_EQ(model::NumericText(regional(model::USNumberFormat), c.value, c.width, c.decimals),
              QString(c.us));
    EXPECT_EQ(model::NumericText(regional(), c.value, c.width, c.decimals), QString(c.regional));
    // Any stored number but 1 writes the regional way.
    EXPECT_EQ(model::NumericText(regional(7), c.value, c.width, c.decimals), QString(c.regional));
}

// 999 has no group and 1000 has one. 1234567.891 with one decimal rounds to ".9". "-999999" is 8
// characters wide, so width 10 adds two spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumericText,
    ::testing::Values(NumberCase{-123.45, 1, 2, "-123.45", "-123,45"},
                      NumberCase{999, 1, 0, "999", "999"}, NumberCase{1000, 1, 0, "1,000", "1.000"},
                      NumberCase{1234, 1, 0, "1,234", "1.234"},
                      NumberCase{-123456.78, 1, 2, "-123,456.78", "-123.456,78"},
                      NumberCase{5, 4, 0, "   5", "   5"},
                      NumberCase{-999999, 10, 0, "  -999,999", "  -999.999"},
                      NumberCase{1234567.891, 1, 1, "1,234,567.9", "1.234.567,9"}));

TEST(NumberTexts, CurrencyFollowsItsOwnChoiceAndDecimals) {
    // CurrencyText follows currencyFormat, not numericFormat, and takes its decimal count from
    // regional.currencyDecimals (2 here); the third argument is the width.
    EXPECT_EQ(model::CurrencyText(regional(model::RegionalNumberFormat, model::USNumberFormat),
                                  -1234567.5, 1),
              "-1,234,567.50");
    EXPECT_EQ(model::CurrencyText(regional(model::USNumberFormat), -1234567.5, 1), "-1.234.567,50");
    // "12,50" is 5 characters wide, so width 8 adds three spaces.
    EXPECT_EQ(model::CurrencyText(regional(model::USNumberFormat, 3), 12.5, 8), "   12,50");

    DisplayFormats whole = regional();
    whole.regional.currencyDecimals = 0;
    // With zero decimals, -1234567.5 rounds away from zero to -1234568.
    EXPECT_EQ(model::CurrencyText(whole, -1234567.5, 1), "-1.234.568");
}

TEST(NumberTexts, AnEmptyDecimalCharacterIsASpace) {
    DisplayFormats formats = regional();
    // regionalCharacter gives a space for an empty value, so the decimal character becomes ' '.
    formats.regional.decimal = model::regionalCharacter("", u'.');
    formats.regional.thousands = u',';
    EXPECT_EQ(model::NumericText(formats, 1234.5, 1, 2), "1,234 50");
    // Outer blanks are trimmed, the ',' groups are dropped and the inner space is read as the
    // decimal, giving "1234.50".
    EXPECT_EQ(model::CleanTypedNumber(formats, " 1,234 50 ", model::RegionalNumberFormat),
              "1234.50");
}

TEST(NumberTexts, NeverLongerThan255) {
    // Both the digits of 1e300 and a width of 1000 go past the limit and are capped at 255
    // characters.
    EXPECT_EQ(model::NumericText(regional(), 1e300, 1, 2).size(), 255);
    EXPECT_EQ(model::NumericText(regional(), 5, 1000, 0).size(), 255);
}

struct CleanCase {
    const char* typed;
    int format;
    const char* clean;
};

class CleanTypedNumber : public ::testing::TestWithParam<CleanCase> {};

TEST_P(CleanTypedNumber, LeavesAPlainNumber) {
    // regional() supplies ',' and '.'; the format argument picks the reading, whatever
    // numericFormat holds.
    EXPECT_EQ(model::CleanTypedNumber(regional(), GetParam().typed, GetParam().format),
              QString(GetParam().clean));
}

// Formats 2 and 3 read the regional way and 1 the US way. Blanks are trimmed, and text of only
// blanks gives an empty result.
INSTANTIATE_TEST_SUITE_P(Cases, CleanTypedNumber,
                         ::testing::Values(CleanCase{"1.234,50", 2, "1234.50"},
                                           CleanCase{"  1.234.567,5 ", 2, "1234567.5"},
                                           // a second decimal character stays, so the
                                           // caller refuses the number
                                           CleanCase{"12,5,0", 2, "12.5,0"},
                                           CleanCase{"-1.234", 3, "-1234"},
                                           CleanCase{"1,234.50", 1, "1234.50"},
                                           CleanCase{" -1,234 ", 1, "-1234"}, CleanCase{"", 1, ""},
                                           CleanCase{"   ", 2, ""}));
