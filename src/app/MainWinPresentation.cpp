// The screen sizes, the colour and font commands and the tip of the day.

#include "app/MainWin.h"

#include <QAction>

namespace app {

// Placeholder until the presentation is built: a click on a size puts the check mark back.
void TMain::connectPresentationMenus() {
    for (QAction* item : {N640x480, N800x600, N1024x768, N1280x1024}) {
        connect(item, &QAction::triggered, this, [this, item](bool checked) {
            item->setChecked(!checked);
            showNotBuiltYet();
        });
    }
    for (QAction* item :
         {MenuMainColor, MenuEditColor, MenuSearchColor, MenuReportColor, MenuConfigColor,
          MenuAllColor, MenuLabelFont, MenuEditFont, MenuButtonFont, MenuTips})
        connect(item, &QAction::triggered, this, [this] { showNotBuiltYet(); });
}

} // namespace app
