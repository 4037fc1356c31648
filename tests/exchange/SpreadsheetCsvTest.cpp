// Spreadsheet CSV: quotes only where needed, and every field read back as it was written,
// line breaks and quotes inside included.
#include "exchange/SpreadsheetCsv.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace exchange;
using ::testing::ElementsAre;

namespace {

// Each case is written alone and checked against its expected bytes, then all the fields are
// joined into one line and read back, so quoting and reading are tested against each other.
TEST(CsvWriter, QuotesOnlyWhereAFieldNeedsThem) {
    // A quote inside a field is doubled and the field wrapped in quotes; a comma, a CR LF or a
    // leading or trailing space also brings quotes, while the empty text and the UTF-8 bytes are
    // written unchanged.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Television", "Television"},         {"", ""},
        {"27\" screen", "\"27\"\" screen\""}, {"a, b", "\"a, b\""},
        {"two\r\nlines", "\"two\r\nlines\""}, {" padded ", "\" padded \""},
        {"Caf\xC3\xA9", "Caf\xC3\xA9"},
    };
    std::string line;
    std::vector<std::string> texts;
    for (const auto& [text, written] : cases) {
        std::string field;
        appendCsvField(field, text);
        EXPECT_EQ(field, written) << text;
        // A comma goes only between fields, never before the first.
        line += (line.empty() ? "" : ",") + field;
        texts.push_back(text);
    }
    const std::string bytes = line + "\r\nnext\r\n";
    CsvReader reader(bytes);
    CsvRow row;
    // The second argument caps the fields kept per row; seven fields fit under 16.
    ASSERT_TRUE(reader.next(row, 16));
    EXPECT_EQ(row.fields, texts);
    ASSERT_TRUE(reader.next(row, 16));
    EXPECT_EQ(row.line, 3u); // the line break inside quotes counts
    EXPECT_THAT(row.fields, ElementsAre("next"));
    // Once the bytes are used up, next reports false.
    EXPECT_FALSE(reader.next(row, 16));
}

TEST(CsvReader, ByteOrderMarkLineEndsBlankLinesAndExtraFields) {
    // The byte order mark is skipped, and LF, a lone CR and CR LF all end a row; an empty line
    // comes back as a blank row, and the unclosed quote at the end still yields "open".
    CsvReader reader("\xEF\xBB\xBF"
                     "a,b\n\n1,2,3\r4\r\n\"open");
    CsvRow row;
    std::vector<std::vector<std::string>> rows;
    std::size_t dropped = 0;
    // With a cap of two fields, "1,2,3" keeps "1" and "2" and counts "3" as dropped.
    while (reader.next(row, 2)) {
        if (row.blank)
            continue;
        rows.push_back(row.fields);
        dropped += row.droppedFields;
    }
    EXPECT_THAT(rows, ElementsAre(ElementsAre("a", "b"), ElementsAre("1", "2"), ElementsAre("4"),
                                  ElementsAre("open")));
    EXPECT_EQ(dropped, 1u);
}

TEST(CsvReader, AFieldBeyondTheLimitIsCut) {
    // The first field is ten bytes over the limit: it is cut to MaxCsvFieldBytes and counted in
    // cutFields, and the field after it is still read whole.
    const std::string bytes = std::string(MaxCsvFieldBytes + 10, 'x') + ",y";
    CsvReader reader(bytes);
    CsvRow row;
    ASSERT_TRUE(reader.next(row, 4));
    EXPECT_EQ(row.fields.at(0).size(), MaxCsvFieldBytes);
    EXPECT_EQ(row.cutFields, 1u);
    EXPECT_EQ(row.fields.at(1), "y");
}

} // namespace
