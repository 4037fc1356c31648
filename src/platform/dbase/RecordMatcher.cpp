/*
 * Decides whether a raw record meets search criteria without decoding the whole record. The
 * constructor compiles each condition into a FieldTest that fixes the field's offset, length and
 * bounds, plus a Reading that says how to get the value. Where a field's bytes are its value,
 * tests read them in place; otherwise they go through RecordView. All conditions in a level must
 * pass, and a record matches when any level does. Only the addresses of the layouts and the format
 * are kept, so both must outlive the matcher.
 */
#include "platform/dbase/RecordMatcher.h"

#include "platform/dbase/DatabaseError.h"
#include "platform/dbase/FieldCodec.h"
#include "platform/dbase/Table.h"
#include "platform/text/AsciiCase.h"
#include "platform/text/Cp1252.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>

namespace dbase {

namespace {

using Test = Condition::Test;

// Built at compile time, so folding a byte during a scan is one table lookup.
constexpr std::array<unsigned char, 256> FoldTable = [] {
    std::array<unsigned char, 256> table{};
    for (int c = 0; c < 256; ++c) {
        table[static_cast<std::size_t>(c)] =
            static_cast<unsigned char>(text::upperAscii(static_cast<char>(c)));
    }
    return table;
}();

unsigned char fold(char c) {
    return FoldTable[static_cast<unsigned char>(c)];
}

// `folded` is already in capitals.
bool equalFolded(const char* s, std::string_view folded) {
    // Reads folded.size() bytes from s, so callers check the length first.
    for (std::size_t i = 0; i < folded.size(); ++i) {
        if (fold(s[i]) != static_cast<unsigned char>(folded[i])) {
            return false;
        }
    }
    return true;
}

bool containsFolded(const char* s, std::size_t length, std::string_view folded) {
    if (folded.empty()) {
        return true;
    }
    if (length < folded.size()) {
        return false;
    }
    const auto first = static_cast<unsigned char>(folded[0]);
    const std::string_view rest = folded.substr(1);
    // Tries each start where the whole needle still fits: a length of 5 and a 2-byte needle try
    // starts 0 to 3. The first byte is compared first to skip most starts cheaply.
    for (std::size_t i = 0; i + folded.size() <= length; ++i) {
        if (fold(s[i]) == first && equalFolded(s + i + 1, rest)) {
            return true;
        }
    }
    return false;
}

// The end of a character field's text: its first NUL, then without trailing blanks, eight
// bytes at a time over long padding.
const char* textEnd(const char* begin, std::size_t length) {
    const char* end = static_cast<const char*>(std::memchr(begin, '\0', length));
    if (!end) {
        end = begin + length;
    }
    constexpr char Blanks[8] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    // Example: 3 letters and 17 blanks in 20 bytes. Two 8-byte steps leave end at 4, and the byte
    // loop then trims it to 3.
    while (end - begin >= 8 && std::memcmp(end - 8, Blanks, 8) == 0) {
        end -= 8;
    }
    while (end > begin && end[-1] == ' ') {
        --end;
    }
    return end;
}

bool blankOrNul(char c) {
    return c == ' ' || c == '\0';
}

// The digits of an N or F field as RecordView gives them: padding of blanks or NULs trimmed, a
// field of overflow asterisks empty.
std::string_view storedDigits(const char* begin, std::size_t length) {
    std::string_view s(begin, length);
    while (!s.empty() && blankOrNul(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && blankOrNul(s.back())) {
        s.remove_suffix(1);
    }
    if (!s.empty() && s.find_first_not_of('*') == std::string_view::npos) {
        return {};
    }
    // Cuts at a NUL inside the digits: the bytes 1, 2, a NUL and 5 give 12.
    return s.substr(0, std::min(s.size(), s.find('\0')));
}

double storedNumber(const char* begin, std::size_t length) {
    std::string_view digits = storedDigits(begin, length);
    // from_chars accepts a leading minus but not a plus, so the plus is dropped first.
    if (digits.starts_with('+')) {
        digits.remove_prefix(1);
    }
    double value = 0;
    // Fixed format only, so a text with an exponent stops early and fails the end check.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value,
                                              std::chars_format::fixed);
    if (error != std::errc() || end != digits.data() + digits.size()) {
        return 0; // blank, or foreign junk: read as an empty field reads
    }
    return value;
}

double dayNumber(const std::optional<Date>& date) {
    // Packs year, month and day as decimal digits, so for valid dates the order of the numbers is
    // the order of the days; no date gives 0.
    return date ? date->year * 10000.0 + date->month * 100.0 + date->day : 0.0;
}

bool holdsNumbers(FieldType type) {
    switch (type) {
    case FieldType::Numeric:
    case FieldType::Float:
    case FieldType::Integer:
    case FieldType::AutoIncrement:
    case FieldType::Currency:
    case FieldType::Binary:
    case FieldType::Double:
        return true;
    default:
        return false;
    }
}

bool holdsDates(FieldType type) {
    return type == FieldType::Date || type == FieldType::DateTime || type == FieldType::Timestamp;
}

std::string shownName(const FieldDef& def) {
    return text::utf8FromCp1252(def.name);
}

double boundOf(const Condition::Value& value, const FieldDef& def) {
    if (const double* number = std::get_if<double>(&value)) {
        return *number;
    }
    const Date& date = std::get<Date>(value);
    // A default Date stands for no date and gives 0, the same number dayNumber gives a missing
    // stored date. So an Equals test with it finds empty date fields.
    if (date == Date{}) {
        return 0;
    }
    if (!validDate(date)) {
        throw DatabaseError("Invalid date in the search on field " + shownName(def) + ": " +
                            std::to_string(date.year) + "-" + std::to_string(date.month) + "-" +
                            std::to_string(date.day));
    }
    return dayNumber(date);
}

} // namespace

RecordMatcher::RecordMatcher(const SearchCriteria& criteria, const std::vector<FieldLayout>& fields,
                             const RecordFormat& format)
    : fields_(&fields), format_(&format) {
    // Tests from all levels go into one flat vector. The last test of each level is flagged
    // endsLevel so matches can tell where a level stops.
    for (const ConditionLevel& level : criteria.levels) {
        for (const Condition& condition : level) {
            tests_.push_back(compileTest(condition, fields, format));
        }
        // An empty level adds no tests, so it cannot match on its own.
        if (!level.empty()) {
            tests_.back().endsLevel = true;
        }
    }
}

RecordMatcher::FieldTest RecordMatcher::compileTest(const Condition& condition,
                                                    const std::vector<FieldLayout>& fields,
                                                    const RecordFormat& format) {
    // Names are compared ignoring ASCII case, and the first matching layout is used.
    const auto layout = std::find_if(fields.begin(), fields.end(), [&](const FieldLayout& f) {
        return text::equalsIgnoringAsciiCase(f.def.name, condition.field);
    });
    if (layout == fields.end()) {
        throw DatabaseError("The search names a field the table does not have: " +
                            text::utf8FromCp1252(condition.field));
    }
    const FieldDef& def = layout->def;
    FieldTest test;
    test.test = condition.test;
    test.caseSensitive = condition.caseSensitive;
    test.field = static_cast<int>(layout - fields.begin());
    test.offset = layout->offset;
    test.length = def.length;
    // Null flags and varying lengths live outside the field's bytes.
    const bool bytesAreValue = layout->nullBit < 0 && layout->lengthBit < 0;

    if (const std::string* text = std::get_if<std::string>(&condition.value)) {
        if (condition.test != Test::Contains && condition.test != Test::StartsWith &&
            condition.test != Test::Equals) {
            throw DatabaseError("Texts are searched for as contained, at the start or equal, "
                                "not by order (field " +
                                shownName(def) + ")");
        }
        // Folded once here when case is ignored, so the scans for each record fold only the
        // record's bytes.
        test.text = condition.caseSensitive ? *text : text::upperAscii(*text);
        // Raw bytes are compared only when they already are the windows-1252 text. Another code
        // page, or a field with a null bit or length bit, is decoded through RecordView instead.
        const bool plainText =
            def.type == FieldType::Character && bytesAreValue && format.codePage.isWindows1252();
        // N and F fields hold their digits as text, so they can be matched as text without
        // decoding.
        const bool digits =
            (def.type == FieldType::Numeric || def.type == FieldType::Float) && bytesAreValue;
        test.reading = plainText ? Reading::StoredText
                       : digits  ? Reading::StoredDigits
                                 : Reading::DecodedText;
        return test;
    }

    if (condition.test == Test::Contains || condition.test == Test::StartsWith) {
        throw DatabaseError("Only texts are searched for as contained or at the start (field " +
                            shownName(def) + ")");
    }
    const bool isDate = std::holds_alternative<Date>(condition.value);
    // index() tells which alternative each bound holds, so a number paired with a date is refused.
    if (condition.test == Test::Between && condition.value.index() != condition.upper.index()) {
        throw DatabaseError("The bounds of a search between two values are of different kinds "
                            "(field " +
                            shownName(def) + ")");
    }
    if (isDate && !holdsDates(def.type)) {
        throw DatabaseError("Field " + shownName(def) + " holds no dates to search");
    }
    if (!isDate && !holdsNumbers(def.type)) {
        throw DatabaseError("Field " + shownName(def) + " holds no numbers to search");
    }
    test.low = boundOf(condition.value, def);
    // For any test but Between, high repeats low, so later code never has to check which bound
    // applies.
    test.high = condition.test == Test::Between ? boundOf(condition.upper, def) : test.low;
    if (isDate) {
        // Only a plain D field with no null bit or length bit has bytes that parseStoredDate can
        // read in place.
        test.reading = def.type == FieldType::Date && bytesAreValue ? Reading::StoredDate
                                                                    : Reading::DecodedDate;
    } else {
        const bool digits = def.type == FieldType::Numeric || def.type == FieldType::Float;
        test.reading = digits && bytesAreValue ? Reading::StoredNumber : Reading::DecodedNumber;
    }
    return test;
}

bool RecordMatcher::matches(const char* record) const {
    // Tests are joined with AND inside a level and OR across levels. Once a test fails, the rest
    // of its level is skipped, and the flag resets at the level's end. With no tests at all, no
    // record matches.
    bool levelHolds = true;
    for (const FieldTest& test : tests_) {
        if (levelHolds) {
            levelHolds = passes(test, record);
        }
        if (test.endsLevel) {
            if (levelHolds) {
                return true;
            }
            levelHolds = true;
        }
    }
    return false;
}

bool RecordMatcher::passes(const FieldTest& test, const char* record) const {
    const char* stored = record + test.offset;
    const auto length = static_cast<std::size_t>(test.length);
    // Text readings answer through textPasses and return here; the other readings fall through to
    // the numeric comparison.
    switch (test.reading) {
    case Reading::StoredText:
        return textPasses(test, stored, textEnd(stored, length));
    case Reading::StoredDigits: {
        const std::string_view digits = storedDigits(stored, length);
        return textPasses(test, digits.data(), digits.data() + digits.size());
    }
    case Reading::DecodedText: {
        const std::string value =
            RecordView(record, fields_, format_).windows1252Text(test.field).text;
        return textPasses(test, value.data(), value.data() + value.size());
    }
    default:
        break;
    }
    const double value = valueOf(test, record);
    switch (test.test) {
    case Test::Greater:
        return value > test.low;
    case Test::Less:
        return value < test.low;
    case Test::Between:
        // Between leaves out both bounds: with 1 and 5, the values 2 and 4 pass but 1 and 5 do
        // not.
        return value > test.low && value < test.high;
    default:
        // Equals compares the doubles exactly, so the stored value must give the same double as
        // the bound.
        return value == test.low;
    }
}

bool RecordMatcher::textPasses(const FieldTest& test, const char* begin, const char* end) const {
    const auto length = static_cast<std::size_t>(end - begin);
    const std::string_view wanted = test.text;
    // An empty needle is contained in and starts every text, but it equals only an empty one.
    if (wanted.empty()) {
        return test.test != Test::Equals || length == 0;
    }
    switch (test.test) {
    case Test::Contains:
        return test.caseSensitive
                   ? std::string_view(begin, length).find(wanted) != std::string_view::npos
                   : containsFolded(begin, length, wanted);
    // The length check keeps memcmp and equalFolded inside the field's text.
    case Test::StartsWith:
        return length >= wanted.size() &&
               (test.caseSensitive ? std::memcmp(begin, wanted.data(), wanted.size()) == 0
                                   : equalFolded(begin, wanted));
    default:
        // Needs the same length and then the same bytes, folded when case is ignored; textEnd has
        // already trimmed trailing blanks from stored text.
        return length == wanted.size() &&
               (test.caseSensitive ? std::memcmp(begin, wanted.data(), wanted.size()) == 0
                                   : equalFolded(begin, wanted));
    }
}

double RecordMatcher::valueOf(const FieldTest& test, const char* record) const {
    const char* stored = record + test.offset;
    switch (test.reading) {
    case Reading::StoredNumber:
        return storedNumber(stored, static_cast<std::size_t>(test.length));
    case Reading::StoredDate:
        return dayNumber(
            parseStoredDate(std::string_view(stored, static_cast<std::size_t>(test.length))));
    case Reading::DecodedDate:
        return dayNumber(RecordView(record, fields_, format_).date(test.field));
    default:
        // A decoded number with no value counts as 0, as a blank stored number does.
        return RecordView(record, fields_, format_).number(test.field).value_or(0);
    }
}

} // namespace dbase
