// The data lists as the main window reaches them: the switch-over's saving and loading, the
// "List &Maintenance" menu, and the grid's drop-downs, which show the open database's lists.

#include "app/MainWin.h"

#include "platform/forms/AnsiText.h"
#include "platform/forms/MessageBox.h"
#include "records/DataListMessages.h"
#include "records/EditBox1.h"

#include <QAction>
#include <QComboBox>

namespace app {

// Besides the menu items, listChanged from the open database is hooked up, so a grid drop-down is
// refilled whenever its list changes.
void TMain::connectListMenus() {
    connect(MenuSaveDefaults, &QAction::triggered, this, &TMain::MenuSaveDefaultsClick);
    connect(MenuLoadDefaults, &QAction::triggered, this, &TMain::MenuLoadDefaultsClick);
    connect(MenuMaintainBrand, &QAction::triggered, this, &TMain::MenuMaintainBrandClick);
    connect(MenuMaintainLocation, &QAction::triggered, this, &TMain::MenuMaintainLocationClick);
    connect(MenuMaintainPurchase, &QAction::triggered, this, &TMain::MenuMaintainPurchaseClick);
    connect(MenuMaintainCategory, &QAction::triggered, this, &TMain::MenuMaintainCategoryClick);
    connect(MenuMaintainOwner, &QAction::triggered, this, &TMain::MenuMaintainOwnerClick);
    connect(&database_, &model::OpenDatabase::listChanged, this, &TMain::fillGridDropDown);
}

// Each of the five lists has its own combo box in the grid; its items are replaced with the list's
// current entries, each converted by forms::fromAnsi.
void TMain::fillGridDropDown(model::DataList list) {
    QComboBox* dropDown = nullptr;
    switch (list) {
    case model::DataList::Brand:
        dropDown = MyComboBrand;
        break;
    case model::DataList::Location:
        dropDown = MyComboLocation;
        break;
    case model::DataList::PurchasedFrom:
        dropDown = MyComboBought;
        break;
    case model::DataList::Category:
        dropDown = MyComboCategory;
        break;
    case model::DataList::Owner:
        dropDown = MyComboOwner;
        break;
    }
    QStringList entries;
    for (const std::string& entry : database_.lists.entries(list))
        entries << forms::fromAnsi(entry);
    // The entries are all collected before the box is cleared, so it is emptied and refilled with
    // a single addItems call.
    dropDown->clear();
    dropDown->addItems(entries);
}

// Writes every list next to the open database's base path and shows the outcome report.
void TMain::SaveAllLists() {
    records::showListReport(this, database_.lists.SaveAllLists(database_.basePath.toStdString()));
}

// Reads the lists for the open database from its base path, also passing the program folder, and
// reports the result.
void TMain::LoadAllList() {
    records::showListReport(
        this, database_.lists.LoadAllList(database_.basePath.toStdString(),
                                          database_.program.programFolder.toStdString()));
}

// Replaces the current lists with the defaults read from the program folder and reports the
// result.
void TMain::LoadDefaultList() {
    records::showListReport(
        this, database_.lists.LoadDefaultList(database_.program.programFolder.toStdString()));
}

// The edit box is modal: exec returns once the user closes it, and the box is destroyed at the end
// of this scope.
void TMain::EditAList(model::DataList list) {
    records::TMyEditBox window(this, database_, list);
    window.exec();
}

void TMain::MenuMaintainBrandClick() {
    EditAList(model::DataList::Brand);
}

void TMain::MenuMaintainLocationClick() {
    EditAList(model::DataList::Location);
}

void TMain::MenuMaintainPurchaseClick() {
    EditAList(model::DataList::PurchasedFrom);
}

void TMain::MenuMaintainCategoryClick() {
    EditAList(model::DataList::Category);
}

void TMain::MenuMaintainOwnerClick() {
    EditAList(model::DataList::Owner);
}

void TMain::MenuSaveDefaultsClick() {
    const int answer = forms::showMessage(
        {"Your current Data Lists will become your default list values.  These values will be "
         "used when new databases are created.  Previous default values will be lost.  Do you "
         "want to proceed?",
         "Warning", forms::Yes | forms::No, forms::MessageIcon::Question, forms::No, true, this});
    // Only a Yes answer writes the current lists as the defaults in the program folder; any other
    // answer leaves the old defaults in place.
    if (answer == forms::Yes)
        records::showListReport(
            this, database_.lists.SaveDefaultLists(database_.program.programFolder.toStdString()));
}

// The lists loaded here reach the database's own files at the next save.
void TMain::MenuLoadDefaultsClick() {
    const int answer = forms::showMessage(
        {"Your current Data Lists will be overridden with your default list values. Previous  "
         "values will be lost.  Do you want to proceed?",
         "Warning", forms::Yes | forms::No, forms::MessageIcon::Question, forms::No, true, this});
    // Only Yes replaces the lists; any other answer leaves them unchanged.
    if (answer == forms::Yes)
        LoadDefaultList();
}

} // namespace app
