// The main window's presentation commands: the screen sizes with their refusals, the colour
// configuration reached from the menu and the speed button, the three font items, and the tip of
// the day at start-up and from the menu.

#include "MainWinTestSupport.h"

#include "platform/forms/FontDialog.h"
#include "ui/ColorCfg.h"
#include "ui/Tips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

using namespace testing_support;

namespace {

// Listed in the order of the scale factors 1.0, 1.25, 1.6 and 2.0, each being the size's width
// over 640: 800 / 640 = 1.25, 1024 / 640 = 1.6, 1280 / 640 = 2.0.
const QList<QByteArray> SizeItems = {"N640x480", "N800x600", "N1024x768", "N1280x1024"};

// Collects the object names of the checked size actions, in SizeItems order; the tests expect
// exactly one.
QList<QByteArray> checkedSizeItems(const app::TMain& window) {
    QList<QByteArray> checked;
    for (const QByteArray& name : SizeItems)
        if (control<QAction>(window, name)->isChecked())
            checked << name;
    return checked;
}

// Runs act on the modal window of type Window that the next modal loop opens; a window act
// leaves open is rejected, so a failing test does not hang.
template <typename Window, typename Act> void whenModalOpens(Act act) {
    // Queued so that it runs inside the modal loop, then waits up to 5000 ms for a modal widget of
    // type Window; if none appears, act is skipped.
    QTimer::singleShot(0, [act] {
        const auto modal = [] { return qobject_cast<Window*>(QApplication::activeModalWidget()); };
        if (!QTest::qWaitFor([&] { return modal() != nullptr; }, 5000))
            return;
        // Held in a QPointer because act may close and delete the window. The pointer then becomes
        // null, and reject is called only on a live, visible window.
        QPointer<Window> window = modal();
        act(*window);
        if (window != nullptr && window->isVisible())
            window->reject();
    });
}

// setCurrentIndex alone does not emit QComboBox::activated, which Qt sends only for user choices.
// The signal is therefore emitted by hand, so the dialog reacts as it would to a pick from the
// list.
void chooseCombination(ui::TColorConfig& window, const QString& name) {
    auto* sets = control<QComboBox>(window, "ColorSets");
    sets->setCurrentIndex(sets->findText(name));
    emit sets->activated(sets->currentIndex());
}

// Returns the Window colour of the palette of ViewerLabel's parent, taken as the main window's
// client background.
QColor clientBackground(const app::TMain& window) {
    return control<QLabel>(window, "ViewerLabel")
        ->parentWidget()
        ->palette()
        .color(QPalette::Window);
}

// Colours are given as red, green, blue. The stored numbers compared below pack the same colours
// as red + 256 * green + 65536 * blue.
const QColor Silver(192, 192, 192);
const QColor DesertSand(255, 255, 128);

} // namespace

class MainWinPresentationTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void windowSizeItems_data();
    void windowSizeItems();
    void theSizeInForceChosenAgainChangesNothing();
    void theLastSizeChosenIsStored();
    void largerSizeStoredOnASmallScreenIsRefusedFromTheMenu();
    void allWindowsColorRepaintsTheMainWindowAtOnce_data();
    void allWindowsColorRepaintsTheMainWindowAtOnce();
    void configureGroupLeavesTheMainWindow();
    void cancelChangesNoColour();
    void fontItemsGiveFaceAndStyleOnly_data();
    void fontItemsGiveFaceAndStyleOnly();
    void cancelledFontDialogChangesNothing();
    void noTipAtStartWhenSwitchedOff();
    void oneTipAtStartWhenSwitchedOn();

private:
    // The global settings with tips switched off, unless a test asks for them.
    void writeGlobal(const QByteArray& misc = "Show Tips=No\n");

    std::unique_ptr<MainWindowFixture> fixture_;
    // Every request the window makes to the font dialog, in order.
    std::vector<forms::FontDialogRequest> fontRequests_;
    // What the font dialog returns; left empty, it acts as a cancelled dialog.
    std::optional<QFont> fontAnswer_;
};

void MainWinPresentationTest::init() {
    fixture_ = std::make_unique<MainWindowFixture>();
    // Routes every font dialog request to this handler, which records the request and returns
    // fontAnswer_; cleanup removes it with an empty handler.
    forms::setFontDialogHandler([this](const forms::FontDialogRequest& request) {
        fontRequests_.push_back(request);
        return fontAnswer_;
    });
}

void MainWinPresentationTest::cleanup() {
    forms::setFontDialogHandler({});
    fontRequests_.clear();
    fontAnswer_.reset();
    fixture_.reset();
}

void MainWinPresentationTest::writeGlobal(const QByteArray& misc) {
    writeText(fixture_->folders.globalIni(), "[Misc]\n" + misc);
}

// Each row sets the screen size and starting factor and triggers one size item. It gives the
// refusal text expected (empty for an accepted size) and the factor in force afterwards.
void MainWinPresentationTest::windowSizeItems_data() {
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<double>("startFactor");
    QTest::addColumn<QByteArray>("item");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<double>("factor");

    const QString refused = "Your current screen resolution does not support %1 pixels.";
    QTest::newRow("800 fits") << QSize(800, 600) << 1.0 << QByteArray("N800x600") << QString()
                              << 1.25;
    // A 799 x 600 screen is one pixel narrower than 800 x 600, so the item is refused and the
    // factor stays 1.0.
    QTest::newRow("800, one pixel too narrow")
        << QSize(799, 600) << 1.0 << QByteArray("N800x600") << refused.arg("800 x 600") << 1.0;
    // A 1280 width is not enough when the height, 767, is below 768: both dimensions have to fit,
    // and the starting factor 1.25 stays.
    QTest::newRow("1024, one pixel too low")
        << QSize(1280, 767) << 1.25 << QByteArray("N1024x768") << refused.arg("1024 x 768") << 1.25;
    QTest::newRow("1024 fits") << QSize(1024, 768) << 1.0 << QByteArray("N1024x768") << QString()
                               << 1.6;
    QTest::newRow("1280, too low") << QSize(1280, 1023) << 1.0 << QByteArray("N1280x1024")
                                   << refused.arg("1280 x 1024") << 1.0;
    QTest::newRow("1280 fits") << QSize(1600, 1200) << 1.6 << QByteArray("N1280x1024") << QString()
                               << 2.0;
    // 640 x 480 is accepted even on a 320 x 200 screen, moving the factor from 2.0 back to 1.0.
    QTest::newRow("640 on any screen")
        << QSize(320, 200) << 2.0 << QByteArray("N640x480") << QString() << 1.0;
}

void MainWinPresentationTest::windowSizeItems() {
    QFETCH(QSize, screen);
    QFETCH(double, startFactor);
    QFETCH(QByteArray, item);
    QFETCH(QString, refusal);
    QFETCH(double, factor);
    writeGlobal();
    app::TMain window({});
    model::ProgramState& program = window.database().program;
    // The screen size and factor are set after construction, so the size items are judged against
    // these values rather than the real screen.
    program.screenWidth = screen.width();
    program.screenHeight = screen.height();
    program.screenFactor = startFactor;
    const int storedBefore = window.database().settings.windowSize;

    control<QAction>(window, item)->trigger();

    QCOMPARE(program.screenFactor, factor);
    // Maps the resulting factor back to the item that must be the only checked one; for example,
    // 1.6 is at index 2, which gives N1024x768.
    const QByteArray inForce = SizeItems[QList<double>{1.0, 1.25, 1.6, 2.0}.indexOf(factor)];
    QCOMPARE(checkedSizeItems(window), QList<QByteArray>{inForce});
    if (refusal.isEmpty()) {
        QVERIFY(fixture_->messages.messages.empty());
        // On acceptance, the stored size is the number before the first space of the item's text.
        // On refusal, the stored size is unchanged and one Error message is shown.
        QCOMPARE(window.database().settings.windowSize,
                 control<QAction>(window, item)->text().section(' ', 0, 0).toInt());
    } else {
        QCOMPARE(fixture_->messages.texts(), QStringList{refusal});
        QCOMPARE(fixture_->messages.titles(), QStringList{"Error"});
        QCOMPARE(window.database().settings.windowSize, storedBefore);
    }
}

void MainWinPresentationTest::theSizeInForceChosenAgainChangesNothing() {
    writeGlobal();
    app::TMain window({});
    // Factor 1.0 means 640 x 480 is already in force while 1024 is stored. Choosing 640 again
    // leaves the stored 1024, shows no message and keeps 640 checked.
    window.database().program.screenFactor = 1.0;
    window.database().settings.windowSize = 1024; // as after a fallback at start-up
    control<QAction>(window, "N640x480")->trigger();
    QCOMPARE(checkedSizeItems(window), QList<QByteArray>{"N640x480"});
    QCOMPARE(window.database().settings.windowSize, 1024);
    QVERIFY(fixture_->messages.messages.empty());
}

void MainWinPresentationTest::theLastSizeChosenIsStored() {
    writeGlobal();
    {
        app::TMain window({});
        // A 1280 x 1024 screen accepts both items; the last one, 1024, leaves the factor at 1.6.
        window.database().program.screenWidth = 1280;
        window.database().program.screenHeight = 1024;
        control<QAction>(window, "N1280x1024")->trigger();
        control<QAction>(window, "N1024x768")->trigger();
        QCOMPARE(window.database().program.screenFactor, 1.6);
        window.close();
    }
    // The window was closed and destroyed at the end of the block, and the global settings file
    // then holds Window Size=1024.
    QCOMPARE(iniValue(readText(fixture_->folders.globalIni()), "Misc", "Window Size"),
             QByteArray("1024"));
}

void MainWinPresentationTest::largerSizeStoredOnASmallScreenIsRefusedFromTheMenu() {
    writeGlobal("Show Tips=No\nWindow Size=1024\n");
    app::TMain window({});
    const model::ProgramState& program = window.database().program;
    // Depends on the real screen, so it is skipped wherever 1024 x 768 fits.
    if (program.screenWidth >= 1024 && program.screenHeight >= 768)
        QSKIP("needs a screen smaller than 1024 x 768");
    // With 1024 stored but not fitting, the window starts at 640. The menu refuses 1024 with the
    // same message as for a small screen set by hand, keeping 640 and factor 1.0.
    QCOMPARE(checkedSizeItems(window), QList<QByteArray>{"N640x480"});
    control<QAction>(window, "N1024x768")->trigger();
    QCOMPARE(fixture_->messages.texts(),
             QStringList{"Your current screen resolution does not support 1024 x 768 pixels."});
    QCOMPARE(checkedSizeItems(window), QList<QByteArray>{"N640x480"});
    QCOMPARE(program.screenFactor, 1.0);
}

void MainWinPresentationTest::allWindowsColorRepaintsTheMainWindowAtOnce_data() {
    QTest::addColumn<bool>("speedButton");
    QTest::newRow("menu item") << false;
    QTest::newRow("speed button") << true;
}

void MainWinPresentationTest::allWindowsColorRepaintsTheMainWindowAtOnce() {
    QFETCH(bool, speedButton);
    writeGlobal();
    app::TMain window({});
    window.show();
    QCOMPARE(clientBackground(window), Silver);
    // A marker value is set in the main colour set before the dialog opens; the dialog's working
    // set must start from it.
    window.database().settings.colorSets[model::MainColorSet].majorTitle = 255;
    int startingMajor = -1;
    whenModalOpens<ui::TColorConfig>([&](ui::TColorConfig& config) {
        startingMajor = config.workingSet().majorTitle;
        chooseCombination(config, "Desert Sunset");
        control<QPushButton>(config, "Ok")->click();
    });
    // The speed button and the menu item both open the same dialog.
    if (speedButton)
        control<QToolButton>(window, "ColorSpeed")->click();
    else
        control<QAction>(window, "MenuAllColor")->trigger();

    QCOMPARE(startingMajor, 255);
    // Desert Sunset repaints the main window at once: the client background turns DesertSand and
    // the viewer label's text is black. Every colour set stores 255 + 256 * 255 + 65536 * 128 =
    // 8454143.
    QCOMPARE(clientBackground(window), DesertSand);
    QCOMPARE(control<QLabel>(window, "ViewerLabel")->palette().color(QPalette::WindowText),
             QColor(0, 0, 0));
    for (const model::ColorSet& set : window.database().settings.colorSets)
        QCOMPARE(set.mainBackground, 255 + 256 * 255 + 65536 * 128);
}

void MainWinPresentationTest::configureGroupLeavesTheMainWindow() {
    writeGlobal();
    app::TMain window({});
    window.show();
    whenModalOpens<ui::TColorConfig>([](ui::TColorConfig& config) {
        chooseCombination(config, "Desert Sunset");
        control<QPushButton>(config, "Ok")->click();
    });
    control<QAction>(window, "MenuConfigColor")->trigger();
    const auto& sets = window.database().settings.colorSets;
    // Only the configure set changes, its list box background becoming 255 + 256 * 255 = 65535.
    // The main set keeps ColorSilver, and the window stays Silver.
    QCOMPARE(sets[model::ConfigureColorSet].listBoxBackground, 255 + 256 * 255);
    QCOMPARE(sets[model::MainColorSet].mainBackground, model::ColorSilver);
    QCOMPARE(clientBackground(window), Silver);
}

void MainWinPresentationTest::cancelChangesNoColour() {
    writeGlobal();
    app::TMain window({});
    window.show();
    whenModalOpens<ui::TColorConfig>([](ui::TColorConfig& config) {
        // Christmas Season is picked but the dialog is cancelled, so no set and no colour on
        // screen changes.
        chooseCombination(config, "Christmas Season");
        control<QPushButton>(config, "Cancel")->click();
    });
    control<QAction>(window, "MenuMainColor")->trigger();
    QCOMPARE(clientBackground(window), Silver);
    for (const model::ColorSet& set : window.database().settings.colorSets)
        QCOMPARE(set.mainBackground, model::ColorSilver);
}

void MainWinPresentationTest::fontItemsGiveFaceAndStyleOnly_data() {
    QTest::addColumn<QByteArray>("item");
    QTest::addColumn<QByteArray>("changed"); // a control that takes the font
    QTest::addColumn<QByteArray>("kept");    // a control that takes another font
    // Each row pairs an item with one control that takes the chosen font and another that takes a
    // different font and must keep its family.
    QTest::newRow("label font") << QByteArray("MenuLabelFont") << QByteArray("CountLabel")
                                << QByteArray("AddButton");
    QTest::newRow("button font") << QByteArray("MenuButtonFont") << QByteArray("AddButton")
                                 << QByteArray("CountLabel");
    QTest::newRow("edit font") << QByteArray("MenuEditFont") << QByteArray("MyComboBrand")
                               << QByteArray("NavigatorLabel");
}

void MainWinPresentationTest::fontItemsGiveFaceAndStyleOnly() {
    QFETCH(QByteArray, item);
    QFETCH(QByteArray, changed);
    QFETCH(QByteArray, kept);
    writeGlobal("Show Tips=No\nButton Bar=2\n");
    app::TMain window({});
    window.show();
    QWidget* target = control<QWidget>(window, changed);
    QWidget* other = control<QWidget>(window, kept);
    const QFont before = target->font();
    const QColor colour = target->palette().color(QPalette::WindowText);
    const QString otherFamily = other->font().family();

    // A 20-point red bold font: only its face and boldness show.
    QFont chosen("Courier New");
    // The chosen font is 20-point bold Courier New, with the Button Bar=2 setting in force for
    // this window.
    chosen.setPointSize(20);
    chosen.setBold(true);
    fontAnswer_ = chosen;
    control<QAction>(window, item)->trigger();

    QCOMPARE(fontRequests_.size(), std::size_t(1));
    // The dialog is asked once and opens on Arial. Afterwards the target has the chosen face and
    // boldness, but its pixel size, point size and text colour are as before.
    QCOMPARE(fontRequests_[0].initial.family(), QString("Arial"));
    QCOMPARE(target->font().family(), QString("Courier New"));
    QVERIFY(target->font().bold());
    QCOMPARE(target->font().pixelSize(), before.pixelSize());
    QCOMPARE(target->font().pointSize(), before.pointSize());
    QCOMPARE(target->palette().color(QPalette::WindowText), colour);
    QCOMPARE(other->font().family(), otherFamily);
}

void MainWinPresentationTest::cancelledFontDialogChangesNothing() {
    writeGlobal();
    app::TMain window({});
    window.show();
    const QFont before = control<QLabel>(window, "CountLabel")->font();
    // fontAnswer_ was never set, so the handler returns an empty answer. The label keeps its font,
    // and the stored label face stays Arial.
    control<QAction>(window, "MenuLabelFont")->trigger();
    QCOMPARE(fontRequests_.size(), std::size_t(1));
    QCOMPARE(control<QLabel>(window, "CountLabel")->font(), before);
    QCOMPARE(window.database().settings.labelFont.faceName, std::string("Arial"));
}

void MainWinPresentationTest::noTipAtStartWhenSwitchedOff() {
    writeGlobal();
    {
        app::TMain window({});
        window.show();
        // The window is made active and pending events are processed before counting, so any tip
        // that start-up would open has had its chance to appear.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QCoreApplication::processEvents();
        QCOMPARE(window.findChildren<ui::TTipOfDay*>().size(), 0);

        // The menu still shows a tip, with the check box cleared; checking it turns tips on.
        bool wasChecked = true;
        // Opened from the menu, the tip shows its box cleared. Clicking the box turns showTips on,
        // and after the window closes the settings file holds Show Tips=Yes.
        whenModalOpens<ui::TTipOfDay>([&](ui::TTipOfDay& tip) {
            auto* showTips = control<QCheckBox>(tip, "ShowTips");
            wasChecked = showTips->isChecked();
            showTips->click();
            control<QPushButton>(tip, "CloseButton")->click();
        });
        control<QAction>(window, "MenuTips")->trigger();
        QVERIFY(!wasChecked);
        QVERIFY(window.database().settings.showTips);
        window.close();
    }
    QCOMPARE(iniValue(readText(fixture_->folders.globalIni()), "Misc", "Show Tips"),
             QByteArray("Yes"));
}

void MainWinPresentationTest::oneTipAtStartWhenSwitchedOn() {
    writeGlobal("Show Tips=Yes\n");
    app::TMain window({});
    window.show();
    // QTRY waits because the tip appears after start-up. Exactly one appears, and it is visible,
    // modal and has its box checked.
    QTRY_COMPARE(window.findChildren<ui::TTipOfDay*>().size(), 1);
    QPointer<ui::TTipOfDay> tip = window.findChild<ui::TTipOfDay*>();
    QTRY_VERIFY(tip->isVisible());
    QVERIFY(tip->isModal());
    QVERIFY(control<QCheckBox>(*tip, "ShowTips")->isChecked());

    // Closing it frees it; returning to the main window brings no second tip.
    control<QPushButton>(*tip, "CloseButton")->click();
    // Closing the tip destroys it, which nulls the QPointer. Activating the main window again and
    // processing events must not open a second tip.
    QTRY_VERIFY(tip.isNull());
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QCoreApplication::processEvents();
    QCOMPARE(window.findChildren<ui::TTipOfDay*>().size(), 0);
}

PNHOLD_MAIN_WINDOW_TEST_MAIN(MainWinPresentationTest)
#include "MainWinPresentationTest.moc"
