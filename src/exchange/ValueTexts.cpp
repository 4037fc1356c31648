/*
 * Writes dates and numbers as export text and reads import text back into them, through
 * std::to_chars and std::from_chars so that no locale is consulted. A DateLayout, built from a
 * display pattern or fixed to ISO, drives both appendDate and readLayoutDate. The readers begin
 * with trimmed and both date readers end with isRealDay.
 */
#include "exchange/ValueTexts.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace exchange {

namespace {

// Pads with zeros up to width, so 7 at width 2 writes 07; a number already wider is written whole.
void appendDigits(std::string& out, int value, int width) {
    char buffer[16];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    for (auto digits = static_cast<int>(end - buffer); digits < width; ++digits)
        out.push_back('0');
    out.append(buffer, end);
}

} // namespace

DateLayout dateLayoutOf(std::string_view pattern, char separator) {
    DateLayout layout;
    layout.separator = separator;
    int parts = 0;
    for (std::size_t i = 0; i < pattern.size() && parts < 3;) {
        // OR-ing with 0x20 lowercases an ASCII letter, so DD and dd count alike, and a run of one
        // letter is one part. For dd.mm.yyyy that gives d, m, y, each with zeros; the pattern's
        // own separators and the year's run length are ignored.
        const char c = static_cast<char>(pattern[i] | 0x20);
        std::size_t run = 1;
        while (i + run < pattern.size() && static_cast<char>(pattern[i + run] | 0x20) == c)
            ++run;
        if (c == 'd' || c == 'm' || c == 'y') {
            layout.order[parts++] = c;
            if (c == 'd')
                layout.dayZeros = run >= 2;
            if (c == 'm')
                layout.monthZeros = run >= 2;
        }
        i += run;
    }
    // A pattern that does not name all three parts once each writes month, day, year.
    const std::string_view order(layout.order, 3);
    // For example d/d/y has three parts but no month, so it falls back to month, day, year.
    if (parts < 3 || order.find('d') == std::string_view::npos ||
        order.find('m') == std::string_view::npos || order.find('y') == std::string_view::npos) {
        layout.order[0] = 'm';
        layout.order[1] = 'd';
        layout.order[2] = 'y';
    }
    return layout;
}

DateLayout isoDateLayout() {
    DateLayout layout;
    layout.order[0] = 'y';
    layout.order[1] = 'm';
    layout.order[2] = 'd';
    layout.dayZeros = true;
    layout.monthZeros = true;
    layout.separator = '-';
    return layout;
}

void appendDate(std::string& out, const dbase::Date& date, const DateLayout& layout) {
    for (int part = 0; part < 3; ++part) {
        if (part > 0)
            out.push_back(layout.separator);
        switch (layout.order[part]) {
        case 'd':
            appendDigits(out, date.day, layout.dayZeros ? 2 : 1);
            break;
        case 'm':
            appendDigits(out, date.month, layout.monthZeros ? 2 : 1);
            break;
        // The year is always padded to four digits, so year 97 is written 0097.
        default:
            appendDigits(out, date.year, 4);
            break;
        }
    }
}

void appendWholeNumber(std::string& out, double value) {
    char buffer[32];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(std::llround(value)));
    out.append(buffer, end);
}

void appendAmount(std::string& out, double value, char decimal) {
    // Negative zero compares equal to 0, and the assignment replaces it with positive zero.
    if (value == 0) // never "-0"
        value = 0;
    char buffer[48];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    // For example 1234.56 with a comma as decimal is written 1234,56.
    for (const char* c = buffer; c != end; ++c)
        out.push_back(*c == '.' ? decimal : *c);
}

// Stored text fields are mostly padding, so the blanks at the end are passed eight at a time.
std::string_view trimmed(std::string_view text) {
    constexpr std::uint64_t Blanks = 0x2020202020202020;
    std::size_t first = 0;
    std::size_t end = text.size();
    // Whole eight-byte words of blanks are passed from the end, memcpy avoiding an unaligned read;
    // the byte loop then finishes. For "ab" and 18 blanks, end goes 20, 12, 4 and then down to 2.
    for (std::uint64_t word; end >= 8; end -= 8) {
        std::memcpy(&word, text.data() + end - 8, 8);
        if (word != Blanks)
            break;
    }
    while (end > 0 && text[end - 1] == ' ')
        --end;
    while (first < end && text[first] == ' ')
        ++first;
    return text.substr(first, end - first);
}

std::optional<double> readWholeNumber(std::string_view text) {
    text = trimmed(text);
    bool negative = false;
    // The sign is taken off before from_chars, which does not accept a leading plus.
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Empty text, trailing characters such as 12a, or a value too large for long long all give
    // nothing.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return negative ? -static_cast<double>(value) : static_cast<double>(value);
}

std::optional<double> readAmount(std::string_view text, char decimal) {
    text = trimmed(text);
    char buffer[64];
    std::string_view plain;
    std::size_t length = 0;
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // This check keeps every copy below inside the 64-byte buffer.
    if (text.size() > sizeof buffer) // no amount a table holds is written so long
        return std::nullopt;
    bool point = false;
    for (const char c : text) {
        // Only the first point, or the first `decimal`, becomes '.'; a second one is refused. With
        // ',' as decimal, 1,5 reads as 1.5.
        if ((c == '.' || c == decimal) && !point) {
            buffer[length++] = '.';
            point = true;
        } else if ((c >= '0' && c <= '9') || c == 'e' || c == 'E' || c == '-' || c == '+') {
            buffer[length++] = c;
        } else {
            return std::nullopt;
        }
    }
    plain = std::string_view(buffer, length);
    double value = 0;
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (plain.empty() || error != std::errc() || end != plain.data() + plain.size() ||
        !std::isfinite(value) || plain.front() == '-' || plain.front() == '+')
        return std::nullopt;
    return negative ? -value : value;
}

bool isRealDay(const dbase::Date& date) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (date.year < 1 || date.year > 9999 || date.month < 1 || date.month > 12 || date.day < 1)
        return false;
    // Gregorian leap years: 1900 is not one, 2000 is.
    const bool leap = (date.year % 4 == 0 && date.year % 100 != 0) || date.year % 400 == 0;
    return date.day <= days[date.month - 1] + (date.month == 2 && leap ? 1 : 0);
}

std::optional<dbase::Date> readLayoutDate(std::string_view text, const DateLayout& layout) {
    dbase::Date date;
    for (int part = 0; part < 3; ++part) {
        // The first two parts end at the separator and the last runs to the end: 03/15/1997 in m,
        // d, y gives 03, 15, 1997.
        const std::size_t end = part < 2 ? text.find(layout.separator) : text.size();
        if (end == std::string_view::npos)
            return std::nullopt;
        const std::string_view digits = text.substr(0, end);
        const bool year = layout.order[part] == 'y';
        // Day and month take one or two digits, the year exactly four.
        if (digits.empty() || digits.size() > (year ? 4u : 2u) || (year && digits.size() != 4))
            return std::nullopt;
        int value = 0;
        const auto [last, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (error != std::errc() || last != digits.data() + digits.size())
            return std::nullopt;
        (year ? date.year : layout.order[part] == 'd' ? date.day : date.month) = value;
        text.remove_prefix(part < 2 ? end + 1 : end);
    }
    // Digits that parse but name no day, such as 02/30/1997, give nothing.
    if (!isRealDay(date))
        return std::nullopt;
    return date;
}

std::optional<dbase::Date> readIsoDate(std::string_view text) {
    text = trimmed(text);
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    const auto part = [&](std::size_t from, std::size_t length) {
        int value = -1;
        const auto [end, error] =
            std::from_chars(text.data() + from, text.data() + from + length, value);
        // A part that does not parse becomes -1, which isRealDay then refuses.
        return error == std::errc() && end == text.data() + from + length ? value : -1;
    };
    const dbase::Date date{part(0, 4), part(5, 2), part(8, 2)};
    if (!isRealDay(date))
        return std::nullopt;
    return date;
}

} // namespace exchange
