/*
 * Checks report::statusText against a table of format strings, each filled in with page 12 and the
 * two lines "Reading items" and "Group 3". The cases cover the %p page code, the numbered line
 * codes, carriage returns becoming newlines, a doubled percent sign, and codes left as typed.
 */
#include "platform/report/StatusText.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct StatusCase {
    const char* format;
    const char* expected;
};

// gtest uses this to print the parameter, so a failing case is reported by its format string.
void PrintTo(const StatusCase& status, std::ostream* out) {
    *out << '"' << status.format << '"';
}

class StatusTextTest : public ::testing::TestWithParam<StatusCase> {};

TEST_P(StatusTextTest, ReplacesThePlaceholders) {
    const QStringList lines = {QStringLiteral("Reading items"), QStringLiteral("Group 3")};
    EXPECT_EQ(report::statusText(QString::fromUtf8(GetParam().format), 12, lines),
              QString::fromUtf8(GetParam().expected));
}

// A carriage return becomes a newline, and a carriage return followed by a newline becomes a
// single newline.
INSTANTIATE_TEST_SUITE_P(
    Formats, StatusTextTest,
    ::testing::Values(StatusCase{"Printing Page %p\r%0\r%1",
                                 "Printing Page 12\nReading items\nGroup 3"},
                      StatusCase{"\rReport Completed!", "\nReport Completed!"},
                      StatusCase{"a\r\nb", "a\nb"},
                      StatusCase{"%2|%9", "|"}, // lines never set are empty
                      StatusCase{"100%% of %p", "100% of 12"},
                      StatusCase{"%x and 50%", "%x and 50%"})); // unknown codes stay as typed

} // namespace
