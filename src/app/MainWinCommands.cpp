// The commands of the main window and the operations that keep its count, search indicator and
// viewer up to date.

#include "app/MainWin.h"

#include "find/Sort1.h"
#include "model/DisplayFormats.h"
#include "model/HelpFile.h"
#include "platform/forms/DataSource.h"
#include "platform/forms/DbGrid.h"
#include "platform/forms/HelpViewer.h"
#include "platform/forms/MessageBox.h"
#include "platform/forms/TableModel.h"
#include "ui/Fonts.h"
#include "ui/WindowColors.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace app {

namespace {

// Reads the formats when a cell is drawn, so a new date format shows at the next refresh; a
// stored date that is no real day shows as it is stored rather than not at all.
forms::CellFormatter dateCellText(const model::DisplayFormats& formats) {
    return [&formats](const dbase::RecordView& record, int field) {
        const std::optional<dbase::Date> date = record.date(field);
        return date ? model::dateText(formats, *date) : forms::defaultCellText(record, field);
    };
}

} // namespace

void TMain::showNotBuiltYet() {
    // Placeholder: each window named in this notice is built by a later step, which replaces
    // the call with the window itself.
    forms::showNotice(this, "This window is not built yet.", "Notice");
}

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
    // Until the viewer configuration is built, the viewer shows all 22 fields in field order
    // under the names of the field name table, and edits in place only when allowed.
    std::vector<forms::GridColumn> columns;
    columns.reserve(model::ItemFieldCount);
    for (int i = 0; i < model::ItemFieldCount; ++i) {
        forms::GridColumn column;
        column.field = MyTable.isOpen() ? MyTable.fieldIndex(model::ItemFields[i].tableName) : i;
        if (column.field < 0)
            continue;
        column.title = QString::fromStdString(settings.fieldNames[i]);
        column.width = settings.fieldWidths[i];
        if (model::ItemFields[i].kind == model::FieldKind::Date)
            column.formatter = dateCellText(database_.formats);
        columns.push_back(std::move(column));
    }
    ViewerModel->setColumns(std::move(columns));
    ViewerGrid->setFieldEditing(settings.fieldEditing && !browseMode());
    ViewerGrid->applyColumnWidths();
}

void TMain::DoAdd() {
    editorMode_ = model::EditorMode::Add;
    showNotBuiltYet();
    DisplayCount();
}

void TMain::DoEdit() {
    editorMode_ = model::EditorMode::Edit;
    showNotBuiltYet();
    DisplayCount();
}

void TMain::DoCopy() {
    editorMode_ = model::EditorMode::Copy;
    showNotBuiltYet();
    DisplayCount();
}

void TMain::ViewerGridDblClick() {
    DoEdit();
}

void TMain::DoDelete() {
    if (forms::askYesNo(this, "Delete this record?", "Confirm")) {
        // With no item there is nothing to delete; the count is refreshed all the same.
        if (MyDataSource->currentRow() >= 0)
            MyDataSource->deleteCurrent();
    }
    DisplayCount();
}

void TMain::DoImport() {
    showNotBuiltYet();
    DisplayCount();
}

void TMain::DoExport() {
    showNotBuiltYet();
}

void TMain::DoSearch() {
    showNotBuiltYet();
    DisplayCount();
}

void TMain::DoEndSearch() {
    // Reopening lets the table's record filter see that no search is in force any more; the
    // viewer settings follow the reopening.
    database_.endSearch();
    if (!MyTable.isOpen())
        SetViewerOptions();
    DisplayCount();
}

void TMain::DoFind() {
    showNotBuiltYet();
}

void TMain::DoFindNext() {
    showNotBuiltYet();
}

void TMain::DoReports() {
    showNotBuiltYet();
}

void TMain::DoViewer() {
    showNotBuiltYet();
}

void TMain::DoBackup() {
    showNotBuiltYet();
}

void TMain::DoRestore() {
    showNotBuiltYet();
    DisplayCount();
}

void TMain::DoSortOrder() {
    find::TMySortOrder sortOrder(this, database_);
    sortOrder.exec();
}

void TMain::DoHelp() {
    forms::showHelpContents(this, model::helpFilePath(database_.program.programFolder));
}

void TMain::DoExit() {
    close();
}

} // namespace app
