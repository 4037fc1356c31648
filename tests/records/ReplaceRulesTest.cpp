// What search and replace refuses before it touches the table, and what it looks for and writes
// when it may run.

#include "records/ReplaceRules.h"

#include "model/ItemSchema.h"
#include "model/ItemTable.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// Builds a request as the window fills it: fieldNumber counts from 1 and 0 means no field. Above
// 0, name, definition and table field all come from index fieldNumber - 1, so ItemFields and
// itemTableFieldDefs must list fields in the same order; at 0 they stay default, as the "no field"
// case needs.
records::ReplaceRequest request(int fieldNumber, const char* search, const char* replacement) {
    records::ReplaceRequest typed;
    typed.fieldNumber = fieldNumber;
    if (fieldNumber > 0) {
        const auto index = static_cast<std::size_t>(fieldNumber - 1);
        typed.displayName = model::ItemFields[index].displayName;
        typed.definition = model::itemTableFieldDefs()[index];
        typed.tableField = fieldNumber - 1;
    }
    typed.searchText = QString::fromUtf8(search);
    typed.replaceText = QString::fromUtf8(replacement);
    return typed;
}

// One refusal: the field number, the two typed texts, the box blamed and the exact message.
struct RefusalCase {
    const char* name;
    int field;
    const char* search;
    const char* replacement;
    records::ReplaceBox box;
    const char* message;
};

void PrintTo(const RefusalCase& c, std::ostream* out) {
    *out << c.name;
}

class Refusals : public testing::TestWithParam<RefusalCase> {};

TEST_P(Refusals, NameTheBoxAndSayWhy) {
    const RefusalCase& c = GetParam();
    // planReplace gives either a plan or a refusal; the second argument is passed empty.
    const auto planned = records::planReplace(request(c.field, c.search, c.replacement), {});
    const auto* refusal = std::get_if<records::ReplaceRefusal>(&planned);
    // ASSERT stops the case here when a plan came back, before refusal is dereferenced.
    ASSERT_NE(refusal, nullptr);
    EXPECT_EQ(refusal->box, c.box);
    EXPECT_EQ(refusal->message.toStdString(), c.message);
}

using records::ReplaceBox;
// Field numbers as the window counts them, from 1; Brand 2 is table field 1.
constexpr int Brand = 2, Quantity = 9, PurchDate = 10, Cost = 11, Warranty = 14;
const char* const BadSearchValue = "Invalid search value entered.  Please correct.";
const char* const BadReplacementValue = "Invalid replacement value entered.  Please correct.";

// The number rules are stricter than readAmount: "10,00" is refused although readAmount drops ","
// as a separator. "1e15" has 16 whole digits, one more than the 15 a 20-character cost with 4
// decimals leaves. Text replacements are checked against the field's width and the characters the
// database can store.
INSTANTIATE_TEST_SUITE_P(
    SearchAndReplace, Refusals,
    testing::Values(
        RefusalCase{"no field", 0, "a", "b", ReplaceBox::Field, "No field has been selected."},
        RefusalCase{"empty number", Cost, "  ", "1", ReplaceBox::Search, BadSearchValue},
        RefusalCase{"thousands separator", Cost, "10,00", "1", ReplaceBox::Search, BadSearchValue},
        RefusalCase{"not a number", Cost, "inf", "1", ReplaceBox::Search, BadSearchValue},
        RefusalCase{"hexadecimal", Cost, "10", "0x10", ReplaceBox::Replacement,
                    BadReplacementValue},
        RefusalCase{"empty replacement", Cost, "10", "", ReplaceBox::Replacement,
                    BadReplacementValue},
        RefusalCase{"quantity with a fraction", Quantity, "2", "2.5", ReplaceBox::Replacement,
                    "The replacement value has more decimal places than the field "
                    "\"Quantity\" holds (0).  Please correct."},
        RefusalCase{"cost beyond the field", Cost, "10", "1e15", ReplaceBox::Replacement,
                    "The replacement value is too large for the field \"Cost\".  Please "
                    "correct."},
        RefusalCase{"cost with five decimals", Cost, "10", "0.00001", ReplaceBox::Replacement,
                    "The replacement value has more decimal places than the field \"Cost\" "
                    "holds (4).  Please correct."},
        RefusalCase{"blank search date", PurchDate, "  /  /    ", "1/2/03", ReplaceBox::Search,
                    "Invalid search date entered.  Please correct."},
        RefusalCase{"no such day", PurchDate, "1/2/03", "2/31/03", ReplaceBox::Replacement,
                    "Invalid replacement date entered.  Please correct."},
        RefusalCase{"wider than the field", Warranty, "no", "maybe", ReplaceBox::Replacement,
                    "The replacement text is longer than the field \"Warranty\" holds (3 "
                    "characters).  Please correct."},
        RefusalCase{"beyond Windows-1252", Brand, "sony", "Sony \xce\xa9", ReplaceBox::Replacement,
                    "The replacement text holds a character that the database cannot store.  "
                    "Please correct."}),
    [](const auto& info) {
        // gtest accepts only letters, digits and underscores in parameter names, so spaces become
        // underscores and the rest, such as the "-" in "Windows-1252", are dropped.
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        std::erase_if(
            name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)) && c != '_'; });
        return name;
    });

// Text values are trimmed on both ends, and plan.field counts from 0, so Brand 2 becomes 1. A date
// is read month first, and the two-digit year "03" here becomes 2003.
TEST(ReplacePlans, TakeTrimmedValuesOfTheFieldsKind) {
    const auto text = records::planReplace(request(Brand, " sony ", " Sony "), {});
    const auto& brand = std::get<records::ReplacePlan>(text);
    EXPECT_EQ(std::get<std::string>(brand.sought), "sony");
    EXPECT_EQ(std::get<std::string>(brand.replacement), "Sony");
    EXPECT_TRUE(brand.matchable);
    EXPECT_EQ(brand.field, Brand - 1);

    const auto number = records::planReplace(request(Cost, "10", "12.5"), {});
    EXPECT_EQ(std::get<double>(std::get<records::ReplacePlan>(number).sought), 10.0);
    EXPECT_EQ(std::get<double>(std::get<records::ReplacePlan>(number).replacement), 12.5);
    // Trailing zeros lose nothing.
    EXPECT_TRUE(std::holds_alternative<records::ReplacePlan>(
        records::planReplace(request(Quantity, "1", "3.00"), {})));

    const auto date = records::planReplace(request(PurchDate, "1/2/03", "12/31/2004"), {});
    EXPECT_EQ(std::get<dbase::Date>(std::get<records::ReplacePlan>(date).sought),
              (dbase::Date{2003, 1, 2}));
    EXPECT_EQ(std::get<dbase::Date>(std::get<records::ReplacePlan>(date).replacement),
              (dbase::Date{2004, 12, 31}));
}

// An empty text field is a value like any other; a search text no record can hold runs and
// finds nothing.
TEST(ReplacePlans, TextSearchesTheEmptyValueAndMarksTheUnmatchable) {
    // Empty search and replacement texts are planned like any other text and stay matchable.
    const auto planned = records::planReplace(request(Brand, "", ""), {});
    const auto& empty = std::get<records::ReplacePlan>(planned);
    EXPECT_EQ(std::get<std::string>(empty.sought), "");
    EXPECT_EQ(std::get<std::string>(empty.replacement), "");
    EXPECT_TRUE(empty.matchable);

    // A search text the database cannot store still yields a plan, only marked unmatchable; the
    // same kind of character in a replacement is a refusal.
    const auto unmatchable = records::planReplace(request(Brand, "\xce\xa9", "Sony"), {});
    EXPECT_FALSE(std::get<records::ReplacePlan>(unmatchable).matchable);
}

} // namespace
