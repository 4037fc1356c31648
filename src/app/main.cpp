#include "app/CommandLine.h"
#include "app/ErrorReportApplication.h"
#include "app/MainWin.h"
#include "find/Search1.h"
#include "records/Edit1.h"
#include "reports/MyRep1.h"
#include "reports/PrtSel.h"

#include <cstdio>
#include <optional>

namespace {

void printUsageError(const QString& error) {
    std::fputs((error + "\nTry 'pnhold --help' for more information.\n").toLocal8Bit().constData(),
               stderr);
}

// "--help" and "--version" answer on the terminal before any window system is needed, so they
// work over ssh and in scripts.
std::optional<int> answerOnTerminal(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const app::CommandLine line = app::parseCommandLine(arguments);
    // Qt's own options have one dash, so an unknown one with two is a mistake already here,
    // where it can be said without a display.
    if (line.error.startsWith("pnhold: unknown option '--")) {
        printUsageError(line.error);
        return 2;
    }
    const QString text = line.showHelp      ? app::usageText()
                         : line.showVersion ? app::versionText()
                                            : QString();
    if (text.isEmpty())
        return std::nullopt;
    std::fputs(text.toLocal8Bit().constData(), stdout);
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    if (const std::optional<int> status = answerOnTerminal(argc, argv))
        return *status;
    app::ErrorReportApplication application(argc, argv);
    QApplication::setApplicationName("Pennyhold Inventory");
    QApplication::setApplicationDisplayName("Pennyhold Inventory");

    // Qt has taken its own options (-platform, -style …) out of the arguments by now.
    QStringList arguments = QApplication::arguments();
    if (!arguments.isEmpty())
        arguments.removeFirst();
    if (const QString error = app::parseCommandLine(arguments).error; !error.isEmpty()) {
        printUsageError(error);
        return 2;
    }

    // The five long-lived windows, in this order; each exists, hidden, until the program ends.
    app::TMain mainWindow(arguments);
    if (mainWindow.startState() != app::TMain::StartState::Running)
        return mainWindow.startState() == app::TMain::StartState::NoDatabaseChosen ? 0 : 1;
    records::TMyEdit myEdit(&mainWindow, mainWindow.database());
    reports::TMyReport myReport(&mainWindow, mainWindow.database(), mainWindow.reportWork());
    find::TMySearch mySearch(&mainWindow, mainWindow.database());
    reports::TPrintSelect printSelect(&mainWindow, mainWindow.database());
    myReport.setPrinterSelection(&printSelect);
    mainWindow.setLongLivedWindows(&myEdit, &myReport, &mySearch, &printSelect);

    mainWindow.show();
    return QApplication::exec();
}
