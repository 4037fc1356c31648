// The record editor's commands: updating and leaving, new and copied records, the moves with
// their questions, Enter through the chain of boxes, the clipboard items, help and
// the printed record.

#include "records/Edit1.h"

#include "model/HelpFile.h"
#include "platform/forms/DataSource.h"
#include "platform/forms/EditMask.h"
#include "platform/forms/HelpViewer.h"
#include "platform/forms/MessageBox.h"
#include "reports/RecordPrint.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTabWidget>

#include <algorithm>
#include <array>

namespace records {

int TMyEdit::askBeforeLosing(const QString& text) {
    if (database_.browseMode())
        return forms::No;
    return forms::showMessage({text, "Warning", forms::Yes | forms::No | forms::Cancel,
                               forms::MessageIcon::Warning, forms::No, true, this});
}

void TMyEdit::DoAnUpdate() {
    if (DoUpdate())
        SaveValues();
}

void TMyEdit::DoUpdateAndExit() {
    if (DoUpdate())
        accept();
}

void TMyEdit::DoExit() {
    if (!database_.browseMode() && ValuesChanged()) {
        const int answer = forms::showMessage(
            {"Data has changed.  Do you want to exit without updating?", "Warning",
             forms::Yes | forms::No, forms::MessageIcon::Warning, forms::No, true, this});
        if (answer != forms::Yes)
            return;
    }
    reject();
}

void TMyEdit::MenuNewClick() {
    if (ValuesChanged()) {
        const int answer =
            askBeforeLosing("Data has changed.  Update this record before creating new one?");
        if (answer == forms::Cancel || (answer == forms::Yes && !DoUpdate()))
            return;
    }
    DoClear();
    mode_ = model::EditorMode::Add;
    SaveValues();
    setWindowTitle("Edit (New Record)");
}

void TMyEdit::MenuCopyRecordClick() {
    if (ValuesChanged()) {
        const int answer = askBeforeLosing(
            "Data has changed.  Update this record before creating new one with the current data?");
        if (answer == forms::Cancel || (answer == forms::Yes && !DoUpdate()))
            return;
    }
    mode_ = model::EditorMode::Add;
    SaveValues();
    setWindowTitle("Edit (New Copied Record)");
}

void TMyEdit::DoPreviousRecord() {
    moveRecord(Move::Previous);
}

void TMyEdit::DoNextRecord() {
    moveRecord(Move::Next);
}

void TMyEdit::moveRecord(Move move) {
    const QString where = move == Move::Previous ? "previous" : "next";
    int answer = forms::No;
    if (mode_ != model::EditorMode::Edit)
        answer = askBeforeLosing("This record has not been updated yet.  Update this record "
                                 "before moving to the " +
                                 where + " record?");
    else if (ValuesChanged())
        answer = askBeforeLosing("Data has changed.  Update this record before moving to the " +
                                 where + " record?");
    if (answer == forms::Cancel || (answer == forms::Yes && !DoUpdate()))
        return;
    if (move == Move::Previous)
        database_.MyDataSource.prior();
    else
        database_.MyDataSource.next();
    showCurrentRecord();
    SaveValues();
}

// With no item left to show (an empty table), the boxes start a new one.
void TMyEdit::showCurrentRecord() {
    if (database_.MyDataSource.currentRow() < 0) {
        DoClear();
        mode_ = model::EditorMode::Add;
        return;
    }
    LoadInData();
    mode_ = model::EditorMode::Edit;
}

void TMyEdit::BlankWarDateClick() {
    WarDate->clear();
}

void TMyEdit::BlankPurchDateClick() {
    PurchDate->clear();
}

void TMyEdit::MenuHelpClick() {
    forms::showHelpKeyword(this, model::helpFilePath(database_.program.programFolder),
                           "Input Window");
}

void TMyEdit::MenuPrintRecordClick() {
    // What the boxes hold now, unsaved changes included, by field number.
    const std::array<const QWidget*, 22> boxes = {
        Item,     Brand,     Model,      Serial,     Location,   Comments,  Bought,  IDMarks,
        Quantity, PurchDate, Cost,       Category,   RepCost,    nullptr,   WarDate, WarNotes,
        TheOwner, Value,     UserDef[0], UserDef[1], UserDef[2], UserDef[3]};
    std::array<QString, 22> names;
    std::array<QString, 22> texts;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        names[i] = fieldName(static_cast<int>(i) + 1);
        texts[i] =
            boxes[i] != nullptr ? boxText(boxes[i]) : QString(Warranty->isChecked() ? "Yes" : "No");
    }
    reports::printRecord(this, database_, reports::recordLines(names, texts));
}

// -- keys and leaving the boxes -----------------------------------------------------------------

bool TMyEdit::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || widget->window() != this)
        return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            FormKeyPress(focusWidget());
            return true;
        }
    } else if (event->type() == QEvent::ShortcutOverride) {
        // The menu's keys come first: a text box would otherwise keep Ctrl+U, Ctrl+E and the
        // like for its own line editing.
        if (isMenuShortcut(*static_cast<QKeyEvent*>(event))) {
            event->ignore();
            return true;
        }
    } else if (event->type() == QEvent::FocusOut) {
        // Only a move to another control of this window leaves a box; a message box or a menu
        // taking the keyboard for a while does not.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
            reason != Qt::MenuBarFocusReason) {
            if (watched == Cost)
                CostExit();
            else if (watched == Value)
                ValueExit();
            else if (watched == RepCost)
                RepCostExit();
            else if (watched == Quantity)
                QuantityExit();
            else if (watched == Item ||
                     std::find(UserDef.begin(), UserDef.end(), watched) != UserDef.end())
                ItemExit();
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool TMyEdit::isMenuShortcut(const QKeyEvent& key) const {
    const QKeySequence pressed(key.keyCombination());
    for (const QAction* item : findChildren<QAction*>())
        if (item->isEnabled() && !item->shortcut().isEmpty() && item->shortcut() == pressed)
            return true;
    return false;
}

// Escape is "E&xit", with its question.
void TMyEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        DoExit();
        return;
    }
    QDialog::keyPressEvent(event);
}

int TMyEdit::pageOf(const QWidget* box) const {
    for (int page = 0; page < MyTabbedNoteBook->count(); ++page)
        if (MyTabbedNoteBook->widget(page)->isAncestorOf(box))
            return page;
    return MyTabbedNoteBook->currentIndex();
}

// Enter never reaches the control; in a box of the chain it moves on to the next box.
void TMyEdit::FormKeyPress(QWidget* focused) {
    if (focused == nullptr)
        return;
    for (std::size_t i = 0; i < enterChain_.size(); ++i) {
        QWidget* box = enterChain_[i];
        if (box != focused && !box->isAncestorOf(focused))
            continue;
        QWidget* next = enterChain_[(i + 1) % enterChain_.size()];
        MyTabbedNoteBook->setCurrentIndex(pageOf(next));
        next->setFocus(Qt::TabFocusReason);
        return;
    }
}

// -- the clipboard ------------------------------------------------------------------------------

// The text box or the edit part of the drop-down box that has the focus; the date boxes, the
// check box and the buttons take no clipboard command.
QLineEdit* TMyEdit::clipboardEdit() const {
    QWidget* focused = focusWidget();
    if (qobject_cast<forms::MaskEdit*>(focused) != nullptr)
        return nullptr;
    if (auto* combo = qobject_cast<QComboBox*>(focused))
        return combo->lineEdit();
    return qobject_cast<QLineEdit*>(focused);
}

void TMyEdit::MenuCutClick() {
    if (QLineEdit* box = clipboardEdit())
        box->cut();
}

void TMyEdit::MenuCopyClick() {
    if (QLineEdit* box = clipboardEdit())
        box->copy();
}

void TMyEdit::MenuPasteClick() {
    if (QLineEdit* box = clipboardEdit())
        box->paste();
}

void TMyEdit::MenuDeleteClick() {
    QLineEdit* box = clipboardEdit();
    if (box != nullptr && box->hasSelectedText())
        box->del();
}

} // namespace records
