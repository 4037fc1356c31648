/*
 * Converts numbers, money and dates to display text, and typed text back, using either US formats
 * or the user's regional characters and date pattern. The date pattern and separator come from one
 * of twelve numbered choices, through a table. If the stored number is not one of them,
 * LoadIntlSettings derives them from the locale instead, so it depends on the number already set
 * by applyStoredFormats. dateText and readDate both break the pattern into three ordered parts
 * through partsInForce, and a pattern without exactly one day, month and year falls back to
 * "m/d/yy". Each regional character is reduced to one character that Windows-1252 can hold.
 */
#include "model/DisplayFormats.h"

#include "model/NumberText.h"
#include "platform/text/Cp1252.h"

#include <QStringList>

#include <algorithm>
#include <array>

namespace model {

namespace {

// The longest number text produced, and the widest padding allowed.
constexpr qsizetype MaxText = 255;
constexpr int MaxCurrencyDecimals = 9;

// -- date patterns ----------------------------------------------------------------------------

enum class DatePart { Day, Month, Year };

struct PatternPart {
    DatePart part;
    bool wide; // "dd", "mm", "yyyy"
};

using PatternParts = std::array<PatternPart, 3>;

// The parts of a pattern in their order, or nothing unless day, month and year each appear
// exactly once.
std::optional<PatternParts> patternParts(const QString& pattern) {
    // Letters are matched without case and grouped into runs; every other character is skipped as
    // a separator. Example: "dd.MM.yyyy" gives wide day, wide month, wide year, while "d/m/y/d"
    // gives nothing because the day repeats.
    PatternParts parts{};
    int found = 0;
    std::array<bool, 3> seen{};
    for (qsizetype at = 0; at < pattern.size();) {
        const QChar letter = pattern[at].toLower();
        qsizetype run = 1;
        while (at + run < pattern.size() && pattern[at + run].toLower() == letter)
            ++run;
        at += run;
        DatePart part;
        if (letter == u'd')
            part = DatePart::Day;
        else if (letter == u'm')
            part = DatePart::Month;
        else if (letter == u'y')
            part = DatePart::Year;
        else
            continue;
        bool& partSeen = seen[static_cast<std::size_t>(part)];
        if (partSeen)
            return std::nullopt;
        partSeen = true;
        // A year is wide only with three or more letters, a day or month with two or more: "yy" is
        // narrow and "mm" is wide.
        const bool wide = part == DatePart::Year ? run > 2 : run > 1;
        parts[static_cast<std::size_t>(found++)] = {part, wide};
    }
    if (found != 3)
        return std::nullopt;
    return parts;
}

const QString DefaultDatePattern = QStringLiteral("m/d/yy");
constexpr QChar DefaultDateSeparator = u'/';

// A pattern set from outside may be anything; dates are then written and read as by default
// rather than not at all.
PatternParts partsInForce(const DisplayFormats& formats) {
    if (const std::optional<PatternParts> parts = patternParts(formats.datePattern))
        return *parts;
    // The default pattern always yields three parts, so this dereference always has a value.
    return *patternParts(DefaultDatePattern);
}

struct DateFormatDefinition {
    bool dayFirst;
    QChar separator;
    bool fullYear;
};

// Row = format number minus one. Numbers 1 to 3 put the month first with separators "/", "-" and
// "."; 4 to 6 put the day first. Numbers 7 to 12 repeat these with four-digit years. Example: 11
// gives "d-m-yyyy", or "dd-mm-yyyy" with leading zeros.
constexpr std::array<DateFormatDefinition, DateFormatCount> DateFormatTable = {{
    {false, u'/', false},
    {false, u'-', false},
    {false, u'.', false},
    {true, u'/', false},
    {true, u'-', false},
    {true, u'.', false},
    {false, u'/', true},
    {false, u'-', true},
    {false, u'.', true},
    {true, u'/', true},
    {true, u'-', true},
    {true, u'.', true},
}};

// Only for a number that isDateFormatNumber accepts.
void takeDateFormatPattern(DisplayFormats& formats) {
    const DateFormatDefinition& definition = DateFormatTable[std::size_t(formats.dateFormat - 1)];
    const QString day = formats.leadingZeros ? "dd" : "d";
    const QString month = formats.leadingZeros ? "mm" : "m";
    const QString year = definition.fullYear ? "yyyy" : "yy";
    const QStringList parts =
        definition.dayFirst ? QStringList{day, month, year} : QStringList{month, day, year};
    formats.dateSeparator = definition.separator;
    formats.datePattern = parts.join(definition.separator);
}

// -- regional characters ----------------------------------------------------------------------

bool heldBySingleByteTexts(QChar character) {
    // The character is converted to Windows-1252, and the conversion reports whether it survived
    // unchanged.
    bool lossless = false;
    text::cp1252FromUtf8(QString(character).toStdString(), &lossless);
    return lossless;
}

// The digits after the locale's decimal point in a money amount it writes; 0 when it writes
// whole amounts, nothing when the amount shows no digits at all.
std::optional<int> currencyDecimalsOf(const QLocale& locale) {
    // A sample such as "$1.00" gives 2 decimals. A sample with digits but no point after a digit
    // gives 0.
    const QString sample = locale.toCurrencyString(1.0);
    const QString point = locale.decimalPoint();
    if (point.isEmpty())
        return std::nullopt;
    // Only a point that follows a digit: a currency symbol may hold the same character.
    for (qsizetype at = sample.indexOf(point); at >= 0; at = sample.indexOf(point, at + 1)) {
        // A point character that does not follow a digit, such as one inside a currency symbol, is
        // passed over in favour of the next occurrence.
        if (at == 0 || !sample[at - 1].isDigit())
            continue;
        int digits = 0;
        for (qsizetype next = at + point.size(); next < sample.size() && sample[next].isDigit();
             ++next)
            ++digits;
        return std::min(digits, MaxCurrencyDecimals);
    }
    if (std::any_of(sample.begin(), sample.end(), [](QChar c) { return c.isDigit(); }))
        return 0;
    return std::nullopt;
}

// -- numbers ----------------------------------------------------------------------------------

QString boundedText(const QString& text, int minimumWidth) {
    // The width is clamped to 0..255. The text is padded on the left with spaces and then cut to
    // 255 characters: 1234 at width 8 gives "    1234".
    const qsizetype width = std::clamp<qsizetype>(minimumWidth, 0, MaxText);
    return text.rightJustified(width, u' ').left(MaxText);
}

// The regional branch of NumericText and CurrencyText.
QString RegionalNumberText(const RegionalValues& regional, double value, int minimumWidth,
                           int decimals) {
    // Example with "." for thousands and "," for decimals: "-1234567.5" becomes "-1234567,5".
    // Separators are then inserted at 5 and at 2, giving "-1.234.567,5". If the whole-number part
    // holds anything but digits, no separators are added.
    QString text = QString::fromStdString(PlainNumberText(value, 1, decimals));
    const qsizetype point = text.indexOf(u'.');
    if (point >= 0)
        text[point] = regional.decimal;
    const qsizetype end = point >= 0 ? point : text.size();
    const qsizetype start = text.startsWith(u'-') ? 1 : 0;
    const bool digits = end > start && std::all_of(text.begin() + start, text.begin() + end,
                                                   [](QChar c) { return c.isDigit(); });
    // Separators go only between digits, so none ever follows the minus sign.
    if (digits)
        for (qsizetype at = end; at > start + 3; at -= 3)
            text.insert(at - 3, regional.thousands);
    return boundedText(text, minimumWidth);
}

// -- dates ------------------------------------------------------------------------------------

QString partText(const PatternPart& part, const dbase::Date& date) {
    switch (part.part) {
    case DatePart::Day:
        return QString::number(date.day).rightJustified(part.wide ? 2 : 1, u'0');
    case DatePart::Month:
        return QString::number(date.month).rightJustified(part.wide ? 2 : 1, u'0');
    case DatePart::Year:
        // A narrow year is the year modulo 100, padded to two digits (2007 gives "07"). A narrow
        // day or month is not padded.
        return part.wide ? QString::number(date.year).rightJustified(4, u'0')
                         : QString::number(date.year % 100).rightJustified(2, u'0');
    }
    return {};
}

// Plain ASCII digits, at most maxDigits of them.
std::optional<int> digitsValue(const QString& text, qsizetype maxDigits) {
    // Signs, spaces and non-ASCII digits are rejected. With at most four digits the value cannot
    // overflow.
    if (text.isEmpty() || text.size() > maxDigits)
        return std::nullopt;
    int value = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

// A two-digit year in the century that puts it within fifty years of today.
int nearestCenturyYear(int shortYear, int todayYear) {
    // The result lies in (today − 50, today + 50]. With today 2024: 80 gives 2080, which is past
    // 2074, so 1980; 74 stays 2074; 30 gives 2030.
    int year = todayYear - todayYear % 100 + shortYear;
    if (year > todayYear + 50)
        year -= 100;
    else if (year <= todayYear - 50)
        year += 100;
    return year;
}

} // namespace

// -- the choices ------------------------------------------------------------------------------

bool isDateFormatNumber(int number) {
    return number >= 1 && number <= DateFormatCount;
}

void applyStoredFormats(DisplayFormats& formats, const Settings& settings) {
    // The pattern is rebuilt only when the number is valid. Otherwise it is left for
    // LoadIntlSettings to take from the locale.
    formats.dateFormat = settings.dateFormat;
    formats.leadingZeros = settings.dateLeadingZeros;
    formats.currencyFormat = settings.currencyFormat;
    formats.numericFormat = settings.numericFormat;
    if (isDateFormatNumber(formats.dateFormat))
        takeDateFormatPattern(formats);
}

void storeFormatChoices(const DisplayFormats& formats, Settings& settings) {
    // Only the four choices are stored. The pattern, separator and regional characters are derived
    // again at each start.
    settings.dateFormat = formats.dateFormat;
    settings.dateLeadingZeros = formats.leadingZeros;
    settings.currencyFormat = formats.currencyFormat;
    settings.numericFormat = formats.numericFormat;
}

void chooseDateFormat(DisplayFormats& formats, int number) {
    // An invalid number leaves the formats unchanged.
    if (!isDateFormatNumber(number))
        return;
    formats.dateFormat = number;
    takeDateFormatPattern(formats);
}

void setLeadingZeros(DisplayFormats& formats, bool on) {
    // The flag is kept even without a valid number, but only a numbered choice changes the
    // pattern.
    formats.leadingZeros = on;
    if (isDateFormatNumber(formats.dateFormat))
        takeDateFormatPattern(formats);
}

// -- the user's locale ------------------------------------------------------------------------

QChar regionalCharacter(const QString& value, QChar fallback) {
    // Only the first character counts. Empty text or any space, such as a locale's no-break space,
    // becomes a plain space. A non-printable character, or one Windows-1252 cannot hold, gives the
    // fallback.
    if (value.isEmpty())
        return u' ';
    const QChar first = value.front();
    if (first.isSpace())
        return u' ';
    if (!first.isPrint() || !heldBySingleByteTexts(first))
        return fallback;
    return first;
}

RegionalValues regionalValuesOf(const QLocale& locale) {
    const RegionalValues defaults;
    RegionalValues values;
    values.decimal = regionalCharacter(locale.decimalPoint(), defaults.decimal);
    values.thousands = regionalCharacter(locale.groupSeparator(), defaults.thousands);
    // One character for both would make every typed number ambiguous.
    if (values.decimal == values.thousands) {
        values.decimal = defaults.decimal;
        values.thousands = defaults.thousands;
    }
    // If the locale's money sample shows no digits, the default number of decimals is kept.
    values.currencyDecimals = currencyDecimalsOf(locale).value_or(defaults.currencyDecimals);
    return values;
}

void setLocaleDatePattern(DisplayFormats& formats, const QLocale& locale) {
    // Converts the locale's short date format into this pattern syntax. Example: "dd/MM/yyyy"
    // gives "dd/mm/yyyy" with "/". "d MMM yyyy" gives "d/m/yyyy", because a space is not
    // punctuation and "MMM" becomes "m".
    const QString source = locale.dateFormat(QLocale::ShortFormat);
    QStringList parts;
    QChar separator;
    bool quoted = false;
    for (qsizetype at = 0; at < source.size();) {
        const QChar character = source[at];
        qsizetype run = 1;
        while (at + run < source.size() && source[at + run] == character)
            ++run;
        at += run;
        if (character == u'\'') {
            // An odd run of quotes opens or closes quoted text, and a doubled quote is a literal
            // that leaves it as it was. Quoted text is skipped.
            quoted = quoted != (run % 2 == 1);
            continue;
        }
        if (quoted)
            continue;
        if (character == u'd' && run <= 2) // longer runs name the weekday
            parts << (run == 1 ? "d" : "dd");
        else if (character == u'M')
            parts << (run == 2 ? "mm" : "m");
        else if (character == u'y')
            parts << (run <= 2 ? "yy" : "yyyy");
        else if (parts.size() == 1 && separator.isNull() &&
                 (character.isPunct() || character.isSymbol()) && heldBySingleByteTexts(character))
            separator = character;
    }
    // The separator is the first suitable character after the first part. If none is found, "/" is
    // used.
    if (separator.isNull())
        separator = DefaultDateSeparator;
    const QString pattern = parts.join(separator);
    // A result without exactly one day, month and year, for example one missing the year, replaces
    // both pattern and separator with the defaults.
    const bool usable = patternParts(pattern).has_value();
    formats.datePattern = usable ? pattern : DefaultDatePattern;
    formats.dateSeparator = usable ? separator : DefaultDateSeparator;
}

void LoadIntlSettings(DisplayFormats& formats, const QLocale& locale) {
    formats.regional = regionalValuesOf(locale);
    // The regional characters are always refreshed, but the locale's date pattern is taken only
    // when no numbered choice is in force.
    if (!isDateFormatNumber(formats.dateFormat))
        setLocaleDatePattern(formats, locale);
}

// -- numbers and money ------------------------------------------------------------------------

QString NumericText(const DisplayFormats& formats, double value, int minimumWidth, int decimals) {
    // Any value other than USNumberFormat uses the regional characters.
    if (formats.numericFormat == USNumberFormat)
        return QString::fromStdString(USNumberText(value, minimumWidth, decimals));
    return RegionalNumberText(formats.regional, value, minimumWidth, decimals);
}

QString CurrencyText(const DisplayFormats& formats, double value, int minimumWidth) {
    if (formats.currencyFormat == USNumberFormat)
        return QString::fromStdString(USNumberText(value, minimumWidth, 2));
    return RegionalNumberText(formats.regional, value, minimumWidth,
                              formats.regional.currencyDecimals);
}

QString CleanTypedNumber(const DisplayFormats& formats, const QString& text, std::int32_t format) {
    QString clean = text.trimmed();
    if (format == USNumberFormat) {
        clean.remove(u',');
        return clean;
    }
    // Example with "." for thousands and "," for decimals: "1.234,5" becomes "1234,5" and then
    // "1234.5". Only the first decimal character is changed.
    clean.remove(formats.regional.thousands);
    if (const qsizetype point = clean.indexOf(formats.regional.decimal); point >= 0)
        clean[point] = u'.';
    return clean;
}

// -- dates ------------------------------------------------------------------------------------

QString dateText(const DisplayFormats& formats, const dbase::Date& date) {
    QStringList parts;
    // Parts are joined with dateSeparator, not with the characters inside the pattern. With
    // "dd.mm.yyyy" and ".", 5 March 2024 gives "05.03.2024".
    for (const PatternPart& part : partsInForce(formats))
        parts << partText(part, date);
    return parts.join(formats.dateSeparator);
}

std::optional<dbase::Date> readDate(const DisplayFormats& formats, const QString& text,
                                    QDate today) {
    const QStringList fields = text.trimmed().split(formats.dateSeparator);
    // Two fields mean the year was left out and today's year is used. Fields are matched to the
    // pattern's parts in order, skipping the year.
    const bool withYear = fields.size() == 3;
    if (fields.size() != 2 && !withYear)
        return std::nullopt;
    dbase::Date date{today.year(), 0, 0};
    qsizetype next = 0;
    for (const PatternPart& part : partsInForce(formats)) {
        if (part.part == DatePart::Year && !withYear)
            continue;
        const std::optional<int> value =
            digitsValue(fields[next++].trimmed(), part.part == DatePart::Year ? 4 : 2);
        if (!value)
            return std::nullopt;
        switch (part.part) {
        case DatePart::Day:
            date.day = *value;
            break;
        case DatePart::Month:
            date.month = *value;
            break;
        case DatePart::Year:
            // A year below 100, even when typed as "0099", goes to the nearest century. With
            // "m/d/yy" in 2024, "12/31/99" gives 1999 and "3/5" gives 5 March 2024.
            date.year = *value < 100 ? nearestCenturyYear(*value, today.year()) : *value;
            break;
        }
    }
    // This rejects month 0, day 0 and dates that do not exist, such as 30 February.
    if (!QDate::isValid(date.year, date.month, date.day))
        return std::nullopt;
    return date;
}

} // namespace model
