#pragma once

#include <QString>
#include <QStringList>

namespace app {

// What the program was asked to do on its command line. "/BROWSE" (any case) may stand
// anywhere; one other argument names a database to open in place of the last one used.
struct CommandLine {
    bool browse = false;
    QString database;
    bool showHelp = false;
    bool showVersion = false;
    QString error; // a usage error; the program prints it and ends
};

// arguments: the command line without the program's own name.
CommandLine parseCommandLine(const QStringList& arguments);

// The text "pnhold --help" prints.
QString usageText();

// The text "pnhold --version" prints.
QString versionText();

} // namespace app
