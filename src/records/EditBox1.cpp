/*
 * Shows a modal dialog for editing one data list. The constructor lays out an entry box, a list
 * widget and five buttons, fills the list from the open database's entries for that list and
 * connects each button to its handler. Add, Delete and Sort change only the list widget, and the
 * database sees nothing until Ok. Ok copies the widget rows into the database's lists, saves all
 * lists under the database's base path, reports the result and accepts. Cancel rejects and leaves
 * the stored list as it was.
 */
#include "records/EditBox1.h"

#include "platform/forms/AnsiText.h"
#include "platform/forms/MessageBox.h"
#include "records/DataListMessages.h"
#include "ui/Presentation.h"
#include "ui/WindowColors.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>

#include <algorithm>

namespace records {

namespace {

// Every side button shares one column and size, and only the vertical position differs.
// Auto-default is switched off so that a button does not become the Enter target just because it
// has focus.
QPushButton* button(QWidget* parent, const char* name, const QString& caption, int top) {
    auto* result = new QPushButton(caption, parent);
    result->setObjectName(name);
    result->setAutoDefault(false);
    result->setGeometry(222, top, 80, 27);
    return result;
}

} // namespace

// The database is held by reference, so the dialog must not outlive the OpenDatabase it was given.
TMyEditBox::TMyEditBox(QWidget* owner, model::OpenDatabase& database, model::DataList list)
    : QDialog(owner), database_(database), list_(list) {
    setObjectName("MyEditBox");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    QFont font("Arial");
    font.setPixelSize(13);
    setFont(font);
    resize(312, 262);

    const model::DataListInfo& info = model::dataListInfo(list);
    AddInfo = new QLineEdit(this);
    AddInfo->setObjectName("AddInfo");
    AddInfo->setGeometry(10, 12, 204, 21);
    AddButton = button(this, "AddButton", "&Add", 9);
    // Enter in the entry box adds what was typed.
    AddButton->setDefault(true);
    TheList = new QListWidget(this);
    TheList->setObjectName("TheList");
    TheList->setGeometry(10, 44, 204, 208);
    DeleteButton = button(this, "DeleteButton", "&Delete", 44);
    OkButton = button(this, "OkButton", "&Ok", 80);
    CancelButton = button(this, "CancelButton", "&Cancel", 116);
    SortButton = button(this, "SortButton", "&Sort", 152);

    // 1 to 3 of the opening: the entries, the caption, the entry box's limit.
    for (const std::string& entry : database_.lists.entries(list))
        TheList->addItem(forms::fromAnsi(entry));
    setWindowTitle(QString("Edit \"") + info.shownName + "\" List");
    // Only typing in the entry box is capped at the list's longest allowed entry. Entries loaded
    // from the database are added to the widget without that check.
    AddInfo->setMaxLength(info.longestEntry);
    AddInfo->clear();

    connect(AddButton, &QPushButton::clicked, this, &TMyEditBox::AddButtonClick);
    connect(DeleteButton, &QPushButton::clicked, this, &TMyEditBox::DeleteButtonClick);
    connect(SortButton, &QPushButton::clicked, this, &TMyEditBox::SortButtonClick);
    connect(OkButton, &QPushButton::clicked, this, &TMyEditBox::OkButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &TMyEditBox::CancelButtonClick);
}

// FormShow runs only for non-spontaneous shows, those caused by show() or exec(). The window
// system restoring a minimised dialog does not reset the colours or move the selection back to row
// 0.
void TMyEditBox::showEvent(QShowEvent* event) {
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void TMyEditBox::FormShow() {
    ui::PresentDialog(*this, database_);
    SetColors();
    TheList->setFocus();
    // An empty list gets no current row, so Delete then finds nothing selected and returns early.
    if (TheList->count() > 0)
        TheList->setCurrentRow(0);
}

void TMyEditBox::SetColors() {
    ui::SetColors(database_.settings.colorSets[model::ConfigureColorSet],
                  {.window = this, .edits = {AddInfo}, .lists = {TheList}});
}

void TMyEditBox::AddButtonClick() {
    // Whitespace is trimmed first, so an entry of only spaces adds nothing but still clears the
    // box. A new entry is appended at the end, and an entry already in the list is accepted again.
    const QString entry = AddInfo->text().trimmed();
    if (!entry.isEmpty())
        TheList->addItem(entry);
    AddInfo->clear();
    AddInfo->setFocus();
}

void TMyEditBox::DeleteButtonClick() {
    const QList<QListWidgetItem*> selected = TheList->selectedItems();
    if (selected.isEmpty())
        return;
    // Only the first selected item is removed. The selection then stays on the same row, or moves
    // to the new last row when the last one was deleted. Example: deleting row 4 of rows 0 to 4
    // leaves 4 items, and min(4, 3) selects row 3.
    const int row = TheList->row(selected.front());
    delete TheList->takeItem(row);
    if (TheList->count() > 0)
        TheList->setCurrentRow(std::min(row, TheList->count() - 1));
}

void TMyEditBox::SortButtonClick() {
    // Nothing is read or changed unless the answer is Yes. Once the widget is refilled, the
    // previous order cannot be recovered.
    const int answer = forms::showMessage(
        {"Are you sure you want to sort the data?  Sorting cannot be undone.", "Confirm",
         forms::Yes | forms::No, forms::MessageIcon::None, forms::Yes, false, this});
    if (answer != forms::Yes)
        return;
    QStringList entries;
    for (int row = 0; row < TheList->count(); ++row)
        entries << TheList->item(row)->text();
    // Without regard to case means the letters a to z only, as every comparison here.
    std::stable_sort(entries.begin(), entries.end(), [](const QString& a, const QString& b) {
        // The sort is stable, so entries whose capitals are equal keep their present order. For
        // example, "apple" and "Apple" both compare as "APPLE" and stay as they were.
        return forms::upperAscii(a) < forms::upperAscii(b);
    });
    // clear() deletes the existing items before the sorted texts are added back as new ones.
    TheList->clear();
    TheList->addItems(entries);
}

void TMyEditBox::UpdateList() {
    model::ListEntries entries;
    entries.reserve(static_cast<std::size_t>(TheList->count()));
    for (int row = 0; row < TheList->count(); ++row)
        entries.push_back(forms::toAnsi(TheList->item(row)->text()));
    database_.lists.replace(list_, std::move(entries));
}

void TMyEditBox::OkButtonClick() {
    // UpdateList must run before the save so that the written lists hold the edited entries. The
    // dialog is accepted whatever the save report says.
    UpdateList();
    showListReport(this, database_.lists.SaveAllLists(database_.basePath.toStdString()));
    accept();
}

void TMyEditBox::CancelButtonClick() {
    reject();
}

} // namespace records
