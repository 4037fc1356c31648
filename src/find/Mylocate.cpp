/*
 * Locate: a reusable component that remembers the last search, and the window it opens.
 * TMyLocateDialog keeps field, value, match type and case between calls; Execute fills a
 * TMyLocateDlg with the listable fields, shows it modally and reads every choice back, while
 * FindNext repeats the stored search without a window, opening it only when no value was typed
 * yet. Both routes end in LocateValue, which checks the field, runs findMatchingRow from the first
 * row or after the current one, and moves the data source only on a match. The window closes after
 * a successful search and stays open with a notice after a failed one.
 */
#include "find/Mylocate.h"

#include "model/ItemSchema.h"
#include "platform/forms/DataSource.h"
#include "platform/forms/MessageBox.h"
#include "ui/Presentation.h"
#include "ui/ViewerColumns.h"
#include "ui/WaitCursor.h"
#include "ui/WindowColors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QStyle>

#include <algorithm>

namespace find {
namespace {

const QString NoMatchesMessage = "No matches found";
const QString NoMoreMatchesMessage = "No more matches found";
const QString InformationTitle = "Information";

void showWarning(QWidget* owner, const QString& text) {
    forms::showMessage({.text = text,
                        .title = "Warning",
                        .buttons = forms::Ok,
                        .icon = forms::MessageIcon::Warning,
                        .owner = owner});
}

// The item field a table field is, 0 for a field of no item.
int itemFieldNumber(const std::string& name) {
    // Item fields are numbered from 1 and compared with the table's field name case-insensitively.
    for (int field = 1; field <= model::ItemFieldCount; ++field)
        if (QString::fromLatin1(model::ItemFields[static_cast<std::size_t>(field - 1)].tableName)
                .compare(QString::fromStdString(name), Qt::CaseInsensitive) == 0)
            return field;
    return 0;
}

// Fields of these types hold no text to search, so they are left out of the list.
bool listable(dbase::FieldType type) {
    switch (type) {
    case dbase::FieldType::Binary:
    case dbase::FieldType::Varbinary:
    case dbase::FieldType::General:
    case dbase::FieldType::Picture:
    case dbase::FieldType::NullFlags:
        return false;
    default:
        return true;
    }
}

} // namespace

bool LocateValue(QWidget* owner, const model::DisplayFormats& formats, forms::DataSource& dataSet,
                 bool findFirst, const LocateSearch& search) {
    // 1
    dataSet.checkBrowseMode();
    // 2
    dbase::Table& table = dataSet.table();
    if (table.fieldIndex(search.fieldName) < 0) {
        showWarning(owner, "Field " + QString::fromStdString(search.fieldName) + " not found.");
        return false;
    }
    // 3 to 7: the scan reads the table without moving the cursor, so a failure leaves it where
    // it was and the viewer moves once, to the match.
    const ui::WaitCursor wait;
    // Searching after the current row keeps Next from finding the record it stands on.
    const int row = findMatchingRow(table, formats, search, findFirst ? -1 : dataSet.currentRow());
    // No message here; each caller decides what to show on a failure.
    if (row < 0)
        return false;
    dataSet.moveTo(row);
    return true;
}

// -- the component -------------------------------------------------------------------------------

TMyLocateDialog::TMyLocateDialog(QObject* owner, model::OpenDatabase& database)
    : QObject(owner), database_(database) {
    setObjectName("MyLocate");
}

bool TMyLocateDialog::Execute(QWidget* owner) {
    // 2
    if (dataSource_ == nullptr || !dataSource_->isOpen()) {
        // Execute reports an error here, while FindNext shows a warning for the same state.
        forms::showError(owner, "DataSource does not reference an active DataSet");
        return false;
    }
    // 1, 3 to 8
    TMyLocateDlg dialog(owner, database_, *dataSource_);
    dialog.setDefaultButton(DefaultButton);
    const dbase::Table& table = dataSource_->table();
    std::vector<int> visible;
    // A table field with no item field gets 0 and counts as shown only when a viewer column holds
    // field 0.
    for (const ui::ViewerColumn& column : ui::viewerColumns(database_.settings))
        visible.push_back(column.field);
    for (const dbase::FieldLayout& layout : table.fields()) {
        if (!listable(layout.def.type))
            continue;
        const int field = itemFieldNumber(layout.def.name);
        const bool shown = std::find(visible.begin(), visible.end(), field) != visible.end();
        if (FieldSelection == TMyFieldSelection::fsVisibleFields && !shown)
            continue;
        // Each list entry shows the user's name for the field with tildes turned to blanks, and
        // carries the table's name as its data, which the search uses.
        const QString name = QString::fromStdString(table.toUtf8(layout.def.name));
        const QString label = field > 0 ? ui::fieldName(database_.settings, field) : name;
        dialog.addField(QString(label).replace(u'~', u' '), name);
    }
    // Sorting comes after all fields are added; the data stays with each entry.
    dialog.setSorted(SortFields == TMyFieldSortType::fsSortByFieldName);
    // A remembered field the table no longer has clears both the selection and the remembered
    // value.
    const bool known = table.fieldIndex(SearchField.toStdString()) >= 0;
    dialog.selectField(known ? SearchField : QString());
    dialog.setSearch(MatchType, CaseSensitive, known ? searchValue_ : QString());
    dialog.setWindowTitle(Caption);
    // 9
    const bool found = dialog.exec() == QDialog::Accepted;
    // 10: whatever closed the dialog, its choices are the ones "Locate &Next" repeats.
    MatchType = dialog.matchType();
    CaseSensitive = dialog.caseSensitive();
    searchValue_ = dialog.value();
    SearchField = dialog.chosenField();
    return found;
}

bool TMyLocateDialog::FindNext(QWidget* owner) {
    if (dataSource_ == nullptr || !dataSource_->isOpen()) {
        showWarning(owner, "DataSource does not refer to an active table!");
        return false;
    }
    // With nothing to repeat, the window opens with Next as its default button.
    if (searchValue_.isEmpty()) {
        DefaultButton = TMyDefaultButtonType::dbFindNext;
        return Execute(owner);
    }
    const bool found =
        LocateValue(owner, database_.formats, *dataSource_, false,
                    {SearchField.toStdString(), CaseSensitive, MatchType, searchValue_});
    if (!found && ShowMessages)
        forms::showNotice(owner, NoMoreMatchesMessage, InformationTitle);
    return found;
}

// -- the dialog ----------------------------------------------------------------------------------

TMyLocateDlg::TMyLocateDlg(QWidget* owner, model::OpenDatabase& database,
                           forms::DataSource& dataSet)
    : QDialog(owner), database_(database), dataSet_(dataSet) {
    setObjectName("MyLocateDlg");
    // Fixed size, since every widget below is placed at fixed coordinates.
    setFixedSize(340, 318);

    GroupBox3 = new QGroupBox("&Field To Search On", this);
    GroupBox3->setObjectName("GroupBox3");
    GroupBox3->setGeometry(8, 8, 324, 64);
    FieldNameComboBox = new QComboBox(GroupBox3);
    FieldNameComboBox->setObjectName("FieldNameComboBox");
    FieldNameComboBox->setEditable(false);
    FieldNameComboBox->setGeometry(10, 26, 304, 28);
    FieldNameComboBox->setAccessibleDescription("Select the field to search on");
    // The filter tracks focus on the list so that Enter picks a field there rather than starting a
    // search.
    FieldNameComboBox->installEventFilter(this);

    GroupBox2 = new QGroupBox("&Search Type", this);
    GroupBox2->setObjectName("GroupBox2");
    GroupBox2->setGeometry(8, 78, 324, 126);
    // Creates a widget of the member's own pointee type inside the search-type box and stores it
    // in that member.
    auto option = [this](auto*& member, const char* name, const QString& caption, int top) {
        using Widget = std::remove_reference_t<decltype(*member)>;
        member = new Widget(caption, GroupBox2);
        member->setObjectName(name);
        member->setGeometry(12, top, 300, 22);
    };
    option(CaseSensitiveCheckBox, "CaseSensitiveCheckBox", "&Case-sensitive", 24);
    option(ExactMatchBtn, "ExactMatchBtn", "&Exact Match", 48);
    option(PartialMatchStartBtn, "PartialMatchStartBtn", "&Partial Match at Beginning", 72);
    option(PartialMatchAnyBtn, "PartialMatchAnyBtn", "Partial Match &Anywhere", 96);
    // Partial match at beginning is checked from the start, as LocateSearch defaults to it.
    PartialMatchStartBtn->setChecked(true);

    GroupBox1 = new QGroupBox("Search &Value", this);
    GroupBox1->setObjectName("GroupBox1");
    GroupBox1->setGeometry(8, 210, 324, 58);
    SearchValue = new QLineEdit(GroupBox1);
    SearchValue->setObjectName("SearchValue");
    SearchValue->setGeometry(10, 24, 304, 26);
    SearchValue->setMaxLength(255);
    SearchValue->setAccessibleDescription("Enter field's search value");

    FirstButton = new QPushButton("Fi&rst", this);
    FirstButton->setObjectName("FirstButton");
    FirstButton->setGeometry(8, 276, 100, 34);
    FirstButton->setAccessibleDescription("Find first match");
    NextButton = new QPushButton("&Next", this);
    NextButton->setObjectName("NextButton");
    NextButton->setGeometry(120, 276, 100, 34);
    NextButton->setAccessibleDescription("Find next match from current record");
    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), "Cancel", this);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn1->setGeometry(232, 276, 100, 34);
    // Execute sets this again from the component's DefaultButton.
    setDefaultButton(TMyDefaultButtonType::dbFindNext);

    connect(FirstButton, &QPushButton::clicked, this, &TMyLocateDlg::FindFirst);
    connect(NextButton, &QPushButton::clicked, this, &TMyLocateDlg::FindNextBtnClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TMyLocateDlg::reject);
    // activated comes only from a choice by the user, so selectField setting the index does not
    // clear the value.
    connect(FieldNameComboBox, &QComboBox::activated, this, &TMyLocateDlg::FieldNameComboBoxChange);
}

void TMyLocateDlg::addField(const QString& label, const QString& fieldName) {
    FieldNameComboBox->addItem(label, fieldName);
}

void TMyLocateDlg::setSorted(bool sorted) {
    if (sorted)
        FieldNameComboBox->model()->sort(0);
}

void TMyLocateDlg::selectField(const QString& fieldName) {
    int found = -1;
    for (int i = 0; i < FieldNameComboBox->count() && found < 0; ++i)
        if (FieldNameComboBox->itemData(i).toString().compare(fieldName, Qt::CaseInsensitive) == 0)
            found = i;
    // An empty name clears the selection; a name not in the list does the same through found
    // staying -1.
    FieldNameComboBox->setCurrentIndex(fieldName.isEmpty() ? -1 : found);
}

QString TMyLocateDlg::chosenField() const {
    // With no selection the field is empty, and locate then runs no search.
    return FieldNameComboBox->currentIndex() < 0 ? QString()
                                                 : FieldNameComboBox->currentData().toString();
}

void TMyLocateDlg::setDefaultButton(TMyDefaultButtonType button) {
    defaultButton_ = button;
    showDefaultButton(false);
}

void TMyLocateDlg::showDefaultButton(bool listFocused) {
    // While the field list has the focus Enter chooses a field, not a search.
    const bool next = !listFocused && defaultButton_ == TMyDefaultButtonType::dbFindNext;
    const bool first = !listFocused && defaultButton_ == TMyDefaultButtonType::dbFindFirst;
    NextButton->setDefault(next);
    NextButton->setAutoDefault(next);
    FirstButton->setDefault(first);
    FirstButton->setAutoDefault(first);
    // Cancel loses its auto-default, so Enter never cancels.
    BitBtn1->setAutoDefault(false);
}

void TMyLocateDlg::setSearch(TMyLocateMatchType matchType, bool caseSensitive,
                             const QString& value) {
    CaseSensitiveCheckBox->setChecked(caseSensitive);
    switch (matchType) {
    case TMyLocateMatchType::mtExactMatch:
        ExactMatchBtn->setChecked(true);
        break;
    case TMyLocateMatchType::mtPartialMatchStart:
        PartialMatchStartBtn->setChecked(true);
        break;
    case TMyLocateMatchType::mtPartialMatchAny:
        PartialMatchAnyBtn->setChecked(true);
        break;
    }
    SearchValue->setText(value);
}

TMyLocateMatchType TMyLocateDlg::matchType() const {
    if (ExactMatchBtn->isChecked())
        return TMyLocateMatchType::mtExactMatch;
    if (PartialMatchAnyBtn->isChecked())
        return TMyLocateMatchType::mtPartialMatchAny;
    // With no button checked the search is a partial match at the beginning.
    return TMyLocateMatchType::mtPartialMatchStart;
}

bool TMyLocateDlg::caseSensitive() const {
    return CaseSensitiveCheckBox->isChecked();
}

QString TMyLocateDlg::value() const {
    return SearchValue->text();
}

void TMyLocateDlg::showEvent(QShowEvent* event) {
    // Only a show the program asks for runs FormShow, not one coming from the window system.
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void TMyLocateDlg::FormShow() {
    ui::PresentDialog(*this, database_);
    SetColors();
    SearchValue->setFocus(Qt::OtherFocusReason);
}

void TMyLocateDlg::SetColors() {
    ui::SetColors(database_.settings.colorSets[model::SearchColorSet],
                  {.window = this,
                   .minorTitles = {GroupBox1, GroupBox2, GroupBox3},
                   .panels = {GroupBox1, GroupBox2, GroupBox3},
                   .edits = {SearchValue},
                   .combos = {FieldNameComboBox},
                   .radios = {ExactMatchBtn, PartialMatchStartBtn, PartialMatchAnyBtn},
                   .checks = {CaseSensitiveCheckBox}});
}

bool TMyLocateDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FieldNameComboBox) {
        if (event->type() == QEvent::FocusIn)
            showDefaultButton(true);
        else if (event->type() == QEvent::FocusOut)
            showDefaultButton(false);
    }
    // The event is passed on, so the list still handles its focus changes itself.
    return QDialog::eventFilter(watched, event);
}

void TMyLocateDlg::FieldNameComboBoxChange() {
    // A value typed for the previous field is cleared, and the focus goes back to the value.
    SearchValue->clear();
    SearchValue->setFocus(Qt::OtherFocusReason);
}

void TMyLocateDlg::FindFirst() {
    locate(true);
}

void TMyLocateDlg::FindNextBtnClick() {
    locate(false);
}

void TMyLocateDlg::locate(bool findFirst) {
    const QString field = chosenField();
    // An empty field skips the search and leads straight to the notice.
    const bool found = !field.isEmpty() && LocateValue(this, database_.formats, dataSet_, findFirst,
                                                       {field.toStdString(), caseSensitive(),
                                                        matchType(), SearchValue->text()});
    if (found) {
        // Accepting closes the window, and Execute then returns true.
        accept();
        return;
    }
    // On a failure the window stays open for another try.
    forms::showNotice(this, findFirst ? NoMatchesMessage : NoMoreMatchesMessage, InformationTitle);
}

} // namespace find
