/*
 * Runs the sort order window. Each of the four lists holds "<NONE>" followed by the field names,
 * so a list's index is its level's field number. Each showing selects the stored levels. "&Ok"
 * closes the database and stops if another run holds the table. Otherwise it stores the chosen
 * levels, rebuilds the tag from them and writes the settings file; a failure puts the kept levels
 * and their tag back. Either way the table is reopened shared and the cursor goes back to the
 * record that was current.
 */
#include "find/Sort1.h"

#include "find/SortIndex.h"
#include "model/ItemTable.h"
#include "model/SettingsStore.h"
#include "platform/forms/ErrorText.h"
#include "platform/forms/MessageBox.h"
#include "ui/Presentation.h"
#include "ui/WindowColors.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

namespace find {
namespace {

QFont arial(int pixels) {
    QFont font("Arial");
    font.setPixelSize(pixels);
    return font;
}

constexpr std::array<const char*, 4> LevelCaptions = {"Primary Sort", "Secondary Sort",
                                                      "Third Level Sort", "Fourth Level Sort"};

const QString InUseMessage =
    "Creating a new sort order requires exclusive use of the DBase File.  Make sure that the "
    "DBase File is not in use by another program  or that no other users are running the "
    "software or that no other copies of the software are in use.";
const QString NotImplementedMessage =
    "Error in implementing sort order.  New sort order not implemented.";

} // namespace

TMySortOrder::TMySortOrder(QWidget* owner, model::OpenDatabase& database)
    : QDialog(owner), database_(database) {
    setObjectName("MySortOrder");
    setWindowTitle("Sort Order");
    setFont(arial(17));
    // Four panels 80 pixels apart from top 8 end at 248 + 73 = 321, and the buttons from 331 to
    // 372 fit in the 380 height.
    setFixedSize(255, 380);

    for (std::size_t i = 0; i < Bevel.size(); ++i) {
        const int top = 8 + 80 * static_cast<int>(i);
        const QByteArray number = QByteArray::number(static_cast<int>(i) + 1);
        Bevel[i] = new QFrame(this);
        Bevel[i]->setObjectName("Bevel" + number);
        Bevel[i]->setFrameStyle(QFrame::Panel | QFrame::Raised);
        Bevel[i]->setGeometry(9, top, 237, 73);

        LabelSort[i] = new QLabel(LevelCaptions[i], this);
        LabelSort[i]->setObjectName("LabelSort" + number);
        LabelSort[i]->setFont(arial(18));
        LabelSort[i]->setAlignment(Qt::AlignCenter);
        LabelSort[i]->setGeometry(13, top + 6, 229, 24);

        ComboBox[i] = new QComboBox(this);
        ComboBox[i]->setObjectName("ComboBox" + number);
        ComboBox[i]->setEditable(false);
        ComboBox[i]->setGeometry(13, top + 38, 229, 26);
    }
    OkButton = new QPushButton("&Ok", this);
    OkButton->setObjectName("OkButton");
    OkButton->setGeometry(13, 331, 109, 41);
    OkButton->setDefault(true);
    CancelButton = new QPushButton("&Cancel", this);
    CancelButton->setObjectName("CancelButton");
    CancelButton->setGeometry(133, 331, 109, 41);

    connect(OkButton, &QPushButton::clicked, this, &TMySortOrder::OkButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &TMySortOrder::CancelButtonClick);
    FormCreate();
}

// The position of an entry in its list is its field number, "<NONE>" being 0.
void TMySortOrder::FormCreate() {
    QStringList entries{"<NONE>"};
    for (const std::string& name : database_.settings.fieldNames)
        entries << QString::fromStdString(name);
    for (QComboBox* list : ComboBox) {
        list->addItems(entries);
        list->setMaxVisibleItems(static_cast<int>(entries.size()));
    }
}

void TMySortOrder::showEvent(QShowEvent* event) {
    // Only a show the program asks for reloads the levels. A spontaneous show from the window
    // system, such as a restore from minimised, leaves the user's unsaved picks alone.
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void TMySortOrder::FormShow() {
    ui::PresentDialog(*this, database_);
    // Stored numbers outside the field numbers arrive here as 0, so every index set lies within
    // the lists.
    const SortLevels levels = readSortLevels(database_.settings.sortLevels);
    for (std::size_t i = 0; i < ComboBox.size(); ++i)
        ComboBox[i]->setCurrentIndex(levels[i]);
    SetColors();
}

void TMySortOrder::SetColors() {
    ui::SetColors(database_.settings.colorSets[model::ConfigureColorSet],
                  {.window = this, .minorTitles = {LabelSort.begin(), LabelSort.end()}});
}

void TMySortOrder::CancelButtonClick() {
    reject();
}

SortLevels TMySortOrder::chosenLevels() const {
    SortLevels levels{};
    for (std::size_t i = 0; i < ComboBox.size(); ++i)
        levels[i] = readSortLevel(ComboBox[i]->currentIndex());
    return levels;
}

void TMySortOrder::OkButtonClick() {
    dbase::Table& table = database_.MyTable;
    // The bookmark is taken before the close loses the cursor; 0 stands for no record and makes
    // returnTo do nothing.
    const dbase::Table::Bookmark current = table.isOpen() ? table.bookmark() : 0;
    // 1: an index that cannot be written as the table closes is made anew below anyway.
    try {
        // The table has to be closed because prepareSortIndex configures its next open; an error
        // here is shown but the steps go on.
        database_.close();
    } catch (const std::exception& error) {
        forms::showError(this, forms::errorText(error));
    }
    // 2
    if (model::DBaseInUse(table.path())) {
        // The window stays open with the stored levels and the old tag untouched, so the user can
        // try again or cancel.
        forms::showError(this, InUseMessage);
        reopenShared();
        returnTo(current);
        return;
    }
    // 3 to 5
    const bool implemented = implementSortOrder(chosenLevels());
    // Both outcomes of implementSortOrder leave the table reopened, so the cursor is restored
    // either way.
    returnTo(current);
    // 6
    if (implemented)
        accept();
}

bool TMySortOrder::implementSortOrder(const SortLevels& levels) {
    model::Settings& settings = database_.settings;
    const SortLevels kept = settings.sortLevels;
    try {
        // The levels go into the settings before the reopen, which applies the viewer settings.
        settings.sortLevels = levels;
        database_.sortExpression = BuildSortString(levels);
        prepareSortIndex(database_.MyTable, database_.sortExpression, SortIndexChoice::Rebuild);
        reopenShared();
        // The settings file is written last, after the new tag is in force; if writing throws, the
        // catch falls back to the kept levels like any other failure.
        model::WriteSettings(settings, database_.settingsContext,
                             database_.databaseSettingsPath.toStdString(),
                             model::SettingsMode::Database);
        return true;
    } catch (const std::exception&) {
        forms::showError(this, NotImplementedMessage);
    }
    restoreSortOrder(kept);
    return false;
}

// The kept levels come back with their own tag at once, so that the viewer, the settings and
// the report grouping agree again; a settings file that could not be written counts the same.
void TMySortOrder::restoreSortOrder(const SortLevels& kept) {
    // The settings and the expression are put back before the reopen, so that the reopen applies
    // the kept order.
    database_.settings.sortLevels = kept;
    database_.sortExpression = BuildSortString(kept);
    dbase::Table& table = database_.MyTable;
    try {
        database_.close();
        prepareSortIndex(table, database_.sortExpression, SortIndexChoice::Rebuild);
        reopenShared();
    } catch (const std::exception& error) {
        // The old order cannot be made again either: the items show in record order until the
        // next switch-over makes the tag, and the user hears why.
        forms::showError(this, forms::errorText(error));
        database_.close();
        // An empty index name opens the table without a tag, the same record order that
        // prepareSortIndex gives for an empty expression.
        table.setIndexName("");
        reopenShared();
    }
}

void TMySortOrder::reopenShared() {
    database_.MyTable.setExclusive(false);
    database_.reopen();
}

void TMySortOrder::returnTo(dbase::Table::Bookmark current) {
    dbase::Table& table = database_.MyTable;
    // The bookmark is followed only when one was taken and the table is open again. The data
    // source hears of it only when the move succeeded, so the views follow the cursor.
    if (current != 0 && table.isOpen() && table.gotoBookmark(current))
        database_.MyDataSource.notifyCurrentChanged();
}

} // namespace find
