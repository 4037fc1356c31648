/*
 * Checks the editor's reading and checking rules: typed text read as an amount and as a quantity
 * under a default and a comma-decimal format, numbers against a field's width, blank dates and
 * page headings. One parameterized suite sends each typed string through both readAmount and
 * readQuantity, so each case states both outcomes; the other tests call the rules directly.
 */
#include "records/EditRules.h"

#include "model/ItemTable.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace {

// Default formats; the Us cases show they take "." as the decimal point and drop "," as a
// thousands separator.
model::DisplayFormats usFormats() {
    return {};
}

// The Windows branch of a locale with "," as the decimal and "." as the thousands character.
model::DisplayFormats commaFormats() {
    model::DisplayFormats formats;
    // Both the currency and the numeric format are switched to the regional one, so both readers
    // follow the separators set in regional.
    formats.currencyFormat = model::RegionalNumberFormat;
    formats.numericFormat = model::RegionalNumberFormat;
    formats.regional = {u',', u'.', 2};
    return formats;
}

// A nullopt expectation means that reader refuses the text.
struct AmountCase {
    const char* name;
    model::DisplayFormats formats;
    const char* typed;
    std::optional<double> amount;
    std::optional<int> quantity;
};

// Lets gtest print only the case name, not the struct's bytes, when a case fails.
void PrintTo(const AmountCase& c, std::ostream* out) {
    *out << c.name;
}

class TypedNumbers : public testing::TestWithParam<AmountCase> {};

TEST_P(TypedNumbers, ReadAsAmountAndAsQuantity) {
    const AmountCase& c = GetParam();
    EXPECT_EQ(records::readAmount(c.formats, c.typed), c.amount);
    const std::optional<std::int32_t> quantity = records::readQuantity(c.formats, c.typed);
    // readQuantity gives an optional int32_t; it is converted so that EXPECT_EQ compares the same
    // optional<int> type the case holds.
    EXPECT_EQ(quantity ? std::optional<int>(*quantity) : std::nullopt, c.quantity);
}

// Each case's name becomes its test name. A quantity must be whole and fit 32 bits: "99999999999"
// is a valid amount but too big for int32_t, and "2.5" has a fraction, so neither is a quantity.
INSTANTIATE_TEST_SUITE_P(
    Cases, TypedNumbers,
    testing::Values(AmountCase{"EmptyIsZero", usFormats(), "  ", 0.0, 0},
                    AmountCase{"UsSeparatorsDropped", usFormats(), "1,234.50", 1234.5,
                               std::nullopt},
                    AmountCase{"UsWholeNumber", usFormats(), " 1,234 ", 1234.0, 1234},
                    AmountCase{"WindowsBranch", commaFormats(), "1.234,5", 1234.5, std::nullopt},
                    AmountCase{"WindowsBranchWhole", commaFormats(), "-1.234", -1234.0, -1234},
                    AmountCase{"FractionIsNoQuantity", usFormats(), "2.5", 2.5, std::nullopt},
                    AmountCase{"PointFirst", usFormats(), ".5", 0.5, std::nullopt},
                    AmountCase{"Exponent", usFormats(), "1e3", 1000.0, std::nullopt},
                    AmountCase{"Letters", usFormats(), "12a", std::nullopt, std::nullopt},
                    AmountCase{"TwoPoints", usFormats(), "1.2.3", std::nullopt, std::nullopt},
                    AmountCase{"BeyondDouble", usFormats(), "1e999", std::nullopt, std::nullopt},
                    AmountCase{"QuantityBeyond32Bits", usFormats(), "99999999999", 99999999999.0,
                               std::nullopt}),
    [](const testing::TestParamInfo<AmountCase>& info) { return info.param.name; });

// Unlike readQuantity, this reader keeps fractions, using the format's decimal character: "2,5"
// under commaFormats is 2.5.
TEST(QuantityLeavingItsBox, ReadsAnyDecimalNumber) {
    EXPECT_EQ(records::readQuantityNumber(usFormats(), "2.5"), 2.5);
    EXPECT_EQ(records::readQuantityNumber(commaFormats(), "2,5"), 2.5);
    EXPECT_EQ(records::readQuantityNumber(usFormats(), "two"), std::nullopt);
}

// The item table's money fields hold 20 characters with 4 decimals, the quantity 11 digits.
TEST(ItemTableFields, HoldOnlyWhatFitsTheirWidth) {
    // Index 10 is the cost, 8 the quantity and 0 a text field. Twenty places less four decimals
    // and the point leave 15 digits: 999999999999999 fits, 1e16 does not, and a minus takes one
    // more place, so -1e15 fails. Eleven quantity places hold -2147483648 but not the twelve
    // digits of 1e11.
    const std::vector<dbase::FieldDef> fields = model::itemTableFieldDefs();
    const dbase::FieldDef& cost = fields[10];
    const dbase::FieldDef& quantity = fields[8];
    EXPECT_TRUE(records::fitsNumberField(cost, 999999999999999.0));
    EXPECT_TRUE(records::fitsNumberField(cost, -99999999999999.0));
    EXPECT_FALSE(records::fitsNumberField(cost, 1e16));
    EXPECT_FALSE(records::fitsNumberField(cost, -1e15));
    EXPECT_TRUE(records::fitsNumberField(quantity, -2147483648.0));
    EXPECT_FALSE(records::fitsNumberField(quantity, 1e11));
    // A text field is the engine's to refuse.
    EXPECT_TRUE(records::fitsNumberField(fields[0], 1e30));
}

// Spaces around any of the three separators count as blank; an empty string does not.
TEST(DateBoxes, BlankUnderEverySeparator) {
    EXPECT_TRUE(records::isBlankDate("  /  /    "));
    EXPECT_TRUE(records::isBlankDate("  -  -    "));
    EXPECT_TRUE(records::isBlankDate("  .  .    "));
    EXPECT_FALSE(records::isBlankDate("1 /  /    "));
    EXPECT_FALSE(records::isBlankDate(""));
}

// "What the thing is call" is already 22 characters, so the colon and space are cut and the value
// follows directly; the 17-character name keeps its ": ".
TEST(PageHeadings, NameAndColonCutTo22Characters) {
    EXPECT_EQ(records::pageHeading("Item", "Television"), "Item: Television");
    EXPECT_EQ(records::pageHeading("What the thing is call", "TV"),
              "What the thing is call" + QString("TV"));
    EXPECT_EQ(records::pageHeading("What the thing is", "TV"), "What the thing is: TV");
}

} // namespace
