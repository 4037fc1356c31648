// The screen sizes, the colour and font commands and the tip of the day.

#include "app/MainWin.h"

#include "platform/forms/FontDialog.h"
#include "platform/forms/MessageBox.h"
#include "ui/ColorCfg.h"
#include "ui/Fonts.h"
#include "ui/Tips.h"

#include <QAction>

#include <algorithm>
#include <array>

namespace app {
namespace {

struct WindowSize {
    int width;
    int height;
    double factor;
    const char* caption;
};

constexpr std::array<WindowSize, 4> WindowSizes = {{
    {640, 480, 1.0, "640 x 480"},
    {800, 600, 1.25, "800 x 600"},
    {1024, 768, 1.6, "1024 x 768"},
    {1280, 1024, 2.0, "1280 x 1024"},
}};

} // namespace

// "&Review "Tips of the Day"" lies in the Help menu, made after this one, and is connected there.
void TMain::connectPresentationMenus() {
    connect(N640x480, &QAction::triggered, this, &TMain::N640x480Click);
    connect(N800x600, &QAction::triggered, this, &TMain::N800x600Click);
    connect(N1024x768, &QAction::triggered, this, &TMain::N1024x768Click);
    connect(N1280x1024, &QAction::triggered, this, &TMain::N1280x1024Click);
    connect(MenuMainColor, &QAction::triggered, this, &TMain::MenuMainColorClick);
    connect(MenuEditColor, &QAction::triggered, this, &TMain::MenuEditColorClick);
    connect(MenuSearchColor, &QAction::triggered, this, &TMain::MenuSearchColorClick);
    connect(MenuReportColor, &QAction::triggered, this, &TMain::MenuReportColorClick);
    connect(MenuConfigColor, &QAction::triggered, this, &TMain::MenuConfigColorClick);
    connect(MenuAllColor, &QAction::triggered, this, &TMain::MenuAllColorClick);
    connect(MenuLabelFont, &QAction::triggered, this, &TMain::MenuLabelFontClick);
    connect(MenuEditFont, &QAction::triggered, this, &TMain::MenuEditFontClick);
    connect(MenuButtonFont, &QAction::triggered, this, &TMain::MenuButtonFontClick);
}

// -- screen size ---------------------------------------------------------------------------------

void TMain::N640x480Click() {
    chooseWindowSize(640);
}

void TMain::N800x600Click() {
    chooseWindowSize(800);
}

void TMain::N1024x768Click() {
    chooseWindowSize(1024);
}

void TMain::N1280x1024Click() {
    chooseWindowSize(1280);
}

// The size in force is the one whose factor is taken, which after a fallback at start-up is
// 640 x 480 whatever "Window Size" says.
void TMain::chooseWindowSize(int width) {
    model::ProgramState& program = database_.program;
    const WindowSize& size =
        *std::find_if(WindowSizes.begin(), WindowSizes.end(),
                      [width](const WindowSize& s) { return s.width == width; });
    const bool fits = size.width == WindowSizes.front().width ||
                      (program.screenWidth >= size.width && program.screenHeight >= size.height);
    if (size.factor != program.screenFactor) {
        if (fits) {
            settings.windowSize = size.width;
            program.screenFactor = size.factor;
        } else {
            forms::showError(this,
                             QString("Your current screen resolution does not support %1 pixels.")
                                 .arg(size.caption));
        }
    }
    // A click toggles the item's own check mark; the marks show the size in force instead.
    const std::array<QAction*, 4> items = {N640x480, N800x600, N1024x768, N1280x1024};
    for (std::size_t i = 0; i < items.size(); ++i)
        items[i]->setChecked(WindowSizes[i].factor == program.screenFactor);
}

// -- colours -------------------------------------------------------------------------------------

void TMain::MenuMainColorClick() {
    DoColorConfig(1);
}

void TMain::MenuEditColorClick() {
    DoColorConfig(2);
}

void TMain::MenuSearchColorClick() {
    DoColorConfig(3);
}

void TMain::MenuReportColorClick() {
    DoColorConfig(4);
}

void TMain::MenuConfigColorClick() {
    DoColorConfig(5);
}

void TMain::MenuAllColorClick() {
    DoColorConfig(ui::AllColorGroups);
}

void TMain::ColorSpeedClick() {
    MenuAllColorClick();
}

// Other windows take their changed set the next time they are shown; this one at once.
void TMain::DoColorConfig(int group) {
    ui::TColorConfig window(this, database_, group);
    if (window.exec() == QDialog::Accepted && (group == 1 || group == ui::AllColorGroups))
        SetColors();
}

// -- fonts ---------------------------------------------------------------------------------------

void TMain::MenuLabelFontClick() {
    chooseControlFont(settings.labelFont);
}

void TMain::MenuEditFontClick() {
    chooseControlFont(settings.editFont);
}

void TMain::MenuButtonFontClick() {
    chooseControlFont(settings.buttonFont);
}

void TMain::chooseControlFont(model::FontSpec& font) {
    const std::optional<QFont> chosen = forms::runFontDialog({ui::toQFont(font), {}, this});
    if (!chosen)
        return;
    ui::takeFont(font, *chosen);
    ApplyFonts();
}

// -- tip of the day ------------------------------------------------------------------------------

void TMain::MenuTipsClick() {
    ui::TTipOfDay tip(this, database_);
    tip.exec();
}

// Opened without a nested event loop, so the activation that shows it ends at once; the tip is
// still modal to this window and is freed when it closes.
void TMain::showStartupTip() {
    auto* tip = new ui::TTipOfDay(this, database_);
    tip->setAttribute(Qt::WA_DeleteOnClose);
    tip->open();
}

} // namespace app
