#pragma once

namespace dbase {

// A calendar date as a date field stores it. Date{} (all zero) is the blank date.
struct Date {
    int year = 0;
    int month = 0;
    int day = 0;
    friend bool operator==(const Date&, const Date&) = default;
};

} // namespace dbase
