#pragma once

// How the program writes and reads dates, plain numbers and money amounts: the date pattern and
// separator that every shown and every typed date follows, the regional values of the user's
// locale, and the four format choices of the global settings. Every window takes them from the
// open database, so one choice in the main window's menus reaches them all.

#include "model/Settings.h"
#include "platform/dbase/Table.h"

#include <QChar>
#include <QDate>
#include <QLocale>
#include <QString>

#include <cstdint>
#include <optional>

namespace model {

// "Currency Format" and "Numeric Format" as stored; any other stored number writes and reads the
// regional way, as RegionalNumberFormat does.
enum NumberFormatChoice : std::int32_t {
    USNumberFormat = 1,
    RegionalNumberFormat = 2,
};

// "Date Format" 1 to 12, in the order of the date format menu.
inline constexpr int DateFormatCount = 12;

// The decimal character, the thousands character and the number of currency decimals that the
// regional choices write with.
struct RegionalValues {
    QChar decimal = u'.';
    QChar thousands = u',';
    int currencyDecimals = 2;
};

struct DisplayFormats {
    std::int32_t dateFormat = 1; // 1 to 12, or whatever other number was stored
    bool leadingZeros = false;
    std::int32_t currencyFormat = USNumberFormat;
    std::int32_t numericFormat = USNumberFormat;
    // "mm" / "m" the month with / without a leading zero, "dd" / "d" the day likewise, "yy" the
    // year's last two digits, "yyyy" the whole year; the parts are written with dateSeparator
    // between them, whatever the pattern itself has there.
    QString datePattern = QStringLiteral("m/d/yy");
    QChar dateSeparator = u'/';
    RegionalValues regional;
};

// -- the choices ------------------------------------------------------------------------------
bool isDateFormatNumber(int number);
// The pattern and separator of date format 1 to 12.
QString datePatternOf(int number, bool leadingZeros);
QChar dateSeparatorOf(int number);

// The stored choices at start-up. A date format 1 to 12 brings its pattern and separator; any
// other number leaves the pattern in force (the locale's, see LoadIntlSettings).
void applyStoredFormats(DisplayFormats& formats, const Settings& settings);
// The choices back into the settings record, which writes them when the main window closes.
void storeFormatChoices(const DisplayFormats& formats, Settings& settings);
// Date format 1 to 12 with its separator, and its pattern as the leading-zeros flag says.
void chooseDateFormat(DisplayFormats& formats, int number);
// With a date format 1 to 12 in force its pattern follows the flag; otherwise only the flag
// changes.
void setLeadingZeros(DisplayFormats& formats, bool on);

// -- the user's locale ------------------------------------------------------------------------
// One regional character from a locale's text: its first character, a space when the text is
// empty. A blank of any kind becomes a plain space, which the user can type; a character the
// tables' single-byte texts cannot hold gives `fallback`.
QChar regionalCharacter(const QString& value, QChar fallback);
// The locale's decimal and thousands characters and currency decimals (0 to 9); where the
// locale gives nothing usable, ".", "," and 2. The two characters never coincide.
RegionalValues regionalValuesOf(const QLocale& locale);
// The locale's short date pattern in the pattern language above: the order of its parts, their
// digits, and the first punctuation between them as the separator ("/" when there is none).
// Month names become month numbers; a pattern without day, month and year gives "m/d/yy".
void setLocaleDatePattern(DisplayFormats& formats, const QLocale& locale);
// The regional values of the locale; when no date format 1 to 12 is chosen, its date pattern.
void LoadIntlSettings(DisplayFormats& formats, const QLocale& locale);

// -- numbers and money ------------------------------------------------------------------------
// Texts of at most 255 characters, padded on the left with spaces to the minimum width.
QString NumericText(const DisplayFormats& formats, double value, int minimumWidth, int decimals);
// No currency symbol is ever added.
QString CurrencyText(const DisplayFormats& formats, double value, int minimumWidth);
// A number typed under `format` (the numeric or the currency choice) as plain text: "." as the
// decimal point, no group separators, no surrounding blanks. Empty stays empty.
QString CleanTypedNumber(const DisplayFormats& formats, const QString& text, std::int32_t format);

// -- dates ------------------------------------------------------------------------------------
QString dateText(const DisplayFormats& formats, const dbase::Date& date);
// A typed date by the pattern's order of its parts, with the date separator between them and
// blanks around the text ignored. Day and month alone take today's year; a year below 100 is
// placed in the century that puts it nearest to today. A text that does not fit, or names no
// real day (31/02), is no date.
std::optional<dbase::Date> readDate(const DisplayFormats& formats, const QString& text,
                                    QDate today = QDate::currentDate());

} // namespace model
