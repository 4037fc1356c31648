/*
 * Draws the grid's own cell lines, opens the in-place editors for DbGrid and carries typed text to
 * a TableModel. Each editor keeps the text it opened with as a property, and setModelData writes
 * only when the text differs from it. After a write is accepted, that property is moved to the new
 * text. When the model refuses, the delegate takes the model's last refusal message and hands it
 * with the typed text to the grid. Refusals from check box clicks, which pass through editorEvent,
 * are shown in a message box at once.
 */
#include "platform/forms/GridCellDelegate.h"

#include "platform/forms/DbGrid.h"
#include "platform/forms/MessageBox.h"
#include "platform/forms/TableModel.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPainter>

namespace forms {
namespace {

// The text the editor opened with, kept on the editor itself.
constexpr const char* OpenedWith = "openedWithText";

// Null when the model is not a TableModel or the column is outside its columns; createEditor then
// makes no editor.
const GridColumn* columnOf(const QModelIndex& index) {
    const auto* model = qobject_cast<const TableModel*>(index.model());
    if (model == nullptr || index.column() < 0 ||
        index.column() >= static_cast<int>(model->columns().size()))
        return nullptr;
    return &model->columns()[static_cast<std::size_t>(index.column())];
}

} // namespace

GridCellDelegate::GridCellDelegate(DbGrid* grid) : QStyledItemDelegate(grid), grid_(*grid) {}

void GridCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    // The base paint goes first so the lines are drawn on top of the cell.
    QStyledItemDelegate::paint(painter, option, index);
    if (!grid_.columnLines() && !grid_.rowLines())
        return;
    painter->save();
    painter->setPen(option.palette.color(QPalette::Mid));
    const QRect cell = option.rect;
    // Each cell draws only its right and bottom edges, so neighbouring cells show a single line
    // between them.
    if (grid_.columnLines())
        painter->drawLine(cell.topRight(), cell.bottomRight());
    if (grid_.rowLines())
        painter->drawLine(cell.bottomLeft(), cell.bottomRight());
    painter->restore();
}

QWidget* GridCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const {
    const GridColumn* column = columnOf(index);
    // Check box columns get no editor widget; their clicks reach editorEvent instead.
    if (column == nullptr || column->editor == CellEditor::CheckBox)
        return nullptr;
    QWidget* editor = nullptr;
    if (column->editor == CellEditor::DropDown) {
        auto* list = new QComboBox(parent);
        // The list is editable so any text can be typed, and NoInsert keeps typed text out of the
        // list. The choices callback is called each time an editor opens.
        list->setEditable(true);
        list->setInsertPolicy(QComboBox::NoInsert);
        if (column->choices)
            list->addItems(column->choices());
        if (column->maxLength > 0)
            list->lineEdit()->setMaxLength(column->maxLength);
        editor = list;
    } else {
        auto* line = new QLineEdit(parent);
        if (column->maxLength > 0)
            line->setMaxLength(column->maxLength);
        line->setFrame(false);
        editor = line;
    }
    editor->setFont(option.font);
    editor->setObjectName("CellEditor");
    // openEditor_ is a QPointer, so it also goes null if the editor is deleted without passing
    // through destroyEditor.
    openEditor_ = editor;
    return editor;
}

void GridCellDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const {
    if (openEditor_ == editor)
        openEditor_ = nullptr;
    QStyledItemDelegate::destroyEditor(editor, index);
}

QString GridCellDelegate::editorText(const QWidget* editor) {
    if (const auto* list = qobject_cast<const QComboBox*>(editor))
        return list->currentText();
    if (const auto* line = qobject_cast<const QLineEdit*>(editor))
        return line->text();
    return {};
}

void GridCellDelegate::setEditorText(QWidget* editor, const QString& text) {
    if (auto* list = qobject_cast<QComboBox*>(editor))
        list->setEditText(text);
    else if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->setText(text);
}

void GridCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    const QString text = index.data(Qt::EditRole).toString();
    editor->setProperty(OpenedWith, text);
    setEditorText(editor, text);
}

void GridCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                    const QModelIndex& index) const {
    const QString typed = editorText(editor);
    if (typed == editor->property(OpenedWith).toString())
        return;
    if (model->setData(index, typed, Qt::EditRole)) {
        // Moving the opened-with text to the written text keeps a second commit of the same text
        // from writing again.
        editor->setProperty(OpenedWith, typed);
        return;
    }
    auto* table = qobject_cast<TableModel*>(model);
    // takeLastRefusal is called even on a silent failure. An empty message means nothing is
    // reported and the editor closes as usual.
    const QString refusal = table != nullptr ? table->takeLastRefusal() : QString();
    if (!refusal.isEmpty())
        grid_.refuseInput(index, typed, refusal);
}

bool GridCellDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                   const QStyleOptionViewItem& option, const QModelIndex& index) {
    // Whatever refusal the table holds after the base handling is taken here, so it is reported
    // once and not again by a later edit.
    const bool handled = QStyledItemDelegate::editorEvent(event, model, option, index);
    // A check box writes at once; its refusal is said at once too.
    if (auto* table = qobject_cast<TableModel*>(model)) {
        const QString refusal = table->takeLastRefusal();
        if (!refusal.isEmpty())
            showError(grid_.window(), refusal);
    }
    return handled;
}

} // namespace forms
