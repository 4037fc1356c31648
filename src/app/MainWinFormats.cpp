// The date, currency and numeric format menus.

#include "app/MainWin.h"

#include <QAction>

namespace app {

// Placeholder until the display formats are built: a click puts the check mark back.
void TMain::connectFormatMenus() {
    std::vector<QAction*> items = {MenuCurrencyUS, MenuCurrencyWin, MenuNumericUS, MenuNumericWin,
                                   MenuDateLeadingZeros};
    items.insert(items.end(), MenuDateFormats.begin(), MenuDateFormats.end());
    for (QAction* item : items) {
        connect(item, &QAction::triggered, this, [this, item](bool checked) {
            item->setChecked(!checked);
            showNotBuiltYet();
        });
    }
}

} // namespace app
