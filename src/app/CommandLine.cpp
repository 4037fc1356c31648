/*
 * Turns the argument list into a CommandLine and supplies the help and version texts. Parsing
 * never stops early: each argument is looked at in turn, each switch only sets its field, and a
 * later usage error replaces an earlier one.
 */
#include "app/CommandLine.h"

#include "platform/forms/AnsiText.h"

namespace app {

namespace {

constexpr const char* BrowseSwitch = "/BROWSE";

} // namespace

// Options are only recognised before "--"; after it every argument is taken as the database name,
// so ["--", "-h"] gives database "-h" and no help.
CommandLine parseCommandLine(const QStringList& arguments) {
    CommandLine line;
    bool optionsEnded = false;
    for (const QString& argument : arguments) {
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && (argument == "--help" || argument == "-h")) {
            line.showHelp = true;
        } else if (!optionsEnded && (argument == "--version" || argument == "-v")) {
            line.showVersion = true;
        } else if (!optionsEnded && forms::upperAscii(argument) == BrowseSwitch) {
            line.browse = true;
        } else if (!optionsEnded && argument.startsWith('-')) {
            line.error = "pnhold: unknown option '" + argument + "'";
        } else if (!line.database.isEmpty()) {
            line.error = "pnhold: only one database can be opened, not '" + line.database +
                         "' and '" + argument + "'";
        } else {
            line.database = argument;
        }
    }
    return line;
}

QString usageText() {
    return "Usage: pnhold [/BROWSE] [FILE.DBF]\n"
           "Keeps a household inventory in a dBase table.\n"
           "\n"
           "  FILE.DBF     open this database in place of the last one used\n"
           "  /BROWSE      a read-only run: items can be looked at, searched and printed,\n"
           "               but not added, changed or deleted\n"
           "  -h, --help   print this text and end\n"
           "  -v, --version\n"
           "               print the program's version and end\n"
           "\n"
           "Without FILE.DBF the last database used opens, or MASTER.DBF in the program\n"
           "folder ($PNHOLD_HOME, else ~/.local/share/pennyhold) when there is none.\n";
}

QString versionText() {
    // PNHOLD_VERSION is joined by literal concatenation, so it must expand to a string literal.
    return QStringLiteral("pnhold (Pennyhold Inventory 97) " PNHOLD_VERSION "\n");
}

} // namespace app
