// The three button bar layouts and the viewer area that follows the window's size.

#include "app/MainWin.h"

#include "platform/forms/DbGrid.h"
#include "platform/forms/DbNavigator.h"

#include <QAction>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace app {

namespace {

// Moves the widget to a new top edge while its left edge, width and height stay as they are.
void setTop(QWidget* widget, int top) {
    widget->move(widget->x(), top);
}

// Sets top and height in one setGeometry call and keeps the left edge and width; FormResize
// adjusts the widths on its own afterwards.
void setTopAndHeight(QWidget* widget, int top, int height) {
    widget->setGeometry(widget->x(), top, widget->width(), height);
}

} // namespace

// Sizes come from ClientArea, the widget whose Resize events eventFilter reacts to, not from the
// main window itself.
int TMain::clientWidth() const {
    return ClientArea->width();
}

int TMain::clientHeight() const {
    return ClientArea->height();
}

// All ten lettered buttons are first set alike; only when enabling are some narrowed again, so
// disabling needs no exceptions.
void TMain::setLetteredButtonsEnabled(bool enabled) {
    for (QPushButton* button :
         {AddButton, EditButton, CopyButton, DeleteButton, SearchButton, EndSearchButton,
          ReportButton, ViewerButton, HelpButton, ButtonExit})
        button->setEnabled(enabled);
    if (enabled) {
        // End Search is usable only while a search is on, even though the loop above just enabled
        // it.
        EndSearchButton->setEnabled(database_.searchOn());
        if (browseMode()) {
            // In browse mode Add, Copy, Delete and Viewer stay disabled, while Edit, Search,
            // Report, Help and Exit remain usable.
            for (QPushButton* button : {AddButton, CopyButton, DeleteButton, ViewerButton})
                button->setEnabled(false);
        }
    }
}

void TMain::SetButtonBar() {
    const int mode = settings.buttonBar;
    // The check relies on SpeedButtonBar and NoButtonBar bounding the valid values. Any other
    // stored value clears all three marks and returns before any widget is shown, hidden or moved.
    if (mode < model::SpeedButtonBar || mode > model::NoButtonBar) {
        for (QAction* item : {MenuSpeed, MenuButtons, MenuNoButtons})
            item->setChecked(false);
        return;
    }
    MenuSpeed->setChecked(mode == model::SpeedButtonBar);
    MenuButtons->setChecked(mode == model::LetteredButtonBar);
    MenuNoButtons->setChecked(mode == model::NoButtonBar);

    const bool lettered = mode == model::LetteredButtonBar;
    for (QWidget* widget : std::initializer_list<QWidget*>{
             Bevel1, Bevel2, Bevel3, Bevel4, AddButton, EditButton, CopyButton, DeleteButton,
             SearchButton, EndSearchButton, ReportButton, ViewerButton, HelpButton, ButtonExit})
        widget->setVisible(lettered);
    // In the speed and no-bar modes every lettered button ends up disabled as well as hidden. In
    // lettered mode the rules of setLetteredButtonsEnabled apply.
    setLetteredButtonsEnabled(lettered);
    // Hiding the panel leaves the speed buttons' own enabled states as they are.
    SpeedPanel->setVisible(mode == model::SpeedButtonBar);
    SpeedPanel->setEnabled(mode == model::SpeedButtonBar);
    NavigatorLabel->setVisible(lettered);

    // Each mode uses fixed pixel positions. The navigator and the search and count labels sit
    // lower in lettered mode, below the button row.
    switch (mode) {
    case model::SpeedButtonBar:
        MyNavigator->setGeometry(424, 3, 241, MyNavigator->height());
        setTop(SearchOnLabel, 44);
        setTop(CountLabel, 38);
        setTop(Count2Label, 52);
        break;
    case model::LetteredButtonBar:
        setTop(NavigatorLabel, 20);
        MyNavigator->setGeometry(400, 47, 221, MyNavigator->height());
        setTop(SearchOnLabel, 96);
        setTop(CountLabel, 90);
        setTop(Count2Label, 105);
        break;
    default:
        // With no bar the navigator is right-aligned: its left edge is 207 from the client's
        // right, e.g. width 800 gives x 593, which leaves 6 pixels after its 201 width. FormResize
        // repeats this move on every resize.
        MyNavigator->setGeometry(clientWidth() - 207, 8, 201, MyNavigator->height());
        setTop(SearchOnLabel, 14);
        setTop(CountLabel, 8);
        setTop(Count2Label, 23);
        break;
    }
    placeViewerArea(mode);
}

// Each mode starts the bevel and grid just below its bar, and the bottom margins stay fixed: the
// bevel ends 3 above the client bottom, the grid 7. For example, speed mode with height 500 gives
// a bevel from 34 with height 463 and a grid from 70 with height 423.
void TMain::placeViewerArea(int mode) {
    const int height = clientHeight();
    switch (mode) {
    case model::SpeedButtonBar:
        setTopAndHeight(ViewerBevel, 34, height - 37);
        setTop(ViewerLabel, 38);
        setTopAndHeight(ViewerGrid, 70, height - 77);
        break;
    case model::LetteredButtonBar:
        setTopAndHeight(ViewerBevel, 86, height - 89);
        setTop(ViewerLabel, 90);
        setTopAndHeight(ViewerGrid, 122, height - 129);
        break;
    case model::NoButtonBar:
        setTopAndHeight(ViewerBevel, 4, height - 7);
        setTop(ViewerLabel, 8);
        setTopAndHeight(ViewerGrid, 40, height - 47);
        break;
    // An unknown mode leaves the viewer area where it is.
    default:
        break;
    }
}

void TMain::FormResize() {
    const int mode = settings.buttonBar;
    // Vertical placement happens only for a valid mode; the widths and the label centring below
    // happen on every resize.
    if (mode >= model::SpeedButtonBar && mode <= model::NoButtonBar) {
        placeViewerArea(mode);
        if (mode == model::NoButtonBar)
            MyNavigator->move(clientWidth() - 207, MyNavigator->y());
    }
    const int width = clientWidth();
    // Widths follow the client area while left edges stay put: width 800 gives a bevel of 794 and
    // a grid of 786.
    ViewerBevel->resize(width - 6, ViewerBevel->height());
    ViewerGrid->resize(width - 14, ViewerGrid->height());
    // Centres the label horizontally: width 800 and a label 200 wide give x 300.
    ViewerLabel->move((width - ViewerLabel->width()) / 2, ViewerLabel->y());
    // The speed-button panel is aligned to the top of the window and spans its width.
    SpeedPanel->resize(width, SpeedPanel->height());
}

// Every resize of ClientArea runs FormResize, and the event is still handed on to QMainWindow's
// filter rather than swallowed.
bool TMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ClientArea && event->type() == QEvent::Resize)
        FormResize();
    return QMainWindow::eventFilter(watched, event);
}

// The choice is stored in settings first, because SetButtonBar reads the mode only from there.
void TMain::MenuSpeedClick() {
    settings.buttonBar = model::SpeedButtonBar;
    SetButtonBar();
}

void TMain::MenuButtonsClick() {
    settings.buttonBar = model::LetteredButtonBar;
    SetButtonBar();
}

void TMain::MenuNoButtonsClick() {
    settings.buttonBar = model::NoButtonBar;
    SetButtonBar();
}

} // namespace app
