// Report runs into text files on small tables, compared line by line with files worked out by
// hand from the definitions: item lines, column headers, group headers and trailers, totals
// weighted by quantity, the statement and the footer.
#include "RunTestSupport.h"

#include "reports/ReportRecord.h"

#include <gtest/gtest.h>

namespace {

using runtest::builtIn;
using runtest::householdItems;
using runtest::ItemTable;

// Field numbers of the item table, used as sort levels in the four-entry lists given to ItemTable,
// where a 0 leaves that level unset.
constexpr int Location = 5;
constexpr int Owner = 17;

// EXPECT rather than ASSERT, so every differing line is reported with its 1-based number. Only the
// shared length is compared line by line; the count check that follows then reports any missing or
// extra lines once. The lines go through toStdString so that gtest prints their text.
void expectLines(const QStringList& actual, const QStringList& expected) {
    for (qsizetype i = 0; i < std::min(actual.size(), expected.size()); ++i)
        EXPECT_EQ(actual[i].toStdString(), expected[i].toStdString()) << "line " << i + 1;
    EXPECT_EQ(actual.size(), expected.size());
}

// Lines are matched and returned trimmed, so centred headers such as "Kitchen" are found. "GRAND
// TOTALS" does not start with "TOTALS", so the group trailers and the end block are counted apart.
QStringList linesStartingWith(const QStringList& lines, const QString& start) {
    QStringList found;
    for (const QString& line : lines) {
        if (line.trimmed().startsWith(start))
            found << line.trimmed();
    }
    return found;
}

// Turns on the insurance company, the policy number and the statement with a name. These give the
// footer "Page 1     Acme Mutual    #HX-42     5/17/24" and the signature lines expected below.
void insure(model::Settings& settings) {
    settings.printInsuranceCompany = true;
    settings.insuranceCompany = "Acme Mutual";
    settings.printPolicyNumber = true;
    settings.policyNumber = "HX-42";
    settings.printStatement = true;
    settings.yourName = "Pat Doe";
}

// Totals are weighted by quantity. Bedroom has one lamp at 35.25 with quantity 2, giving 70.50.
// Kitchen has four chairs at 50.00 and a toaster with quantity 0, giving 200.00. Living Room gives
// 800 + 1,200 = 2,000.00, and the grand total is 70.50 + 200.00 + 2,000.00 = 2,270.50. The groups
// come out in location order, and each header is centred in the 90-column line: "Kitchen" has 7
// characters, and (90 - 7) / 2 rounds down to 41 spaces.
TEST(ReportRunTextTest, GroupsByTheFirstSortLevelWithTotalsAndTheStatement) {
    ItemTable items(householdItems(), {Location, 0, 0, 0});
    insure(items.settings);
    expectLines(items.runToText(builtIn("Location & Owner Report")),
                {
                    "Item                             Location                      Owner          "
                    "            ",
                    "",
                    "                                         -------",
                    "                                         Bedroom",
                    "                                         -------",
                    "Lamp                             Bedroom                       Mom            "
                    "            ",
                    "                                          TOTALS",
                    "     Cost: 70.50         Replacement Cost: 80.00         Value: 40.00         "
                    "                                                          ",
                    "",
                    "                                         -------",
                    "                                         Kitchen",
                    "                                         -------",
                    "Chair                            Kitchen                       Mom            "
                    "            ",
                    "Toaster                          Kitchen                       Dad            "
                    "            ",
                    "                                          TOTALS",
                    "     Cost: 200.00        Replacement Cost: 240.00        Value: 120.00        "
                    "                                                          ",
                    "",
                    "                                       -----------",
                    "                                       Living Room",
                    "                                       -----------",
                    "Television                       Living Room                   Mom            "
                    "            ",
                    "Couch                            Living Room                   Dad            "
                    "            ",
                    "                                          TOTALS",
                    "     Cost: 2,000.00      Replacement Cost: 2,400.00      Value: 1,300.00      "
                    "                                                          ",
                    "",
                    "                                       GRAND TOTALS",
                    "     Cost: 2,270.50      Replacement Cost: 2,720.00      Value: 1,460.00      "
                    "                                                          ",
                    "",
                    "As of this date, 5/17/24, this is a true and accurate inventory of my home.",
                    "",
                    "___________________________________",
                    "Pat Doe",
                    "",
                    "Page 1     Acme Mutual    #HX-42     5/17/24\f",
                });
}

// With no sort level the items keep the table's order, and a single TOTALS block precedes the
// grand totals. The cost column shows unit costs, 800 + 1,200 + 50 + 25.50 + 35.25 = 2,110.75, but
// the totals weigh in quantities and give 2,270.50. The header "Replacement Co" ends where its
// column does.
TEST(ReportRunTextTest, WithoutASortLevelOnlyTheEndBlockTotals) {
    ItemTable items(householdItems());
    expectLines(items.runToText(builtIn("Short Narrow Report")),
                {
                    "Item                            Location         Cost          Replacement "
                    "CoQuantity     ",
                    "Television                      Living Room      800.00        900.00        "
                    "1            ",
                    "Couch                           Living Room      1,200.00      1,500.00      "
                    "1            ",
                    "Chair                           Kitchen          50.00         60.00         "
                    "4            ",
                    "Toaster                         Kitchen          25.50         30.00         "
                    "0            ",
                    "Lamp                            Bedroom          35.25         40.00         "
                    "2            ",
                    "                                          TOTALS",
                    "     Cost: 2,270.50      Replacement Cost: 2,720.00      Value: 1,460.00      "
                    "                                                          ",
                    "",
                    "                                       GRAND TOTALS",
                    "     Cost: 2,270.50      Replacement Cost: 2,720.00      Value: 1,460.00      "
                    "                                                          ",
                    "",
                    "Page 1          5/17/24\f",
                });
}

// The Full Report gives one item seven lines, the seventh all blanks; only those seven are
// compared.
TEST(ReportRunTextTest, AMultiLineItemRightAlignsItsLabels) {
    ItemTable items({householdItems().front()});
    const QStringList lines = items.runToText(builtIn("Full Report"));
    ASSERT_GE(lines.size(), 7);
    expectLines(lines.mid(0, 7),
                {
                    "Item: Television                                Location: Living Room         "
                    "            Category: Electronics         ",
                    "Brand: Sony                  Model: KD-55X80K        Serial: S1234            "
                    "     Owner: Mom                           ",
                    "Desc: 55 inch television                                                      "
                    "                                      ",
                    "Cost: 800.00        Rep. Cost: 900.00         Value: 600.00         Purch "
                    "From: Best Buy                                ",
                    "Purch Date: 3/15/20       Warranty: Yes   Expiration Date: 3/15/22       "
                    "Warranty Notes: two years                     ",
                    "ID Marks: engraved on back                                              "
                    "Quantity: 1         ",
                    "                                                                              "
                    "                                                                        ",
                });
}

// Level 1 is unset, so Location and Owner are the first two set levels and group together, with a
// header joining their values by ", ". The 3 at level four only orders, so there are five TOTALS,
// one per location and owner pair.
TEST(ReportRunTextTest, TwoGroupLevelsHeadEachPairOfValues) {
    ItemTable items(householdItems(), {0, Location, Owner, 3});
    reports::ReportDefinition definition = builtIn("Location & Owner Report");
    definition.Level2Group = true;
    const QStringList lines = items.runToText(definition);
    // The first two levels that are set group; the third only orders.
    EXPECT_EQ(linesStartingWith(lines, "Bedroom"), QStringList({"Bedroom, Mom"}));
    const QStringList headers = {"Bedroom, Mom", "Kitchen, Dad", "Kitchen, Mom", "Living Room, Dad",
                                 "Living Room, Mom"};
    QStringList shown;
    // A group header is the line framed by two dashed lines, so the pair is checked above and
    // below each line.
    for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
        if (lines[i - 1].trimmed().startsWith("---") && lines[i + 1].trimmed().startsWith("---"))
            shown << lines[i].trimmed();
    }
    EXPECT_EQ(shown, headers);
    EXPECT_EQ(linesStartingWith(lines, "TOTALS").size(), 5);
    EXPECT_EQ(linesStartingWith(lines, "GRAND TOTALS").size(), 1);
}

// No item name appears anywhere, the Kitchen header appears once, and there are three TOTALS, one
// per location.
TEST(ReportRunTextTest, TheSummaryReportPrintsGroupsAndTotalsOnly) {
    ItemTable items(householdItems(), {Location, 0, 0, 0});
    const QStringList lines = items.runToText(builtIn("Statistics/Summary Report"));
    for (const char* item : {"Television", "Couch", "Chair", "Toaster", "Lamp"})
        EXPECT_FALSE(lines.join('\n').contains(item)) << item;
    EXPECT_EQ(linesStartingWith(lines, "Kitchen"), QStringList({"Kitchen"}));
    EXPECT_EQ(linesStartingWith(lines, "TOTALS").size(), 3);
    // The kitchen's totals: four chairs at 50.00 and a toaster without a quantity.
    EXPECT_TRUE(
        lines.contains("     Cost: 200.00        Replacement Cost: 240.00        Value: 120.00" +
                       QString(66, u' ')));
}

// Cost (11) and purchase date (10) head the groups as the item lines format them. The indents
// centre the text in 90 columns: "800.00, 3/15/20" is 15 characters, and (90 - 15) / 2 rounds down
// to 37. "1,200.00, " ends with an empty date and is 10 characters, so (90 - 10) / 2 = 40.
TEST(ReportRunTextTest, NumbersAndDatesHeadTheirGroupsAsTheLinesShowThem) {
    constexpr int Cost = 11;
    constexpr int PurchDate = 10;
    ItemTable items(householdItems(), {Cost, PurchDate, 0, 0});
    reports::ReportDefinition definition = builtIn("Location & Owner Report");
    definition.Level2Group = true;
    const QStringList lines = items.runToText(definition);
    EXPECT_TRUE(lines.contains(QString(37, u' ') + "800.00, 3/15/20"));
    EXPECT_TRUE(lines.contains(QString(40, u' ') + "1,200.00, "));
}

TEST(ReportRunTextTest, TheTextFileIsUtf8AndCutsCharactersNotBytes) {
    // Windows-1252 in the table: 0xFC is u with diaeresis, 0xEB e with diaeresis.
    const runtest::Item item = {
        {"Item", "Sp\xFCle"}, {"Location", std::string("K\xFC") + "che"}, {"Owner", "Zo\xEB"}};
    ItemTable items(std::vector<runtest::Item>{item});
    const QStringList lines = items.runToText(builtIn("Location & Owner Report"));
    ASSERT_GE(lines.size(), 2);
    // The columns are padded by characters: 5 + 28 = 33, 5 + 25 = 30 and 3 + 24 = 27, which sum to
    // 90. In UTF-8 each of the three accented letters takes two bytes, so the line is 93 bytes.
    const QString line = QString::fromUtf8("Spüle") + QString(28, u' ') +
                         QString::fromUtf8("Küche") + QString(25, u' ') + QString::fromUtf8("Zoë") +
                         QString(24, u' ');
    EXPECT_EQ(lines[1], line);
    EXPECT_EQ(lines[1].size(), 90);
    EXPECT_EQ(lines[1].toUtf8().size(), 93);
}

} // namespace
