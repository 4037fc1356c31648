/*
 * Tests RecordView on hand-built 26-byte records with five fields (C6, N6.2, D, L, M4) that hold
 * the kinds of padding and junk that foreign tables contain. Each case gives what every accessor
 * must return: trimmed text, its UTF-8 form, the number or none, blankness, the date or none, and
 * the logical letter. A record view with no memo file yields empty memo text, and field indices
 * outside 0 to 4 throw.
 */
#include "platform/dbase/Table.h"
#include "platform/text/Cp1252.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using dbase::FieldLayout;
using dbase::FieldType;
using dbase::RecordView;

namespace {

// Foreign tables hold values this engine never writes: NUL padding from Java and C libraries,
// asterisks where dBase had no room for a number, junk. No value may come out with a NUL or an
// asterisk run, and none may be read as something it is not.
TEST(RecordView, ReadsForeignPaddingAndJunkCalmly) {
    // The offsets follow from the widths: 1 + 6 = 7, 7 + 6 = 13, 13 + 8 = 21, 21 + 1 = 22, and 22
    // + 4 = 26 bytes in all.
    std::vector<FieldLayout> fields = {{{"C", FieldType::Character, 6}, 1},
                                       {{"N", FieldType::Numeric, 6, 2}, 7},
                                       {{"D", FieldType::Date, 8}, 13},
                                       {{"L", FieldType::Logical, 1}, 21},
                                       {{"M", FieldType::Memo, 4}, 22}};
    // number is the text form of the numeric field. value is empty when that text is not a
    // readable number. logical is "T", "F" or "" for anything unrecognised.
    struct Case {
        std::string record;
        std::string character;
        std::string number;
        std::optional<double> value;
        bool dateBlank;
        std::optional<dbase::Date> date;
        std::string logical;
    };
    const std::string nuls6(6, '\0');
    const std::string nuls8(8, '\0');
    // flag, C(6), N(6,2), D, L, M(4)
    auto record = [](std::string c, std::string n, std::string d, std::string l) {
        // The memo field always holds "  17", a block number that cannot be followed without a
        // memo file.
        return " " + c + n + d + l + "  17";
    };
    // Worked readings: "y" reads as "T", "n" as "F", and "?" as "". "******" gives empty text and
    // no number. "00000000" counts as a blank date. "20230229" is not blank but gives no date. "
    // both" keeps its leading blank and loses its trailing one.
    const std::vector<Case> cases = {
        {record("Lamp  ", " 12.50", "20240229", "y"), "Lamp", "12.50", 12.5, false,
         dbase::Date{2024, 2, 29}, "T"},
        {record(" both ", "      ", "00000000", "?"), " both", "", std::nullopt, true, std::nullopt,
         ""},
        {record(std::string("ab\0\0\0\0", 6), "******", "20230229", "n"), "ab", "", std::nullopt,
         false, std::nullopt, "F"},
        {record(std::string("ab\0cd ", 6), nuls6, nuls8, "x"), "ab", "", std::nullopt, true,
         std::nullopt, ""},
        {record(nuls6, std::string("\0\0 1.5", 6), std::string("\0\0  \0\0  ", 8), " "), "", "1.5",
         1.5, true, std::nullopt, ""},
        {record("  \xE9t\xE9 ", "  +1.5", "        ", "F"), "  \xE9t\xE9", "+1.5", 1.5, true,
         std::nullopt, "F"},
        {record("junk  ", " 1.2.3", "19991301", " "), "junk", "1.2.3", std::nullopt, false,
         std::nullopt, ""},
        {record("      ", "  1*2*", "        ", " "), "", "1*2*", std::nullopt, true, std::nullopt,
         ""},
    };
    for (const Case& c : cases) {
        // The view reads at fixed offsets, so a miscounted case string would shift every later
        // field.
        ASSERT_EQ(c.record.size(), 26u);
        // The view holds pointers to the bytes and the fields, so both must outlive it.
        RecordView view(c.record.data(), &fields);
        EXPECT_EQ(view.text(0), c.character) << c.record;
        // With no code page given, the text is taken as Windows-1252.
        EXPECT_EQ(view.utf8Text(0), text::utf8FromCp1252(c.character)) << c.record;
        EXPECT_EQ(view.isBlank(0), c.character.empty()) << c.record;
        EXPECT_EQ(view.text(1), c.number) << c.record;
        EXPECT_EQ(view.number(1), c.value) << c.record;
        EXPECT_EQ(view.isBlank(1), c.number.empty()) << c.record;
        // Date blankness is listed apart from the date itself, since junk such as "20230229" is
        // neither blank nor a valid date.
        EXPECT_EQ(view.isBlank(2), c.dateBlank) << c.record;
        EXPECT_EQ(view.date(2), c.date) << c.record;
        EXPECT_EQ(view.text(3), c.logical) << c.record;
        EXPECT_EQ(view.text(4), "") << c.record; // no memo file: no memo text
        EXPECT_TRUE(view.isBlank(4));
        for (int field = 0; field < 5; ++field) {
            EXPECT_EQ(view.text(field).find('\0'), std::string::npos) << c.record;
        }
    }
    std::string blank(26, ' ');
    RecordView view(blank.data(), &fields);
    // Index 5 is one past the last field and -1 is before the first; both are refused.
    EXPECT_THROW(view.raw(5), dbase::DatabaseError);
    EXPECT_THROW(view.number(-1), dbase::DatabaseError);
}

} // namespace
