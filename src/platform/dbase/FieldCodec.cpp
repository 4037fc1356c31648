/*
 * Encodes values into the fixed-width bytes of a record's field in dBase form. Text is padded with
 * blanks, and numbers become right-justified decimal text rounded to the field's decimals. Dates
 * become YYYYMMDD and logicals one letter. encodeFieldText takes text as typed, encodeFieldNumber
 * a double and encodeFieldDate a Date. An absent or blank value becomes an all-blank field, and
 * each refusal is a DatabaseError naming the field in UTF-8.
 */
#include "platform/dbase/FieldCodec.h"

#include "platform/dbase/DatabaseError.h"
#include "platform/text/AsciiCase.h"
#include "platform/text/Cp1252.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace dbase {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string nameOf(const FieldDef& def) {
    return text::utf8FromCp1252(def.name);
}

[[noreturn]] void badValue(const FieldDef& def, std::string_view value) {
    throw DatabaseError("Invalid value for field " + nameOf(def) + ": \"" +
                        text::utf8FromCp1252(value) + "\"");
}

[[noreturn]] void tooWide(const FieldDef& def, const std::string& number) {
    throw DatabaseError("Value too large for field " + nameOf(def) + ": " + number);
}

// Blanks the whole field, then copies from the left; text longer than the field is cut at its
// length.
void fill(char* dest, const FieldDef& def, std::string_view left) {
    std::memset(dest, ' ', static_cast<std::size_t>(def.length));
    std::memcpy(dest, left.data(), std::min(left.size(), static_cast<std::size_t>(def.length)));
}

// Right-justifies a formatted number, dropping a lone leading zero ("-0.5" as "-.5") when
// that is what makes it fit, as dBase does for narrow fields.
void placeNumber(const FieldDef& def, std::string number, char* dest) {
    auto width = static_cast<std::size_t>(def.length);
    // The zero is dropped only when the number does not fit: "-0.5" stays whole in a 4-byte field
    // and becomes "-.5" in a 3-byte one.
    if (number.size() > width) {
        std::size_t zero = number[0] == '-' ? 1 : 0;
        if (number.size() > zero + 1 && number[zero] == '0' && number[zero + 1] == '.') {
            number.erase(zero, 1);
        }
    }
    if (number.size() > width) {
        tooWide(def, number);
    }
    std::memset(dest, ' ', width);
    // Right-justified: "12.50" in 8 bytes is three blanks followed by the digits.
    std::memcpy(dest + (width - number.size()), number.data(), number.size());
}

// Rounds a plain decimal text to the field's decimals (half away from zero) without going
// through binary floating point, so "0.125" keeps its exact meaning.
std::string formatDecimalText(const FieldDef& def, std::string_view text) {
    // Accepts an optional sign, digits and an optional fraction, with at least one digit
    // somewhere; blanks, exponents or other characters refuse the value.
    bool negative = false;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    std::string whole;
    std::string fraction;
    while (i < text.size() && isDigit(text[i])) {
        whole.push_back(text[i++]);
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i])) {
            fraction.push_back(text[i++]);
        }
    }
    if (i != text.size() || (whole.empty() && fraction.empty())) {
        badValue(def, text);
    }
    auto decimals = static_cast<std::size_t>(def.decimals);
    // Rounding looks only at the first dropped digit: "0.125" to 2 decimals sees '5', keeps "12",
    // and the digit string "012" becomes "013", written "0.13".
    bool roundUp = fraction.size() > decimals && fraction[decimals] >= '5';
    fraction.resize(decimals, '0');
    std::string digits = whole + fraction;
    // Reached for ".5" with no decimals: both parts are empty, and "0" gives the round-up
    // something to carry into, ending as "1".
    if (digits.empty()) {
        digits.assign(1, '0');
    }
    // The carry runs from the right and a run of nines grows a digit: "9.99" to 1 decimal gives
    // "99", then "00" and "100", written "10.0".
    if (roundUp) {
        std::size_t k = digits.size();
        while (k > 0) {
            --k;
            if (digits[k] == '9') {
                digits[k] = '0';
                if (k == 0) {
                    digits.insert(digits.begin(), '1');
                }
            } else {
                ++digits[k];
                break;
            }
        }
    }
    std::size_t intLength = digits.size() - decimals;
    std::string intPart = digits.substr(0, intLength);
    // Leading zeros go but a single "0" stays, so "007" becomes "7" and ".5" with 1 decimal
    // becomes "0.5".
    std::size_t firstNonZero = intPart.find_first_not_of('0');
    intPart = firstNonZero == std::string::npos ? "0" : intPart.substr(firstNonZero);
    std::string out = intPart;
    if (decimals > 0) {
        out += '.';
        out.append(digits, intLength);
    }
    // A value that rounds to zero loses its sign: "-0.001" to 2 decimals is "0.00".
    bool zero = digits.find_first_not_of('0') == std::string::npos;
    if (negative && !zero) {
        out.insert(out.begin(), '-');
    }
    return out;
}

int daysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // validDate tests the month range before calling this, since the table is indexed by month -
    // 1.
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

} // namespace

// Strips spaces only; a tab stays and makes a number or date invalid.
std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return text;
}

bool validDate(const Date& date) {
    return date.year >= 1 && date.year <= 9999 && date.month >= 1 && date.month <= 12 &&
           date.day >= 1 && date.day <= daysInMonth(date.year, date.month);
}

// Exactly eight ASCII digits read as year, month and day, then checked as a real calendar date;
// anything else, blanks included, gives nullopt.
std::optional<Date> parseStoredDate(std::string_view digits) {
    if (digits.size() != 8) {
        return std::nullopt;
    }
    for (char c : digits) {
        if (!isDigit(c)) {
            return std::nullopt;
        }
    }
    auto number = [&](std::size_t at, std::size_t count) {
        int value = 0;
        for (std::size_t k = at; k < at + count; ++k) {
            value = value * 10 + (digits[k] - '0');
        }
        return value;
    };
    Date date{number(0, 4), number(4, 2), number(6, 2)};
    if (!validDate(date)) {
        return std::nullopt;
    }
    return date;
}

void encodeFieldText(const FieldDef& def, std::string_view text, char* dest) {
    switch (def.type) {
    case FieldType::Character:
        fill(dest, def, text);
        return;
    case FieldType::Numeric:
    case FieldType::Float: {
        std::string_view number = trimBlanks(text);
        // An all-blank number is the empty value, stored as blanks rather than zero.
        if (number.empty()) {
            fill(dest, def, "");
            return;
        }
        placeNumber(def, formatDecimalText(def, number), dest);
        return;
    }
    case FieldType::Date: {
        std::string_view digits = trimBlanks(text);
        if (digits.empty()) {
            fill(dest, def, "");
            return;
        }
        if (!parseStoredDate(digits)) {
            badValue(def, text);
        }
        // The trimmed digits are stored, so blanks around the input do not shift the date.
        fill(dest, def, digits);
        return;
    }
    case FieldType::Logical: {
        std::string_view value = trimBlanks(text);
        if (value.empty()) {
            fill(dest, def, "");
            return;
        }
        // Case is ignored and the upper-case letter is stored in the first byte alone; only a
        // one-character value can pass.
        char c = value.size() == 1 ? text::upperAscii(value[0]) : '\0';
        if (c != 'T' && c != 'F' && c != 'Y' && c != 'N' && c != '?') {
            badValue(def, text);
        }
        *dest = c;
        return;
    }
    default:
        break; // memo fields and the types of other programs are read only
    }
    throw DatabaseError("Field " + nameOf(def) + " cannot be written.");
}

void encodeFieldNumber(const FieldDef& def, std::optional<double> value, char* dest) {
    if (def.type != FieldType::Numeric && def.type != FieldType::Float) {
        throw DatabaseError("Field " + nameOf(def) + " is not a number field.");
    }
    if (!value) {
        fill(dest, def, "");
        return;
    }
    if (!std::isfinite(*value)) {
        throw DatabaseError("Invalid value for field " + nameOf(def) + ": not a finite number");
    }
    char buffer[512];
    // Rounding here goes through the double and printf, unlike the decimal-text rounding of
    // encodeFieldText.
    int n = std::snprintf(buffer, sizeof buffer, "%.*f", def.decimals, *value);
    // A value near the double's limit prints hundreds of digits; one that overflows the buffer is
    // reported as too wide.
    if (n < 0 || static_cast<std::size_t>(n) >= sizeof buffer) {
        tooWide(def, std::to_string(*value));
    }
    std::string number(buffer, static_cast<std::size_t>(n));
    // Only signs, zeros and points remain when the value rounded to zero, e.g. -0.001 with 2
    // decimals prints "-0.00".
    if (number[0] == '-' && number.find_first_not_of("-0.") == std::string::npos) {
        number.erase(0, 1); // no "-0.00"
    }
    placeNumber(def, number, dest);
}

void encodeFieldDate(const FieldDef& def, std::optional<Date> value, char* dest) {
    if (def.type != FieldType::Date) {
        throw DatabaseError("Field " + nameOf(def) + " is not a date field.");
    }
    if (!value) {
        fill(dest, def, "");
        return;
    }
    if (!validDate(*value)) {
        throw DatabaseError("Invalid date for field " + nameOf(def) + ": " +
                            std::to_string(value->year) + "-" + std::to_string(value->month) + "-" +
                            std::to_string(value->day));
    }
    // Room for any three ints: the checked ranges make eight digits, but the compiler judges
    // the buffer by the types.
    char buffer[3 * 11 + 1];
    std::snprintf(buffer, sizeof buffer, "%04d%02d%02d", value->year, value->month, value->day);
    // The eight digits are written, padded with blanks if the field is wider.
    fill(dest, def, std::string_view(buffer, 8));
}

} // namespace dbase
