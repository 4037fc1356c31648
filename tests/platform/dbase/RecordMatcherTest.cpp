// Search criteria compiled into tests over stored record bytes, on records laid out by hand.
#include "platform/dbase/RecordMatcher.h"
#include "platform/dbase/DatabaseError.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using dbase::Condition;
using dbase::Date;
using dbase::FieldLayout;
using dbase::FieldType;
using dbase::SearchCriteria;
using ::testing::HasSubstr;

namespace {

// flag, NAME C(10), QTY N(6,0), WHEN D, PRICE N(9,2)
const std::vector<FieldLayout> Fields = {{{"NAME", FieldType::Character, 10}, 1},
                                         {{"QTY", FieldType::Numeric, 6, 0}, 11},
                                         {{"WHEN", FieldType::Date, 8}, 17},
                                         {{"PRICE", FieldType::Numeric, 9, 2}, 25}};

// Builds one 34-byte record at the offsets in Fields: a blank deletion flag, the name left-aligned
// in 10 bytes, the quantity right-aligned in 6, the date padded to 8, and the price right-aligned
// in 9. The qty and price texts must fit their widths. For example, record("Sony", "2",
// "19970315", "10.00") gives " Sony      " + "     2" + "19970315" + "    10.00".
std::string record(std::string name, const std::string& qty, std::string when,
                   const std::string& price) {
    // A name longer than 10 bytes would be cut here; "SONY corp" has 9 and gains one blank.
    name.resize(10, ' ');
    // An empty date becomes eight blanks, which is the blank date that the date cases test.
    when.resize(8, ' ');
    return " " + name + std::string(6 - qty.size(), ' ') + qty + when +
           std::string(9 - price.size(), ' ') + price;
}

// Pairs the label that the expectations list with the raw record bytes the matcher reads.
struct Item {
    const char* label;
    std::string bytes;
};

// \xF6 is the Windows-1252 ö.
const std::vector<Item> Items = {
    {"Sony", record("Sony", "2", "19970315", "10.00")},
    {"SONY corp", record("SONY corp", "1", "", "12.50")},
    {"Sony-umlaut", record("S\xF6ny", "3", "19900101", "")},
    {"sonyx", record("sonyx", "", "20240229", "0.00")},
    {"Alsop", record("Alsop", "0", "19891231", "-1.25")},
    {"nameless", record("", "5", "", "")},
    {"lamp", record("lamp", "4", "19900102", "3.50")},
};

// Compiles the criteria once with the default RecordFormat and tests every item. The labels come
// back in Items order, so each expected list must follow that order, not the order in which the
// cases mention the records.
std::vector<std::string> matching(const SearchCriteria& criteria) {
    const dbase::RecordMatcher matcher(criteria, Fields, dbase::RecordFormat{});
    std::vector<std::string> labels;
    for (const Item& item : Items) {
        if (matcher.matches(item.bytes.data())) {
            labels.push_back(item.label);
        }
    }
    return labels;
}

// Takes a copy and sets the flag; a condition left as built folds case.
Condition caseSensitive(Condition condition) {
    condition.caseSensitive = true;
    return condition;
}

using Labels = std::vector<std::string>;

TEST(RecordMatcher, CompiledCriteriaSelectTheRecordsTheyDescribe) {
    // No item's name contains "zzz", so any level made only of this condition holds for no record.
    const Condition noMatch = Condition::contains("NAME", "zzz");
    SearchCriteria tenLevels;
    // Adds nine failing levels, and the next line adds a tenth that holds. This shows that levels
    // after the ninth are still tried.
    for (int level = 1; level < 10; ++level) {
        tenLevels.levels.push_back({noMatch});
    }
    tenLevels.levels.push_back({Condition::contains("NAME", "lamp")});
    // Each case pairs criteria with the labels they must select. For example, the date between
    // 1990-01-01 and 2024-02-29 keeps Sony (19970315) and lamp (19900102), but drops Sony-umlaut
    // (19900101) and sonyx (20240229) because they sit on the bounds.
    const struct {
        const char* what;
        SearchCriteria criteria;
        Labels expected;
    } cases[] = {
        {"contains folds only a to z",
         {{{Condition::contains("NAME", "sony")}}},
         {"Sony", "SONY corp", "sonyx"}},
        {"an accented letter matches only itself",
         {{{Condition::contains("NAME", "s\xD6ny")}}},
         {}},
        {"the field named in any case", {{{Condition::contains("name", "LAMP")}}}, {"lamp"}},
        {"case-sensitive contains",
         {{{caseSensitive(Condition::contains("NAME", "SONY"))}}},
         {"SONY corp"}},
        {"starts with", {{{Condition::startsWith("NAME", "so")}}}, {"Sony", "SONY corp", "sonyx"}},
        {"contains anywhere",
         {{{Condition::contains("NAME", "so")}}},
         {"Sony", "SONY corp", "sonyx", "Alsop"}},
        {"equals the whole text", {{{Condition::equals("NAME", std::string("sony"))}}}, {"Sony"}},
        {"an empty text equals an empty field",
         {{{Condition::equals("NAME", std::string())}}},
         {"nameless"}},
        {"trailing blanks are no part of the text", {{{Condition::contains("NAME", "lamp ")}}}, {}},
        {"between excludes both bounds", {{{Condition::between("QTY", 1.0, 3.0)}}}, {"Sony"}},
        {"a blank number reads 0", {{{Condition::equals("QTY", 0.0)}}}, {"sonyx", "Alsop"}},
        {"a blank number is less than 1", {{{Condition::less("QTY", 1.0)}}}, {"sonyx", "Alsop"}},
        {"stored decimals compare as numbers",
         {{{Condition::equals("PRICE", 12.5)}}},
         {"SONY corp"}},
        {"greater excludes the value itself",
         {{{Condition::greater("PRICE", 3.5)}}},
         {"Sony", "SONY corp"}},
        {"a blank date lies before every date",
         {{{Condition::less("WHEN", Date{1900, 1, 1})}}},
         {"SONY corp", "nameless"}},
        {"Date{} stands for the blank date",
         {{{Condition::equals("WHEN", Date{})}}},
         {"SONY corp", "nameless"}},
        {"a date between excludes its bounds",
         {{{Condition::between("WHEN", Date{1990, 1, 1}, Date{2024, 2, 29})}}},
         {"Sony", "lamp"}},
        {"every condition of a level holds",
         {{{Condition::contains("NAME", "so"), Condition::greater("QTY", 1.0)}}},
         {"Sony"}},
        {"levels joined by or",
         {{{Condition::contains("NAME", "lamp")}, {Condition::equals("QTY", 5.0)}}},
         {"nameless", "lamp"}},
        {"a failing condition ends its own level only",
         {{{noMatch, Condition::contains("NAME", "lamp")}, {Condition::contains("NAME", "alsop")}}},
         {"Alsop"}},
        {"ten levels, the tenth holding", tenLevels, {"lamp"}},
        {"a level the caller dropped holds for nobody",
         {{{}, {Condition::contains("NAME", "lamp")}}},
         {"lamp"}},
        {"only dropped levels", {{{}}}, {}},
        {"no levels", {}, {}},
    };
    // SCOPED_TRACE adds the case's description to any failure inside this pass.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(matching(c.criteria), c.expected);
    }
}

// Each condition must be refused when the matcher is built, with an error message that contains
// the given part.
TEST(RecordMatcher, RefusesCriteriaItCannotServeNamingWhy) {
    const struct {
        Condition condition;
        const char* message;
    } cases[] = {
        {Condition::contains("COLOUR", "red"), "does not have: COLOUR"},
        {Condition::equals("NAME", 1.0), "NAME holds no numbers"},
        {Condition::less("QTY", Date{2000, 1, 1}), "QTY holds no dates"},
        {Condition::greater("NAME", std::string("m")), "not by order (field NAME)"},
        {{"QTY", Condition::Test::Contains, 1.0, {}, false}, "Only texts"},
        {Condition::between("QTY", 1.0, Date{2000, 1, 1}), "different kinds"},
        {Condition::equals("WHEN", Date{2023, 2, 29}), "Invalid date"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            // Only the constructor runs, so the refusal must come when the criteria are compiled,
            // before any record is read.
            dbase::RecordMatcher(SearchCriteria{{{c.condition}}}, Fields, dbase::RecordFormat{});
            ADD_FAILURE() << "compiled";
        } catch (const dbase::DatabaseError& error) {
            EXPECT_THAT(error.what(), HasSubstr(c.message));
        }
    }
}

// Text ends at its first NUL, as other programs pad it; a table of another code page is compared
// by what its bytes mean, not by the bytes.
TEST(RecordMatcher, ReadsForeignTextAsItsValue) {
    // The explicit length 10 keeps the embedded NULs, which a plain literal would end at. The
    // bytes after the NAME field are all blanks.
    const std::string padded = " " + std::string("ab\0cd\0\0\0\0\0", 10) + std::string(31, ' ');
    // Builds a matcher with one level holding one condition and applies it to the given bytes in
    // the given format.
    const auto matches = [](const std::string& bytes, const Condition& condition,
                            const dbase::RecordFormat& format) {
        return dbase::RecordMatcher(SearchCriteria{{{condition}}}, Fields, format)
            .matches(bytes.data());
    };
    EXPECT_TRUE(matches(padded, Condition::contains("NAME", "ab"), {}));
    // The text stops at the first NUL, so "cd" after it is never seen.
    EXPECT_FALSE(matches(padded, Condition::contains("NAME", "cd"), {}));
    // The NUL and what follows it are not part of the value, so equals compares against "ab"
    // alone.
    EXPECT_TRUE(matches(padded, Condition::equals("NAME", std::string("ab")), {}));

    const auto cyrillic = text::CodePage::named("CP1251");
    // The named code page can be absent on this system; the code-page checks are then skipped
    // rather than failed.
    if (!cyrillic) {
        GTEST_SKIP() << "iconv has no CP1251";
    }
    dbase::RecordFormat format;
    format.codePage = *cyrillic;
    const std::string cafe = record("Caf\xE9", "1", "", ""); // \xE9 is a Cyrillic letter here
    // The field bytes are decoded through CP1251 and compared by their meaning, so the same byte
    // in the search text does not match.
    EXPECT_FALSE(matches(cafe, Condition::contains("NAME", "Caf\xE9"), format));
    // An ASCII prefix means the same in both code pages, so the case-folded match still holds.
    EXPECT_TRUE(matches(cafe, Condition::startsWith("NAME", "caf"), format));
    // Numeric fields read the same whatever the code page.
    EXPECT_TRUE(matches(cafe, Condition::equals("QTY", 1.0), format));
}

} // namespace
