#include "platform/dbase/BinaryFields.h"

#include "platform/dbase/ByteOrder.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace dbase::binary {

namespace {

constexpr std::int64_t MillisecondsPerDay = 86'400'000;
constexpr std::int64_t JulianDayOf1970 = 2'440'588;
constexpr std::int64_t DaysFrom1To1970 = 719'162; // 0001-01-01 to 1970-01-01

const unsigned char* data(std::string_view stored) {
    return reinterpret_cast<const unsigned char*>(stored.data());
}

bool allZero(std::string_view stored) {
    return stored.find_first_not_of('\0') == std::string_view::npos;
}

// Level 7 stores numbers so that their bytes sort as the values do, big-endian: an integer with
// its sign bit inverted, a positive double with its sign bit set and a negative one with every
// bit inverted.
std::int32_t level7Integer(std::uint32_t sortable) {
    return static_cast<std::int32_t>(sortable ^ 0x8000'0000u);
}

double level7Double(std::uint64_t sortable) {
    const std::uint64_t sign = std::uint64_t{1} << 63;
    return std::bit_cast<double>((sortable & sign) ? sortable ^ sign : ~sortable);
}

std::optional<double> finite(double value) {
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    return value == 0 ? 0.0 : value; // no "-0"
}

// The calendar date `days` after 1970-01-01 (before it when negative), in the years 1 to 9999.
std::optional<Date> civilDate(std::int64_t days) {
    days += 719'468;
    const std::int64_t era = (days >= 0 ? days : days - 146'096) / 146'097;
    const auto dayOfEra = static_cast<std::int64_t>(days - era * 146'097);
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
    const std::int64_t day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
    const std::int64_t month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
    const std::int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    if (year < 1 || year > 9999) {
        return std::nullopt;
    }
    return Date{static_cast<int>(year), static_cast<int>(month), static_cast<int>(day)};
}

std::optional<DateTime> julianDateTime(std::int64_t julianDay, std::int64_t millisecond) {
    if (millisecond < 0 || millisecond >= MillisecondsPerDay) {
        return std::nullopt;
    }
    std::optional<Date> date = civilDate(julianDay - JulianDayOf1970);
    if (!date) {
        return std::nullopt;
    }
    return DateTime{*date, static_cast<int>(millisecond)};
}

// Level 7: milliseconds counted from the start of day 1, which is 0001-01-01.
std::optional<DateTime> level7DateTime(std::string_view stored) {
    const std::optional<double> count = real(stored, TableDialect::Level7);
    // Past these bounds no date of the years 1 to 9999 lies, and the count no longer fits.
    if (!count || *count < MillisecondsPerDay || *count > 1e15) {
        return std::nullopt;
    }
    const auto total = static_cast<std::int64_t>(std::floor(*count));
    const std::int64_t day = total / MillisecondsPerDay;
    std::optional<Date> date = civilDate(day - 1 - DaysFrom1To1970);
    if (!date) {
        return std::nullopt;
    }
    return DateTime{*date, static_cast<int>(total - day * MillisecondsPerDay)};
}

} // namespace

std::optional<std::int64_t> integer(std::string_view stored, TableDialect dialect) {
    if (dialect == TableDialect::Level7) {
        if (allZero(stored)) {
            return std::nullopt;
        }
        return level7Integer(bytes::be32(data(stored)));
    }
    return static_cast<std::int32_t>(bytes::le32(data(stored)));
}

std::optional<std::int64_t> currency(std::string_view stored) {
    return static_cast<std::int64_t>(bytes::le64(data(stored)));
}

std::optional<double> real(std::string_view stored, TableDialect dialect) {
    if (dialect == TableDialect::Level7) {
        if (allZero(stored)) {
            return std::nullopt;
        }
        return finite(level7Double(bytes::be64(data(stored))));
    }
    return finite(std::bit_cast<double>(bytes::le64(data(stored))));
}

std::optional<DateTime> dateTime(std::string_view stored, FieldType type, TableDialect dialect) {
    if (stored.find_first_not_of(std::string_view(" \0", 2)) == std::string_view::npos) {
        return std::nullopt;
    }
    if (type == FieldType::Timestamp && dialect == TableDialect::Level7) {
        return level7DateTime(stored);
    }
    return julianDateTime(bytes::le32(data(stored)), bytes::le32(data(stored) + 4));
}

std::string currencyText(std::int64_t tenThousandths) {
    const bool negative = tenThousandths < 0;
    const std::uint64_t magnitude =
        negative ? std::uint64_t{0} - static_cast<std::uint64_t>(tenThousandths)
                 : static_cast<std::uint64_t>(tenThousandths);
    // Appended rather than summed: GCC 12 at -O3 takes "-" + text for an overlapping copy.
    std::string text(negative ? "-" : "");
    text += std::to_string(magnitude / 10'000);
    std::string fraction = std::to_string(10'000 + magnitude % 10'000).substr(1);
    while (!fraction.empty() && fraction.back() == '0') {
        fraction.pop_back();
    }
    if (!fraction.empty()) {
        text += '.';
        text += fraction;
    }
    return text;
}

std::string realText(double value) {
    char buffer[400]; // the longest double in fixed notation has 309 digits before the point
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return std::string(buffer, result.ptr);
}

std::string dateTimeText(const DateTime& value) {
    const int seconds = value.millisecond / 1000;
    // Room for any four ints and the separators: the compiler judges the buffer by the types.
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", value.date.year,
                  value.date.month, value.date.day, seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    std::string shown = text;
    if (value.millisecond % 1000 != 0) {
        std::snprintf(text, sizeof text, ".%03d", value.millisecond % 1000);
        shown += text;
    }
    return shown;
}

std::string hexText(std::string_view stored) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(stored.size() * 2);
    for (const char c : stored) {
        const auto byte = static_cast<unsigned char>(c);
        text.push_back(Digits[byte >> 4]);
        text.push_back(Digits[byte & 0x0F]);
    }
    return text;
}

} // namespace dbase::binary
