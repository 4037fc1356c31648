// The delimited text format: fields written as import reads them back, the first line's error
// codes at their limits, and the lines real files have (LF, CR, a byte-order mark, blank lines,
// more fields than the first line).
#include "exchange/DelimitedText.h"
#include "exchange/ValueTexts.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace exchange;
using ::testing::ElementsAre;

namespace {

// Builds one CRLF-ended line of count quoted fields, each holding length copies of 'x';
// quotedFields(2, 3) gives "xxx","xxx" and then CR LF.
std::string quotedFields(std::size_t count, std::size_t length = 1) {
    std::string line;
    for (std::size_t i = 0; i < count; ++i)
        line += (i > 0 ? ",\"" : "\"") + std::string(length, 'x') + "\"";
    return line + "\r\n";
}

// Reads every record with at most maxFields fields and drops those the reader marks blank, so the
// tests compare only lines that hold content.
std::vector<std::vector<std::string>> records(std::string_view bytes, std::size_t maxFields) {
    DelimitedReader reader(bytes);
    std::vector<std::vector<std::string>> rows;
    TextRow row;
    while (reader.next(row, maxFields))
        if (!row.blank)
            rows.push_back(row.fields);
    return rows;
}

TEST(DelimitedWriter, QuotesAreDoubledAndTheSpacesAroundRemoved) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Television", "\"Television\""},
        {"27\" screen", "\"27\"\" screen\""},
        {"   ", "\"\""},
        {"", "\"\""},
        {"  a, b  ", "\"a, b\""},
        {"\xE9t\xE9", "\"\xE9t\xE9\""},
    };
    // Each text is written, then a second field is appended and the line read back, so the written
    // form must parse to the trimmed text and leave the next field intact.
    for (const auto& [text, written] : cases) {
        std::string line;
        appendDelimitedField(line, text);
        EXPECT_EQ(line, written) << text;
        line += ",\"z\"";
        EXPECT_THAT(records(line, 2), ElementsAre(ElementsAre(std::string(trimmed(text)), "z")))
            << "read back: " << text;
    }
}

// fields is the expected number of first-line names; it is not checked for FieldTooLong cases.
struct FirstLineCase {
    const char* name;
    std::string bytes;
    FirstLineCode code;
    std::size_t fields;
};

TEST(GetFirstLine, CodesAtTheirLimits) {
    // The cases sit on either side of each limit. 32 fields pass, while 33 give TooManyFields with
    // the names held at 32; a 255-character field passes and 256 fails. Unquoted or unclosed lines
    // and an empty file give UnexpectedEnd, while a trailing comma or a missing line end is
    // accepted.
    const std::vector<FirstLineCase> cases = {
        {"32 fields", quotedFields(32), FirstLineCode::Ok, 32},
        {"33 fields", quotedFields(33), FirstLineCode::TooManyFields, 32},
        {"255 characters", quotedFields(2, 255), FirstLineCode::Ok, 2},
        {"256 characters", quotedFields(2, 256), FirstLineCode::FieldTooLong, 0},
        {"no quotes", "Item,Brand\r\n", FirstLineCode::UnexpectedEnd, 1},
        {"unmatched quote", "\"Item\",\"Brand\r\n\"x\"\r\n", FirstLineCode::UnexpectedEnd, 2},
        {"empty file", "", FirstLineCode::UnexpectedEnd, 0},
        {"trailing comma", "\"a\",\"b\",\r\n", FirstLineCode::Ok, 2},
        {"no line end", "\"a\",\"b\"", FirstLineCode::Ok, 2},
    };
    for (const FirstLineCase& c : cases) {
        const FirstLine first = GetFirstLine(c.bytes);
        EXPECT_EQ(first.code, c.code) << c.name;
        // A field that is too long leaves no names worth counting, so they are not compared.
        if (c.code != FirstLineCode::FieldTooLong) {
            EXPECT_EQ(first.names.size(), c.fields) << c.name;
        }
    }
}

TEST(GetFirstLine, NamesAreCutToTwentyAndABlankOneIsNamed) {
    // The first name is cut to its first 20 characters, which keeps the trailing space of "longer
    // ".
    const FirstLine first = GetFirstLine("\"An item name longer than twenty\",\"\",\"Cost\"\n");
    EXPECT_EQ(first.code, FirstLineCode::Ok);
    EXPECT_THAT(first.names, ElementsAre("An item name longer ", "<BLANK FIELD>", "Cost"));
}

TEST(DelimitedReader, EveryKindOfLineEndAndBlankLinesBetweenRecords) {
    // The same bytes are read under each line end: the empty line between records is skipped as
    // blank, but a line of three spaces is a record with one field.
    for (const std::string end : {"\r\n", "\n", "\r"}) {
        const std::string bytes =
            "\"a\",\"1\"" + end + end + "\"b\",\"2\"" + end + "   " + end + "\"c\",\"3\"";
        EXPECT_THAT(records(bytes, 2), ElementsAre(ElementsAre("a", "1"), ElementsAre("b", "2"),
                                                   ElementsAre("   "), ElementsAre("c", "3")))
            << "line end of " << end.size() << " bytes";
    }
}

TEST(DelimitedReader, AByteOrderMarkIsSkippedAndRemembered) {
    // EF BB BF is the UTF-8 byte-order mark; the reader must report it and still find Item as the
    // first name.
    DelimitedReader reader("\xEF\xBB\xBF\"Item\"\r\n");
    EXPECT_TRUE(reader.hasByteOrderMark());
    EXPECT_THAT(reader.firstLine().names, ElementsAre("Item"));
}

TEST(DelimitedReader, ExtraFieldsAreDroppedAndCountedAndLongFieldsCut) {
    const std::string bytes = "\"a\",\"b\",\"c\",\"d\"\r\n\"" + std::string(300, 'y') + "\"\r\n";
    DelimitedReader reader(bytes);
    TextRow row;
    // With room for 2 fields, the first line keeps a and b and counts the other 2 as dropped; line
    // numbers count from 1.
    ASSERT_TRUE(reader.next(row, 2));
    EXPECT_THAT(row.fields, ElementsAre("a", "b"));
    EXPECT_EQ(row.droppedFields, 2u);
    EXPECT_EQ(row.line, 1u);
    ASSERT_TRUE(reader.next(row, 2));
    // The 300-character field comes back cut to 255, the same limit the first-line check uses.
    EXPECT_EQ(row.fields.at(0), std::string(255, 'y'));
    EXPECT_EQ(row.cutFields, 1u);
    EXPECT_EQ(row.line, 2u);
    EXPECT_FALSE(reader.next(row, 2));
}

// A quote inside a field followed by text is a quote of the text; blanks before the comma
// after a closing quote are not.
TEST(DelimitedReader, StrayQuotesAreKeptAndBlanksAfterAClosingQuoteIgnored) {
    // On the first line, the quote after 12 is followed by text, so it stays in the field. On the
    // second, the space after "a" and the tab after "b" belong to no field.
    EXPECT_THAT(records("\"12\" TV\",\"x\"\r\n\"a\" ,\"b\"\t\r\n", 4),
                ElementsAre(ElementsAre("12\" TV", "x"), ElementsAre("a", "b")));
}

} // namespace
