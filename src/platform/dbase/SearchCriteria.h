#pragma once

#include "platform/dbase/Date.h"

#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace dbase {

// What a search asks of one field. The kind of the value says how the field is read: a text
// (Windows-1252) is compared with the field's text as RecordView::text gives it, a number with
// the field's number (a blank field reads 0), a date with the field's date (a blank field reads
// as Date{}, earlier than every date, and Date{} as a value stands for the blank date).
struct Condition {
    enum class Test {
        Contains,   // texts: the value occurs somewhere in the field's text
        StartsWith, // texts
        Equals,     // texts (the whole text), numbers, dates
        Greater,    // numbers, dates
        Less,       // numbers, dates
        Between,    // numbers, dates: strictly between value and upper, both bounds excluded
    };
    using Value = std::variant<std::string, double, Date>;

    std::string field; // the field's name, any case
    Test test = Test::Equals;
    Value value;
    Value upper; // Between only
    // Texts compare with only the letters a to z folded, unless this is set.
    bool caseSensitive = false;

    static Condition contains(std::string field, std::string text) {
        return {std::move(field), Test::Contains, std::move(text), {}, false};
    }
    static Condition startsWith(std::string field, std::string text) {
        return {std::move(field), Test::StartsWith, std::move(text), {}, false};
    }
    static Condition equals(std::string field, Value value) {
        return {std::move(field), Test::Equals, std::move(value), {}, false};
    }
    static Condition greater(std::string field, Value value) {
        return {std::move(field), Test::Greater, std::move(value), {}, false};
    }
    static Condition less(std::string field, Value value) {
        return {std::move(field), Test::Less, std::move(value), {}, false};
    }
    static Condition between(std::string field, Value lower, Value upper) {
        return {std::move(field), Test::Between, std::move(lower), std::move(upper), false};
    }
};

// Conditions that must all hold.
using ConditionLevel = std::vector<Condition>;

// A record satisfies the criteria when it satisfies every condition of at least one level. A
// level without conditions holds for no record, so criteria without conditions select none.
struct SearchCriteria {
    std::vector<ConditionLevel> levels;
};

} // namespace dbase
