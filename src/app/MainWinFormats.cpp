// The date, currency and numeric format menus.

#include "app/MainWin.h"

#include "model/DisplayFormats.h"
#include "platform/forms/DataSource.h"

#include <QAction>

namespace app {

void TMain::connectFormatMenus() {
    // A checkable item flips its own mark before it reports the click; every handler sets the
    // marks from the formats afterwards, so choosing a checked item leaves it checked.
    connect(MenuDateLeadingZeros, &QAction::triggered, this,
            [this] { MenuDateLeadingZerosClick(); });
    for (std::size_t i = 0; i < MenuDateFormats.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        connect(MenuDateFormats[i], &QAction::triggered, this,
                [this, number] { MenuDateFormatClick(number); });
    }
    connect(MenuCurrencyUS, &QAction::triggered, this, [this] { MenuCurrencyUSClick(); });
    connect(MenuCurrencyWin, &QAction::triggered, this, [this] { MenuCurrencyWinClick(); });
    connect(MenuNumericUS, &QAction::triggered, this, [this] { MenuNumericUSClick(); });
    connect(MenuNumericWin, &QAction::triggered, this, [this] { MenuNumericWinClick(); });
}

void TMain::showFormatChecks() {
    const model::DisplayFormats& formats = database_.formats;
    for (std::size_t i = 0; i < MenuDateFormats.size(); ++i)
        MenuDateFormats[i]->setChecked(formats.dateFormat == static_cast<int>(i) + 1);
    MenuDateLeadingZeros->setChecked(formats.leadingZeros);
    MenuCurrencyUS->setChecked(formats.currencyFormat == model::USNumberFormat);
    MenuCurrencyWin->setChecked(formats.currencyFormat == model::RegionalNumberFormat);
    MenuNumericUS->setChecked(formats.numericFormat == model::USNumberFormat);
    MenuNumericWin->setChecked(formats.numericFormat == model::RegionalNumberFormat);
}

void TMain::refreshViewerDates() {
    if (!MyTable.isOpen())
        return;
    // A change typed into the grid is posted first, as any refresh of the table does.
    MyDataSource->checkBrowseMode();
    MyDataSource->refresh();
}

void TMain::MenuDateFormatClick(int number) {
    const bool alreadyChosen = database_.formats.dateFormat == number;
    if (!alreadyChosen) {
        model::chooseDateFormat(database_.formats, number);
        model::storeFormatChoices(database_.formats, settings);
    }
    showFormatChecks();
    if (!alreadyChosen)
        refreshViewerDates();
}

void TMain::MenuDateLeadingZerosClick() {
    model::setLeadingZeros(database_.formats, !database_.formats.leadingZeros);
    model::storeFormatChoices(database_.formats, settings);
    showFormatChecks();
    refreshViewerDates();
}

// Money and numbers are not redrawn: texts written afterwards follow the new choice.
void TMain::MenuCurrencyUSClick() {
    database_.formats.currencyFormat = model::USNumberFormat;
    model::storeFormatChoices(database_.formats, settings);
    showFormatChecks();
}

void TMain::MenuCurrencyWinClick() {
    database_.formats.currencyFormat = model::RegionalNumberFormat;
    model::storeFormatChoices(database_.formats, settings);
    showFormatChecks();
}

void TMain::MenuNumericUSClick() {
    database_.formats.numericFormat = model::USNumberFormat;
    model::storeFormatChoices(database_.formats, settings);
    showFormatChecks();
}

void TMain::MenuNumericWinClick() {
    database_.formats.numericFormat = model::RegionalNumberFormat;
    model::storeFormatChoices(database_.formats, settings);
    showFormatChecks();
}

} // namespace app
