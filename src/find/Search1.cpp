/*
 * Builds and runs the search window. Each grid row is one item field, with a name cell, a button
 * cell that opens a chooser, and a mask editor holding the criterion; the editors sit in criteria_
 * in field order and report focus and Tab keys through eventFilter. Ok and Find More pass the
 * editors' text through saveLevel into the working copy items_, one level per press, while level_
 * numbers the level shown in the heading. runWorkingCopy hands the working copy to the database
 * through Doit and accepts the dialog only when some record passes; otherwise the criteria are
 * cleared. options_ holds each field's comparison and shapes both the editor masks and the saved
 * items.
 */
#include "find/Search1.h"

#include "find/SrchMask.h"
#include "model/HelpFile.h"
#include "platform/forms/AnsiText.h"
#include "platform/forms/EditMask.h"
#include "platform/forms/ErrorText.h"
#include "platform/forms/HelpViewer.h"
#include "platform/forms/MessageBox.h"
#include "ui/Placement.h"
#include "ui/Presentation.h"
#include "ui/WaitCursor.h"
#include "ui/WindowColors.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QSpinBox>
#include <QTableWidget>

namespace find {
namespace {

// Column order of every row; createGrid, the event filter and SearchGridMouseUp all rely on these
// indices.
constexpr int FieldColumn = 0;
constexpr int ButtonColumn = 1;
constexpr int CriteriaColumn = 2;
constexpr int RowHeight = 24;

const QString NoCriteriaMessage = "No search criteria entered.";
const QString InvalidMessage = "Invalid search criteria entered.  Please correct.";
const QString NoMatchesMessage = "No valid matches found.  Search criteria will be cleared.";

// Built at call time from MaxSearchItems; shown when saveLevel reports TooMany, just before
// ClearSearch empties the grid and the working copy.
QString tooManyMessage() {
    return "More than " + QString::number(MaxSearchItems) + " search items have been entered.  " +
           "This exceeds the maximum allowable.  Search criteria will be cleared.";
}

// The data list a field offers in the pick window, if any.
std::optional<model::DataList> listOf(int field) {
    // Maps a field number (1-based, as everywhere in this file) to its data list; fields not
    // listed here have none.
    switch (field) {
    case 2:
        return model::DataList::Brand;
    case 5:
        return model::DataList::Location;
    case 7:
        return model::DataList::PurchasedFrom;
    case 12:
        return model::DataList::Category;
    case 17:
        return model::DataList::Owner;
    default:
        return std::nullopt;
    }
}

// A field with a pick list but no data list gets the YES/NO list in chooseListEntry; here that is
// only the warranty field.
bool hasPickList(int field) {
    return listOf(field).has_value() || field == model::FieldWarranty;
}

// Number and date fields always get the comparison chooser, text fields a button only with a pick
// list; createGrid marks exactly these rows with "...".
bool hasButton(int field) {
    return searchKind(field) != SearchKind::Text || hasPickList(field);
}

// The field's width, used as the length limit of a text criterion; field must be 1 to
// ItemFieldCount, since ItemFields is indexed by field - 1.
int widthOf(int field) {
    return model::ItemFields[static_cast<std::size_t>(field - 1)].width;
}

// The typed values of a number or date cell, moved to the places the cell has under another
// comparison: the first value after the two-character sign, the second after " AND < ".
QString refitValues(const QString& shown, SearchKind kind, SearchOption option) {
    // The lengths match the number part (9 characters) and the date part (10) of criterionMask, so
    // the offsets below land on the value parts of the mask text.
    const qsizetype length = kind == SearchKind::Date ? 10 : 9;
    // Reads one value part and pads it to full length with '_', so a part missing from a shorter
    // text comes back as a full blank part rather than a shorter string.
    auto value = [&](qsizetype from) {
        QString part = shown.mid(from, length).leftJustified(length, u' ');
        return part.replace(u' ', u'_');
    };
    const QString first = value(2);
    switch (option) {
    case SearchOption::Equal:
        return "= " + first;
    case SearchOption::Greater:
        return "> " + first;
    case SearchOption::Less:
        return "< " + first;
    case SearchOption::Between:
        break;
    }
    // For Between the second value follows the seven characters of " AND < ". Example for a
    // number: "> 12_______ AND < 50_______" reads 12 at offset 2 and 50 at offset 18; refitting it
    // to Equal gives "= 12_______", and refitting "= 12_______" to Between gives an all-'_' upper
    // part, since mid past the end yields nothing.
    return "> " + first + " AND < " + value(2 + length + 7);
}

} // namespace

// The font, size and child geometry are fixed here, and FormShow later scales the grid by the
// screen factor; FormCreate comes last, after the fixed size and every child are in place.
TMySearch::TMySearch(QWidget* owner, model::OpenDatabase& database)
    : QDialog(owner), database_(database) {
    setObjectName("MySearch");
    setWindowTitle("Search");
    QFont font("Arial");
    font.setPixelSize(15);
    setFont(font);
    setFixedSize(636, 450);
    createGrid();
    createButtons();
    FormCreate();
}

void TMySearch::createGrid() {
    // One row per item field and three columns; row r holds field r + 1.
    SearchGrid = new QTableWidget(model::ItemFieldCount, 3, this);
    SearchGrid->setObjectName("SearchGrid");
    SearchGrid->setGeometry(8, 8, 620, 338);
    SearchGrid->verticalHeader()->hide();
    SearchGrid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    SearchGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    SearchGrid->setHorizontalHeaderLabels({" FIELD", "", ""});
    SearchGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    SearchGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SearchGrid->setSelectionMode(QAbstractItemView::NoSelection);
    SearchGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SearchGrid->setShowGrid(true);
    // The cell editors take the focus; a click on a name or a button cell leaves it where it is.
    SearchGrid->setFocusPolicy(Qt::NoFocus);
    // Name texts are filled in FormShow from the settings; here each row gets a read-only name
    // item, a button item styled as a button only where hasButton holds, and a MaskEdit as the
    // editable cell widget.
    for (int field = 1; field <= model::ItemFieldCount; ++field) {
        const int row = field - 1;
        auto* name = new QTableWidgetItem;
        name->setFlags(Qt::ItemIsEnabled);
        name->setBackground(palette().button());
        SearchGrid->setItem(row, FieldColumn, name);
        auto* button = new QTableWidgetItem;
        button->setFlags(Qt::ItemIsEnabled);
        if (hasButton(field)) {
            button->setText("...");
            button->setTextAlignment(Qt::AlignCenter);
            button->setBackground(QColor(128, 128, 128));
            button->setForeground(Qt::white);
        }
        SearchGrid->setItem(row, ButtonColumn, button);
        auto* criterion = new forms::MaskEdit;
        criterion->setObjectName("Criterion" + QString::number(field));
        criterion->setFrame(false);
        // The filter sends this editor's focus and key events to TMySearch::eventFilter, which
        // finds the row by the editor's place in criteria_.
        criterion->installEventFilter(this);
        criteria_[static_cast<std::size_t>(row)] = criterion;
        SearchGrid->setCellWidget(row, CriteriaColumn, criterion);
    }
    // Clicks on any cell arrive here; SearchGridMouseUp ignores all but the button column.
    connect(SearchGrid, &QTableWidget::cellClicked, this, &TMySearch::SearchGridMouseUp);
}

void TMySearch::createButtons() {
    auto button = [this](QPushButton*& member, const char* name, const QString& caption,
                         QRect place) {
        member = new QPushButton(caption, this);
        member->setObjectName(name);
        member->setGeometry(place);
        // With autoDefault off on every button, the dialog has no default button for Enter to
        // press from a criterion editor.
        member->setAutoDefault(false);
    };
    button(OkButton, "OkButton", "&Ok", QRect(8, 356, 116, 36));
    button(ExitButton, "ExitButton", "E&xit", QRect(134, 356, 116, 36));
    button(ClearButton, "ClearButton", "&Clear Search", QRect(260, 356, 116, 36));
    button(MoreButton, "MoreButton", "&Find More", QRect(386, 356, 116, 36));
    button(HelpButton, "HelpButton", "&Help", QRect(512, 356, 116, 36));

    WarrantyDaysLabel = new QLabel("Warranty ends within the next", this);
    WarrantyDaysLabel->setObjectName("WarrantyDaysLabel");
    WarrantyDaysLabel->setGeometry(8, 404, 200, 32);
    WarrantyDays = new QSpinBox(this);
    WarrantyDays->setObjectName("WarrantyDays");
    // Days for the Warranty Expiring search, 0 to 3650, starting at 90; read only when that button
    // is pressed.
    WarrantyDays->setRange(0, 3650);
    WarrantyDays->setValue(90);
    WarrantyDays->setSuffix(" days");
    WarrantyDays->setGeometry(210, 404, 100, 32);
    button(WarrantyExpiringButton, "WarrantyExpiringButton", "&Warranty Expiring",
           QRect(320, 402, 150, 36));
    button(WarrantyExpiredButton, "WarrantyExpiredButton", "Warranty Ex&pired",
           QRect(478, 402, 150, 36));

    connect(OkButton, &QPushButton::clicked, this, &TMySearch::OkButtonClick);
    connect(ExitButton, &QPushButton::clicked, this, &TMySearch::ExitButtonClick);
    connect(ClearButton, &QPushButton::clicked, this, &TMySearch::ClearButtonClick);
    connect(MoreButton, &QPushButton::clicked, this, &TMySearch::MoreButtonClick);
    connect(HelpButton, &QPushButton::clicked, this, &TMySearch::HelpButtonClick);
    connect(WarrantyExpiringButton, &QPushButton::clicked, this,
            &TMySearch::WarrantyExpiringButtonClick);
    connect(WarrantyExpiredButton, &QPushButton::clicked, this,
            &TMySearch::WarrantyExpiredButtonClick);
}

void TMySearch::FormCreate() {
    // Saved once, before any showing; FormShow presents the dialog from these dimensions each
    // time.
    ui::SaveDimensions(*this, dimensions_);
    // Every field starts with Equal; options_ is never reset after this, so a chosen comparison
    // lasts across showings and clears.
    options_.fill(SearchOption::Equal);
}

void TMySearch::showEvent(QShowEvent* event) {
    // Only a show the program asks for re-initializes the grid; a spontaneous show from the window
    // system leaves the criteria as they are.
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void TMySearch::FormShow() {
    // 1
    ui::PresentDialog(*this, database_, dimensions_);
    const QScreen* screen = this->screen();
    // Moves the dialog up 10 pixels when it sits more than 10 below the top of the screen's
    // available area.
    if (screen != nullptr && y() - screen->availableGeometry().top() > 10)
        move(x(), y() - 10);
    // 2: the search in force keeps its own criteria; only the working copy starts anew.
    items_.clear();
    level_ = 1;
    // 3
    const double factor = database_.program.screenFactor;
    // Column widths 200, 20 and 378 and the row height at a factor of 1, all scaled together; the
    // grid's own width then follows the scaled 600 plus 20.
    ui::scaleGrid(*SearchGrid, {200, 20, 378}, RowHeight, factor);
    SearchGrid->resize(ui::scaleGridLength(600, factor) + 20, SearchGrid->height());
    setHeading();
    for (int field = 1; field <= model::ItemFieldCount; ++field) {
        const QString name = QString::fromStdString(
            database_.settings.fieldNames[static_cast<std::size_t>(field - 1)]);
        SearchGrid->item(field - 1, FieldColumn)->setText(" " + name.trimmed());
        // keepText false: the masks follow options_, which may survive from earlier showings,
        // without carrying any text over.
        SearchGridGetEditMask(field, false);
    }
    MoreButton->setEnabled(true);
    // Focus goes to field 1's editor, so typing starts in the first criterion.
    makeCurrent(1);
    // 4
    SetColors();
}

void TMySearch::SetColors() {
    ui::ColorControls controls{.window = this,
                               .minorTitles = {WarrantyDaysLabel},
                               .edits = {WarrantyDays},
                               .lists = {SearchGrid}};
    // The criterion editors take the edit colors along with the spin box.
    controls.edits.insert(controls.edits.end(), criteria_.begin(), criteria_.end());
    ui::SetColors(database_.settings.colorSets[model::SearchColorSet], controls);
}

void TMySearch::setHeading() {
    // Shows level_, so it is called after each change to it: in FormShow, ClearSearch and
    // MoreButtonClick.
    SearchGrid->horizontalHeaderItem(CriteriaColumn)
        ->setText(" SEARCH CRITERIA    (Level " + QString::number(level_) + ")");
}

void TMySearch::SearchGridGetEditMask(int field, bool keepText) {
    forms::MaskEdit* cell = criteria_[static_cast<std::size_t>(field - 1)];
    const SearchKind kind = searchKind(field);
    // Text fields take no mask, only the field width as a length limit.
    if (kind == SearchKind::Text) {
        cell->setEditMask({}, database_.formats.dateSeparator);
        cell->setMaxLength(widthOf(field));
        return;
    }
    const SearchOption option = options_[static_cast<std::size_t>(field - 1)];
    // Read before the new mask is set, since the values are refitted from the text as the old mask
    // showed it.
    const QString shown = cell->maskedText();
    cell->setEditMask(criterionMask(field, option), database_.formats.dateSeparator);
    if (keepText)
        cell->setText(refitValues(shown, kind, option));
}

bool TMySearch::eventFilter(QObject* watched, QEvent* event) {
    // Events of any other watched object get the default handling; for an editor the row is its
    // index in criteria_.
    const auto found = std::find(criteria_.begin(), criteria_.end(), watched);
    if (found == criteria_.end())
        return QDialog::eventFilter(watched, event);
    const int row = static_cast<int>(found - criteria_.begin());
    if (event->type() == QEvent::FocusIn) {
        SearchGrid->setCurrentCell(row, CriteriaColumn);
        // Focus reaching an editor, by click or by Tab, moves the grid's current cell and scroll
        // position along with it.
        SearchGrid->scrollTo(SearchGrid->model()->index(row, CriteriaColumn));
    } else if (event->type() == QEvent::KeyPress) {
        // Tab moves between the criteria cells, as in a grid, and leaves it after the last.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Tab) {
            // makeCurrent takes a field number, so row + 2 is the next row: Tab in row 0 (field 1)
            // goes to field 2, and the last row passes focus to Ok.
            if (row + 1 < model::ItemFieldCount)
                makeCurrent(row + 2);
            else
                OkButton->setFocus(Qt::TabFocusReason);
            return true;
        }
        if (key == Qt::Key_Backtab) {
            // Likewise makeCurrent(row) is the row above; Backtab on the first row goes to the
            // last button created.
            if (row > 0)
                makeCurrent(row);
            else
                WarrantyExpiredButton->setFocus(Qt::BacktabFocusReason);
            // Returning true consumes the key, so neither the editor nor the dialog's own focus
            // chain sees it.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TMySearch::makeCurrent(int field) {
    SearchGrid->setCurrentCell(field - 1, CriteriaColumn);
    // Both are set because the grid itself takes no focus: the current cell follows the editor
    // that does.
    criteria_[static_cast<std::size_t>(field - 1)]->setFocus(Qt::OtherFocusReason);
}

void TMySearch::SearchGridMouseUp(int row, int column) {
    const int field = row + 1;
    // The field check guards the row index; clicks on names and criteria do nothing here.
    if (column != ButtonColumn || field < 1 || field > model::ItemFieldCount)
        return;
    // Number and date fields choose a comparison; text fields choose a list entry, when they have
    // a list.
    if (searchKind(field) != SearchKind::Text)
        chooseOption(field);
    else if (hasPickList(field))
        chooseListEntry(field);
}

void TMySearch::chooseOption(int field) {
    const auto at = static_cast<std::size_t>(field - 1);
    // The chooser lists the four comparisons in the order of SearchOption, so its index is the
    // option's value minus 1 and back again; it starts on the field's current option.
    TSearchOptions pick(this, database_, SearchGrid->item(field - 1, FieldColumn)->text().trimmed(),
                        {" = ", " > ", " < ", " > X < "}, static_cast<int>(options_[at]) - 1);
    // A cancelled chooser, or one closed with nothing chosen, leaves the option and the text as
    // they were.
    if (pick.exec() != QDialog::Accepted || pick.chosen() < 0)
        return;
    options_[at] = static_cast<SearchOption>(pick.chosen() + 1);
    // The cell's typed values move into the new mask, then focus returns to the cell.
    SearchGridGetEditMask(field, true);
    makeCurrent(field);
}

void TMySearch::chooseListEntry(int field) {
    QStringList entries;
    if (const std::optional<model::DataList> list = listOf(field)) {
        for (const std::string& entry : database_.lists.entries(*list))
            entries << forms::fromAnsi(entry);
    } else {
        // A field without a data list, which here is the warranty field, offers YES and NO.
        entries << "YES"
                << "NO";
    }
    // -1: no entry starts selected.
    TSearchOptions pick(this, database_, SearchGrid->item(field - 1, FieldColumn)->text().trimmed(),
                        entries, -1);
    if (pick.exec() != QDialog::Accepted || pick.chosen() < 0)
        return;
    // The chosen text replaces whatever the cell held.
    criteria_[static_cast<std::size_t>(field - 1)]->setText(pick.chosenText());
    makeCurrent(field);
}

SaveOutcome::Kind TMySearch::SaveFields(bool quietWhenEmpty) {
    // A snapshot of every editor in field order, as saveLevel expects.
    std::array<QString, model::ItemFieldCount> cells;
    for (std::size_t i = 0; i < cells.size(); ++i)
        cells[i] = criteria_[i]->maskedText();
    // saveLevel appends to items_ directly; on Invalid it cuts items_ back to its earlier size, so
    // the working copy is unchanged.
    const SaveOutcome outcome = saveLevel(items_, cells, options_, database_.formats);
    switch (outcome.kind) {
    case SaveOutcome::Kind::Saved:
        break;
    case SaveOutcome::Kind::Invalid:
        forms::showError(this, InvalidMessage);
        // outcome.row is the field number of the cell that did not read.
        makeCurrent(outcome.row);
        break;
    case SaveOutcome::Kind::TooMany:
        forms::showError(this, tooManyMessage());
        // saveLevel keeps the items it had already added when the limit is reached, so the whole
        // working copy is cleared together with the grid.
        ClearSearch();
        break;
    case SaveOutcome::Kind::NoCriteria:
        if (!quietWhenEmpty)
            forms::showError(this, NoCriteriaMessage);
        // currentRow is -1 when no cell is current, which gives field 1.
        makeCurrent(std::max(SearchGrid->currentRow(), 0) + 1);
        break;
    }
    return outcome.kind;
}

dbase::SearchCriteria TMySearch::BuildFilter() const {
    return buildCriteria(items_);
}

bool TMySearch::Doit() {
    const ui::WaitCursor wait;
    // The criteria and their wording go to the database together; restoreSearch then applies them,
    // and the open table's record count tells whether any item passed.
    database_.setSearchCriteria(
        BuildFilter(), describeSearch(items_, database_.settings.fieldNames, database_.formats));
    database_.restoreSearch();
    if (database_.MyTable.isOpen() && database_.MyTable.recordCount() > 0)
        return true;
    // No match: the search just set is ended, so none stays in force.
    database_.endSearch();
    return false;
}

// The search in force is replaced only once the new one is known to select some item; a
// refusal of the engine leaves no search in force and says why.
void TMySearch::runWorkingCopy() {
    bool found = false;
    // An exception from the database ends any search and shows its text; the grid and the working
    // copy stay as they were for correction.
    try {
        found = Doit();
    } catch (const std::exception& error) {
        database_.endSearch();
        forms::showError(this, forms::errorText(error));
        return;
    }
    if (found) {
        accept();
        return;
    }
    // No match clears both the grid and the working copy, as the message says.
    forms::showNotice(this, NoMatchesMessage, "Notice");
    ClearSearch();
}

void TMySearch::ClearSearch() {
    // Every editor and the working copy are emptied and the count starts again at level 1;
    // options_ stay.
    for (forms::MaskEdit* cell : criteria_)
        cell->clear();
    items_.clear();
    level_ = 1;
    MoreButton->setEnabled(true);
    setHeading();
    makeCurrent(1);
}

void TMySearch::MoreButtonClick() {
    // Only a saved level moves on; after Invalid or NoCriteria the grid keeps its text for
    // correction, while TooMany has already cleared it.
    if (SaveFields(false) == SaveOutcome::Kind::Saved) {
        for (forms::MaskEdit* cell : criteria_)
            cell->clear();
        ++level_;
        setHeading();
        // At most ten levels: the tenth is saved by "&Ok".
        MoreButton->setEnabled(level_ < MaxSearchLevels);
        makeCurrent(1);
    }
}

void TMySearch::OkButtonClick() {
    MoreButton->setEnabled(level_ < MaxSearchLevels);
    // An empty grid after "&Find More" runs the levels saved before it.
    const bool levelsSaved = !items_.empty();
    // Example: with three levels saved by Find More and an empty grid, SaveFields(true) returns
    // NoCriteria without a message and the three saved levels run.
    const SaveOutcome::Kind saved = SaveFields(levelsSaved);
    if (saved == SaveOutcome::Kind::Saved ||
        (saved == SaveOutcome::Kind::NoCriteria && levelsSaved))
        runWorkingCopy();
}

void TMySearch::ExitButtonClick() {
    // The working copy is left as it is; FormShow clears it at the next showing.
    MoreButton->setEnabled(true);
    reject();
}

void TMySearch::ClearButtonClick() {
    ClearSearch();
}

void TMySearch::HelpButtonClick() {
    forms::showHelpKeyword(this, model::helpFilePath(database_.program.programFolder),
                           "Search Window");
}

void TMySearch::WarrantyExpiringButtonClick() {
    // Replaces the working copy, including any levels saved with Find More, with a one-level
    // search from today through the spin box's days, and runs it.
    items_ = warrantyExpiringItems(QDate::currentDate(), WarrantyDays->value());
    runWorkingCopy();
}

void TMySearch::WarrantyExpiredButtonClick() {
    // The same, for warranty dates before today.
    items_ = warrantyExpiredItems(QDate::currentDate());
    runWorkingCopy();
}

} // namespace find
