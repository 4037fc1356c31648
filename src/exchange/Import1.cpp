/*
 * Runs the matching window: the constructor works out the starting rows, the first show fills the
 * grid from them, and Up, Down and the double click reorder and toggle rows, each change redrawing
 * the spreadsheet preview. The grid is the only record of the matching. gridRows reads it back and
 * matchTableOf turns it into the per-column table that both the preview and the import use. Start
 * runs the import through runFromFile with the data source held in one update and the other
 * controls disabled. Meanwhile only Cancel can stop it, since closing is refused.
 */
#include "exchange/Import1.h"

#include "model/HelpFile.h"
#include "model/NumberText.h"
#include "platform/forms/ErrorText.h"
#include "platform/forms/HelpViewer.h"
#include "platform/forms/MessageBox.h"
#include "ui/Presentation.h"
#include "ui/ViewerColumns.h"
#include "ui/WindowColors.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>

namespace exchange {

namespace {

// Row height passed to ui::scaleGrid together with the screen factor.
constexpr int GridRowHeight = 20;
// Gauge range: the fraction of the source done maps onto 0 to 1000, so 250 of 1000 rows done shows
// 250.
constexpr int ProgressSteps = 1000;
// At most this many file rows appear in the preview grid.
constexpr std::size_t PreviewRows = 5;
// Shown in the import field column of a row that holds no import field; such a row's USE cell
// stays empty.
const QString EmptyImportField = "<EMPTY>";

// Sets the object name and geometry and hands back the same pointer with its own type, so a new
// widget can be made, placed and stored in one expression.
template <class Widget> Widget* named(Widget* widget, const char* name, const QRect& geometry) {
    widget->setObjectName(name);
    widget->setGeometry(geometry);
    return widget;
}

// A cell without Qt::ItemIsEditable, so it can be selected but never typed into; USE changes only
// through the double click handler.
QTableWidgetItem* fixedCell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

// Builds a read-only, single-selection table with fixed headers and no row numbers, for the
// matching grid and the preview.
QTableWidget* gridOf(QWidget* owner, const char* name, int rows, int columns,
                     const QRect& geometry) {
    auto* grid = named(new QTableWidget(rows, columns, owner), name, geometry);
    grid->horizontalHeader()->setSectionsClickable(false);
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setTabKeyNavigation(true);
    grid->setShowGrid(true);
    return grid;
}

} // namespace

// The rows are worked out before the controls, because the grid's row count comes from them: a
// spreadsheet file is matched by its header names, any other file puts import field i in row i.
TMyImport::TMyImport(QWidget* owner, model::OpenDatabase& database, ImportFile file)
    : QDialog(owner), database_(database), file_(std::move(file)) {
    setObjectName("MyImport");
    const auto fieldCount = static_cast<std::size_t>(file_.fieldNames.size());
    if (file_.format == ExchangeFormat::SpreadsheetCsv) {
        // headerMatchRows takes standard strings, so the shown field names are converted.
        std::vector<std::string> header;
        for (const QString& name : file_.fieldNames)
            header.push_back(name.toStdString());
        initialRows_ = headerMatchRows(header, database_.settings);
    } else {
        initialRows_ = initialMatchRows(fieldCount);
    }
    createControls();
    FormCreate();
}

void TMyImport::createControls() {
    const bool csv = file_.format == ExchangeFormat::SpreadsheetCsv;
    // The spreadsheet window is taller to hold the preview grid below the other controls.
    resize(620, csv ? 600 : 452);
    // One grid row per match row: at least one per item field, more when the file has more fields.
    ImportGrid =
        gridOf(this, "ImportGrid", static_cast<int>(initialRows_.size()), 3, QRect(8, 8, 420, 330));
    ImportGrid->setHorizontalHeaderLabels({"PENNYHOLD FIELDS", "IMPORT FIELDS", "USE"});
    FieldLabel = named(new QLabel("Field", this), "FieldLabel", QRect(440, 12, 96, 18));
    AlignmentLabel = named(new QLabel("Alignment", this), "AlignmentLabel", QRect(440, 30, 96, 18));
    for (QLabel* label : {FieldLabel, AlignmentLabel})
        label->setAlignment(Qt::AlignCenter);
    UpButton = named(new QPushButton("&Up", this), "UpButton", QRect(444, 54, 89, 28));
    DownButton = named(new QPushButton("&Down", this), "DownButton", QRect(444, 88, 89, 28));
    Label1 = named(new QLabel("Use the \"Up\" and \"Down\" buttons to match up the Pennyhold "
                              "fields with the Import Fields.  Select \"Yes\"  to include it.  "
                              "Double click on the \"USE\" field to toggle between Yes and No.",
                              this),
                   "Label1", QRect(440, 124, 172, 136));
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ImportCount1Label =
        named(new QLabel("Import", this), "ImportCount1Label", QRect(440, 266, 60, 18));
    ImportCount2Label =
        named(new QLabel("Count", this), "ImportCount2Label", QRect(440, 284, 60, 18));
    ImportCountValue = named(new QLabel("0", this), "ImportCountValue", QRect(504, 270, 108, 26));
    ImportCountValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    SkipFirst =
        named(new QCheckBox("Skip First Record", this), "SkipFirst", QRect(8, 346, 200, 22));
    StartButton =
        named(new QPushButton("&Start Import", this), "StartButton", QRect(440, 306, 108, 30));
    ExitButton = named(new QPushButton("E&xit", this), "ExitButton", QRect(440, 342, 108, 30));
    HelpButton = named(new QPushButton("&Help", this), "HelpButton", QRect(440, 378, 108, 30));
    ImportGauge = named(new QProgressBar(this), "ImportGauge", QRect(8, 380, 420, 22));
    ImportGauge->setRange(0, ProgressSteps);
    ImportGauge->setValue(0);
    ImportGauge->setTextVisible(false);
    CancelButton =
        named(new QPushButton("&Cancel", this), "CancelButton", QRect(440, 414, 108, 30));
    // Cancel is live only while an import runs; setRunning switches it.
    CancelButton->setEnabled(false);
    // Only a spreadsheet file gets a preview, so PreviewGrid stays null otherwise and every use
    // checks for that.
    if (csv) {
        PreviewLabel = named(new QLabel("The first rows as they will be imported:", this),
                             "PreviewLabel", QRect(8, 452, 420, 20));
        PreviewGrid = gridOf(this, "PreviewGrid", 0, 0, QRect(8, 474, 604, 118));
    }

    connect(UpButton, &QPushButton::clicked, this, &TMyImport::UpButtonClick);
    connect(DownButton, &QPushButton::clicked, this, &TMyImport::DownButtonClick);
    connect(SkipFirst, &QCheckBox::clicked, this, &TMyImport::SkipFirstClick);
    connect(StartButton, &QPushButton::clicked, this, &TMyImport::StartButtonClick);
    connect(ExitButton, &QPushButton::clicked, this, &TMyImport::ExitButtonClick);
    connect(HelpButton, &QPushButton::clicked, this, &TMyImport::HelpButtonClick);
    // The click only sets a flag; the import sees it when the progress callback handles events and
    // then returns false.
    connect(CancelButton, &QPushButton::clicked, this, [this] { cancelRequested_ = true; });
    connect(ImportGrid, &QTableWidget::cellDoubleClicked, this, &TMyImport::ImportGridDblClick);
}

void TMyImport::FormCreate() {
    // SkipFirst starts from the saved setting; SkipFirstClick writes it back on each click.
    SkipFirst->setChecked(database_.settings.importSkipFirst);
}

void TMyImport::showEvent(QShowEvent* event) {
    // Only shows made by the program run FormShow; a show from the window system, such as a
    // restore from minimized, must not refill the grid, because fillGrid rebuilds it from
    // initialRows_ and would undo the user's reordering.
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void TMyImport::FormShow() {
    ui::PresentDialog(*this, database_, ui::WindowHeight::Tall);
    // Column widths for the item field, import field and USE columns.
    ui::scaleGrid(*ImportGrid, {179, 179, 38}, GridRowHeight, database_.program.screenFactor);
    // The header row of a spreadsheet file is never an item; a dBase table has none.
    switch (file_.format) {
    case ExchangeFormat::AsciiDelimited:
        setWindowTitle("Ascii Delimited Text Import");
        break;
    case ExchangeFormat::DBase:
        setWindowTitle("DBase File Import");
        SkipFirst->setVisible(false);
        SkipFirst->setEnabled(false);
        break;
    case ExchangeFormat::SpreadsheetCsv:
        setWindowTitle("Spreadsheet CSV Import");
        SkipFirst->setVisible(false);
        SkipFirst->setEnabled(false);
        break;
    }
    fillGrid();
    SetColors();
}

void TMyImport::SetColors() {
    std::vector<QWidget*> lists = {ImportGrid};
    // The preview grid exists only for spreadsheet files.
    if (PreviewGrid != nullptr)
        lists.push_back(PreviewGrid);
    ui::SetColors(database_.settings.colorSets[model::ConfigureColorSet],
                  {.window = this,
                   .minorTitles = {FieldLabel, AlignmentLabel, Label1, ImportCount1Label,
                                   ImportCount2Label, ImportCountValue},
                   .lists = lists,
                   .checks = {SkipFirst}});
}

// Each import field cell carries the field's place in the file, so the matching is by row and
// never by name.
void TMyImport::fillGrid() {
    // Column 0 names item field row + 1 on the first ItemFieldCount rows and stays blank on extra
    // rows, which matchTableOf never maps.
    for (int row = 0; row < ImportGrid->rowCount(); ++row) {
        const MatchRow& match = initialRows_[static_cast<std::size_t>(row)];
        ImportGrid->setItem(row, 0,
                            fixedCell(row < model::ItemFieldCount
                                          ? ui::fieldName(database_.settings, row + 1)
                                          : QString()));
        QTableWidgetItem* imported = fixedCell(
            match.importField >= 0 ? file_.fieldNames[match.importField] : EmptyImportField);
        // The index sits in Qt::UserRole beside the shown name, so gridRows reads it back
        // unchanged after any swaps; -1 marks no import field.
        imported->setData(Qt::UserRole, match.importField);
        ImportGrid->setItem(row, 1, imported);
        // USE is blank on a row without an import field, which is how the double click handler
        // knows to leave it alone.
        ImportGrid->setItem(row, 2,
                            fixedCell(match.importField < 0 ? QString()
                                      : match.use           ? "Yes"
                                                            : "No"));
    }
    showPreview();
}

// Reads the matching back from the grid: the stored index from column 1, and use only when column
// 2 reads exactly "Yes". A missing cell counts as no field, not used.
std::vector<MatchRow> TMyImport::gridRows() const {
    std::vector<MatchRow> rows(static_cast<std::size_t>(ImportGrid->rowCount()));
    for (int row = 0; row < ImportGrid->rowCount(); ++row) {
        const QTableWidgetItem* imported = ImportGrid->item(row, 1);
        const QTableWidgetItem* use = ImportGrid->item(row, 2);
        rows[static_cast<std::size_t>(row)] = {
            imported != nullptr ? imported->data(Qt::UserRole).toInt() : -1,
            use != nullptr && use->text() == QLatin1String("Yes")};
    }
    return rows;
}

// The first rows of a spreadsheet file under the item fields they will fill.
void TMyImport::showPreview() {
    if (PreviewGrid == nullptr)
        return;
    const auto fieldCount = static_cast<std::size_t>(file_.fieldNames.size());
    // match[c] is the 1-based item field for file column c, or 0 when that column is not used.
    const MatchTable match = matchTableOf(gridRows(), fieldCount);
    std::vector<std::pair<int, std::size_t>> shown; // item field, column of the file
    for (std::size_t column = 0; column < match.size(); ++column)
        if (match[column] > 0)
            shown.emplace_back(match[column], column);
    // Sorting by item field puts the preview columns in item field order rather than file order:
    // file columns 0 and 1 matched to item fields 5 and 1 show as field 1, then field 5.
    std::ranges::sort(shown);
    const std::vector<std::vector<std::string>> rows =
        csvPreview(file_.bytes, fieldCount, PreviewRows);
    // The old items and titles go before the sizes change, as the matching may now show other
    // columns.
    PreviewGrid->clear();
    PreviewGrid->setColumnCount(static_cast<int>(shown.size()));
    PreviewGrid->setRowCount(static_cast<int>(rows.size()));
    QStringList titles;
    for (const auto& [field, column] : shown)
        titles << ui::fieldName(database_.settings, field);
    PreviewGrid->setHorizontalHeaderLabels(titles);
    for (std::size_t row = 0; row < rows.size(); ++row)
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const std::size_t column = shown[i].second;
            // A file row shorter than the column gets an empty cell.
            const QString value =
                column < rows[row].size() ? QString::fromStdString(rows[row][column]) : QString();
            PreviewGrid->setItem(static_cast<int>(row), static_cast<int>(i), fixedCell(value));
        }
}

void TMyImport::ImportGridDblClick() {
    QTableWidgetItem* cell = ImportGrid->currentItem();
    // Only a USE cell holding Yes or No toggles, and never during an import.
    if (running_ || cell == nullptr || cell->column() != 2 || cell->text().isEmpty())
        return;
    cell->setText(cell->text() == QLatin1String("Yes") ? "No" : "Yes");
    showPreview();
}

void TMyImport::swapRows(int row, int other) {
    // Only the import field and USE cells move; column 0 stays with its row, so moving an import
    // field changes which item field it fills.
    for (int column = 1; column < 3; ++column) {
        QTableWidgetItem* first = ImportGrid->takeItem(row, column);
        QTableWidgetItem* second = ImportGrid->takeItem(other, column);
        ImportGrid->setItem(row, column, second);
        ImportGrid->setItem(other, column, first);
    }
    // The current cell follows the moved field, so repeated Up or Down clicks keep moving it;
    // column 0 is used when none is current.
    ImportGrid->setCurrentCell(other, std::max(ImportGrid->currentColumn(), 0));
    showPreview();
}

void TMyImport::UpButtonClick() {
    const int row = ImportGrid->currentRow();
    // currentRow is -1 with no selection, and row 0 has nothing above it; both do nothing.
    if (row >= 1)
        swapRows(row, row - 1);
}

void TMyImport::DownButtonClick() {
    const int row = ImportGrid->currentRow();
    if (row >= 0 && row < ImportGrid->rowCount() - 1)
        swapRows(row, row + 1);
}

void TMyImport::SkipFirstClick() {
    // Saved at once into the settings, which runFromFile reads when it builds a delimited source.
    database_.settings.importSkipFirst = SkipFirst->isChecked();
}

void TMyImport::showCount(std::size_t count) {
    ImportCountValue->setText(
        QString::fromStdString(model::USNumberText(static_cast<double>(count), 1, 0)));
}

void TMyImport::StartButtonClick() {
    if (running_)
        return;
    const auto fieldCount = static_cast<std::size_t>(file_.fieldNames.size());
    const MatchTable match = matchTableOf(gridRows(), fieldCount);
    // Starting needs at least one file column with a nonzero item field, that is an import field
    // marked Yes in one of the item field rows.
    if (std::ranges::none_of(match, [](int field) { return field > 0; })) {
        forms::showError(this, "No import field is matched to a Pennyhold field.  Select "
                               "\"Yes\" for at least one field.");
        return;
    }
    // Changes typed into the viewer's grid are posted before the import appends.
    database_.MyDataSource.checkBrowseMode();
    // The grid and the other buttons are disabled first, so events handled during the run cannot
    // start a second import or reorder the matching.
    setRunning(true);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ImportSummary summary;
    QString failure;
    // beginUpdate and endUpdate bracket the run with any exception caught in between, so endUpdate
    // and the change notice follow success, cancel and failure alike.
    database_.MyDataSource.beginUpdate();
    try {
        summary = runFromFile(match);
    } catch (const std::exception& error) {
        failure = forms::errorText(error);
    }
    database_.MyDataSource.endUpdate();
    database_.MyDataSource.notifyDataChanged();
    QApplication::restoreOverrideCursor();
    setRunning(false);
    // Controls are enabled again before any message; a failure or cancel resets the count to 0,
    // matching the "Nothing was imported" text.
    if (!failure.isEmpty()) {
        showCount(0);
        forms::showError(this, failure + "\n\nNothing was imported.");
        return;
    }
    if (summary.cancelled) {
        showCount(0);
        forms::showNotice(this, "Import cancelled.  Nothing was imported.", "Notice");
        return;
    }
    // Only a finished import closes the window; a failure or cancel leaves it open with the
    // matching as it was.
    forms::showNotice(this, "Import Complete.\n\n" + importSummaryText(summary), "Ok");
    close();
}

ImportSummary TMyImport::runFromFile(const MatchTable& match) {
    QElapsedTimer sinceEvents;
    sinceEvents.start();
    // Called by runImport every ProgressStep rows; returning false is how a Cancel click stops the
    // run.
    const ImportProgress progress = [this, &sinceEvents](std::size_t imported, std::size_t done,
                                                         std::size_t total) {
        showCount(imported);
        // With a total of 0 the gauge shows full instead of dividing by zero.
        ImportGauge->setValue(total == 0
                                  ? ProgressSteps
                                  : static_cast<int>(static_cast<double>(done) /
                                                     static_cast<double>(total) * ProgressSteps));
        // Events are handled at most every 50 ms, often enough for the Cancel button and repaints
        // without handling them on every call.
        if (sinceEvents.elapsed() >= 50) {
            QApplication::processEvents();
            sinceEvents.restart();
        }
        return !cancelRequested_;
    };
    const std::size_t fieldCount = match.size();
    dbase::Table& table = database_.MyTable;
    switch (file_.format) {
    case ExchangeFormat::AsciiDelimited: {
        const std::unique_ptr<ImportSource> source =
            delimitedSource(file_.bytes, fieldCount, database_.settings.importSkipFirst);
        return runImport(table, database_.formats, match, *source, {}, progress);
    }
    case ExchangeFormat::SpreadsheetCsv: {
        const std::unique_ptr<ImportSource> source = csvSource(file_.bytes, fieldCount);
        // A spreadsheet file reads ISO dates and leaves an empty number empty rather than zero.
        return runImport(table, database_.formats, match, *source,
                         {.emptyNumberIsZero = false, .isoDates = true}, progress);
    }
    case ExchangeFormat::DBase:
        break;
    }
    // A dBase file is opened as its own read-only table from the chosen path's folder and file
    // name, as ImportFile holds no bytes for it; the table lives until runImport returns.
    dbase::Table MyOpenTable;
    MyOpenTable.setDatabaseName(QFileInfo(file_.path).path().toStdString());
    MyOpenTable.setTableName(QFileInfo(file_.path).fileName().toStdString());
    MyOpenTable.setReadOnly(true);
    MyOpenTable.open();
    const std::unique_ptr<ImportSource> source = dbaseSource(MyOpenTable);
    return runImport(table, database_.formats, match, *source, {.emptyNumberIsZero = false},
                     progress);
}

void TMyImport::setRunning(bool running) {
    running_ = running;
    // Cleared on both start and end, so a Cancel from one run never stops the next.
    cancelRequested_ = false;
    for (QWidget* control : std::initializer_list<QWidget*>{ImportGrid, UpButton, DownButton,
                                                            StartButton, ExitButton, HelpButton})
        control->setEnabled(!running);
    // SkipFirst stays disabled for dBase and spreadsheet files, in line with the box FormShow
    // hides for them.
    SkipFirst->setEnabled(!running && file_.format == ExchangeFormat::AsciiDelimited);
    CancelButton->setEnabled(running);
    // The gauge resets after every run, finished or not.
    if (!running)
        ImportGauge->setValue(0);
}

void TMyImport::HelpButtonClick() {
    forms::showHelpKeyword(this, model::helpFilePath(database_.program.programFolder),
                           "Import Window");
}

void TMyImport::ExitButtonClick() {
    close();
}

void TMyImport::reject() {
    // Esc goes through close so closeEvent's guard against a running import applies.
    close();
}

void TMyImport::closeEvent(QCloseEvent* event) {
    // A running import is stopped by its Cancel button, never by closing under it.
    if (running_) {
        // Ignoring the event keeps the window open and the run going.
        event->ignore();
        return;
    }
    // closing_ lets done run only once, even if another close event arrives for this window.
    if (!closing_) {
        closing_ = true;
        done(QDialog::Rejected);
    }
    event->accept();
}

} // namespace exchange
