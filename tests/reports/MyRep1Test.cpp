// The report chooser: its list and selections, the checks before a run, the runs to a text
// file, a PDF file and the preview, the search in force, Cancel, and the windows it opens.
#include "ChooserTestSupport.h"

#include "platform/forms/HelpViewer.h"
#include "platform/report/PrintDestination.h"
#include "reports/BuiltInReports.h"
#include "reports/MyRep1.h"
#include "reports/PrtSel.h"
#include "reports/Repprev.h"
#include "support/FileText.h"

#include <QAction>
#include <QFile>
#include <QGroupBox>
#include <QListWidget>
#include <QRadioButton>
#include <QToolButton>

using chooser_test::control;
using chooser_test::FileDialogScript;
using chooser_test::MessageRecorder;
using chooser_test::ReportDatabase;
using chooser_test::StatusWatcher;

namespace {

// Rows of the chooser's list, which follow the order of the built-in records: row 4 is "Full
// Report" and row 6 is "Location & Owner Report".
constexpr int FullReport = 4;
constexpr int LocationAndOwnerReport = 6;

// Item names in a text report of a 90-column layout. It keeps only 90-character lines, skips the
// column header starting with "Item ", and trims the first 33 columns, the Item column's width. A
// file that cannot be opened gives an empty list, so it never matches the items expected.
QStringList itemsIn(const QString& path) {
    QStringList items;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return items;
    for (const QString& line : QString::fromUtf8(file.readAll()).split("\r\n")) {
        const QString item = line.left(33).trimmed();
        if (!item.isEmpty() && line.size() == 90 && !line.startsWith("Item "))
            items << item;
    }
    return items;
}

// With fiveItems this keeps Chair and Toaster, which is why the searches below leave a record
// count of 2.
bool isKitchen(const dbase::RecordView& record) {
    return record.text(4) == "Kitchen";
}

} // namespace

class MyRep1Test : public QObject {
    Q_OBJECT

private slots:
    void showingSelectsTheLastReportAndTheSearchChoice();
    void theSortOrderLabelNamesTheLevelsThatAreSet();
    void closingRemembersTheSelectedRow();
    void aRunWithoutASelectedReportIsRefused();
    void aMissingDefinitionFileCannotBeLocated();
    void anUnreadableDefinitionFileIsReportedAndLeftAlone();
    void aDamagedDefinitionIsRefusedBeforeAnythingRuns();
    void printToFileWritesTheReportThroughTheSaveDialog();
    void aRunDuringASearchPrintsItsItemsOrAllAndLeavesItOn();
    void cancelEndsTheRunAndNothingElseClosesItsWindow();
    void aFileThatCannotBeWrittenEndsTheRunCancelled();
    void printToPdfWritesAPdfFile();
    void viewRunsThePreview();
    void printingWithoutAPrinterSaysSo();
    void theMenuCarriesEveryCommandWithItsShortcut();
    void helpOpensAtTheReportWindowKeyword();
    void printerSetupOpensTheLongLivedSelection();
};

// The chooser is hidden and shown again, and the checks expect the list selection and the export
// choice to be set afresh on each show.
void MyRep1Test::showingSelectsTheLastReportAndTheSearchChoice() {
    ReportDatabase data;
    data.database.settings.lastReport = FullReport;
    reports::ReportDefinition work;
    reports::TMyReport chooser(nullptr, data.database, work);
    chooser.show();
    auto* list = control<QListWidget>(chooser, "ReportBox");
    QCOMPARE(list->count(), 8);
    QCOMPARE(list->item(0)->text(), QString("Short Narrow Report"));
    QCOMPARE(list->currentRow(), FullReport);
    QVERIFY(list->currentItem()->isSelected());
    QVERIFY(!control<QRadioButton>(chooser, "ExportSearch")->isEnabled());
    QVERIFY(control<QRadioButton>(chooser, "ExportEntire")->isChecked());
    chooser.hide();

    data.database.setSearchFilter(isKitchen);
    data.database.restoreSearch();
    // 99 is past the eight rows, so no row is selected.
    data.database.settings.lastReport = 99;
    chooser.show();
    QVERIFY(control<QRadioButton>(chooser, "ExportSearch")->isEnabled());
    QVERIFY(control<QRadioButton>(chooser, "ExportSearch")->isChecked());
    QCOMPARE(list->selectedItems().size(), 0);
}

// The levels are field numbers: 5 is Location and 17 is renamed through fieldNames[16], so a name
// is looked up one below its number. Zero levels are skipped, as {0, 5, 0, 17} gives "Location,
// Whose", and all zeros gives the fixed text.
void MyRep1Test::theSortOrderLabelNamesTheLevelsThatAreSet() {
    ReportDatabase data;
    reports::ReportDefinition work;
    reports::TMyReport chooser(nullptr, data.database, work);
    auto* label = control<QLabel>(chooser, "SortOrderLabel");
    data.database.settings.fieldNames[16] = "Whose";
    const std::vector<std::pair<std::array<int, 4>, QString>> cases = {
        {{0, 0, 0, 0}, "No Sort Order Selected"},
        {{5, 0, 0, 0}, "Location"},
        {{0, 5, 0, 17}, "Location, Whose"},
        {{12, 2, 3, 10}, "Category, Brand, Model, Purchase Date"},
    };
    for (const auto& [levels, text] : cases) {
        data.database.settings.sortLevels = levels;
        chooser.show();
        QCOMPARE(label->text(), text);
        chooser.hide();
    }
    QCOMPARE(control<QGroupBox>(chooser, "SortOrderPanel")->title(), QString("Current Sort Order"));
}

// Exit stores the selected row. Closing with nothing selected stores -1 and does not keep the
// earlier 6.
void MyRep1Test::closingRemembersTheSelectedRow() {
    ReportDatabase data;
    reports::ReportDefinition work;
    reports::TMyReport chooser(nullptr, data.database, work);
    chooser.show();
    auto* list = control<QListWidget>(chooser, "ReportBox");
    list->setCurrentRow(LocationAndOwnerReport);
    control<QPushButton>(chooser, "ExitButton")->click();
    QCOMPARE(data.database.settings.lastReport, LocationAndOwnerReport);
    chooser.show();
    list->clearSelection();
    chooser.close();
    QCOMPARE(data.database.settings.lastReport, -1);
}

// A file answer is scripted and ready, yet REPORT.TXT must not appear: all three buttons are
// refused with the same warning before any output is written.
void MyRep1Test::aRunWithoutASelectedReportIsRefused() {
    ReportDatabase data;
    MessageRecorder messages;
    FileDialogScript dialogs;
    dialogs.answers = {data.file("REPORT.TXT")};
    reports::ReportDefinition work;
    reports::TMyReport chooser(nullptr, data.database, work);
    chooser.show();
    control<QListWidget>(chooser, "ReportBox")->clearSelection();
    for (const char* button : {"ViewButton", "PrintButton", "FileButton"})
        control<QPushButton>(chooser, button)->click();
    QCOMPARE(messages.messages.size(), std::size_t(3));
    for (const forms::Message& message : messages.messages) {
        QCOMPARE(message.text, QString("No Report has been selected.  Please choose one."));
        QCOMPARE(message.title, QString("Error"));
        QCOMPARE(message.icon, forms::MessageIcon::Warning);
        QVERIFY(message.beep);
    }
    QVERIFY(!QFile::exists(data.file("REPORT.TXT")));
}

// The file is removed after the list has been filled, so the failure shows up at the run and not
// when the chooser opens.
void MyRep1Test::aMissingDefinitionFileCannotBeLocated() {
    ReportDatabase data;
    MessageRecorder messages;
    reports::ReportDefinition work;
    reports::TMyReport chooser(nullptr, data.database, work);
    chooser.show();
    QVERIFY(QFile::remove(QString::fromStdString(reports::reportFilePath(data.programFolder()))));
    control<QPushButton>(chooser, "ViewButton")->click();
    QCOMPARE(messages.texts(), QStringList({"Report format could not be located."}));
    QCOMPARE(messages.messages[0].title, QString("Error"));
}

// A folder with the file's name makes the definitions unreadable. The message may come on a later
// turn of the event loop, hence the retrying compare; afterwards the list is empty and the folder
// is still there.
void MyRep1Test::anUnreadableDefinitionFileIsReportedAndLeftAlone() {
    ReportDatabase data;
    const QString path = QString::fromStdString(reports::reportFilePath(data.programFolder()));
    QVERIFY(QFile::remove(path));
    QVERIFY(QDir().mkdir(path));
    MessageRecorder messages;
    reports::ReportDefinition work;
    reports::TMyReport chooser(nullptr, data.database, work);
    chooser.show();
    QTRY_COMPARE(messages.messages.size(), std::size_t(1));
    QVERIFY(messages.messages[0].text.contains(path));
    QCOMPARE(messages.messages[0].title, QString("Error"));
    QCOMPARE(control<QListWidget>(chooser, "ReportBox")->count(), 0);
    QVERIFY(QFileInfo(path).isDir());
}

// A copy of built-in report 0 with width 100 is written after the eight built-ins, and the
// returned 8 matches the row selected below. The search is on while the whole table is chosen for
// export.
void MyRep1Test::aDamagedDefinitionIsRefusedBeforeAnythingRuns() {
    ReportDatabase data;
    reports::ReportDefinition damaged = reports::builtInReports()[0];
    damaged.ReportName = "Odd Width";
    damaged.ReportWidth = 100;
    QCOMPARE(reports::writeReport(data.programFolder(), damaged, std::nullopt), std::size_t(8));
    data.database.setSearchFilter(isKitchen);
    data.database.restoreSearch();
    MessageRecorder messages;
    FileDialogScript dialogs;
    dialogs.answers = {data.file("REPORT.TXT")};
    reports::ReportDefinition work;
    reports::TMyReport chooser(nullptr, data.database, work);
    chooser.show();
    control<QListWidget>(chooser, "ReportBox")->setCurrentRow(8);
    control<QRadioButton>(chooser, "ExportEntire")->setChecked(true);
    control<QPushButton>(chooser, "FileButton")->click();
    QCOMPARE(messages.texts(), QStringList({"The report \"Odd Width\" cannot be printed: its width "
                                            "is 100 characters, not 90, 120 or 150."}));
    QVERIFY(!QFile::exists(data.file("REPORT.TXT")));
    // The search was never suspended.
    QVERIFY(data.database.searchOn());
    QCOMPARE(data.database.MyTable.recordCount(), 2);
}

// Besides the dialog's settings, the run must fill work with the definition it used.
void MyRep1Test::printToFileWritesTheReportThroughTheSaveDialog() {
    ReportDatabase data;
    data.database.settings.lastReport = LocationAndOwnerReport;
    FileDialogScript dialogs;
    dialogs.answers = {data.file("Rooms.TXT")};
    StatusWatcher status;
    reports::ReportDefinition work;
    reports::TMyReport chooser(nullptr, data.database, work);
    chooser.show();
    control<QPushButton>(chooser, "FileButton")->click();
    QCOMPARE(dialogs.requests.size(), std::size_t(1));
    const forms::FileDialogRequest& request = dialogs.requests[0];
    QCOMPARE(request.kind, forms::FileDialogRequest::Kind::Save);
    QCOMPARE(request.title, QString("Save Report As a Text File"));
    QCOMPARE(request.filter, QString("Text Files (*.TXT)|*.TXT"));
    QCOMPARE(request.defaultExtension, QString("TXT"));
    QVERIFY(request.overwritePrompt);
    QVERIFY(request.pathMustExist);
    QCOMPARE(status.endStates, QStringList({"\nReport Completed!"}));
    QCOMPARE(itemsIn(data.file("Rooms.TXT")),
             QStringList({"Television", "Couch", "Chair", "Toaster", "Lamp"}));
    QCOMPARE(work.ReportName, std::string("Location & Owner Report"));
    // The viewer follows the table again, which the run left at its end.
    QVERIFY(!data.database.MyDataSource.updating());
}

// With a search on, the search choice is checked by default, so the first run prints only the
// kitchen items. The second run, with the entire table chosen, prints all five, and the search is
// still on afterwards.
void MyRep1Test::aRunDuringASearchPrintsItsItemsOrAllAndLeavesItOn() {
    ReportDatabase data;
    data.database.setSearchFilter(isKitchen);
    data.database.restoreSearch();
    data.database.settings.lastReport = LocationAndOwnerReport;
    FileDialogScript dialogs;
    dialogs.answers = {data.file("SEARCH.TXT"), data.file("ENTIRE.TXT")};
    StatusWatcher status;
    reports::ReportDefinition work;
    reports::TMyReport chooser(nullptr, data.database, work);
    chooser.show();
    control<QPushButton>(chooser, "FileButton")->click();
    QCOMPARE(itemsIn(data.file("SEARCH.TXT")), QStringList({"Chair", "Toaster"}));

    control<QRadioButton>(chooser, "ExportEntire")->setChecked(true);
    control<QPushButton>(chooser, "FileButton")->click();
    QCOMPARE(itemsIn(data.file("ENTIRE.TXT")),
             QStringList({"Television", "Couch", "Chair", "Toaster", "Lamp"}));
    QVERIFY(data.database.searchOn());
    QCOMPARE(data.database.MyTable.recordCount(), 2);
}

// 30000 items keep the run going long enough for the watcher to find its window while it runs.
// Cancelling must leave the existing ATTIC.TXT as it was.
void MyRep1Test::cancelEndsTheRunAndNothingElseClosesItsWindow() {
    std::vector<chooser_test::Item> many;
    for (int i = 0; i < 30000; ++i)
        many.push_back({{"Item", "Box " + std::to_string(i)}, {"Location", "Attic"}});
    ReportDatabase data(many);
    data.database.settings.lastReport = LocationAndOwnerReport;
    QFile old(data.file("ATTIC.TXT"));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("last week's report\r\n");
    old.close();
    MessageRecorder messages;
    FileDialogScript dialogs;
    dialogs.answers = {data.file("ATTIC.TXT")};
    StatusWatcher status;
    bool stayedOpen = false;
    // close() must not hide the running window; only its button ends the run.
    status.whileRunning = [&stayedOpen](reports::TReportForm& window) {
        window.close();
        stayedOpen = window.isVisible();
        control<QPushButton>(window, "BitBtn1")->click();
    };
    reports::ReportDefinition work;
    reports::TMyReport chooser(nullptr, data.database, work);
    chooser.show();
    control<QPushButton>(chooser, "FileButton")->click();
    QVERIFY(stayedOpen);
    QCOMPARE(status.endStates, QStringList({"\nReport Canceled!"}));
    QCOMPARE(QByteArray::fromStdString(testsupport::Slurp(data.file("ATTIC.TXT").toStdString())),
             QByteArray("last week's report\r\n"));
    QVERIFY(messages.messages.empty());
}

// The folder "gone" does not exist, so opening the file fails. The message carries the system's
// error text and the run ends as cancelled.
void MyRep1Test::aFileThatCannotBeWrittenEndsTheRunCancelled() {
    ReportDatabase data;
    const QString path = data.file("gone/REPORT.TXT");
    MessageRecorder messages;
    FileDialogScript dialogs;
    dialogs.answers = {path};
    StatusWatcher status;
    reports::ReportDefinition work;
    reports::TMyReport chooser(nullptr, data.database, work);
    chooser.show();
    control<QPushButton>(chooser, "FileButton")->click();
    QCOMPARE(messages.texts(), QStringList({"Cannot write the report file \"" + path +
                                            "\": No such file or directory."}));
    QCOMPARE(messages.messages[0].title, QString("Error"));
    QCOMPARE(status.endStates, QStringList({"\nReport Canceled!"}));
}

// A PDF file begins with "%PDF", which is all this test checks about its contents.
void MyRep1Test::printToPdfWritesAPdfFile() {
    ReportDatabase data;
    data.database.settings.lastReport = FullReport;
    FileDialogScript dialogs;
    dialogs.answers = {data.file("Inventory.pdf")};
    StatusWatcher status;
    reports::ReportDefinition work;
    reports::TMyReport chooser(nullptr, data.database, work);
    chooser.show();
    control<QPushButton>(chooser, "PdfButton")->click();
    QCOMPARE(dialogs.requests.at(0).title, QString("Save Report As a PDF File"));
    QCOMPARE(dialogs.requests.at(0).filter, QString("PDF Files (*.pdf)|*.pdf"));
    QCOMPARE(status.endStates, QStringList({"\nReport Completed!"}));
    QVERIFY(testsupport::Slurp(data.file("Inventory.pdf").toStdString()).starts_with("%PDF"));
}

// A timer polls every turn of the event loop for the preview, because it appears while the click
// is still being handled. Its caption is the report's name, and the five items fit on one page.
void MyRep1Test::viewRunsThePreview() {
    ReportDatabase data;
    data.database.settings.lastReport = FullReport;
    MessageRecorder messages;
    StatusWatcher status;
    QString caption;
    QString pageLabel;
    // The preview, once it shows, is read and closed.
    QTimer look;
    look.setInterval(0);
    QObject::connect(&look, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* preview = qobject_cast<reports::TMyPreview*>(widget);
            if (preview == nullptr || !preview->isVisible())
                continue;
            caption = preview->windowTitle();
            pageLabel = control<QLabel>(*preview, "PageLabel")->text();
            control<QToolButton>(*preview, "SBDone")->click();
        }
    });
    look.start();
    reports::ReportDefinition work;
    reports::TMyReport chooser(nullptr, data.database, work);
    chooser.show();
    control<QPushButton>(chooser, "ViewButton")->click();
    QCOMPARE(status.endStates, QStringList({"\nReport Completed!"}));
    QCOMPARE(caption, QString::fromStdString(work.ReportName));
    QCOMPARE(pageLabel, QString("Page 1 of 1"));
    QVERIFY(messages.messages.empty());
}

// Runs only on a computer without printers. The message comes without any run ending, so no status
// window is recorded.
void MyRep1Test::printingWithoutAPrinterSaysSo() {
    if (!report::printerNames().isEmpty())
        QSKIP("this computer has a printer");
    ReportDatabase data;
    MessageRecorder messages;
    StatusWatcher status;
    reports::ReportDefinition work;
    reports::TMyReport chooser(nullptr, data.database, work);
    chooser.show();
    control<QPushButton>(chooser, "PrintButton")->click();
    QCOMPARE(messages.texts(),
             QStringList({"No printer is installed on this computer.  Print to a PDF file "
                          "instead, or add a printer in the system's printer settings."}));
    QVERIFY(status.endStates.isEmpty());
}

// Help is the only command with no shortcut. Exit from the menu hides the chooser.
void MyRep1Test::theMenuCarriesEveryCommandWithItsShortcut() {
    ReportDatabase data;
    reports::ReportDefinition work;
    reports::TMyReport chooser(nullptr, data.database, work);
    const std::vector<std::tuple<const char*, QString, QString>> items = {
        {"MenuView", "&View", "Ctrl+V"},
        {"MenuPrint", "&Print", "Ctrl+P"},
        {"MenuPrintToFile", "Print To &File", "Ctrl+F"},
        {"MenuPrintToPdf", "Print to P&DF", "Ctrl+D"},
        {"PrinterSetup", "Printer &Setup", "Ctrl+S"},
        {"MenuExit", "E&xit", "Ctrl+X"},
        {"MenuInsurance", "&Insurance", "Ctrl+I"},
        {"MenuModify", "&Modify Report", "Ctrl+M"},
        {"MenuNew", "&New Report", "Ctrl+N"},
        {"MenuHelp", "&Help", ""},
    };
    for (const auto& [name, caption, shortcut] : items) {
        const QAction* item = control<QAction>(chooser, name);
        QCOMPARE(item->text(), caption);
        QCOMPARE(item->shortcut().toString(), shortcut);
    }
    chooser.show();
    control<QAction>(chooser, "MenuExit")->trigger();
    QVERIFY(!chooser.isVisible());
}

// The button and the menu item must both ask for the same file and keyword. The handler is cleared
// before the checks, since it holds a reference to a local list.
void MyRep1Test::helpOpensAtTheReportWindowKeyword() {
    ReportDatabase data;
    QStringList requests;
    forms::setHelpHandler(
        [&requests](const QString& path, const QString& keyword) { requests << path << keyword; });
    reports::ReportDefinition work;
    reports::TMyReport chooser(nullptr, data.database, work);
    control<QPushButton>(chooser, "HelpButton")->click();
    control<QAction>(chooser, "MenuHelp")->trigger();
    forms::setHelpHandler({});
    const QString help = data.database.program.programFolder + "/PNHOLD.HLP";
    QCOMPARE(requests, QStringList({help, "Report Window", help, "Report Window"}));
}

// The single shot can only fire while trigger() is still inside an event loop of its own. So shown
// is true only if the selection window is up during the trigger; the shot then cancels the
// selection so the trigger returns.
void MyRep1Test::printerSetupOpensTheLongLivedSelection() {
    ReportDatabase data;
    reports::ReportDefinition work;
    reports::TMyReport chooser(nullptr, data.database, work);
    reports::TPrintSelect printSelect(nullptr, data.database);
    chooser.setPrinterSelection(&printSelect);
    bool shown = false;
    QTimer::singleShot(0, &printSelect, [&] {
        shown = printSelect.isVisible();
        control<QPushButton>(printSelect, "CancelButton")->click();
    });
    control<QAction>(chooser, "PrinterSetup")->trigger();
    QVERIFY(shown);
}

// Runs the slots of MyRep1Test as a Qt Test program with a GUI application.
PNHOLD_GUI_TEST_MAIN(MyRep1Test)
#include "MyRep1Test.moc"
