// The program's command line: options, /BROWSE anywhere, one database, and usage errors.

#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace {

// One row of the table: the arguments passed in and every field the parsed command line should
// hold. An empty error means the arguments parse without complaint.
struct Case {
    const char* name;
    QStringList arguments;
    bool browse;
    QString database;
    bool help;
    bool version;
    QString error;
};

TEST(CommandLine, ReadsEveryKindOfArgument) {
    // "/BROWSE " with a trailing blank does not match the switch, so it becomes the file name.
    // "--" ends the options, so "-odd.dbf" is a file. With two files the first is still kept as
    // the database, and the error names both of them.
    const Case cases[] = {
        {"nothing", {}, false, "", false, false, ""},
        {"browse alone", {"/BROWSE"}, true, "", false, false, ""},
        {"browse in any case after a file", {"A.DBF", "/bRoWsE"}, true, "A.DBF", false, false, ""},
        {"a file alone", {"/home/me/A.DBF"}, false, "/home/me/A.DBF", false, false, ""},
        {"browse with a blank is a file name", {"/BROWSE "}, false, "/BROWSE ", false, false, ""},
        {"help", {"--help"}, false, "", true, false, ""},
        {"short help", {"-h"}, false, "", true, false, ""},
        {"version", {"--version"}, false, "", false, true, ""},
        {"a file starting with a dash after --",
         {"--", "-odd.dbf"},
         false,
         "-odd.dbf",
         false,
         false,
         ""},
        {"an unknown option",
         {"--frobnicate"},
         false,
         "",
         false,
         false,
         "pnhold: unknown option '--frobnicate'"},
        {"two files",
         {"A.DBF", "B.DBF"},
         false,
         "A.DBF",
         false,
         false,
         "pnhold: only one database can be opened, not 'A.DBF' and 'B.DBF'"},
    };
    for (const Case& c : cases) {
        // Labels any failure inside the loop with the case name, so a failed expectation shows
        // which row broke.
        SCOPED_TRACE(c.name);
        const app::CommandLine line = app::parseCommandLine(c.arguments);
        EXPECT_EQ(line.browse, c.browse);
        EXPECT_EQ(line.database, c.database);
        EXPECT_EQ(line.showHelp, c.help);
        EXPECT_EQ(line.showVersion, c.version);
        EXPECT_EQ(line.error, c.error);
    }
}

} // namespace
