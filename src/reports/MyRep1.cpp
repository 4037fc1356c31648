// The report chooser's window: its list, radios, buttons and menu, its showing and closing, and
// the commands that open other windows.
#include "reports/MyRep1.h"

#include "find/SortString.h"
#include "model/HelpFile.h"
#include "platform/forms/AnsiText.h"
#include "platform/forms/ErrorText.h"
#include "platform/forms/HelpViewer.h"
#include "platform/forms/MessageBox.h"
#include "reports/Insur.h"
#include "reports/PrtSel.h"
#include "reports/ReportFile.h"
#include "reports/UserRep1.h"
#include "reports/UserRepRules.h"
#include "ui/Presentation.h"
#include "ui/WindowColors.h"

#include <QAction>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace reports {
namespace {

// Sizes the font in pixels rather than points, matching the fixed pixel geometry the controls are
// placed at below.
QFont arial(int pixels, bool bold = false) {
    QFont font("Arial");
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// Returns the same pointer it was given, so a widget can be created, named and stored in one
// assignment.
template <class Widget> Widget* named(Widget* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}

// Adds a captioned action to the menu and gives it its object name and shortcut, returning it so
// the caller can store it and connect it later.
QAction* menuItem(QMenu* menu, const char* name, const QString& caption,
                  const QKeySequence& shortcut) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(name);
    item->setShortcut(shortcut);
    return item;
}

// Combines the Ctrl modifier with a key, so ctrl(Qt::Key_V) gives Ctrl+V.
QKeySequence ctrl(int key) {
    return QKeySequence(Qt::CTRL | key);
}

// What the definition editor did: whether the list must be refilled, and the row to select
// then (-1 after a delete).
struct EditorOutcome {
    bool fileChanged = false;
    // Passed straight to setCurrentRow after a refill, where -1 leaves the list with no current
    // row.
    int row = -1;
};

// The editor on the work record: a new definition without a record index, a changed one with
// the row it was read from.
EditorOutcome runEditor(QWidget* owner, model::OpenDatabase& database, ReportDefinition& work,
                        std::optional<std::size_t> recordIndex) {
    // The editor is told the definition is new exactly when no record index is given.
    TUserReport editor(owner, database, work, !recordIndex.has_value(), recordIndex);
    editor.exec();
    // An editor that saved nothing, or deleted the definition, reports no index, which becomes row
    // -1.
    const std::optional<std::size_t> saved = editor.savedIndex();
    return {editor.fileChanged(), saved ? static_cast<int>(*saved) : -1};
}

// Design geometry: the choices at the left, the buttons in a column at the right.
constexpr int ButtonLeft = 276;
// Nine buttons at a step of 32 pixels from a top of 8: the ninth starts at 8 + 8 × 32 = 264 and
// ends at 291, inside the 302-pixel client area.
constexpr int ButtonWidth = 132;
constexpr int ButtonHeight = 27;
constexpr int ButtonStep = 32;

} // namespace

// The menu is built before the controls, because the window height adds the menu bar's height to
// the 302-pixel client area.
TMyReport::TMyReport(QWidget* owner, model::OpenDatabase& database, ReportDefinition& reportWork)
    : QDialog(owner), database_(database), reportWork_(reportWork) {
    setObjectName("MyReport");
    setWindowTitle("Reports");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFont(arial(13));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    createMenu();
    layout->setMenuBar(MainMenu);
    auto* client = new QWidget(this);
    layout->addWidget(client);
    createControls(client);
    resize(418, 302 + MainMenu->sizeHint().height());
    // Records the size the window has at this point; FormShow hands dimensions_ to PresentDialog
    // on every show.
    ui::SaveDimensions(*this, dimensions_);
    connectControls();

    MySaveDialog.kind = forms::FileDialogRequest::Kind::Save;
    MySaveDialog.title = "Save Report As a Text File";
    MySaveDialog.filter = "Text Files (*.TXT)|*.TXT";
    MySaveDialog.defaultExtension = "TXT";
    MySaveDialog.overwritePrompt = true;
    MySaveDialog.pathMustExist = true;
    MySaveDialog.owner = this;
    // The PDF request starts as a copy of the text-file request, so it shares the overwrite
    // prompt, the path check and the owner, and only title, filter and extension are replaced
    // after.
    MyPdfDialog = MySaveDialog;
    MyPdfDialog.title = "Save Report As a PDF File";
    MyPdfDialog.filter = "PDF Files (*.pdf)|*.pdf";
    MyPdfDialog.defaultExtension = "pdf";

    // Runs last because it needs ReportBox; a read failure is only stored here and shown later by
    // FormShow.
    LoadReportBox();
}

void TMyReport::createMenu() {
    MainMenu = named(new QMenuBar(this), "MainMenu");
    MenuFile = named(MainMenu->addMenu("&File"), "MenuFile");
    MenuView = menuItem(MenuFile, "MenuView", "&View", ctrl(Qt::Key_V));
    MenuPrint = menuItem(MenuFile, "MenuPrint", "&Print", ctrl(Qt::Key_P));
    MenuPrintToFile = menuItem(MenuFile, "MenuPrintToFile", "Print To &File", ctrl(Qt::Key_F));
    MenuPrintToPdf = menuItem(MenuFile, "MenuPrintToPdf", "Print to P&DF", ctrl(Qt::Key_D));
    MenuFile->addSeparator();
    PrinterSetup = menuItem(MenuFile, "PrinterSetup", "Printer &Setup", ctrl(Qt::Key_S));
    MenuFile->addSeparator();
    MenuExit = menuItem(MenuFile, "MenuExit", "E&xit", ctrl(Qt::Key_X));

    MenuOptions = named(MainMenu->addMenu("&Options"), "MenuOptions");
    MenuInsurance = menuItem(MenuOptions, "MenuInsurance", "&Insurance", ctrl(Qt::Key_I));
    MenuModify = menuItem(MenuOptions, "MenuModify", "&Modify Report", ctrl(Qt::Key_M));
    MenuNew = menuItem(MenuOptions, "MenuNew", "&New Report", ctrl(Qt::Key_N));

    // Help is an action placed directly on the menu bar, so clicking it runs DoHelp without
    // opening a drop-down.
    MenuHelp = MainMenu->addAction("&Help");
    MenuHelp->setObjectName("MenuHelp");
}

void TMyReport::createControls(QWidget* client) {
    WhatLabel = named(new QLabel("What To Print", client), "WhatLabel");
    WhatLabel->setFont(arial(14, true));
    WhatLabel->setGeometry(10, 8, 250, 20);
    ExportSearch = named(new QRadioButton("Print Search Criteria", client), "ExportSearch");
    ExportSearch->setGeometry(20, 32, 240, 20);
    ExportEntire = named(new QRadioButton("Print Entire Database", client), "ExportEntire");
    ExportEntire->setGeometry(20, 54, 240, 20);

    StyleLabel = named(new QLabel("Report Style", client), "StyleLabel");
    StyleLabel->setFont(arial(14, true));
    StyleLabel->setGeometry(10, 84, 250, 20);
    ReportBox = named(new QListWidget(client), "ReportBox");
    ReportBox->setSelectionMode(QAbstractItemView::SingleSelection);
    ReportBox->setGeometry(10, 106, 254, 124);

    SortOrderPanel = named(new QGroupBox("Current Sort Order", client), "SortOrderPanel");
    SortOrderPanel->setGeometry(10, 236, 254, 58);
    SortOrderLabel = named(new QLabel(SortOrderPanel), "SortOrderLabel");
    SortOrderLabel->setWordWrap(true);
    SortOrderLabel->setAlignment(Qt::AlignCenter);
    SortOrderLabel->setGeometry(6, 18, 242, 34);

    const auto button = [&](const char* name, const QString& caption, int index) {
        auto* result = named(new QPushButton(caption, client), name);
        // With auto-default off, Enter only triggers the View button, whatever button has focus.
        result->setAutoDefault(false);
        result->setGeometry(ButtonLeft, 8 + index * ButtonStep, ButtonWidth, ButtonHeight);
        return result;
    };
    ViewButton = button("ViewButton", "&View", 0);
    ViewButton->setDefault(true);
    PrintButton = button("PrintButton", "&Print", 1);
    FileButton = button("FileButton", "Print To &File", 2);
    PdfButton = button("PdfButton", "Print to P&DF", 3);
    NewButton = button("NewButton", "&New Report", 4);
    ModifyButton = button("ModifyButton", "&Modify Report", 5);
    InsButton = button("InsButton", "&Insurance", 6);
    HelpButton = button("HelpButton", "&Help", 7);
    ExitButton = button("ExitButton", "E&xit", 8);
}

void TMyReport::connectControls() {
    connect(MenuView, &QAction::triggered, this, &TMyReport::DoView);
    connect(MenuPrint, &QAction::triggered, this, &TMyReport::DoPrint);
    connect(MenuPrintToFile, &QAction::triggered, this, &TMyReport::DoPrintToFile);
    connect(MenuPrintToPdf, &QAction::triggered, this, &TMyReport::DoPrintToPdf);
    connect(PrinterSetup, &QAction::triggered, this, &TMyReport::PrinterSetupClick);
    // Exit goes through reject, which ends in done, so the selected row is recorded however the
    // window is closed.
    connect(MenuExit, &QAction::triggered, this, &TMyReport::reject);
    connect(MenuInsurance, &QAction::triggered, this, &TMyReport::DoInsurance);
    connect(MenuModify, &QAction::triggered, this, &TMyReport::DoModify);
    connect(MenuNew, &QAction::triggered, this, &TMyReport::DoNew);
    connect(MenuHelp, &QAction::triggered, this, &TMyReport::DoHelp);

    connect(ViewButton, &QPushButton::clicked, this, &TMyReport::DoView);
    connect(PrintButton, &QPushButton::clicked, this, &TMyReport::DoPrint);
    connect(FileButton, &QPushButton::clicked, this, &TMyReport::DoPrintToFile);
    connect(PdfButton, &QPushButton::clicked, this, &TMyReport::DoPrintToPdf);
    connect(NewButton, &QPushButton::clicked, this, &TMyReport::DoNew);
    connect(ModifyButton, &QPushButton::clicked, this, &TMyReport::DoModify);
    connect(InsButton, &QPushButton::clicked, this, &TMyReport::DoInsurance);
    connect(HelpButton, &QPushButton::clicked, this, &TMyReport::DoHelp);
    connect(ExitButton, &QPushButton::clicked, this, &TMyReport::reject);
    // A double click runs the report as the default button does.
    connect(ReportBox, &QListWidget::itemDoubleClicked, this, &TMyReport::DoView);
}

void TMyReport::LoadReportBox() {
    // The error is cleared before the read, so a successful refill also drops an earlier failure
    // and FormShow no longer reports it.
    ReportBox->clear();
    loadError_.reset();
    try {
        for (const std::string& name :
             listReportNames(database_.program.programFolder.toStdString()))
            ReportBox->addItem(forms::fromAnsi(name));
    } catch (const std::exception& error) {
        loadError_ = forms::errorText(error);
    }
}

void TMyReport::showEvent(QShowEvent* event) {
    // Only shows the program asks for run the set-up; spontaneous show events come from the window
    // system, such as restoring the window, and leave the user's choices alone.
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void TMyReport::FormShow() {
    // 1
    ui::PresentDialog(*this, database_, dimensions_, ui::WindowHeight::Tall);
    // A file that could not be read at start-up may be readable now.
    if (loadError_)
        LoadReportBox();
    // 2
    const bool searchOn = database_.searchOn();
    // Without a search, the search radio is disabled and Entire is checked; with one, the search
    // radio is checked again on every show, whatever was chosen last time.
    ExportSearch->setEnabled(searchOn);
    (searchOn ? ExportSearch : ExportEntire)->setChecked(true);
    // 3
    ReportBox->setFocus();
    // A stored row outside the list falls back to no current row: for example lastReport 5 with
    // four definitions listed gives -1.
    const int last = database_.settings.lastReport;
    // Clears any selection left from the previous use before the stored row is set as current.
    ReportBox->clearSelection();
    ReportBox->setCurrentRow(last >= 0 && last < ReportBox->count() ? last : -1);
    // 4
    SortOrderLabel->setText(sortOrderText());
    SetColors();
    // The message is deferred to the event loop so it appears over the shown window; the lambda
    // checks loadError_ again because a refill before it runs may have cleared it, and this as
    // context drops it if the window is gone.
    if (loadError_)
        QTimer::singleShot(0, this, [this] {
            if (loadError_)
                forms::showError(this, *loadError_);
        });
}

QString TMyReport::sortOrderText() const {
    QStringList names;
    // Each positive sort level is a 1-based field number, so levels 3, 1, 0 give the names of
    // fields 3 and 1 joined with a comma; zero or negative levels are skipped.
    for (const int level : find::readSortLevels(database_.settings.sortLevels)) {
        if (level > 0)
            names << QString::fromStdString(
                database_.settings.fieldNames[static_cast<std::size_t>(level - 1)]);
    }
    return names.isEmpty() ? QStringLiteral("No Sort Order Selected") : names.join(", ");
}

void TMyReport::SetColors() {
    ui::SetColors(database_.settings.colorSets[model::ReportColorSet],
                  {.window = this,
                   .majorTitles = {WhatLabel, StyleLabel},
                   .panels = {SortOrderPanel},
                   .lists = {ReportBox},
                   .radios = {ExportSearch, ExportEntire}});
}

void TMyReport::done(int result) {
    // Stores the selected row, or -1 when nothing is selected, before the window closes; FormShow
    // reselects it on the next show.
    database_.settings.lastReport = selectedRow();
    QDialog::done(result);
}

void TMyReport::DoView() {
    DoIt(OutputMode::Preview);
}

void TMyReport::DoPrint() {
    DoIt(OutputMode::Printer);
}

void TMyReport::DoPrintToFile() {
    // The database's folder is used only the first time; after that the last chosen path is kept,
    // so the next dialog opens there.
    if (MySaveDialog.initialPath.isEmpty())
        MySaveDialog.initialPath = QFileInfo(database_.basePath).path();
    const std::optional<QString> path = forms::runFileDialog(MySaveDialog);
    // A cancelled dialog returns no path and nothing runs.
    if (!path)
        return;
    MySaveDialog.initialPath = *path;
    DoIt(OutputMode::TextFile, *path);
}

void TMyReport::DoPrintToPdf() {
    if (MyPdfDialog.initialPath.isEmpty())
        MyPdfDialog.initialPath = QFileInfo(database_.basePath).path();
    const std::optional<QString> path = forms::runFileDialog(MyPdfDialog);
    if (!path)
        return;
    MyPdfDialog.initialPath = *path;
    // PDF output runs in printer mode; DoIt tells it from printing by the non-empty file path.
    DoIt(OutputMode::Printer, *path);
}

void TMyReport::DoNew() {
    // The editor works on the shared work record, so it is reset to a fresh definition first.
    reportWork_ = newReportDefinition();
    const EditorOutcome outcome = runEditor(this, database_, reportWork_, std::nullopt);
    // The list is refilled only when the editor changed the file, then the editor's row is made
    // current, or no row after a delete.
    if (outcome.fileChanged) {
        LoadReportBox();
        ReportBox->setCurrentRow(outcome.row);
    }
}

void TMyReport::DoModify() {
    // The row is taken before the read, since readSelectedReport reads the definition at that same
    // row.
    const int row = selectedRow();
    const std::optional<ReportDefinition> definition = readSelectedReport();
    if (!definition) {
        // readSelectedReport has already shown why nothing was read; focus goes back to the list
        // so the user can choose.
        ReportBox->setFocus();
        return;
    }
    reportWork_ = *definition;
    const EditorOutcome outcome =
        runEditor(this, database_, reportWork_, static_cast<std::size_t>(row));
    if (outcome.fileChanged) {
        LoadReportBox();
        ReportBox->setCurrentRow(outcome.row);
    }
}

void TMyReport::DoInsurance() {
    // A new insurance window is created for each use and is gone when this method returns.
    TMyInsurance insurance(this, database_);
    insurance.exec();
}

void TMyReport::PrinterSetupClick() {
    // printSelect_ stays null until setPrinterSelection is called, and the command does nothing
    // until then.
    if (printSelect_ != nullptr)
        printSelect_->exec();
}

void TMyReport::DoHelp() {
    // Opens the help file in the program folder at the keyword for this window.
    forms::showHelpKeyword(this, model::helpFilePath(database_.program.programFolder),
                           "Report Window");
}

} // namespace reports
