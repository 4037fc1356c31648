// The commands of the main window and the operations that keep its count, search indicator and
// viewer up to date.

#include "app/MainWin.h"

#include "exchange/Backup.h"
#include "exchange/Export1.h"
#include "exchange/Imp1.h"
#include "exchange/Restore.h"
#include "find/Mylocate.h"
#include "find/Search1.h"
#include "find/Sort1.h"
#include "model/DisplayFormats.h"
#include "model/HelpFile.h"
#include "platform/forms/DataSource.h"
#include "platform/forms/DbGrid.h"
#include "platform/forms/HelpViewer.h"
#include "platform/forms/MessageBox.h"
#include "platform/forms/TableModel.h"
#include "records/Edit1.h"
#include "records/SrchRep.h"
#include "reports/MyRep1.h"
#include "ui/Fonts.h"
#include "ui/View1.h"
#include "ui/ViewerCells.h"
#include "ui/WindowColors.h"
#include "ui/WindowsColor.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace app {

namespace {

QColor shownColor(std::int32_t number, std::int32_t fallback) {
    return ui::colorFromNumber(number).value_or(*ui::colorFromNumber(fallback));
}

} // namespace

void TMain::DisplayCount() {
    CountLabel->setText(QString::number(MyTable.isOpen() ? MyTable.recordCount() : 0));
}

void TMain::EnableEndSearch() {
    database_.setSearchOn(true);
}

void TMain::DisableEndSearch() {
    database_.setSearchOn(false);
}

void TMain::showSearchState(bool on) {
    EndSearchButton->setEnabled(on);
    MenuEndSearch->setEnabled(on);
    EndSearchSpeed->setEnabled(on);
    SearchOnLabel->setVisible(on);
    SearchOnLabel->setToolTip(on ? database_.searchDescription() : QString());
}

// Fonts, viewer options and colours in this order, then the count.
void TMain::DoFileSpecific() {
    ApplyFonts();
    SetViewerOptions();
    SetColors();
    DisplayCount();
}

// A heading grown to a wider face is centred again.
void TMain::ApplyFonts() {
    ui::ApplyFonts(*this, settings);
    FormResize();
}

// The menu bar keeps the desktop's colours; the set colours the area below it.
void TMain::SetColors() {
    const ui::ColorControls controls{
        .window = ClientArea, .majorTitles = {ViewerLabel}, .minorTitles = {NavigatorLabel}};
    ui::SetColors(settings.colorSets[model::MainColorSet], controls);
}

void TMain::SetViewerOptions() {
    // 1: browse mode and a table opened read-only never edit in place, whatever is stored.
    ViewerGrid->setTitlesVisible(settings.showTitles);
    ViewerGrid->setRowIndicator(settings.rowIndicator);
    ViewerGrid->setColumnLines(settings.columnLines);
    ViewerGrid->setRowLines(settings.rowLines);
    ViewerGrid->setFieldEditing(settings.fieldEditing && !browseMode() && !MyTable.readOnly());
    // 2
    const QFont cellFont = ui::toQFont(settings.gridFont);
    ViewerGrid->setFont(cellFont);
    for (QComboBox* list :
         {MyComboBrand, MyComboLocation, MyComboBought, MyComboCategory, MyComboOwner})
        list->setFont(cellFont);
    ViewerGrid->setCellTextColor(shownColor(settings.gridFont.color, model::ColorBlack));
    ViewerGrid->setCellColor(shownColor(settings.cellColor, model::ColorSilver));
    ViewerGrid->setTitleColor(shownColor(settings.titleBackgroundColor, model::ColorGrey),
                              shownColor(settings.gridTitleFont.color, model::ColorBlack));
    const std::array<Qt::Alignment, 3> alignments = {Qt::AlignLeft, Qt::AlignHCenter,
                                                     Qt::AlignRight};
    if (settings.titleAlignment >= 1 && settings.titleAlignment <= 3)
        ViewerModel->setTitleAlignment(
            alignments[static_cast<std::size_t>(settings.titleAlignment - 1)] | Qt::AlignVCenter);
    ViewerGrid->setTitleFont(ui::toQFont(settings.gridTitleFont));
    // 3: the drop-downs offer the data lists as they stand when one opens.
    const ui::ListChoices lists = ui::dataListChoices(database_.lists);
    std::vector<forms::GridColumn> columns;
    for (const ui::ViewerColumn& column : ui::viewerColumns(settings)) {
        const char* name = model::ItemFields[static_cast<std::size_t>(column.field - 1)].tableName;
        const int stored = MyTable.isOpen() ? MyTable.fieldIndex(name) : column.field - 1;
        if (stored >= 0)
            columns.push_back(ui::viewerGridColumn(column, stored, database_.formats, lists));
    }
    ViewerModel->setColumns(std::move(columns));
    // 4
    ViewerGrid->applyColumnWidths();
    ViewerGrid->viewport()->update();
}

void TMain::runEditor(model::EditorMode mode) {
    editorMode_ = mode;
    // The program block creates the editor right after this window; only a window made
    // without it (a test of the main window alone) has none to show.
    if (myEdit_ != nullptr)
        myEdit_->ShowModal(mode);
    DisplayCount();
}

void TMain::DoAdd() {
    runEditor(model::EditorMode::Add);
}

void TMain::DoEdit() {
    runEditor(model::EditorMode::Edit);
}

void TMain::DoCopy() {
    runEditor(model::EditorMode::Copy);
}

void TMain::ViewerGridDblClick() {
    DoEdit();
}

void TMain::DoDelete() {
    if (forms::askYesNo(this, "Delete this record?", "Confirm")) {
        // Changes typed into the record in the grid go with it.
        if (MyDataSource->isEditing())
            MyDataSource->cancel();
        // With no item there is nothing to delete; the count is refreshed all the same.
        if (MyDataSource->currentRow() >= 0)
            MyDataSource->deleteCurrent();
    }
    DisplayCount();
}

void TMain::DoImport() {
    {
        exchange::TImportFormat format(this, database_);
        format.exec();
    }
    DisplayCount();
}

// An export of every item may end the search for its run and restore it; the count follows.
void TMain::DoExport() {
    {
        exchange::TMyExport exportWindow(this, database_);
        exportWindow.exec();
    }
    DisplayCount();
}

// A search that replaces the one in force leaves the search-on state as it was, so the
// indicator's words are taken afresh here.
void TMain::DoSearch() {
    if (mySearch_ != nullptr)
        mySearch_->exec();
    showSearchState(database_.searchOn());
    DisplayCount();
}

void TMain::DoEndSearch() {
    database_.endSearch();
    DisplayCount();
}

void TMain::DoFind() {
    MyLocate->Execute(this);
}

void TMain::DoFindNext() {
    MyLocate->FindNext(this);
}

// A report run may suspend and restore the search, which the count then follows.
void TMain::DoReports() {
    if (myReport_ != nullptr)
        myReport_->exec();
    DisplayCount();
}

// The window stores its grids as it closes; the viewer then shows every change at once.
void TMain::DoViewer() {
    {
        ui::TViewConfig config(this, database_);
        config.exec();
    }
    SetViewerOptions();
}

void TMain::DoBackup() {
    {
        exchange::TMyBackup backup(this, database_);
        backup.exec();
    }
    DisplayCount();
}

void TMain::DoRestore() {
    {
        exchange::TMyRestore restore(this, database_,
                                     {[this](const QString& path, bool leftFilesReplaced) {
                                          return openRestored(path, leftFilesReplaced);
                                      },
                                      [this] {
                                          if (myReport_ != nullptr)
                                              myReport_->LoadReportBox();
                                      }});
        restore.exec();
    }
    DisplayCount();
}

void TMain::DoSortOrder() {
    find::TMySortOrder sortOrder(this, database_);
    sortOrder.exec();
}

// The run reopens the table and may change what a search in force shows.
void TMain::MenuSearchReplaceClick() {
    if (browseMode())
        return;
    {
        records::TSearchAndReplace searchAndReplace(this, database_);
        searchAndReplace.exec();
    }
    DisplayCount();
}

void TMain::DoHelp() {
    forms::showHelpContents(this, model::helpFilePath(database_.program.programFolder));
}

void TMain::DoExit() {
    close();
}

} // namespace app
