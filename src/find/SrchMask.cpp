/*
 * Runs the pick window. The caller's entries fill the list with the entry at `selected` current.
 * "&Ok" or a double click records the chosen row and accepts, after which the caller reads
 * chosen() or chosenText(). A window closed with Cancel leaves chosen_ at -1.
 */
#include "find/SrchMask.h"

#include "ui/Presentation.h"
#include "ui/WindowColors.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>

namespace find {

TSearchOptions::TSearchOptions(QWidget* owner, model::OpenDatabase& database,
                               const QString& fieldName, const QStringList& entries, int selected)
    : QDialog(owner), database_(database) {
    setObjectName("SearchOptions");
    setWindowTitle("Search Options");
    setFixedSize(250, 290);

    FieldNameLabel = new QLabel(fieldName, this);
    FieldNameLabel->setObjectName("FieldNameLabel");
    FieldNameLabel->setAlignment(Qt::AlignCenter);
    FieldNameLabel->setGeometry(8, 8, 234, 24);

    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName("ListBox1");
    ListBox1->setGeometry(8, 38, 234, 192);
    LoadList(entries);
    ListBox1->setCurrentRow(selected);
    // setCurrentRow(-1) clears the current row, and the selection is cleared too, so that "&Ok"
    // with nothing picked yields -1.
    if (selected < 0)
        ListBox1->clearSelection();

    OkButton = new QPushButton("&Ok", this);
    OkButton->setObjectName("OkButton");
    OkButton->setGeometry(8, 242, 110, 38);
    OkButton->setDefault(true);
    CancelButton = new QPushButton("&Cancel", this);
    CancelButton->setObjectName("CancelButton");
    CancelButton->setGeometry(132, 242, 110, 38);

    connect(OkButton, &QPushButton::clicked, this, &TSearchOptions::OkButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &TSearchOptions::CancelButtonClick);
    // A double click on an entry chooses it, as "&Ok" would.
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, &TSearchOptions::OkButtonClick);
}

void TSearchOptions::LoadList(const QStringList& entries) {
    ListBox1->addItems(entries);
}

QString TSearchOptions::chosenText() const {
    // With no entry chosen the text is empty, so the caller needs no check of chosen() first.
    return chosen_ < 0 ? QString() : ListBox1->item(chosen_)->text();
}

void TSearchOptions::showEvent(QShowEvent* event) {
    // FormShow runs only for shows the program makes, not for a spontaneous one such as a restore
    // from minimised.
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void TSearchOptions::FormShow() {
    ui::PresentDialog(*this, database_);
    SetColors();
}

void TSearchOptions::SetColors() {
    ui::SetColors(database_.settings.colorSets[model::SearchColorSet],
                  {.window = this, .minorTitles = {FieldNameLabel}, .lists = {ListBox1}});
}

void TSearchOptions::OkButtonClick() {
    const QList<QListWidgetItem*> selected = ListBox1->selectedItems();
    // The row comes from the selection and not from the current row, so a current row the user
    // deselected counts as no choice.
    chosen_ = selected.isEmpty() ? -1 : ListBox1->row(selected.first());
    accept();
}

void TSearchOptions::CancelButtonClick() {
    reject();
}

} // namespace find
