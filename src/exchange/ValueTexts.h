#pragma once

// How exported values are written and imported texts read back as numbers and dates, without
// widgets: the hot loops of an export and an import of a million items run through here.

#include "platform/dbase/Date.h"

#include <optional>
#include <string>
#include <string_view>

namespace exchange {

// The order and separator of the date pattern, always with a four-digit year, so that a date
// keeps its century through an export and an import.
struct DateLayout {
    char order[3] = {'m', 'd', 'y'}; // 'd', 'm', 'y' in the pattern's order
    bool dayZeros = false;
    bool monthZeros = false;
    char separator = '/';
};
// The layout of a pattern such as "m/d/yy" or "dd.mm.yyyy" written with `separator`.
DateLayout dateLayoutOf(std::string_view pattern, char separator);
// ISO 8601: 1997-03-15.
DateLayout isoDateLayout();

void appendDate(std::string& out, const dbase::Date& date, const DateLayout& layout);
// A whole number in decimal digits, "-" before a negative one.
void appendWholeNumber(std::string& out, double value);
// The shortest general form with at most 15 significant digits, no grouping, `decimal` as the
// decimal point: 12, 12.5, 1234.56; scientific only below 0.0001 or from 16 whole digits.
void appendAmount(std::string& out, double value, char decimal);

// -- reading ------------------------------------------------------------------------------------
// The text without the spaces around it.
std::string_view trimmed(std::string_view text);
// A whole number: a sign and digits, spaces around allowed.
std::optional<double> readWholeNumber(std::string_view text);
// A decimal number with "." or `decimal` as the decimal point and no grouping.
std::optional<double> readAmount(std::string_view text, char decimal);
// A date written in the layout's order and separator with a four-digit year (as exports write
// it), naming a real day; nothing for any other text, which the date pattern's reading decides.
std::optional<dbase::Date> readLayoutDate(std::string_view text, const DateLayout& layout);
// YYYY-MM-DD naming a real day.
std::optional<dbase::Date> readIsoDate(std::string_view text);
bool isRealDay(const dbase::Date& date);

} // namespace exchange
