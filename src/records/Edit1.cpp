// The record editor's window: its pages, boxes, menu and buttons, its showing and closing, and
// the data lists its drop-down boxes show.

#include "records/Edit1.h"

#include "platform/forms/AnsiText.h"
#include "platform/forms/EditMask.h"
#include "records/DataListMessages.h"
#include "records/EditRules.h"
#include "ui/Presentation.h"
#include "ui/WindowColors.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace records {

namespace {

// Passed with the database's date separator to both date boxes. FormShow sets it again on each
// show.
constexpr const char* DateMask = "!99/99/9999;1;_";

// Design geometry: labels at the left of each page, boxes beside them.
constexpr int LabelLeft = 10;
// All sizes here are in pixels. Boxes start at 144, leaving 8 pixels after the label column, which
// ends at 10 + 126.
constexpr int LabelWidth = 126;
constexpr int BoxLeft = 144;
constexpr int BoxHeight = 21;
constexpr int HeadingTop = 10;

// Sized in pixels, the same unit as every geometry in this window.
QFont arial(int pixels, bool bold = false) {
    QFont font("Arial");
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// Returns the widget, so creating, naming and placing it fit in one expression.
template <class Widget> Widget* named(Widget* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}

QLabel* label(QWidget* page, const char* name, const QString& caption, int top) {
    auto* result = named(new QLabel(caption, page), name);
    // Raising the 17-pixel label by 2 centres it beside a 21-pixel box: (21 - 17) / 2 = 2.
    result->setGeometry(LabelLeft, top + 2, LabelWidth, 17);
    return result;
}

QLineEdit* edit(QWidget* page, const char* name, int top, int width) {
    auto* result = named(new QLineEdit(page), name);
    result->setGeometry(BoxLeft, top, width, BoxHeight);
    return result;
}

// The drop-down boxes take any typed text, offer their list and complete nothing on their own,
// so what the user types is what is stored.
QComboBox* dropDown(QWidget* page, const char* name, int top, int width) {
    auto* result = named(new QComboBox(page), name);
    result->setEditable(true);
    // Pressing Enter never adds the typed text to the list; entries change only through the
    // database's lists, which refill the box through fillListBox.
    result->setInsertPolicy(QComboBox::NoInsert);
    result->setCompleter(nullptr);
    // Drop-downs are 23 pixels tall, 2 more than the line edits.
    result->setGeometry(BoxLeft, top, width, BoxHeight + 2);
    return result;
}

QLabel* heading(QWidget* page, const char* name) {
    auto* result = named(new QLabel(page), name);
    result->setFont(arial(13, true));
    // The heading spans 440 of the notebook's 472 pixels.
    result->setGeometry(LabelLeft, HeadingTop, 440, 20);
    return result;
}

QAction* menuItem(QMenu* menu, const char* name, const QString& caption,
                  const QKeySequence& shortcut = {}) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(name);
    // An empty sequence leaves the item without a shortcut, as Exit has.
    if (!shortcut.isEmpty())
        item->setShortcut(shortcut);
    return item;
}

QKeySequence ctrl(int key) {
    // Qt maps CTRL to the Command key on macOS.
    return QKeySequence(Qt::CTRL | key);
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption, int left,
                    int width) {
    auto* result = named(new QPushButton(caption, parent), name);
    // With auto-default off, a focused button does not become the default, so Enter in a box does
    // not press it.
    result->setAutoDefault(false);
    // All buttons share one row at y 294, below the notebook, which ends at 6 + 280 = 286.
    result->setGeometry(left, 294, width, 27);
    return result;
}

} // namespace

TMyEdit::TMyEdit(QWidget* owner, model::OpenDatabase& database)
    : QDialog(owner), database_(database) {
    // 1
    setObjectName("MyEdit");
    setWindowTitle("Edit");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFont(arial(13));

    // The menu bar sits above a client widget with no margins. Everything else is placed on the
    // client at fixed pixel positions.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    createMenu();
    layout->setMenuBar(MainMenu);
    auto* client = new QWidget(this);
    layout->addWidget(client);

    MyTabbedNoteBook = named(new QTabWidget(client), "MyTabbedNoteBook");
    MyTabbedNoteBook->setGeometry(8, 6, 472, 280);
    // The '&' marks each tab's Alt mnemonic, for example Alt+S for Description.
    const std::array<QString, 4> tabs = {"De&scription", "&Worth", "W&arranty", "&Other"};
    std::array<QWidget*, 4> pages{};
    for (std::size_t i = 0; i < pages.size(); ++i) {
        // Pages are created without a parent; addTab gives them to the notebook.
        pages[i] = new QWidget;
        MyTabbedNoteBook->addTab(pages[i], tabs[i]);
    }
    // turnTo uses a Page's integer value as the tab index, so pages must be added in that enum's
    // order.
    createDescriptionPage(pages[0]);
    createWorthPage(pages[1]);
    createWarrantyPage(pages[2]);
    createOtherPage(pages[3]);
    createButtons();
    // The client area stays 488 by 330 whatever height the platform's menu bar has.
    resize(488, 330 + MainMenu->sizeHint().height());
    // dimensions_ is filled here and handed to ui::PresentDialog on every show.
    ui::SaveDimensions(*this, dimensions_);
    // Runs after every widget exists, because it installs the event filter on the children found
    // at that moment; a widget created later would not get it.
    connectControls();

    // 2
    connect(&database_, &model::OpenDatabase::listChanged, this, &TMyEdit::fillListBox);
    for (model::DataList list : model::AllDataLists)
        fillListBox(list);
    LoadAllList();
    // 3, 4
    setLengthLimits();
    setBrowseMode();
}

void TMyEdit::createMenu() {
    MainMenu = new QMenuBar(this);
    MenuFile = named(MainMenu->addMenu("&File"), "MenuFile");
    MenuNew = menuItem(MenuFile, "MenuNew", "N&ew Record", ctrl(Qt::Key_E));
    MenuCopyRecord = menuItem(MenuFile, "MenuCopyRecord", "Cop&y Record", ctrl(Qt::Key_Y));
    MenuClear = menuItem(MenuFile, "MenuClear", "&Clear Record", ctrl(Qt::Key_L));
    MenuUpdate = menuItem(MenuFile, "MenuUpdate", "Up&date Record", ctrl(Qt::Key_R));
    // "&&" shows a literal ampersand in the caption.
    MenuUpdateExit = menuItem(MenuFile, "MenuUpdateExit", "&Update && Exit", ctrl(Qt::Key_U));
    MenuPrintRecord = menuItem(MenuFile, "MenuPrintRecord", "Prin&t Record", ctrl(Qt::Key_T));
    MenuFile->addSeparator();
    MenuPrevious = menuItem(MenuFile, "MenuPrevious", "&Previous Record", ctrl(Qt::Key_P));
    MenuNext = menuItem(MenuFile, "MenuNext", "&Next Record", ctrl(Qt::Key_N));
    MenuFile->addSeparator();
    MenuExit = menuItem(MenuFile, "MenuExit", "E&xit");

    MenuEdit = named(MainMenu->addMenu("&Edit"), "MenuEdit");
    MenuCut = menuItem(MenuEdit, "MenuCut", "Cu&t", ctrl(Qt::Key_X));
    MenuCopy = menuItem(MenuEdit, "MenuCopy", "&Copy", ctrl(Qt::Key_C));
    MenuPaste = menuItem(MenuEdit, "MenuPaste", "&Paste", ctrl(Qt::Key_V));
    MenuDelete = menuItem(MenuEdit, "MenuDelete", "&Delete", ctrl(Qt::Key_D));

    // Help is an action on the menu bar itself, with no menu under it.
    MenuHelp = MainMenu->addAction("&Help");
    MenuHelp->setObjectName("MenuHelp");
    MenuHelp->setShortcut(ctrl(Qt::Key_H));
    // A menu-bar item's shortcut needs an owner in the window that sees the key.
    addAction(MenuHelp);
}

void TMyEdit::createDescriptionPage(QWidget* page) {
    // Nine rows from 10 to 218. The last drop-down ends at 241, inside the 280-pixel notebook.
    constexpr int Step = 26;
    int top = 10;
    ItemLabel = label(page, "ItemLabel", "Item", top);
    Item = edit(page, "Item", top, 320);
    top += Step;
    BrandLabel = label(page, "BrandLabel", "Brand", top);
    Brand = dropDown(page, "Brand", top, 200);
    top += Step;
    ModelLabel = label(page, "ModelLabel", "Model", top);
    Model = edit(page, "Model", top, 200);
    top += Step;
    SerialLabel = label(page, "SerialLabel", "Serial Number", top);
    Serial = edit(page, "Serial", top, 200);
    top += Step;
    IDMarksLabel = label(page, "IDMarksLabel", "ID Marks", top);
    IDMarks = edit(page, "IDMarks", top, 320);
    top += Step;
    CommentsLabel = label(page, "CommentsLabel", "Comments", top);
    Comments = edit(page, "Comments", top, 320);
    top += Step;
    CategoryLabel = label(page, "CategoryLabel", "Category", top);
    Category = dropDown(page, "Category", top, 200);
    top += Step;
    LocationLabel = label(page, "LocationLabel", "Location", top);
    Location = dropDown(page, "Location", top, 260);
    top += Step;
    OwnerLabel = label(page, "OwnerLabel", "Owner", top);
    TheOwner = dropDown(page, "TheOwner", top, 260);
}

void TMyEdit::createWorthPage(QWidget* page) {
    constexpr int Step = 30;
    // The totals column runs from x 280 to 440, with right-aligned text.
    constexpr int TotalLeft = 280;
    constexpr int TotalWidth = 160;
    WorthItem = heading(page, "WorthItem");
    int top = 50;
    QuantityLabel = label(page, "QuantityLabel", "Quantity", top);
    Quantity = edit(page, "Quantity", top, 110);
    // "Totals" sits on the Quantity row as a heading over the three totals below it.
    TotLabel = named(new QLabel("Totals", page), "TotLabel");
    TotLabel->setFont(arial(13, true));
    TotLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    TotLabel->setGeometry(TotalLeft, top + 2, TotalWidth, 17);
    // Each total sits on the row of the box it belongs to, right-aligned in the same column as
    // "Totals".
    const auto total = [&](const char* name, int at) {
        auto* result = named(new QLabel(page), name);
        result->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        result->setGeometry(TotalLeft, at + 2, TotalWidth, 17);
        return result;
    };
    top += Step;
    ValueLabel = label(page, "ValueLabel", "Value", top);
    Value = edit(page, "Value", top, 110);
    TotValueLabel = total("TotValueLabel", top);
    top += Step;
    CostLabel = label(page, "CostLabel", "Cost", top);
    Cost = edit(page, "Cost", top, 110);
    TotCostLabel = total("TotCostLabel", top);
    top += Step;
    RepCostLabel = label(page, "RepCostLabel", "Replacement Cost", top);
    RepCost = edit(page, "RepCost", top, 110);
    TotRepCostLabel = total("TotRepCostLabel", top);
}

void TMyEdit::createWarrantyPage(QWidget* page) {
    constexpr int Step = 30;
    WarrantyItem = heading(page, "WarrantyItem");
    int top = 46;
    Warranty = named(new QCheckBox("Warranty", page), "Warranty");
    Warranty->setGeometry(LabelLeft, top, 240, 20);
    top += 34;
    WarDateLabel = label(page, "WarDateLabel", "Warranty Date", top);
    WarDate = named(new forms::MaskEdit(page), "WarDate");
    WarDate->setGeometry(BoxLeft, top, 96, BoxHeight);
    // The separator set here is the one in force at creation; FormShow repeats this so a later
    // change shows.
    WarDate->setEditMask(DateMask, database_.formats.dateSeparator);
    BlankWarDate = named(new QPushButton("Blank Date", page), "BlankWarDate");
    BlankWarDate->setAutoDefault(false);
    // The button starts 8 pixels after the 96-pixel box and is 23 tall from top - 1, so it centres
    // on the 21-pixel box.
    BlankWarDate->setGeometry(BoxLeft + 104, top - 1, 84, 23);
    top += Step;
    WarNotesLabel = label(page, "WarNotesLabel", "Warranty Notes", top);
    WarNotes = edit(page, "WarNotes", top, 240);
    top += Step;
    PurchDateLabel = label(page, "PurchDateLabel", "Purchase Date", top);
    PurchDate = named(new forms::MaskEdit(page), "PurchDate");
    PurchDate->setGeometry(BoxLeft, top, 96, BoxHeight);
    PurchDate->setEditMask(DateMask, database_.formats.dateSeparator);
    BlankPurchDate = named(new QPushButton("Blank Date", page), "BlankPurchDate");
    BlankPurchDate->setAutoDefault(false);
    BlankPurchDate->setGeometry(BoxLeft + 104, top - 1, 84, 23);
    top += Step;
    BoughtLabel = label(page, "BoughtLabel", "Purchased From", top);
    Bought = dropDown(page, "Bought", top, 300);
}

void TMyEdit::createOtherPage(QWidget* page) {
    constexpr std::array<const char*, 4> boxes = {"UserDef1", "UserDef2", "UserDef3", "UserDef4"};
    constexpr std::array<const char*, 4> labels = {"UserDef1Lab", "UserDef2Lab", "userDef3Lab",
                                                   "UserDef4Lab"};
    OtherItem = heading(page, "OtherItem");
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        // Rows at 50, 80, 110 and 140.
        const int top = 50 + 30 * static_cast<int>(i);
        // These captions hold only until setCaptions puts in the field names 19 to 22.
        UserDefLab[i] = label(page, labels[i], "User Defined " + QString::number(i + 1), top);
        UserDef[i] = edit(page, boxes[i], top, 300);
    }
}

void TMyEdit::createButtons() {
    // Buttons go on the client, not on a page, so they stay visible on every tab.
    QWidget* client = MyTabbedNoteBook->parentWidget();
    // Left edges 8, 114, 188, 262, 336 and 410 leave 6-pixel gaps; the last button ends at 478,
    // inside the notebook's right edge at 480.
    UpdateExitButton = button(client, "UpdateExitButton", "&Update && Exit", 8, 100);
    UpdateButton = button(client, "UpdateButton", "Up&date", 114, 68);
    ClearButton = button(client, "ClearButton", "C&lear", 188, 68);
    CancelButton = button(client, "CancelButton", "E&xit", 262, 68);
    PrevButton = button(client, "PrevButton", "&Previous", 336, 68);
    NextButton = button(client, "NextButton", "&Next", 410, 68);
}

void TMyEdit::limitTyping(QLineEdit* box, int length) {
    // The limit is kept in typingLimits_ as well as set on the box.
    typingLimits_.insert(box, length);
    box->setMaxLength(length);
}

void TMyEdit::setLengthLimits() {
    // Drop-downs are limited through their line edits. Quantity and the two date boxes are not in
    // this list.
    const std::initializer_list<std::pair<QLineEdit*, int>> limits = {
        {Item, 40},
        {Brand->lineEdit(), 20},
        {Model, 20},
        {Serial, 20},
        {IDMarks, 60},
        {Comments, 110},
        {Category->lineEdit(), 20},
        {Location->lineEdit(), 30},
        {TheOwner->lineEdit(), 30},
        {Value, 12},
        {Cost, 12},
        {RepCost, 12},
        {WarNotes, 30},
        {Bought->lineEdit(), 40},
        {UserDef[0], 40},
        {UserDef[1], 40},
        {UserDef[2], 40},
        {UserDef[3], 40},
    };
    for (const auto& [box, length] : limits)
        limitTyping(box, length);
}

void TMyEdit::setBrowseMode() {
    // Outside browse mode every control stays as created.
    if (!database_.browseMode())
        return;
    // Browse mode disables whatever changes a record or uses the clipboard. Copy Record, Print,
    // Previous, Next, Exit and Help stay enabled.
    for (QAction* item :
         {MenuNew, MenuClear, MenuUpdate, MenuUpdateExit, MenuCut, MenuCopy, MenuPaste, MenuDelete})
        item->setEnabled(false);
    for (QPushButton* control : {UpdateExitButton, UpdateButton, ClearButton})
        control->setEnabled(false);
}

void TMyEdit::connectControls() {
    connect(MenuNew, &QAction::triggered, this, &TMyEdit::MenuNewClick);
    connect(MenuCopyRecord, &QAction::triggered, this, &TMyEdit::MenuCopyRecordClick);
    connect(MenuClear, &QAction::triggered, this, &TMyEdit::DoClear);
    connect(MenuUpdate, &QAction::triggered, this, &TMyEdit::DoAnUpdate);
    connect(MenuUpdateExit, &QAction::triggered, this, &TMyEdit::DoUpdateAndExit);
    connect(MenuPrintRecord, &QAction::triggered, this, &TMyEdit::MenuPrintRecordClick);
    connect(MenuPrevious, &QAction::triggered, this, &TMyEdit::DoPreviousRecord);
    connect(MenuNext, &QAction::triggered, this, &TMyEdit::DoNextRecord);
    connect(MenuExit, &QAction::triggered, this, &TMyEdit::DoExit);
    connect(MenuCut, &QAction::triggered, this, &TMyEdit::MenuCutClick);
    connect(MenuCopy, &QAction::triggered, this, &TMyEdit::MenuCopyClick);
    connect(MenuPaste, &QAction::triggered, this, &TMyEdit::MenuPasteClick);
    connect(MenuDelete, &QAction::triggered, this, &TMyEdit::MenuDeleteClick);
    connect(MenuHelp, &QAction::triggered, this, &TMyEdit::MenuHelpClick);

    connect(UpdateExitButton, &QPushButton::clicked, this, &TMyEdit::DoUpdateAndExit);
    connect(UpdateButton, &QPushButton::clicked, this, &TMyEdit::DoAnUpdate);
    connect(ClearButton, &QPushButton::clicked, this, &TMyEdit::DoClear);
    connect(CancelButton, &QPushButton::clicked, this, &TMyEdit::DoExit);
    connect(PrevButton, &QPushButton::clicked, this, &TMyEdit::DoPreviousRecord);
    connect(NextButton, &QPushButton::clicked, this, &TMyEdit::DoNextRecord);
    connect(BlankWarDate, &QPushButton::clicked, this, &TMyEdit::BlankWarDateClick);
    connect(BlankPurchDate, &QPushButton::clicked, this, &TMyEdit::BlankPurchDateClick);

    // The boxes of all four pages, in page order and top to bottom within each page; the Warranty
    // check box is not among them.
    enterChain_ = {Item,     Brand,     Model,    Serial,     IDMarks,    Comments,   Category,
                   Location, TheOwner,  Quantity, Value,      Cost,       RepCost,    WarDate,
                   WarNotes, PurchDate, Bought,   UserDef[0], UserDef[1], UserDef[2], UserDef[3]};
    // Holds the same 21 boxes as enterChain_, each paired with a length.
    snapshotBoxes_ = {{Item, 40},      {Brand, 20},      {Model, 20},      {Serial, 20},
                      {IDMarks, 60},   {Comments, 110},  {Category, 20},   {Location, 30},
                      {TheOwner, 30},  {Cost, 20},       {Value, 20},      {RepCost, 20},
                      {Quantity, 10},  {WarDate, 20},    {WarNotes, 30},   {PurchDate, 20},
                      {Bought, 40},    {UserDef[0], 40}, {UserDef[1], 40}, {UserDef[2], 40},
                      {UserDef[3], 40}};
    // The window sees every key first (Enter) and every box's leaving.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

// mode_ must be set before exec(), because FormShow reads it when the dialog is shown.
int TMyEdit::ShowModal(model::EditorMode mode) {
    mode_ = mode;
    return exec();
}

void TMyEdit::showEvent(QShowEvent* event) {
    // Spontaneous show events come from the window system, for example on restoring from
    // minimised. Only the program's own show runs FormShow, so such events neither reload nor
    // clear the boxes.
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void TMyEdit::FormShow() {
    // 1
    ui::PresentDialog(*this, database_, dimensions_, ui::WindowHeight::Tall);
    // 2: the date masks follow the date separator in force too.
    setCaptions();
    // The separator may have changed since the last show.
    WarDate->setEditMask(DateMask, database_.formats.dateSeparator);
    PurchDate->setEditMask(DateMask, database_.formats.dateSeparator);
    // 3
    turnTo(Page::Description);
    SetColors();
    // 4: editing or copying where the viewer shows no item starts a new one.
    const bool fromRecord = mode_ == model::EditorMode::Edit || mode_ == model::EditorMode::Copy;
    // A current row below zero means the viewer shows no item. Copy with row -1, for example,
    // becomes Add and clears the boxes.
    if (fromRecord && database_.MyDataSource.currentRow() >= 0) {
        LoadInData();
    } else {
        if (fromRecord)
            mode_ = model::EditorMode::Add;
        DoClear();
    }
    // 5
    SaveValues();
    Item->setFocus();
}

QString TMyEdit::fieldName(int number) const {
    // Field numbers count from 1: number 1 reads fieldNames[0]. setCaptions uses 1 to 22.
    return QString::fromStdString(
        database_.settings.fieldNames[static_cast<std::size_t>(number - 1)]);
}

void TMyEdit::setCaptions() {
    // Field numbers do not follow the widget order; Comments is field 6 and Location is field 5.
    const std::array<std::pair<QWidget*, int>, 22> captions = {{
        {ItemLabel, 1},       {BrandLabel, 2},     {ModelLabel, 3},     {SerialLabel, 4},
        {IDMarksLabel, 8},    {CommentsLabel, 6},  {CategoryLabel, 12}, {LocationLabel, 5},
        {OwnerLabel, 17},     {QuantityLabel, 9},  {ValueLabel, 18},    {CostLabel, 11},
        {RepCostLabel, 13},   {Warranty, 14},      {WarDateLabel, 15},  {WarNotesLabel, 16},
        {PurchDateLabel, 10}, {BoughtLabel, 7},    {UserDefLab[0], 19}, {UserDefLab[1], 20},
        {UserDefLab[2], 21},  {UserDefLab[3], 22},
    }};
    for (const auto& [control, number] : captions) {
        // Warranty is the only check box here; qobject_cast to QLabel fails for it, and it takes
        // the static_cast path.
        if (auto* caption = qobject_cast<QLabel*>(control))
            caption->setText(fieldName(number));
        else
            static_cast<QCheckBox*>(control)->setText(fieldName(number));
    }
}

void TMyEdit::SetColors() {
    std::vector<QWidget*> captions = {ItemLabel,    BrandLabel,    ModelLabel,    SerialLabel,
                                      IDMarksLabel, CommentsLabel, CategoryLabel, LocationLabel,
                                      OwnerLabel,   QuantityLabel, ValueLabel,    CostLabel,
                                      RepCostLabel, WarDateLabel,  WarNotesLabel, PurchDateLabel,
                                      BoughtLabel,  TotValueLabel, TotCostLabel,  TotRepCostLabel};
    // 20 captions plus the 4 user-defined labels make 24.
    captions.insert(captions.end(), UserDefLab.begin(), UserDefLab.end());
    // The drop-downs are not listed here; they go in as combos.
    std::vector<QWidget*> edits = {Item,  Model, Serial,  IDMarks, Comments, Quantity,
                                   Value, Cost,  RepCost, WarDate, WarNotes, PurchDate};
    edits.insert(edits.end(), UserDef.begin(), UserDef.end());
    // The pages take the window's background, as the notebook's pages of the design do.
    std::vector<QWidget*> pages;
    for (int page = 0; page < MyTabbedNoteBook->count(); ++page)
        pages.push_back(MyTabbedNoteBook->widget(page));
    // The colours come from the set at index model::EditColorSet.
    ui::SetColors(database_.settings.colorSets[model::EditColorSet],
                  {.window = this,
                   .majorTitles = {TotLabel},
                   .minorTitles = captions,
                   .panels = pages,
                   .edits = edits,
                   .combos = {Brand, Category, TheOwner, Location, Bought},
                   .checks = {Warranty}});
}

void TMyEdit::turnTo(Page page) {
    MyTabbedNoteBook->setCurrentIndex(static_cast<int>(page));
}

void TMyEdit::done(int result) {
    // Every way of closing a QDialog (accept, reject, Escape, the close button) ends in done(), so
    // the lists are saved on every close.
    FormClose();
    QDialog::done(result);
}

void TMyEdit::FormClose() {
    SaveAllLists();
}

// -- the data lists -------------------------------------------------------------------------------

QComboBox* TMyEdit::boxOf(model::DataList list) const {
    // Handles all five lists; the trailing return is reached only by a value outside the enum.
    switch (list) {
    case model::DataList::Brand:
        return Brand;
    case model::DataList::Location:
        return Location;
    case model::DataList::PurchasedFrom:
        return Bought;
    case model::DataList::Category:
        return Category;
    case model::DataList::Owner:
        return TheOwner;
    }
    return Brand;
}

// The box's own text stays as the user typed it while its list is filled anew.
void TMyEdit::fillListBox(model::DataList list) {
    QComboBox* box = boxOf(list);
    // clear() empties the edit text as well, so the typed text is saved first and put back
    // afterwards.
    const QString typed = box->currentText();
    QStringList entries;
    // List entries are held as ANSI bytes and converted for display.
    for (const std::string& entry : database_.lists.entries(list))
        entries << forms::fromAnsi(entry);
    box->clear();
    box->addItems(entries);
    showText(box->lineEdit(), typed);
}

void TMyEdit::LoadAllList() {
    // Loading reads from basePath and programFolder, saving only to basePath; each report is shown
    // to the user at once.
    showListReport(this,
                   database_.lists.LoadAllList(database_.basePath.toStdString(),
                                               database_.program.programFolder.toStdString()));
}

void TMyEdit::SaveAllLists() {
    showListReport(this, database_.lists.SaveAllLists(database_.basePath.toStdString()));
}

void TMyEdit::AddToList(QComboBox* box, model::DataList list) {
    // The text is trimmed before it is stored, so "  Acme " is added as "Acme".
    database_.lists.AddToList(list, forms::toAnsi(box->currentText().trimmed()));
}

} // namespace records
