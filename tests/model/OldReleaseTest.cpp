/*
 * Checks how tables left by two earlier releases are read: recognizing each by its field list,
 * rebuilding a purchase date from version 1's three text parts, and turning each record into a
 * ConvertedItem. Tables are built in a temporary folder with the support helpers oldFields and
 * makeOldTable, then read with readOldRelease. The results are inspected through valueOf and
 * isUnset, which look up fields by their 1-based item field number. A value that cannot be
 * converted leaves its field unset and is added to problems, which problemLines turns into text.
 */
#include "model/OldRelease.h"

#include "model/ItemSchema.h"
#include "support/OldReleaseTables.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using dbase::Date;
using dbase::FieldType;
using model::OldRelease;
using oldrelease::OldField;
using oldrelease::OldRecord;

// Field numbers are 1-based, like the item fields, so field 1 is element 0. A slot that holds
// another type or nothing gives a default T, such as an empty string or 0.0.
template <class T> T valueOf(const model::ConvertedItem& item, int field) {
    const auto* value = std::get_if<T>(&item[static_cast<std::size_t>(field - 1)]);
    return value != nullptr ? *value : T{};
}

// An unset field holds std::monostate, which is distinct from a field holding an empty string or
// zero.
bool isUnset(const model::ConvertedItem& item, int field) {
    return std::holds_alternative<std::monostate>(item[static_cast<std::size_t>(field - 1)]);
}

TEST(OldReleaseRecognitionTest, OnlyTheReleasesOwnFieldsInTheirOrderAndCount) {
    testsupport::TempFolder folder("old-release-check");
    // Three variants are built: one field short, the second field renamed, and version 1 with
    // every name lowercased.
    std::vector<dbase::FieldDef> eighteen = oldrelease::oldFields(OldRelease::Version2);
    eighteen.pop_back();
    std::vector<dbase::FieldDef> secondNotItem = oldrelease::oldFields(OldRelease::Version2);
    secondNotItem[1].name = "Thing";
    std::vector<dbase::FieldDef> lowerCase = oldrelease::oldFields(OldRelease::Version1);
    for (dbase::FieldDef& field : lowerCase)
        for (char& c : field.name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    struct Case {
        const char* name;
        std::vector<dbase::FieldDef> fields;
        bool version2;
        bool version1;
    };
    // The lowercase list still passes the version 1 check, so that check ignores case, while a
    // one-short list or a second field other than Item fails the version 2 check.
    const std::vector<Case> cases = {
        {"version 2", oldrelease::oldFields(OldRelease::Version2), true, false},
        {"version 1", oldrelease::oldFields(OldRelease::Version1), false, true},
        {"18 fields", eighteen, false, false},
        {"second field not Item", secondNotItem, false, false},
        {"names in small letters", lowerCase, false, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The same path is recreated for each case, so each check sees only the current field
        // list.
        const std::string path = folder.file("OLD.DBF");
        dbase::Table::create(path, test.fields);
        EXPECT_EQ(model::CheckDBaseFormatV2(path), test.version2);
        EXPECT_EQ(model::CheckDBaseFormatV1(path), test.version1);
    }
    // A plain text file and a missing file are both rejected by the version 2 check, which returns
    // false rather than throwing.
    const std::string text = folder.file("TEXT.DBF");
    std::ofstream(text) << "not a table at all";
    EXPECT_FALSE(model::CheckDBaseFormatV2(text));
    EXPECT_FALSE(model::CheckDBaseFormatV2(folder.file("MISSING.DBF")));
}

TEST(OldReleaseMonthTest, DayMonthAndYearTextsMakeThePurchaseDate) {
    struct Case {
        const char* day;
        const char* month;
        const char* year;
        std::optional<Date> expected;
    };
    // Three empty parts give an empty Date rather than nullopt, so a record with no date converts
    // without a problem.
    const std::vector<Case> cases = {
        {"3", "Feb", "1996", Date{1996, 2, 3}},
        {"3", "2", "1996", Date{1996, 2, 3}},
        {" 3", "Dec ", "1996", Date{1996, 12, 3}},
        {"3", "Feb", "96", Date{1996, 2, 3}}, // a two-digit year is the release's century
        {"29", "Feb", "1996", Date{1996, 2, 29}},
        {"30", "Feb", "1996", std::nullopt}, // no such day
        {"3", "FEB", "1996", std::nullopt},  // month names count case
        {"3", "February", "1996", std::nullopt},
        {"3", "13", "1996", std::nullopt},
        {"x", "Jan", "1996", std::nullopt},
        {"", "", "", Date{}}, // no date at all
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.day) + "/" + test.month + "/" + test.year);
        const std::optional<Date> date =
            model::versionOnePurchaseDate(test.day, test.month, test.year);
        // ASSERT ends the case when presence differs, so the dereferences below never touch an
        // empty optional.
        ASSERT_EQ(date.has_value(), test.expected.has_value());
        if (date) {
            EXPECT_EQ(date->year, test.expected->year);
            EXPECT_EQ(date->month, test.expected->month);
            EXPECT_EQ(date->day, test.expected->day);
        }
    }
}

TEST(OldReleaseReadTest, VersionTwoValuesReachTheirItemFields) {
    testsupport::TempFolder folder("old-release-v2");
    const std::string path = folder.file("H2LOG.DBF");
    // Version 2 with six fields redefined: Item wider than the item table, Serial numeric,
    // Quantity as text, Cost with two decimals and Warranty logical. The second record carries the
    // true flag, which the size check below shows is skipped.
    oldrelease::makeOldTable(
        path,
        oldrelease::oldFields(OldRelease::Version2, {{"Item", FieldType::Character, 60},
                                                     {"Serial", FieldType::Numeric, 10},
                                                     {"Quantity", FieldType::Character, 6},
                                                     {"PurchDate", FieldType::Date, 8},
                                                     {"Cost", FieldType::Numeric, 10, 2},
                                                     {"Warranty", FieldType::Logical, 1}}),
        {{{{"Item", std::string(50, 'L')},
           {"Brand", "Caf\xE9"},
           {"Serial", "12345"},
           {"Quantity", " 2"},
           {"PurchDate", "19960203"},
           {"Cost", "12.50"},
           {"Warranty", "T"},
           {"Owner", "Ann"}}},
         {{{"Item", "gone"}}, true},
         {{{"Item", "second"}, {"Quantity", "lots"}}}});

    const model::OldReleaseContent content =
        model::readOldRelease(OldRelease::Version2, path, model::DisplayFormats{});

    ASSERT_EQ(content.items.size(), 2u); // the deleted record is skipped
    const model::ConvertedItem& first = content.items[0];
    // The 50-character Item is cut to 40 characters and counted once in shortenedTexts.
    EXPECT_EQ(valueOf<std::string>(first, 1), std::string(40, 'L'));
    EXPECT_EQ(content.shortenedTexts, 1u);
    EXPECT_EQ(valueOf<std::string>(first, 2), "Caf\xE9");
    EXPECT_EQ(valueOf<std::string>(first, 4), "12345");
    // The Quantity text " 2" becomes 2.0 and a T in the logical Warranty becomes "Yes", while item
    // fields 19 to 22, which no old field fills, stay unset.
    EXPECT_EQ(valueOf<double>(first, model::FieldQuantity), 2.0);
    const Date purchased = valueOf<Date>(first, model::FieldPurchDate);
    EXPECT_EQ(purchased.year, 1996);
    EXPECT_EQ(purchased.month, 2);
    EXPECT_EQ(purchased.day, 3);
    EXPECT_EQ(valueOf<double>(first, model::FieldCost), 12.5);
    EXPECT_EQ(valueOf<std::string>(first, model::FieldWarranty), "Yes");
    EXPECT_EQ(valueOf<std::string>(first, 17), "Ann");
    for (int field = 19; field <= 22; ++field)
        EXPECT_TRUE(isUnset(first, field));

    ASSERT_EQ(content.problems.size(), 1u);
    // Problem record numbers count the skipped record too: "second" is the third record in the
    // file but only the second item.
    EXPECT_EQ(content.problems[0].record, 3u);
    EXPECT_EQ(content.problems[0].field, "Quantity");
    EXPECT_EQ(content.problems[0].value, "lots");
    EXPECT_TRUE(isUnset(content.items[1], model::FieldQuantity));
    // With a limit of 5, problemLines gives the single problem as one line ending in a newline.
    EXPECT_EQ(model::problemLines(content.problems, 5),
              "Record 3, Quantity: \"lots\" is not a number.\n");
}

TEST(OldReleaseReadTest, VersionOneRoomBecomesLocationAndThreeFieldsTheDate) {
    testsupport::TempFolder folder("old-release-v1");
    const std::string path = folder.file("HLOG.DBF");
    // The default version 1 fields are used; Room lands in item field 5, and PurchDay, PurchMonth
    // and PurchYear together make the purchase date.
    oldrelease::makeOldTable(
        path, oldrelease::oldFields(OldRelease::Version1),
        {{{{"Item", "lamp"},
           {"Room", "Hall"},
           {"PurchDay", "3"},
           {"PurchMonth", "Feb"},
           {"PurchYear", "96"},
           {"Cost", "9.95"},
           {"Category", "Light"}}},
         {{{"Item", "odd"}, {"PurchDay", "31"}, {"PurchMonth", "Apr"}, {"PurchYear", "1990"}}}});

    const model::OldReleaseContent content =
        model::readOldRelease(OldRelease::Version1, path, model::DisplayFormats{});

    ASSERT_EQ(content.items.size(), 2u);
    const model::ConvertedItem& lamp = content.items[0];
    EXPECT_EQ(valueOf<std::string>(lamp, 1), "lamp");
    EXPECT_EQ(valueOf<std::string>(lamp, 5), "Hall");
    EXPECT_EQ(valueOf<std::string>(lamp, model::FieldCategory), "Light");
    EXPECT_EQ(valueOf<double>(lamp, model::FieldCost), 9.95);
    EXPECT_EQ(valueOf<Date>(lamp, model::FieldPurchDate).year, 1996);
    // Nothing in the record fills Warranty, so it stays unset.
    EXPECT_TRUE(isUnset(lamp, model::FieldWarranty));
    ASSERT_EQ(content.problems.size(), 1u);
    EXPECT_EQ(content.problems[0].record, 2u);
    // April has only 30 days, so day 31 fails; the problem shows the three parts in month/day/year
    // order.
    EXPECT_EQ(content.problems[0].value, "Apr/31/1990");
    EXPECT_TRUE(isUnset(content.items[1], model::FieldPurchDate));
}

} // namespace
