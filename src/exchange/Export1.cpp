/*
 * The export window: a grid of the item fields in export order with a Yes/No column, a choice of
 * which items and which format, and a run with a progress gauge and a Cancel button. Opening the
 * window fills the grid from the stored order and format. Start Export writes the grid back into
 * settings_ through UpdateConfigs, builds an ExportRequest, asks for a file and hands the walk to
 * exportItems. While a run lasts, setRunning disables the controls and closing is refused; closing
 * afterwards stores the grid and the format in settings_.
 */
#include "exchange/Export1.h"

#include "exchange/ExportTarget.h"
#include "model/HelpFile.h"
#include "model/ItemSchema.h"
#include "platform/forms/ErrorText.h"
#include "platform/forms/FileDialog.h"
#include "platform/forms/HelpViewer.h"
#include "platform/forms/MessageBox.h"
#include "ui/Presentation.h"
#include "ui/ViewerColumns.h"
#include "ui/WindowColors.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTableWidget>

namespace exchange {

namespace {

// One grid row per item field, in whatever order the user sets.
constexpr int FieldCount = model::ItemFieldCount;
constexpr int GridRowHeight = 20;
// The gauge always runs from 0 to this fixed value, and runExport scales done/total onto it.
constexpr int ProgressSteps = 1000;

// Gives a widget its object name and fixed geometry, then hands it back, so each control is
// created, named and placed in one assignment.
template <class Widget> Widget* named(Widget* widget, const char* name, const QRect& geometry) {
    widget->setObjectName(name);
    widget->setGeometry(geometry);
    return widget;
}

// Cells can be selected but never edited; the Yes/No text changes only through ExportGridDblClick.
QTableWidgetItem* fixedCell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

// The last four characters are compared ignoring case, so "a.dbf" passes, while a path of only
// ".DBF" fails the length test.
bool hasExtension(const QString& path, const char* extension) {
    return path.size() > 4 && path.right(4).toUpper() == QLatin1String(extension);
}

} // namespace

TMyExport::TMyExport(QWidget* owner, model::OpenDatabase& database)
    : QDialog(owner), database_(database), settings_(database.settings) {
    setObjectName("MyExport");
    setWindowTitle("Export");
    resize(560, 452);
    // FormCreate comes after the controls exist, because it sets FirstRow.
    createControls();
    connectControls();
    FormCreate();
}

void TMyExport::createControls() {
    // Column 0 holds the field name, carrying the field number as data, and column 1 holds "Yes"
    // or "No".
    ExportGrid = named(new QTableWidget(FieldCount, 2, this), "ExportGrid", QRect(8, 8, 320, 300));
    ExportGrid->setHorizontalHeaderLabels({"FIELD", "EXPORT IT"});
    ExportGrid->horizontalHeader()->setSectionsClickable(false);
    ExportGrid->verticalHeader()->hide();
    ExportGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ExportGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    ExportGrid->setTabKeyNavigation(true);
    ExportGrid->setShowGrid(true);

    FieldLabel = named(new QLabel("Field", this), "FieldLabel", QRect(340, 16, 96, 18));
    OrderingLabel = named(new QLabel("Ordering", this), "OrderingLabel", QRect(340, 34, 96, 18));
    for (QLabel* label : {FieldLabel, OrderingLabel})
        label->setAlignment(Qt::AlignCenter);
    UpButton = named(new QPushButton("&Up", this), "UpButton", QRect(344, 58, 89, 28));
    DownButton = named(new QPushButton("&Down", this), "DownButton", QRect(344, 92, 89, 28));
    DefaultsButton =
        named(new QPushButton("D&efaults", this), "DefaultsButton", QRect(344, 126, 89, 28));
    NotesLabel = named(new QLabel("NOTES", this), "NotesLabel", QRect(444, 16, 108, 18));
    Label1 = named(new QLabel("To have a field included in the export, select \"Yes\".  To "
                              "exclude it, select \"No\".  Double click on the field to toggle "
                              "between Yes and No.",
                              this),
                   "Label1", QRect(444, 36, 108, 170));
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    WhatPanel = named(new QGroupBox("What to Export", this), "WhatPanel", QRect(8, 316, 200, 70));
    ExportEntire = named(new QRadioButton("Export Entire Database", WhatPanel), "ExportEntire",
                         QRect(10, 20, 186, 22));
    ExportSearch = named(new QRadioButton("Export Search Criteria", WhatPanel), "ExportSearch",
                         QRect(10, 44, 186, 22));
    HowPanel = named(new QGroupBox("How To Export", this), "HowPanel", QRect(216, 316, 200, 94));
    AsciiFile = named(new QRadioButton("Ascii Delimited Text File", HowPanel), "AsciiFile",
                      QRect(10, 20, 186, 22));
    DBaseFile =
        named(new QRadioButton("DBase File (DBF)", HowPanel), "DBaseFile", QRect(10, 44, 186, 22));
    SpreadsheetCsv = named(new QRadioButton("Spreadsheet CSV (UTF-8)", HowPanel), "SpreadsheetCsv",
                           QRect(10, 68, 186, 22));
    FirstRow = named(new QCheckBox("&First Record Contains Field Names", this), "FirstRow",
                     QRect(8, 392, 206, 22));

    StartExportButton = named(new QPushButton("&Start Export", this), "StartExportButton",
                              QRect(444, 230, 108, 30));
    ExitButton = named(new QPushButton("E&xit", this), "ExitButton", QRect(444, 266, 108, 30));
    HelpButton = named(new QPushButton("&Help", this), "HelpButton", QRect(444, 302, 108, 30));
    GaugeLabel = named(new QLabel("Export Progress", this), "GaugeLabel", QRect(8, 418, 110, 22));
    MyGauge = named(new QProgressBar(this), "MyGauge", QRect(120, 418, 296, 22));
    // The range never changes; runExport scales its progress onto it.
    MyGauge->setRange(0, ProgressSteps);
    MyGauge->setValue(0);
    MyGauge->setTextVisible(false);
    QPalette red = MyGauge->palette();
    red.setColor(QPalette::Highlight, Qt::red);
    MyGauge->setPalette(red);
    CancelButton =
        named(new QPushButton("&Cancel", this), "CancelButton", QRect(444, 414, 108, 30));
    // Cancel is enabled only by setRunning(true).
    CancelButton->setEnabled(false);
}

void TMyExport::connectControls() {
    const auto click = [this](QAbstractButton* button, void (TMyExport::*handler)()) {
        connect(button, &QAbstractButton::clicked, this, handler);
    };
    click(UpButton, &TMyExport::UpButtonClick);
    click(DownButton, &TMyExport::DownButtonClick);
    click(DefaultsButton, &TMyExport::DefaultsButtonClick);
    click(FirstRow, &TMyExport::FirstRowClick);
    click(AsciiFile, &TMyExport::AsciiFileClick);
    click(DBaseFile, &TMyExport::DBaseFileClick);
    click(SpreadsheetCsv, &TMyExport::SpreadsheetCsvClick);
    click(StartExportButton, &TMyExport::StartExportButtonClick);
    click(ExitButton, &TMyExport::ExitButtonClick);
    click(HelpButton, &TMyExport::HelpButtonClick);
    // The Cancel button only raises a flag. The running export sees it at its next progress
    // callback, and the click gets through because that callback processes events.
    connect(CancelButton, &QPushButton::clicked, this, [this] { cancelRequested_ = true; });
    // The handler takes no arguments and works on the grid's current cell.
    connect(ExportGrid, &QTableWidget::cellDoubleClicked, this, &TMyExport::ExportGridDblClick);
    // The keyboard toggles a field as the double click does.
    ExportGrid->installEventFilter(this);
}

bool TMyExport::eventFilter(QObject* watched, QEvent* event) {
    // Space toggles the current cell and is consumed, so the grid does not handle it too; every
    // other key goes on as usual.
    if (watched == ExportGrid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Space) {
            ExportGridDblClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TMyExport::FormCreate() {
    FirstRow->setChecked(settings_.exportFirstRow);
}

void TMyExport::showEvent(QShowEvent* event) {
    // Shows that are not spontaneous come from the program opening the window, so FormShow runs
    // then, and not when the window system re-shows it.
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void TMyExport::FormShow() {
    ui::PresentDialog(*this, database_, ui::WindowHeight::Tall);
    ui::scaleGrid(*ExportGrid, {200, 100}, GridRowHeight, database_.program.screenFactor);
    // false means each Yes/No comes from settings_.exportFields.
    fillGrid(exportOrderOf(settings_), false);
    SetColors();
    const bool searchOn = database_.searchOn();
    // With no search on, the search option cannot be chosen and the whole table is selected.
    ExportSearch->setEnabled(searchOn);
    (searchOn ? ExportSearch : ExportEntire)->setChecked(true);
    // setChecked does not emit clicked, so each branch calls its click handler itself to show or
    // hide FirstRow for the stored format.
    switch (exchangeFormatOf(settings_.exportFileType)) {
    case ExchangeFormat::AsciiDelimited:
        AsciiFile->setChecked(true);
        AsciiFileClick();
        break;
    case ExchangeFormat::DBase:
        DBaseFile->setChecked(true);
        DBaseFileClick();
        break;
    case ExchangeFormat::SpreadsheetCsv:
        SpreadsheetCsv->setChecked(true);
        SpreadsheetCsvClick();
        break;
    }
}

void TMyExport::SetColors() {
    ui::SetColors(settings_.colorSets[model::ConfigureColorSet],
                  {.window = this,
                   .minorTitles = {FieldLabel, OrderingLabel, NotesLabel, Label1, GaugeLabel,
                                   WhatPanel, HowPanel},
                   .panels = {WhatPanel, HowPanel},
                   .lists = {ExportGrid},
                   .radios = {ExportEntire, ExportSearch, AsciiFile, DBaseFile, SpreadsheetCsv},
                   .checks = {FirstRow}});
}

// Each row carries its field's number, so the order stored is that of the fields whatever
// their names.
void TMyExport::fillGrid(const FieldOrder& order, bool allExported) {
    // The order holds field numbers from 1, and exportFields is indexed from 0: field 3 reads
    // exportFields[2].
    for (int row = 0; row < FieldCount; ++row) {
        const int field = order[static_cast<std::size_t>(row)];
        QTableWidgetItem* name = fixedCell(ui::fieldName(settings_, field));
        name->setData(Qt::UserRole, field);
        ExportGrid->setItem(row, 0, name);
        // allExported, passed by Defaults, marks every field Yes whatever is stored.
        const bool exported =
            allExported || settings_.exportFields[static_cast<std::size_t>(field - 1)];
        ExportGrid->setItem(row, 1, fixedCell(exported ? "Yes" : "No"));
    }
}

void TMyExport::ExportGridDblClick() {
    QTableWidgetItem* cell = ExportGrid->currentItem();
    // Nothing toggles during a run, or on the name column.
    if (running_ || cell == nullptr || cell->column() != 1)
        return;
    cell->setText(cell->text() == QLatin1String("Yes") ? "No" : "Yes");
}

void TMyExport::swapRows(int row, int other) {
    for (int column = 0; column < 2; ++column) {
        QTableWidgetItem* first = ExportGrid->takeItem(row, column);
        QTableWidgetItem* second = ExportGrid->takeItem(other, column);
        ExportGrid->setItem(row, column, second);
        ExportGrid->setItem(other, column, first);
    }
    // The current cell follows the moved row, so repeated Up or Down keeps moving the same field;
    // the column is kept, or 0 when there is none.
    ExportGrid->setCurrentCell(other, std::max(ExportGrid->currentColumn(), 0));
}

void TMyExport::UpButtonClick() {
    const int row = ExportGrid->currentRow();
    // The top row cannot move up, and -1 (no current row) is ignored too.
    if (row > 0)
        swapRows(row, row - 1);
}

void TMyExport::DownButtonClick() {
    const int row = ExportGrid->currentRow();
    // The last row cannot move down, and -1 is excluded by the first test.
    if (row >= 0 && row < FieldCount - 1)
        swapRows(row, row + 1);
}

void TMyExport::DefaultsButtonClick() {
    // After a Yes, the grid shows the program's order with every field Yes; this reaches settings_
    // only when UpdateConfigs next runs.
    if (forms::askYesNo(this,
                        "This will set the order of fields to the program defaults.  Continue?",
                        "Re-Order"))
        fillGrid(model::FieldNumbersInOrder(), true);
}

void TMyExport::FirstRowClick() {
    // Stored as soon as it is clicked, not at closing.
    settings_.exportFirstRow = FirstRow->isChecked();
}

void TMyExport::AsciiFileClick() {
    FirstRow->setVisible(true);
    FirstRow->setEnabled(true);
}

void TMyExport::DBaseFileClick() {
    // FirstRow is hidden for this format, but the stored exportFirstRow is left unchanged and
    // still goes into request.firstRow.
    FirstRow->setVisible(false);
    FirstRow->setEnabled(false);
}

// A spreadsheet file always starts with its row of field names.
void TMyExport::SpreadsheetCsvClick() {
    DBaseFileClick();
}

ExchangeFormat TMyExport::chosenFormat() const {
    // Ascii delimited is the answer when neither other button is checked.
    if (DBaseFile->isChecked())
        return ExchangeFormat::DBase;
    if (SpreadsheetCsv->isChecked())
        return ExchangeFormat::SpreadsheetCsv;
    return ExchangeFormat::AsciiDelimited;
}

void TMyExport::UpdateConfigs() {
    // The grid's row order becomes the export order; each entry pairs the field number (0 when the
    // cell is missing) with whether its column reads exactly "Yes".
    std::array<ExportGridRow, model::ItemFieldCount> rows{};
    for (int row = 0; row < FieldCount; ++row) {
        const QTableWidgetItem* name = ExportGrid->item(row, 0);
        const QTableWidgetItem* use = ExportGrid->item(row, 1);
        rows[static_cast<std::size_t>(row)] = {
            name != nullptr ? name->data(Qt::UserRole).toInt() : 0,
            use != nullptr && use->text() == QLatin1String("Yes")};
    }
    exchange::UpdateConfigs(rows, settings_);
}

void TMyExport::StartExportButtonClick() {
    if (running_)
        return;
    // The grid is stored first, so the columns computed next follow what is on screen.
    UpdateConfigs();
    ExportRequest request;
    request.columns = CalcIndexOrder(settings_, database_.MyTable);
    request.format = chosenFormat();
    request.firstRow = settings_.exportFirstRow;
    // An empty column list stops before any file is asked for.
    if (request.columns.empty()) {
        forms::showError(this, "No fields selected for export.");
        return;
    }
    // Nothing here means the dialog was cancelled or the path refused, and no file is written.
    const std::optional<QString> path = chooseFile(request.format);
    if (!path)
        return;
    request.path = path->toStdString();
    runExport(std::move(request));
}

std::optional<QString> TMyExport::chooseFile(ExchangeFormat format) {
    forms::FileDialogRequest dialog;
    dialog.kind = forms::FileDialogRequest::Kind::Save;
    dialog.title = "Export Data";
    dialog.overwritePrompt = true;
    dialog.pathMustExist = true;
    dialog.owner = this;
    dialog.initialPath = QString::fromStdString(settings_.lastExportFile);
    switch (format) {
    case ExchangeFormat::AsciiDelimited:
        dialog.filter = "Ascii Delimited Text (*.TXT)|*.TXT";
        dialog.defaultExtension = "TXT";
        break;
    case ExchangeFormat::DBase:
        dialog.filter = "DBase (*.DBF)|*.DBF";
        dialog.defaultExtension = "DBF";
        break;
    case ExchangeFormat::SpreadsheetCsv:
        dialog.filter = "Spreadsheet CSV (*.csv)|*.csv";
        dialog.defaultExtension = "csv";
        break;
    }
    const std::optional<QString> path = forms::runFileDialog(dialog);
    if (!path)
        return std::nullopt;
    // Only dBase is held to its extension; text and CSV accept any name the dialog gives.
    if (format == ExchangeFormat::DBase && !hasExtension(*path, ".DBF")) {
        forms::showError(this, "Invalid file type selected.");
        return std::nullopt;
    }
    // A path among the open database's own files is refused, so an export cannot write over them.
    if (isOpenDatabaseFile(database_, *path)) {
        forms::showError(this, "The file selected is one of the open database's own files.  "
                               "Please choose another name for the export.");
        return std::nullopt;
    }
    // Only an accepted path is remembered, and the next dialog opens there.
    settings_.lastExportFile = path->toStdString();
    return path;
}

void TMyExport::runExport(ExportRequest request) {
    setRunning(true);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Starts as Cancelled and changes only when exportItems returns.
    ExportOutcome outcome = ExportOutcome::Cancelled;
    bool failed = false;
    try {
        // Walking the table never moves its cursor; only the search, when every item goes out,
        // is ended for the run and restored after it, an error included.
        std::optional<model::SearchSuspension> suspension;
        // The suspension lives in the try block, so it ends there, before the catch runs, whether
        // the walk returned or threw.
        if (ExportEntire->isChecked() && database_.searchOn())
            suspension.emplace(database_);
        QElapsedTimer sinceEvents;
        sinceEvents.start();
        outcome = exportItems(database_.MyTable, settings_, database_.formats, request,
                              [this, &sinceEvents](std::size_t done, std::size_t total) {
                                  // With no items the gauge shows full; otherwise done is
                                  // multiplied before the division, so 3 of 7 gives 3000/7 = 428.
                                  MyGauge->setValue(
                                      total == 0 ? ProgressSteps
                                                 : static_cast<int>(done * ProgressSteps / total));
                                  // Events are processed at most every 50 ms, so repaints and the
                                  // Cancel click get through without a pass for each item.
                                  if (sinceEvents.elapsed() >= 50) {
                                      QApplication::processEvents();
                                      sinceEvents.restart();
                                  }
                                  // Returning false asks exportItems to stop.
                                  return !cancelRequested_;
                              });
    } catch (const std::exception& error) {
        // The cursor and the controls are restored before the error shows, so the message box is
        // not under an hourglass and the window can be used afterwards.
        failed = true;
        QApplication::restoreOverrideCursor();
        setRunning(false);
        forms::showError(this, forms::errorText(error));
    }
    if (failed)
        return;
    QApplication::restoreOverrideCursor();
    setRunning(false);
    // A cancelled run leaves the window open for another try.
    if (outcome == ExportOutcome::Cancelled) {
        forms::showNotice(this, "Export cancelled.  No file was written.", "Notice");
        return;
    }
    forms::showNotice(this, "Export Complete.", "Ok");
    close();
}

void TMyExport::setRunning(bool running) {
    running_ = running;
    // The flag is reset at both start and end, so a Cancel click left over from one run cannot
    // stop the next.
    cancelRequested_ = false;
    for (QWidget* control : std::initializer_list<QWidget*>{
             ExportGrid, UpButton, DownButton, DefaultsButton, WhatPanel, HowPanel, FirstRow,
             StartExportButton, ExitButton, HelpButton})
        control->setEnabled(!running);
    if (running && chosenFormat() != ExchangeFormat::AsciiDelimited)
        FirstRow->setEnabled(false);
    CancelButton->setEnabled(running);
    // The gauge goes back to 0 once a run ends, however it ended.
    if (!running)
        MyGauge->setValue(0);
}

void TMyExport::HelpButtonClick() {
    forms::showHelpKeyword(this, model::helpFilePath(database_.program.programFolder),
                           "Export Window");
}

void TMyExport::ExitButtonClick() {
    close();
}

void TMyExport::reject() {
    // Escape goes through close(), so closeEvent's refusal during a run and the saving of the grid
    // both apply.
    close();
}

void TMyExport::closeEvent(QCloseEvent* event) {
    // A running export is stopped by its Cancel button, never by closing under it.
    if (running_) {
        event->ignore();
        return;
    }
    // closing_ makes FormClose run only once, even if a further close event arrives after done().
    if (!closing_) {
        closing_ = true;
        FormClose();
        // done(Rejected) ends the dialog's exec loop and hides the window.
        done(QDialog::Rejected);
    }
    event->accept();
}

void TMyExport::FormClose() {
    UpdateConfigs();
    // The format is stored as its enum number, which exchangeFormatOf reads back when the window
    // is next shown.
    settings_.exportFileType = static_cast<std::int32_t>(chosenFormat());
}

} // namespace exchange
