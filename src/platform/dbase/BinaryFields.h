#pragma once

#include "platform/dbase/RecordFormat.h"
#include "platform/dbase/Table.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The binary field types of Visual FoxPro and level 7 tables: their values and their plain texts.
// Every decoder takes the field's stored at the width its descriptor was checked for, and gives
// nullopt for a value that is empty or outside what the type can mean.
namespace dbase::binary {

// I and +: 32-bit integers.
std::optional<std::int64_t> integer(std::string_view stored, TableDialect dialect);
// Y: ten-thousandths in a 64-bit integer.
std::optional<std::int64_t> currency(std::string_view stored);
// B in Visual FoxPro tables, and O: doubles. Not-a-number and infinities are no value.
std::optional<double> real(std::string_view stored, TableDialect dialect);

struct DateTime {
    Date date;
    int millisecond = 0; // of the day
};
// T and @: a date and a time of day within the years 1 to 9999.
std::optional<DateTime> dateTime(std::string_view stored, FieldType type, TableDialect dialect);

std::string currencyText(std::int64_t tenThousandths); // "-12.5", "0.0001", "7"
std::string realText(double value);                    // fixed notation, shortest exact form
std::string dateTimeText(const DateTime& value);       // "YYYY-MM-DD hh:mm:ss", ".mmm" when not 0
std::string hexText(std::string_view stored);          // upper-case digits, two per byte

} // namespace dbase::binary
