// The main window's menu, speed buttons and lettered buttons, the three button bar layouts, the
// resizing of the viewer area and the search indicator.

#include "MainWinTestSupport.h"

#include "platform/forms/DbGrid.h"
#include "platform/forms/DbNavigator.h"

#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolButton>

using namespace testing_support;

// Registers QKeySequence as a metatype so it can serve as a QTest data column.
Q_DECLARE_METATYPE(QKeySequence)

class MainWinLayoutTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void menuItems_data();
    void menuItems();
    void menuBarOrder();
    void speedButtons();
    void buttonBarModes_data();
    void buttonBarModes();
    void resizingInModeThree();
    void storedButtonBarOutsideTheModes();
    void searchIndicator();

private:
    std::unique_ptr<MainWindowFixture> fixture_;
};

void MainWinLayoutTest::init() {
    fixture_ = std::make_unique<MainWindowFixture>();
}

void MainWinLayoutTest::cleanup() {
    fixture_.reset();
}

void MainWinLayoutTest::menuItems_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QKeySequence>("shortcut");
    // The row tag is the action's object name. When no keys are given, QKeySequence("") is empty,
    // which means the item must have no shortcut.
    const auto row = [](const char* name, const char* caption, const char* keys = "") {
        QTest::newRow(name) << QString(name) << QString(caption) << QKeySequence(keys);
    };
    row("MenuNew", "&New Database", "Ctrl+W");
    row("MenuOpen", "&Open Database", "Ctrl+O");
    row("MenuUpdateDatabase", "&Update Database", "Ctrl+Z");
    row("MenuBackup", "&Back Up Data", "Ctrl+B");
    row("MenuRestore", "&Restore Data", "Ctrl+Y");
    row("MenuPrint", "&Print", "Ctrl+P");
    row("MenuExit", "E&xit", "Ctrl+X");
    row("MenuAdd", "&Add", "Ctrl+A");
    row("MenuEdit", "&Edit", "Ctrl+E");
    row("MenuCopy", "&Copy", "Ctrl+C");
    row("MenuDelete", "&Delete", "Ctrl+D");
    row("MenuImport", "&Import", "Ctrl+M");
    row("MenuExport", "E&xport", "Ctrl+T");
    row("MenuSearch", "&Search (Query)", "Ctrl+S");
    row("MenuEndSearch", "&End Search", "Ctrl+I");
    row("MenuFind", "&Locate", "Ctrl+L");
    row("MenuFindNext", "Locate &Next", "Ctrl+N");
    row("MenuReports", "&Reports", "Ctrl+R");
    row("MenuViewer", "&Viewer", "Ctrl+V");
    row("MenuSortOrder", "Sort &Order", "Ctrl+Q");
    row("N640x480", "640 x 480", "Shift+F1");
    row("N800x600", "800 x 600", "Shift+F2");
    row("N1024x768", "1024 x 768", "Shift+F3");
    row("N1280x1024", "1280 x 1024", "Shift+F4");
    row("MenuSpeed", "&Speed Buttons", "Ctrl+F1");
    row("MenuButtons", "&Lettered Buttons", "Ctrl+F2");
    row("MenuNoButtons", "&None", "Ctrl+F3");
    row("MenuMainColor", "&Main Window Color", "Ctrl+F4");
    row("MenuEditColor", "&Edit Window Color", "Ctrl+F5");
    row("MenuSearchColor", "&Search Window Color", "Ctrl+F6");
    row("MenuReportColor", "&Report Window Color", "Ctrl+F7");
    row("MenuConfigColor", "&Configure Window Color", "Ctrl+F8");
    row("MenuAllColor", "&ALL Windows Color", "Ctrl+F9");
    row("MenuSaveDefaults", "&Save As Defaults");
    row("MenuLoadDefaults", "Load In &Defaults");
    row("MenuMaintainBrand", "&Brand");
    row("MenuMaintainLocation", "&Location");
    row("MenuMaintainPurchase", "&Purchased From");
    row("MenuMaintainCategory", "&Category");
    row("MenuMaintainOwner", "&Owner");
    row("MenuCurrencyUS", "&U.S. Dollars");
    row("MenuCurrencyWin", "&Windows Setting");
    row("MenuNumericUS", "&U.S. Format");
    row("MenuNumericWin", "&Windows Setting");
    row("MenuDateLeadingZeros", "&Leading Zeros");
    row("MenuDateMDYSlash", "mm/dd/yy");
    row("MenuDateDMYDotYr", "dd.mm.yyyy");
    row("MenuLabelFont", "&Label Font", "Shift+F8");
    row("MenuEditFont", "&Edit Font", "Shift+F9");
    row("MenuButtonFont", "&Button Font", "Shift+F10");
    row("MenuSearchReplace", "&Search and Replace", "Ctrl+F");
    row("MenuRebuild", "&Rebuild Indexes");
    row("MenuPack", "&Pack Database");
    row("MenuContents", "&Contents", "Ctrl+H");
    row("MenuTips", "&Review \"Tips of the Day\"");
    row("MenuLastFile1", "&1");
    row("MenuLastFile5", "&5");
}

void MainWinLayoutTest::menuItems() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QKeySequence, shortcut);
    app::TMain window({});
    // Objects are looked up by object name. Exactly one match is required, so a duplicate name
    // fails the row. Captions include the "&" mnemonic marker.
    const QList<QAction*> found = window.findChildren<QAction*>(name);
    QCOMPARE(found.size(), 1);
    QCOMPARE(found[0]->text(), caption);
    QCOMPARE(found[0]->shortcut(), shortcut);
}

void MainWinLayoutTest::menuBarOrder() {
    // The window is never shown here: its menus and actions are complete as soon as it is
    // constructed.
    app::TMain window({});
    QStringList menus;
    for (QAction* action : window.menuBar()->actions())
        menus << action->text();
    QCOMPARE(menus, QStringList({"&File", "&Records", "Navi&gate", "&Options", "&Tools", "&Help"}));
    QStringList options;
    for (QAction* action : control<QMenu>(window, "MenuOptions")->actions())
        options << (action->isSeparator() ? "-" : action->text());
    QCOMPARE(options,
             QStringList({"Sort &Order", "Screen Si&ze", "&Screen Access", "&Color",
                          "List &Maintenance", "C&urrency Format", "&Numeric Format",
                          "&Date Format", "-", "&Label Font", "&Edit Font", "&Button Font"}));
    QStringList file;
    for (QAction* action : control<QMenu>(window, "MenuFile")->actions())
        file << (action->isSeparator() ? "-" : action->text());
    // The last five entries are the recent-file slots, captioned only by their mnemonic digit.
    QCOMPARE(file, QStringList({"&New Database", "&Open Database", "&Update Database", "-",
                                "&Back Up Data", "&Restore Data", "-", "&Print", "-", "E&xit", "-",
                                "&1", "&2", "&3", "&4", "&5"}));
}

void MainWinLayoutTest::speedButtons() {
    app::TMain window({});
    // Only direct children of the panel are taken, in child order, which is the order the tooltips
    // below must follow.
    const QList<QToolButton*> buttons =
        control<QFrame>(window, "SpeedPanel")
            ->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly);
    QStringList hints;
    QList<int> lefts;
    for (QToolButton* button : buttons) {
        hints << button->toolTip();
        lefts << button->x() - 1; // inside the panel's one-pixel border
        QCOMPARE(button->size(), QSize(25, 25));
        QVERIFY(!button->icon().isNull());
    }
    QCOMPARE(hints, QStringList({"New Database", "Open Database", "Add Record", "Edit Record",
                                 "Copy Record", "Delete Record", "Import Records", "Export Records",
                                 "Search Records", "End Search", "Locate Record",
                                 "Locate Next Record", "Reports", "Viewer Configuration",
                                 "Color Setup", "Set Sorting Order", "Help"}));
    // Buttons 25 pixels wide sit 24 apart, so neighbours overlap by one pixel. Larger 28-pixel
    // steps split off groups: 24 to 52 after Open Database, 172 to 200 after Export Records, and
    // 368 to 396 before Help.
    QCOMPARE(lefts, QList<int>({0, 24, 52, 76, 100, 124, 148, 172, 200, 224, 248, 272, 296, 320,
                                344, 368, 396}));
    QCOMPARE(control<QFrame>(window, "SpeedPanel")->height(), 31);
}

void MainWinLayoutTest::buttonBarModes_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("checked");
    QTest::addColumn<bool>("lettered");
    QTest::addColumn<bool>("speedPanel");
    QTest::addColumn<QRect>("navigator");       // left, top, width (height not compared)
    QTest::addColumn<QList<int>>("tops");       // search-on, count, count 2, bevel, label, grid
    QTest::addColumn<QList<int>>("heightLoss"); // client height minus bevel and grid height
    // Each layout's numbers follow the same rules. The grid is 36 below the bevel, for example 34
    // + 36 = 70 for speed buttons. The bevel loses its top + 3 of client height (34 + 3 = 37) and
    // the grid loses its top + 7 (70 + 7 = 77). A negative navigator left is an offset from the
    // right edge.
    QTest::newRow("speed buttons")
        << 1 << "&Speed Buttons" << false << true << QRect(424, 3, 241, 0)
        << QList<int>{44, 38, 52, 34, 38, 70} << QList<int>{37, 77};
    QTest::newRow("lettered buttons")
        << 2 << "&Lettered Buttons" << true << false << QRect(400, 47, 221, 0)
        << QList<int>{96, 90, 105, 86, 90, 122} << QList<int>{89, 129};
    QTest::newRow("none") << 3 << "&None" << false << false << QRect(-207, 8, 201, 0)
                          << QList<int>{14, 8, 23, 4, 8, 40} << QList<int>{7, 47};
}

void MainWinLayoutTest::buttonBarModes() {
    QFETCH(int, mode);
    QFETCH(QString, checked);
    QFETCH(bool, lettered);
    QFETCH(bool, speedPanel);
    QFETCH(QRect, navigator);
    QFETCH(QList<int>, tops);
    QFETCH(QList<int>, heightLoss);
    app::TMain window({});
    window.show();
    // Geometry is read only after the window is exposed, so layout has settled before any sizes
    // are checked.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Every mode is reached from each of the others through its menu item.
    const std::array<QAction*, 3> items = {control<QAction>(window, "MenuSpeed"),
                                           control<QAction>(window, "MenuButtons"),
                                           control<QAction>(window, "MenuNoButtons")};
    // Each pass first switches to one mode, possibly the same one, then to the mode under test.
    // The final layout must therefore not depend on the previous mode, and choosing the current
    // mode again must also work.
    for (int from = 1; from <= 3; ++from) {
        items[from - 1]->trigger();
        items[mode - 1]->trigger();
        QCOMPARE(window.database().settings.buttonBar, mode);

        QStringList checkedItems;
        for (QAction* item : items) {
            if (item->isChecked())
                checkedItems << item->text();
        }
        // Exactly one of the three items is checked: the one for the mode under test.
        QCOMPARE(checkedItems, QStringList({checked}));
        // The bevels and lettered buttons show only in the lettered layout.
        for (QWidget* widget : std::initializer_list<QWidget*>{
                 control<QFrame>(window, "Bevel1"), control<QFrame>(window, "Bevel2"),
                 control<QFrame>(window, "Bevel3"), control<QFrame>(window, "Bevel4"),
                 control<QPushButton>(window, "AddButton"),
                 control<QPushButton>(window, "ButtonExit"),
                 control<QPushButton>(window, "HelpButton"),
                 control<QPushButton>(window, "SearchButton")}) {
            QCOMPARE(widget->isVisible(), lettered);
        }
        QCOMPARE(control<QPushButton>(window, "AddButton")->isEnabled(), lettered);
        QCOMPARE(control<QPushButton>(window, "SearchButton")->isEnabled(), lettered);
        // End Search stays disabled in every layout, because no search is running.
        QVERIFY(!control<QPushButton>(window, "EndSearchButton")->isEnabled()); // no search is on
        QCOMPARE(control<QFrame>(window, "SpeedPanel")->isVisible(), speedPanel);
        QCOMPARE(control<QFrame>(window, "SpeedPanel")->isEnabled(), speedPanel);
        // Only the panel is disabled when hidden: isEnabledTo looks only up to the panel, so the
        // speed button itself stays enabled.
        QVERIFY(control<QToolButton>(window, "AddSpeed")
                    ->isEnabledTo(control<QFrame>(window, "SpeedPanel")));
        QCOMPARE(control<QLabel>(window, "NavigatorLabel")->isVisible(), lettered);
        if (lettered)
            QCOMPARE(control<QLabel>(window, "NavigatorLabel")->y(), 20);

        const int width = window.clientWidth();
        const int height = window.clientHeight();
        // In the no-buttons layout the navigator is anchored to the right edge: left = client
        // width - 207.
        const int navigatorLeft = navigator.x() < 0 ? width + navigator.x() : navigator.x();
        QCOMPARE(control<forms::DbNavigator>(window, "MyNavigator")->x(), navigatorLeft);
        QCOMPARE(control<forms::DbNavigator>(window, "MyNavigator")->y(), navigator.y());
        QCOMPARE(control<forms::DbNavigator>(window, "MyNavigator")->width(), navigator.width());
        QCOMPARE(QList<int>({control<QLabel>(window, "SearchOnLabel")->y(),
                             control<QLabel>(window, "CountLabel")->y(),
                             control<QLabel>(window, "Count2Label")->y(),
                             control<QFrame>(window, "ViewerBevel")->y(),
                             control<QLabel>(window, "ViewerLabel")->y(),
                             control<forms::DbGrid>(window, "ViewerGrid")->y()}),
                 tops);
        QCOMPARE(QList<int>({height - control<QFrame>(window, "ViewerBevel")->height(),
                             height - control<forms::DbGrid>(window, "ViewerGrid")->height()}),
                 heightLoss);
        QCOMPARE(control<QFrame>(window, "ViewerBevel")->width(), width - 6);
        QCOMPARE(control<forms::DbGrid>(window, "ViewerGrid")->width(), width - 14);
        // The viewer label is centred on the client width, assuming a label 201 pixels wide.
        QCOMPARE(control<QLabel>(window, "ViewerLabel")->x(), (width - 201) / 2);
    }
}

// After a resize in the no-buttons layout, horizontal items track the width. The navigator stays
// 207 from the right, the grid and bevel grow by the full 100, and the centred label moves by half
// of it, 50. Heights keep that layout's losses of 47 and 7.
void MainWinLayoutTest::resizingInModeThree() {
    writeText(fixture_->folders.globalIni(), "[Misc]\nButton Bar=3\n");
    app::TMain window({});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const int navigatorLeft = control<forms::DbNavigator>(window, "MyNavigator")->x();
    const int gridWidth = control<forms::DbGrid>(window, "ViewerGrid")->width();
    const int bevelWidth = control<QFrame>(window, "ViewerBevel")->width();
    const int labelLeft = control<QLabel>(window, "ViewerLabel")->x();
    const int clientWidth = window.clientWidth();
    QCOMPARE(navigatorLeft, clientWidth - 207);

    window.resize(window.width() + 100, window.height() + 40);
    // QTRY_COMPARE waits until the resize has reached the window, before the child geometry is
    // read.
    QTRY_COMPARE(window.clientWidth(), clientWidth + 100);
    QCOMPARE(control<forms::DbNavigator>(window, "MyNavigator")->x(), navigatorLeft + 100);
    QCOMPARE(control<forms::DbGrid>(window, "ViewerGrid")->width(), gridWidth + 100);
    QCOMPARE(control<QFrame>(window, "ViewerBevel")->width(), bevelWidth + 100);
    QCOMPARE(control<QLabel>(window, "ViewerLabel")->x(), labelLeft + 50);
    QCOMPARE(control<forms::DbGrid>(window, "ViewerGrid")->height(), window.clientHeight() - 47);
    QCOMPARE(control<QFrame>(window, "ViewerBevel")->height(), window.clientHeight() - 7);
}

void MainWinLayoutTest::storedButtonBarOutsideTheModes() {
    // Button bar 7 matches none of the three layouts, so no item is marked.
    writeText(fixture_->folders.globalIni(), "[Misc]\nButton Bar=7\n");
    app::TMain window({});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(!control<QAction>(window, "MenuSpeed")->isChecked());
    QVERIFY(!control<QAction>(window, "MenuButtons")->isChecked());
    QVERIFY(!control<QAction>(window, "MenuNoButtons")->isChecked());
    const QRect navigator = control<forms::DbNavigator>(window, "MyNavigator")->geometry();
    const QRect count = control<QLabel>(window, "CountLabel")->geometry();
    const int gridTop = control<forms::DbGrid>(window, "ViewerGrid")->y();
    const int gridHeight = control<forms::DbGrid>(window, "ViewerGrid")->height();
    const bool panel = control<QFrame>(window, "SpeedPanel")->isVisible();
    const bool lettered = control<QPushButton>(window, "AddButton")->isVisible();

    // With an unknown mode, re-laying out and resizing still refit the grid, bevel and label to
    // the new width. The navigator, count label, grid top and height, and visibility all stay as
    // they were at start-up. The stored 7 is kept as it is.
    window.SetButtonBar();
    window.resize(window.width() + 60, window.height() + 30);
    QTRY_COMPARE(control<forms::DbGrid>(window, "ViewerGrid")->width(), window.clientWidth() - 14);
    QCOMPARE(control<QFrame>(window, "ViewerBevel")->width(), window.clientWidth() - 6);
    QCOMPARE(control<QLabel>(window, "ViewerLabel")->x(), (window.clientWidth() - 201) / 2);
    QCOMPARE(control<forms::DbNavigator>(window, "MyNavigator")->geometry(), navigator);
    QCOMPARE(control<QLabel>(window, "CountLabel")->geometry(), count);
    QCOMPARE(control<forms::DbGrid>(window, "ViewerGrid")->y(), gridTop);
    QCOMPARE(control<forms::DbGrid>(window, "ViewerGrid")->height(), gridHeight);
    QCOMPARE(control<QFrame>(window, "SpeedPanel")->isVisible(), panel);
    QCOMPARE(control<QPushButton>(window, "AddButton")->isVisible(), lettered);
    QCOMPARE(window.database().settings.buttonBar, 7);
}

void MainWinLayoutTest::searchIndicator() {
    writeText(fixture_->folders.globalIni(), "[Misc]\nButton Bar=2\n");
    app::TMain window({});
    window.show();
    QVERIFY(!control<QPushButton>(window, "EndSearchButton")->isEnabled());
    QVERIFY(!control<QToolButton>(window, "EndSearchSpeed")
                 ->isEnabledTo(control<QFrame>(window, "SpeedPanel")));
    QVERIFY(!control<QAction>(window, "MenuEndSearch")->isEnabled());
    QVERIFY(!control<QLabel>(window, "SearchOnLabel")->isVisible());

    // Turning a search on enables all three End Search controls and shows the "SEARCH ON" label.
    window.EnableEndSearch();
    QVERIFY(window.database().searchOn());
    QVERIFY(control<QPushButton>(window, "EndSearchButton")->isEnabled());
    QVERIFY(control<QToolButton>(window, "EndSearchSpeed")
                ->isEnabledTo(control<QFrame>(window, "SpeedPanel")));
    QVERIFY(control<QAction>(window, "MenuEndSearch")->isEnabled());
    QVERIFY(control<QLabel>(window, "SearchOnLabel")->isVisible());
    QCOMPARE(control<QLabel>(window, "SearchOnLabel")->text(), QString("SEARCH ON"));
    // Choosing the lettered buttons again keeps "E&nd Srch" as the search says.
    window.MenuButtonsClick();
    QVERIFY(control<QPushButton>(window, "EndSearchButton")->isEnabled());

    // Ending the search by its button disables those controls again and hides the label. With no
    // database opened here, the count shows 0.
    control<QPushButton>(window, "EndSearchButton")->click();
    QVERIFY(!window.database().searchOn());
    QVERIFY(!control<QPushButton>(window, "EndSearchButton")->isEnabled());
    QVERIFY(!control<QLabel>(window, "SearchOnLabel")->isVisible());
    QCOMPARE(control<QLabel>(window, "CountLabel")->text(), QString("0"));
}

PNHOLD_MAIN_WINDOW_TEST_MAIN(MainWinLayoutTest)
#include "MainWinLayoutTest.moc"
