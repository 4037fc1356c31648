// Export and import through the main window: the export window's messages, refusals and file
// types, an export of every item while a search is on, and imports through the format and
// matching windows ending with their summary, from delimited text, a dBase table and a
// spreadsheet file shown under its matching first.
#include "MainWinTestSupport.h"

#include "exchange/Export1.h"
#include "exchange/Imp1.h"
#include "exchange/Import1.h"

#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include <functional>

using namespace testing_support;

namespace {

// The refusal for a text file that is not delimited; the badImportFilesAreRefused test appends the
// too-many-fields sentence to it, after its trailing spaces.
const QString NotDelimited =
    "The file selected does not appear to be an ASCII delimited text file.  An ASCII delimited "
    "file requires a unique format of each field being surrounded by double quotes and "
    "separated by a comma.  ";

// Runs act on the modal window of type T once it shows; a window act leaves open is closed.
template <class T> void whenShown(const std::function<void(T&)>& act) {
    // Queued before the call that opens the window, since that call blocks in the window's modal
    // loop. If no window of type T shows within 5000 ms, act is skipped and the checks fail
    // instead of hanging. T must be a QDialog, for done.
    QTimer::singleShot(0, [act] {
        const auto modal = [] { return qobject_cast<T*>(QApplication::activeModalWidget()); };
        if (!QTest::qWaitFor([&] { return modal() != nullptr; }, 5000))
            return;
        // A guarded pointer turns null if the window is destroyed while act runs, so the closing
        // step never uses a deleted object.
        QPointer<T> window = modal();
        act(*window);
        if (window != nullptr && window->isVisible())
            window->done(QDialog::Rejected);
    });
}

void click(const QObject& window, const char* name) {
    // QAbstractButton covers push, radio and tool buttons alike, so one helper clicks any of them
    // by object name.
    control<QAbstractButton>(window, name)->click();
}

// Collects the texts of one grid column from top to bottom; a cell with no item gives an empty
// string, which is how the matching grid shows an unset Yes/No cell.
QStringList column(const QTableWidget& grid, int column) {
    QStringList texts;
    for (int row = 0; row < grid.rowCount(); ++row)
        texts << (grid.item(row, column) != nullptr ? grid.item(row, column)->text() : QString());
    return texts;
}

} // namespace

class MainWinExchangeTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void exportRefusalsAndMessages();
    void exportOfEveryItemKeepsTheSearch();
    void importOfDelimitedTextEndsWithItsSummary();
    void badImportFilesAreRefused();
    void aSpreadsheetIsShownUnderItsMatchingFirst();

private:
    // The caller owns the returned window; each test keeps it in a local, so it is destroyed at
    // the test's end, before cleanup drops the fixture.
    std::unique_ptr<app::TMain> start();
    QString count(const app::TMain& window) const {
        return control<QLabel>(window, "CountLabel")->text();
    }

    std::unique_ptr<MainWindowFixture> fixture_;
    QString table_;
};

void MainWinExchangeTest::init() {
    fixture_ = std::make_unique<MainWindowFixture>();
    table_ = fixture_->folders.inData("HOME.DBF");
    // Each test starts from a fresh HOME.DBF holding three items, lamp, chair and radio, with all
    // other fields left empty.
    makeItemTable(table_, {"lamp", "chair", "radio"});
}

void MainWinExchangeTest::cleanup() {
    fixture_.reset();
}

std::unique_ptr<app::TMain> MainWinExchangeTest::start() {
    // Last Database names HOME.DBF, so the window opens it on construction.
    writeText(fixture_->folders.globalIni(),
              "[Misc]\nShow Tips=No\nLast Database=" + table_.toUtf8() + "\n");
    auto window = std::make_unique<app::TMain>(QStringList());
    window->show();
    // Messages shown while the window starts are cleared, so each test's texts() comparison holds
    // only what its own steps produced.
    fixture_->messages.messages.clear();
    return window;
}

void MainWinExchangeTest::exportRefusalsAndMessages() {
    const auto window = start();
    const QString out = fixture_->folders.inData("OUT.TXT");
    whenShown<exchange::TMyExport>([&](exchange::TMyExport& exportWindow) {
        QCOMPARE(exportWindow.windowTitle(), QString("Export"));
        auto* grid = control<QTableWidget>(exportWindow, "ExportGrid");
        // The export grid has one row per item field, 22 in all, with a Yes/No choice in column 1.
        QCOMPARE(grid->rowCount(), 22);
        QVERIFY(!control<QRadioButton>(exportWindow, "ExportSearch")->isEnabled());
        // With every field set to No, Start is refused with "No fields selected for export."
        // before any file is asked for, which the empty request list shows.
        for (int row = 0; row < 22; ++row)
            grid->item(row, 1)->setText("No");
        click(exportWindow, "StartExportButton");
        QVERIFY(fixture_->dialogs.requests.empty());

        // Item (row 0) and Brand (row 1) are chosen; with row 1 current, Up moves Brand above
        // Item, which gives the Brand,Item order of the output.
        grid->item(1, 1)->setText("Yes");
        grid->item(0, 1)->setText("Yes");
        grid->setCurrentCell(1, 0);
        click(exportWindow, "UpButton"); // Brand before Item
        click(exportWindow, "DBaseFile");
        QVERIFY(control<QCheckBox>(exportWindow, "FirstRow")->isHidden());
        // The answers are used in order: OUT.txt under the dBase type gives "Invalid file type
        // selected.", and the open table's own file gives the next refusal.
        fixture_->dialogs.answers = {fixture_->folders.inData("OUT.txt"), table_};
        click(exportWindow, "StartExportButton");
        click(exportWindow, "StartExportButton");
        // The first file request, made under the dBase type, carries the DBF filter.
        QCOMPARE(fixture_->dialogs.requests.at(0).filter, QString("DBase (*.DBF)|*.DBF"));

        click(exportWindow, "AsciiFile");
        QVERIFY(!control<QCheckBox>(exportWindow, "FirstRow")->isHidden());
        // A valid text name finishes the export; the window then closes, which also stores the
        // grid in the settings.
        fixture_->dialogs.answers = {out};
        click(exportWindow, "StartExportButton");
        QCOMPARE(fixture_->dialogs.requests.back().title, QString("Export Data"));
        QVERIFY(!exportWindow.isVisible());
    });
    control<QToolButton>(*window, "ExportSpeed")->click();
    QCOMPARE(fixture_->messages.texts(),
             QStringList({"No fields selected for export.", "Invalid file type selected.",
                          "The file selected is one of the open database's own files.  Please "
                          "choose another name for the export.",
                          "Export Complete."}));
    // The title of the last message, the one that announced completion.
    QCOMPARE(fixture_->messages.titles().back(), QString("Ok"));
    // A header row, then one row per item; every field is quoted and lines end in CRLF, and Brand
    // is empty because the table was made without brands.
    QCOMPARE(readText(out), QByteArray("\"Brand\",\"Item\"\r\n\"\",\"lamp\"\r\n\"\",\"chair\"\r\n"
                                       "\"\",\"radio\"\r\n"));
    // The grid went into the settings as the window closed.
    QCOMPARE(window->database().settings.exportOrder[1], 1);
    QVERIFY(!window->database().settings.exportFields[2]);
}

void MainWinExchangeTest::exportOfEveryItemKeepsTheSearch() {
    const auto window = start();
    model::OpenDatabase& database = window->database();
    const int item = database.MyTable.fieldIndex("Item");
    // Only chair passes the filter; DisplayCount refreshes the label to 1 before the export
    // starts.
    database.setSearchFilter(
        [item](const dbase::RecordView& record) { return record.text(item) == "chair"; });
    window->EnableEndSearch();
    database.reopen();
    window->DisplayCount();
    QCOMPARE(count(*window), QString("1"));
    const QString out = fixture_->folders.inData("ALL.csv");
    whenShown<exchange::TMyExport>([&](exchange::TMyExport& exportWindow) {
        // While a search is on, the window starts on exporting the search; Entire switches it to
        // every item.
        QVERIFY(control<QRadioButton>(exportWindow, "ExportSearch")->isChecked());
        click(exportWindow, "ExportEntire");
        click(exportWindow, "SpreadsheetCsv");
        fixture_->dialogs.answers = {out};
        click(exportWindow, "StartExportButton");
    });
    window->DoExport();
    // The CSV type makes the file request default to the csv extension.
    QCOMPARE(fixture_->dialogs.requests.at(0).defaultExtension, QString("csv"));
    QVERIFY(readText(out).startsWith("Item,Brand,Model,Serial Number,"));
    // A header plus all three items gives four CRLF line ends, although only one item passes the
    // search.
    QCOMPARE(readText(out).count("\r\n"), 4);
    // The export of every item leaves the search and its count of 1 as they were.
    QVERIFY(database.searchOn());
    QCOMPARE(count(*window), QString("1"));
}

void MainWinExchangeTest::importOfDelimitedTextEndsWithItsSummary() {
    const auto window = start();
    const QString file = fixture_->folders.inData("NEW.TXT");
    // A header and two rows: shelf has a Price that is not a number and an empty Bought.
    writeText(file, "\"Name\",\"Price\",\"Bought\"\r\n\"desk\",\"12.5\",\"3/15/97\"\r\n"
                    "\"shelf\",\"abc\",\"\"\r\n");
    whenShown<exchange::TImportFormat>([&](exchange::TImportFormat& format) {
        QCOMPARE(format.windowTitle(), QString("Import Format"));
        whenShown<exchange::TMyImport>([&](exchange::TMyImport& matching) {
            QCOMPARE(matching.windowTitle(), QString("Ascii Delimited Text Import"));
            auto* grid = control<QTableWidget>(matching, "ImportGrid");
            // Column 1 lists the file's three fields, then <EMPTY> for the rest; column 2 marks
            // the three as Yes and leaves the others blank.
            QCOMPARE(column(*grid, 1).mid(0, 4),
                     QStringList({"Name", "Price", "Bought", "<EMPTY>"}));
            QCOMPARE(column(*grid, 2).mid(0, 4), QStringList({"Yes", "Yes", "Yes", ""}));
            // Price to Cost (row 11), Bought to Purchase Date (row 10).
            grid->setCurrentCell(1, 1);
            for (int row = 1; row < 10; ++row)
                click(matching, "DownButton");
            grid->setCurrentCell(1, 1);
            for (int row = 1; row < 9; ++row)
                click(matching, "DownButton");
            QVERIFY(control<QCheckBox>(matching, "SkipFirst")->isChecked());
            click(matching, "StartButton");
        });
        // The file answer is set before FileButton opens the request; the matching window is
        // already queued above.
        fixture_->dialogs.answers = {file};
        click(format, "FileButton");
    });
    control<QToolButton>(*window, "ImportSpeed")->click();
    QCOMPARE(fixture_->messages.texts(),
             QStringList({"Import Complete.\n\n2 items imported; 1 values left blank; 0 values "
                          "cut.\nLeft blank: line 3."}));
    QCOMPARE(count(*window), QString("5"));
    // The chosen import file type is kept in the settings: 1 after delimited text here, 3 after
    // the spreadsheet file below.
    QCOMPARE(window->database().settings.importFileType, 1);
}

void MainWinExchangeTest::badImportFilesAreRefused() {
    const auto window = start();
    const QString wide = fixture_->folders.inData("WIDE.TXT");
    QByteArray fields;
    // Builds one line of 33 quoted fields, with a comma before each but the first.
    for (int field = 0; field < 33; ++field)
        fields += QByteArray(field > 0 ? "," : "") + "\"f\"";
    writeText(wide, fields + "\r\n");
    whenShown<exchange::TImportFormat>([&](exchange::TImportFormat& format) {
        fixture_->dialogs.answers = {wide};
        click(format, "FileButton");
        // After the refused wide file, the format changes to dBase, and the next two answers meet
        // two more refusals.
        click(format, "DBFFormat");
        // LIST.TXT does not match the dBase type, and the open HOME.DBF cannot be imported into
        // itself.
        fixture_->dialogs.answers = {fixture_->folders.inData("LIST.TXT"), table_};
        click(format, "FileButton");
        click(format, "FileButton");
        // Each refusal leaves the format window open; the helper closes it after act.
        QVERIFY(format.isVisible());
    });
    window->DoImport();
    QCOMPARE(fixture_->messages.texts(),
             QStringList({NotDelimited + "The selected file has too many fields.  There are at "
                                         "least 10 more fields than are required by Pennyhold.",
                          "Invalid file type selected.",
                          "The open database cannot be imported into itself."}));
    // The second request is the first under the dBase type; its filter text, with two spaces, is
    // compared exactly.
    QCOMPARE(fixture_->dialogs.requests.at(1).filter, QString("DBase  (*.DBF)|*.DBF"));
    // Nothing was imported, so the count stays 3.
    QCOMPARE(count(*window), QString("3"));
}

void MainWinExchangeTest::aSpreadsheetIsShownUnderItsMatchingFirst() {
    const auto window = start();
    const QString file = fixture_->folders.inData("SHEET.csv");
    // Columns come in a different order and case from the item fields; the quoted "desk, oak"
    // keeps its comma.
    writeText(file, "Notes,ITEM,cost,Purchase Date\r\nx,\"desk, oak\",12.5,1997-03-15\r\n"
                    "y,shelf,,\r\n");
    whenShown<exchange::TImportFormat>([&](exchange::TImportFormat& format) {
        click(format, "SpreadsheetCsvFormat");
        whenShown<exchange::TMyImport>([&](exchange::TMyImport& matching) {
            auto* grid = control<QTableWidget>(matching, "ImportGrid");
            // The matching grid places each file column by name without regard to case: ITEM in
            // row 0, Purchase Date in row 9, cost in row 10. The unmatched Notes goes in row 1,
            // marked No.
            QCOMPARE(grid->item(0, 1)->text(), QString("ITEM"));
            QCOMPARE(grid->item(9, 1)->text(), QString("Purchase Date"));
            QCOMPARE(grid->item(10, 1)->text(), QString("cost"));
            QCOMPARE(grid->item(1, 1)->text(), QString("Notes"));
            QCOMPARE(grid->item(1, 2)->text(), QString("No"));
            // The spreadsheet file has no skip-first-row choice to offer.
            QVERIFY(control<QCheckBox>(matching, "SkipFirst")->isHidden());
            auto* preview = control<QTableWidget>(matching, "PreviewGrid");
            // The preview shows only the three matched columns, headed by the field names, so the
            // Notes column is left out.
            QCOMPARE(preview->columnCount(), 3);
            QCOMPARE(preview->horizontalHeaderItem(2)->text(), QString("Cost"));
            QCOMPARE(column(*preview, 0), QStringList({"desk, oak", "shelf"}));
            click(matching, "StartButton");
        });
        fixture_->dialogs.answers = {file};
        click(format, "FileButton");
    });
    window->DoImport();
    // The shelf row's empty cost and date are not counted as values left blank.
    QCOMPARE(fixture_->messages.texts(),
             QStringList({"Import Complete.\n\n2 items imported; 0 values left blank; 0 values "
                          "cut."}));
    QCOMPARE(window->database().settings.importFileType, 3);
    QCOMPARE(count(*window), QString("5"));
}

PNHOLD_MAIN_WINDOW_TEST_MAIN(MainWinExchangeTest)

#include "MainWinExchangeTest.moc"
