/*
 * A table view over a TableModel that keeps its selection in step with the DataSource cursor and,
 * when field editing is on, posts the edited record before the user leaves its row or the grid.
 * followCursor moves the view to the source's current row with syncing_ set, so the view's own
 * currentChanged does not move the source back; currentRowChanged goes the other way and posts a
 * pending edit through leaveEditedRow first. A cell text the model refuses is held in refused_ and
 * put back into its reopened cell. While editing is on, an application-wide event filter posts
 * before presses elsewhere, shortcuts or a window close act, and stops them when the post fails.
 */
#include "platform/forms/DbGrid.h"

#include "platform/forms/DataSource.h"
#include "platform/forms/DbNavigator.h"
#include "platform/forms/ErrorText.h"
#include "platform/forms/GridCellDelegate.h"
#include "platform/forms/MessageBox.h"
#include "platform/forms/TableModel.h"

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>

#include <utility>

namespace forms {
namespace {

// Width in pixels of the row indicator column.
constexpr int IndicatorWidth = 16;

// Shown when a saved record no longer sits at its bookmark after the post.
const QString HiddenNotice = "The item was saved, but it does not match the search in force, so "
                             "the viewer no longer shows it.";

} // namespace

// Starts read-only with whole-row selection; setFieldEditing switches triggers and selection
// together.
DbGrid::DbGrid(QWidget* parent) : QTableView(parent) {
    delegate_ = new GridCellDelegate(this);
    setItemDelegate(delegate_);
    setShowGrid(false);
    setCornerButtonEnabled(false);
    setWordWrap(false);
    setTabKeyNavigation(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

    QHeaderView* titles = horizontalHeader();
    titles->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    titles->setTextElideMode(Qt::ElideRight);
    titles->setSectionResizeMode(QHeaderView::Interactive);
    titles->setStretchLastSection(false);
    titles->setHighlightSections(false);

    // Every row has the same height, so a table of any size scrolls without measuring rows.
    QHeaderView* indicator = verticalHeader();
    indicator->setSectionResizeMode(QHeaderView::Fixed);
    indicator->setFixedWidth(IndicatorWidth);
    indicator->setHighlightSections(false);
    indicator->setSectionsClickable(false);

    // Only the row is reported, whichever cell was clicked.
    connect(this, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { emit rowDoubleClicked(index.row()); });
}

void DbGrid::setTableModel(TableModel* model) {
    // The old model and its data source lose every connection to this grid, so a model no longer
    // shown cannot move it.
    if (model_ != nullptr) {
        disconnect(model_, nullptr, this, nullptr);
        disconnect(&model_->dataSource(), nullptr, this, nullptr);
    }
    model_ = model;
    // The view makes a new selection model for every model and leaves the old one to us.
    QItemSelectionModel* oldSelection = selectionModel();
    setModel(model);
    delete oldSelection;
    if (model_ == nullptr)
        return;
    // A new model takes the grid's current editing setting.
    model_->setEditable(fieldEditing_);
    connect(model_, &QAbstractItemModel::modelReset, this, &DbGrid::modelReset);
    connect(&model_->dataSource(), &DataSource::currentChanged, this, &DbGrid::followCursor);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { currentRowChanged(current); });
    // Sizes the columns and selects the current row at once, as a reset of the model would.
    modelReset();
}

void DbGrid::setTitlesVisible(bool visible) {
    horizontalHeader()->setVisible(visible);
}

bool DbGrid::titlesVisible() const {
    return !horizontalHeader()->isHidden();
}

void DbGrid::setRowIndicator(bool visible) {
    verticalHeader()->setVisible(visible);
}

bool DbGrid::rowIndicator() const {
    return !verticalHeader()->isHidden();
}

void DbGrid::setColumnLines(bool visible) {
    columnLines_ = visible;
    viewport()->update();
}

void DbGrid::setRowLines(bool visible) {
    rowLines_ = visible;
    viewport()->update();
}

void DbGrid::setFieldEditing(bool enabled) {
    // Any open editor closes with its text discarded before the mode changes.
    if (QWidget* editor = delegate_->openEditor())
        closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
    // Installing only on a change keeps the filter from being installed twice.
    if (enabled != fieldEditing_) {
        // Only while cells can be edited does the grid watch what happens around it.
        if (enabled)
            qApp->installEventFilter(this);
        else
            qApp->removeEventFilter(this);
    }
    fieldEditing_ = enabled;
    if (model_ != nullptr)
        model_->setEditable(enabled);
    setEditTriggers(enabled ? QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                                  QAbstractItemView::SelectedClicked
                            : QAbstractItemView::NoEditTriggers);
    // Editing works on single cells; browsing selects whole rows.
    setSelectionBehavior(enabled ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
    // Reapplies the selection under the new behaviour.
    followCursor();
}

void DbGrid::setCellColor(const QColor& color) {
    QPalette colors = palette();
    colors.setColor(QPalette::Base, color);
    setPalette(colors);
}

void DbGrid::setCellTextColor(const QColor& color) {
    QPalette colors = palette();
    colors.setColor(QPalette::Text, color);
    setPalette(colors);
}

void DbGrid::setTitleColor(const QColor& background, const QColor& text) {
    horizontalHeader()->setStyleSheet(
        QString("QHeaderView::section { background-color: %1; color: %2;"
                " border: 1px solid palette(mid); border-left: none; border-top: none;"
                " padding: 1px 3px; }")
            .arg(background.name(), text.name()));
}

void DbGrid::setTitleFont(const QFont& font) {
    horizontalHeader()->setFont(font);
}

void DbGrid::applyColumnWidths() {
    if (model_ == nullptr)
        return;
    // Column widths are in characters: width 10 with a 7-pixel '0' gives 10 * 7 + 6 = 76 pixels.
    const int digit = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    const auto& columns = model_->columns();
    for (std::size_t i = 0; i < columns.size(); ++i)
        setColumnWidth(static_cast<int>(i), columns[i].width * digit + 6);
    // Setting the row height visits every row, which a large table feels: only when it changes.
    const int rowHeight = fontMetrics().height() + 6;
    if (verticalHeader()->defaultSectionSize() != rowHeight)
        verticalHeader()->setDefaultSectionSize(rowHeight);
}

void DbGrid::changeEvent(QEvent* event) {
    QTableView::changeEvent(event);
    // A new font changes the character width and row height, so both are measured again.
    if (event->type() == QEvent::FontChange)
        applyColumnWidths();
}

void DbGrid::modelReset() {
    applyColumnWidths();
    followCursor();
}

void DbGrid::followCursor() {
    if (model_ == nullptr || selectionModel() == nullptr)
        return;
    // Set so that currentRowChanged ignores the moves this method makes itself.
    syncing_ = true;
    const int row = model_->dataSource().currentRow();
    // No valid cursor row, or no columns, leaves nothing selected.
    if (row < 0 || row >= model_->rowCount() || model_->columnCount() == 0) {
        selectionModel()->clear();
    } else {
        const QModelIndex current = currentIndex();
        // The current column is kept, so moving between rows does not jump back to the first
        // field.
        const int column = current.isValid() ? current.column() : 0;
        const QModelIndex target = model_->index(row, column);
        QItemSelectionModel::SelectionFlags how = QItemSelectionModel::ClearAndSelect;
        if (!fieldEditing_)
            how |= QItemSelectionModel::Rows;
        selectionModel()->setCurrentIndex(target, how);
        scrollTo(target);
    }
    syncing_ = false;
}

void DbGrid::currentRowChanged(const QModelIndex& current) {
    // While a refused text waits to be shown again the cursor stays on its row.
    if (syncing_ || model_ == nullptr || !current.isValid() || refused_)
        return;
    DataSource& source = model_->dataSource();
    // Moving between cells of the same row leaves the edit open.
    if (current.row() == source.currentRow())
        return;
    try {
        if (source.isEditing())
            leaveEditedRow(current.row());
        else
            source.moveTo(current.row());
    } catch (const std::exception& error) {
        // A refused post keeps the cursor, and the row's changes, where they were.
        showError(window(), errorText(error));
        followCursor();
    }
}

// Records state, row and bookmark before the post and reports where the record ended up; a refused
// post throws and the exception reaches the caller.
DbGrid::Posted DbGrid::postEditedRow() {
    DataSource& source = model_->dataSource();
    dbase::Table& table = source.table();
    const bool inserting = source.state() == dbase::Table::State::Insert;
    const int editedRow = source.currentRow();
    const dbase::Table::Bookmark edited = table.bookmark();
    source.post();
    // The posted record is current wherever it now stands, if it is shown at all.
    if (inserting)
        return Posted::Moved;
    // A bookmark that changed means the table's cursor left the posted record, so it is no longer
    // in the search.
    if (table.bookmark() != edited) {
        showNotice(window(), HiddenNotice, "Notice");
        return Posted::Hidden;
    }
    // A record that was row 4 and still is row 4 stays InPlace; any other row means its key moved
    // it.
    return source.currentRow() == editedRow ? Posted::InPlace : Posted::Moved;
}

// The row the user went to is found again among the rows as the post left them; a record
// whose key moved it keeps the cursor, so the grid never lands on an unrelated item.
void DbGrid::leaveEditedRow(int target) {
    DataSource& source = model_->dataSource();
    const int editedRow = source.currentRow();
    switch (postEditedRow()) {
    case Posted::InPlace:
        source.moveTo(target);
        break;
    case Posted::Hidden:
        // The hidden record's row drops out, so rows below shift up one: edited row 3 and target 7
        // lands on 6, while target 2 stays 2.
        source.moveTo(target > editedRow ? target - 1 : target);
        break;
    case Posted::Moved:
        // The cursor stays on the posted record rather than the row the user chose.
        followCursor();
        break;
    }
}

// True when nothing remains to post; false when a refusal or a failed post keeps the user where
// they are.
bool DbGrid::commitPendingEdit() {
    if (model_ == nullptr)
        return true;
    if (QWidget* editor = delegate_->openEditor()) {
        // Committing the editor's text may itself be refused, which sets refused_ through
        // refuseInput.
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
    if (refused_) {
        // Reported now; the call queued by refuseInput then finds refused_ empty and does nothing.
        reportRefusedInput();
        return false;
    }
    if (!model_->dataSource().isEditing())
        return true;
    try {
        postEditedRow();
        return true;
    } catch (const std::exception& error) {
        showError(window(), errorText(error));
        // The selection goes back to the cursor, which a failed post leaves on the edited row.
        followCursor();
        return false;
    }
}

void DbGrid::refuseInput(const QModelIndex& index, const QString& typed, const QString& message) {
    // Kept as row and column, checked against the model's size when used, since a QModelIndex
    // should not be stored.
    refused_ = Refusal{index.row(), index.column(), typed, message};
    // The view finishes closing the editor first; the cell is then opened again.
    QMetaObject::invokeMethod(this, &DbGrid::reportRefusedInput, Qt::QueuedConnection);
}

void DbGrid::reportRefusedInput() {
    if (!refused_ || model_ == nullptr)
        return;
    // refused_ is cleared first, so currentRowChanged works again and a second call does nothing.
    const Refusal refusal = *std::exchange(refused_, std::nullopt);
    showError(window(), refusal.message);
    // If the model has shrunk, the message is still shown but no cell is reopened.
    if (refusal.row >= model_->rowCount() || refusal.column >= model_->columnCount())
        return;
    const QModelIndex cell = model_->index(refusal.row, refusal.column);
    // Moving the current cell here must not move the data source or post the record.
    syncing_ = true;
    selectionModel()->setCurrentIndex(cell, QItemSelectionModel::ClearAndSelect);
    syncing_ = false;
    scrollTo(cell);
    setFocus();
    edit(cell);
    if (QWidget* editor = delegate_->openEditor()) {
        // The refused text goes back into the editor, so the user corrects it rather than typing
        // it again.
        GridCellDelegate::setEditorText(editor, refusal.typed);
        editor->setFocus();
    }
}

void DbGrid::keyPressEvent(QKeyEvent* event) {
    // Acts only when no cell editor is open, which receives its own keys; otherwise the default
    // handling applies.
    if (fieldEditing_ && model_ != nullptr && state() != QAbstractItemView::EditingState) {
        DataSource& source = model_->dataSource();
        // Escape cancels the record's changes.
        if (event->key() == Qt::Key_Escape && source.isEditing()) {
            source.cancel();
            event->accept();
            return;
        }
        // Ctrl+Delete only asks for deletion; whoever receives deleteRequested does the deleting.
        if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::ControlModifier &&
            source.canModify() && source.currentRow() >= 0) {
            emit deleteRequested();
            event->accept();
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

bool DbGrid::hasPendingEdit() const {
    // Pending means an open editor, a refusal waiting to be shown, or a data source in edit state.
    return model_ != nullptr &&
           (delegate_->openEditor() != nullptr || refused_ || model_->dataSource().isEditing());
}

// A press on another control of this window, a shortcut, or closing the window: the record
// being edited is posted before any of them acts. The navigator works on the record itself.
bool DbGrid::leavesTheGrid(QObject* watched, QEvent::Type type) const {
    auto* widget = qobject_cast<QWidget*>(watched);
    // A close counts only for this grid's own window.
    if (type == QEvent::Close)
        return widget == window();
    // A watched object that is not a widget counts only for a shortcut.
    if (widget == nullptr)
        return type == QEvent::Shortcut;
    // Presses inside the grid or in another window leave the record as it is.
    if (widget == this || isAncestorOf(widget) || widget->window() != window())
        return false;
    // Anything inside a DbNavigator is excluded, since the navigator posts or cancels the record
    // itself.
    for (QWidget* owner = widget; owner != nullptr; owner = owner->parentWidget()) {
        if (qobject_cast<DbNavigator*>(owner) != nullptr)
            return false;
    }
    return true;
}

bool DbGrid::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Shortcut:
    case QEvent::Close:
        // The cheaper tests run first, so the post is tried only when an edit is pending and the
        // event leaves the grid.
        if (fieldEditing_ && hasPendingEdit() && leavesTheGrid(watched, event->type()) &&
            !commitPendingEdit()) {
            // Stopped where it is: a window stays open, a press goes to no other control.
            event->setAccepted(event->type() != QEvent::Close);
            return true;
        }
        break;
    default:
        break;
    }
    // Every other event, and each one that passes, goes on to the base filter.
    return QTableView::eventFilter(watched, event);
}

} // namespace forms
