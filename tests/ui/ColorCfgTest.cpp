// The colour configuration window: its samples, the colour buttons through the colour dialog,
// the predefined combinations, and what "&Ok" and "&Cancel" leave in the colour sets.

#include "ui/ColorCfg.h"
#include "model/OpenDatabase.h"
#include "platform/forms/ColorDialog.h"
#include "support/GuiTestMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <deque>
#include <optional>
#include <vector>

namespace {

// Looks up a child control by its object name. qFatal stops the whole run when it is missing, so a
// renamed control fails loudly rather than through a null pointer.
template <class T> T* control(const QObject& window, const char* name) {
    T* found = window.findChild<T*>(name);
    if (found == nullptr)
        qFatal("The window has no control named %s", name);
    return found;
}

// Builds the QColor that the palettes are compared against.
QColor rgb(int red, int green, int blue) {
    return {red, green, blue};
}

// Packs a colour the way the colour sets store it, with red in the low byte. For example,
// number(1, 2, 3) = 1 + 512 + 196608 = 197121.
std::int32_t number(int red, int green, int blue) {
    return red + 256 * green + 65536 * blue;
}

// Picks a combination by its text in the "ColorSets" list and emits activated() by hand, because
// setCurrentIndex() alone never emits activated(). The blank combination is item 0, whose text is
// empty, so "" finds index 0. If QVERIFY fails, it returns only from this helper, and the calling
// test goes on.
void choose(ui::TColorConfig& window, const QString& combination) {
    auto* sets = control<QComboBox>(window, "ColorSets");
    const int entry = sets->findText(combination);
    QVERIFY(entry >= 0 || combination.isEmpty());
    sets->setCurrentIndex(entry);
    emit sets->activated(entry);
}

// Labels draw their text in the WindowText role, so this is the colour a caption shows.
QColor textOf(const QWidget* widget) {
    return widget->palette().color(QPalette::WindowText);
}

} // namespace

// Each slot builds its own TColorConfig over a fresh OpenDatabase. The colour dialog is replaced
// by a handler that records each request and answers from a queue.
class ColorCfgTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void showsItsControlsAndTheGroupsSet();
    void desertSunsetOnTheConfigureGroupChangesOnlyThatGroup();
    void allGroupsStartFromTheMainSetAndTakeTheSameSet();
    void cancelChangesNothing();
    void blankCombinationLeavesEveryColour();
    void colourButtonsAskWithTheWorkingColourAndRepaint_data();
    void colourButtonsAskWithTheWorkingColourAndRepaint();
    void cancelInTheColourDialogChangesNothing();
    void isPlacedAsATallWindow();

private:
    // Made again before every test, so a colour written by "&Ok" never reaches the next test.
    std::unique_ptr<model::OpenDatabase> database_;
    // Every request the window made of the colour dialog, in order, including the colour it opened
    // with.
    std::vector<forms::ColorDialogRequest> requests_;
    // One answer is popped per request. An empty optional, or an empty queue, answers as Cancel
    // would.
    std::deque<std::optional<QColor>> answers_;
};

// Runs before each test. The 640x480 screen gives placement known sizes to work from.
void ColorCfgTest::init() {
    database_ = std::make_unique<model::OpenDatabase>();
    database_->program.screenWidth = 640;
    database_->program.screenHeight = 480;
    // The handler captures this fixture and reads its queue. cleanup() removes it, so no later
    // test can reach a stale queue.
    forms::setColorDialogHandler([this](const forms::ColorDialogRequest& request) {
        requests_.push_back(request);
        std::optional<QColor> answer;
        // With nothing queued, the handler returns an empty optional, which the window treats as
        // Cancel.
        if (!answers_.empty()) {
            answer = answers_.front();
            answers_.pop_front();
        }
        return answer;
    });
}

// Clears the hook and both queues so that one test's answers never carry over into the next.
void ColorCfgTest::cleanup() {
    forms::setColorDialogHandler({});
    requests_.clear();
    answers_.clear();
    database_.reset();
}

// Group 3 is the search group. Its edit background is set to 197121 so the samples can be seen
// showing that group's set.
void ColorCfgTest::showsItsControlsAndTheGroupsSet() {
    database_->settings.colorSets[model::SearchColorSet].editBackground = number(1, 2, 3);
    ui::TColorConfig window(nullptr, *database_, 3);
    window.show();
    QCOMPARE(window.windowTitle(), QString("Color Configuration"));
    const std::vector<std::pair<const char*, const char*>> captions = {
        {"Label1", "Window"},
        {"Label2", "List Box"},
        {"Label3", "Predefined Color Combinations"},
        {"Label4", "Radio Button"},
        {"Label5", "Check Box"},
        {"Label6", "Edit Box"},
        {"Label7", "Combo Box"},
    };
    for (const auto& [name, caption] : captions)
        QCOMPARE(control<QLabel>(window, name)->text(), QString(caption));
    const std::vector<std::pair<const char*, const char*>> buttons = {
        {"MainBack", "Background"},      {"MajorTitles", "Major Titles"},
        {"MinorTitles", "Minor Titles"}, {"RadioText", "Text"},
        {"RadioBack", "Background"},     {"CheckText", "Text"},
        {"CheckBack", "Background"},     {"EditBoxText", "Text"},
        {"EditBoxBack", "Background"},   {"ComboText", "Text"},
        {"ComboBack", "Background"},     {"ListText", "Text"},
        {"ListBack", "Background"},      {"Ok", "&Ok"},
        {"Cancel", "&Cancel"},
    };
    for (const auto& [name, caption] : buttons)
        QCOMPARE(control<QPushButton>(window, name)->text(), QString(caption));
    QCOMPARE(control<QRadioButton>(window, "RadioButton")->text(), QString("Radio Button"));
    QCOMPARE(control<QCheckBox>(window, "CheckBox")->text(), QString("Check Box"));
    QCOMPARE(control<QLineEdit>(window, "EditBox")->text(), QString("Sample Text"));
    QCOMPARE(control<QComboBox>(window, "ComboBox")->currentText(), QString("ComboBox"));
    auto* list = control<QListWidget>(window, "ListBox");
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->item(1)->text(), QString("Sample Text"));
    auto* sets = control<QComboBox>(window, "ColorSets");
    // One blank entry followed by the twelve predefined combinations, in the same order that
    // ColorSetRulesTest lists them.
    QCOMPARE(sets->count(), 13);
    QCOMPARE(sets->itemText(0), QString());
    QCOMPARE(sets->itemText(8), QString("Christmas Season"));

    // The samples show the search group's set.
    QCOMPARE(control<QLineEdit>(window, "EditBox")->palette().color(QPalette::Base), rgb(1, 2, 3));
    // The window background is still the silver default, because only the edit background was
    // changed.
    QCOMPARE(window.palette().color(QPalette::Window), rgb(192, 192, 192));
}

void ColorCfgTest::desertSunsetOnTheConfigureGroupChangesOnlyThatGroup() {
    // Group 5 is the configure group. The other groups must keep their silver backgrounds after
    // "&Ok".
    ui::TColorConfig window(nullptr, *database_, 5);
    window.show();
    // Desert Sunset's main colour is 255/255/128, and its list background follows the edit
    // background of 255/255/0.
    choose(window, "Desert Sunset");
    QCOMPARE(window.palette().color(QPalette::Window), rgb(255, 255, 128));
    QCOMPARE(control<QListWidget>(window, "ListBox")->palette().color(QPalette::Base),
             rgb(255, 255, 0));
    // Accepting writes the working set back into the configure group only.
    QTest::mouseClick(control<QPushButton>(window, "Ok"), Qt::LeftButton);
    QCOMPARE(window.result(), int(QDialog::Accepted));

    const model::ColorSet& configure = database_->settings.colorSets[model::ConfigureColorSet];
    QCOMPARE(configure.mainBackground, number(255, 255, 128));
    QCOMPARE(configure.listBoxBackground, number(255, 255, 0));
    QCOMPARE(configure.listBoxText, 0);
    QCOMPARE(configure.radioBackground, number(255, 255, 128));
    for (int group :
         {model::MainColorSet, model::EditColorSet, model::SearchColorSet, model::ReportColorSet})
        QCOMPARE(database_->settings.colorSets[group].mainBackground, model::ColorSilver);
}

void ColorCfgTest::allGroupsStartFromTheMainSetAndTakeTheSameSet() {
    database_->settings.colorSets[model::MainColorSet].majorTitle = number(0, 0, 255);
    database_->settings.colorSets[model::EditColorSet].majorTitle = number(255, 0, 0);
    // With every group, the samples start from the main set, so Label1 shows blue rather than the
    // edit set's red.
    ui::TColorConfig window(nullptr, *database_, ui::AllColorGroups);
    window.show();
    QCOMPARE(textOf(control<QLabel>(window, "Label1")), rgb(0, 0, 255));
    // One answer for the one button click that follows.
    answers_ = {rgb(10, 20, 30)};
    control<QPushButton>(window, "EditBoxBack")->click();
    // "&Ok" copies the one working set into every group, so each set ends with main's title colour
    // and the newly chosen edit background.
    control<QPushButton>(window, "Ok")->click();
    for (const model::ColorSet& set : database_->settings.colorSets) {
        QCOMPARE(set.majorTitle, number(0, 0, 255));
        QCOMPARE(set.editBackground, number(10, 20, 30));
    }
}

void ColorCfgTest::cancelChangesNothing() {
    // A copy of every set, taken before the window exists.
    const auto before = database_->settings.colorSets;
    ui::TColorConfig window(nullptr, *database_, ui::AllColorGroups);
    window.show();
    choose(window, "Christmas Season");
    answers_ = {rgb(1, 1, 1)};
    control<QPushButton>(window, "MainBack")->click();
    // A combination and a colour button both changed the working set, but Cancel must leave every
    // stored set as it was.
    control<QPushButton>(window, "Cancel")->click();
    QCOMPARE(window.result(), int(QDialog::Rejected));
    for (std::size_t i = 0; i < before.size(); ++i)
        QCOMPARE(database_->settings.colorSets[i].mainBackground, before[i].mainBackground);
}

void ColorCfgTest::blankCombinationLeavesEveryColour() {
    ui::TColorConfig window(nullptr, *database_, 1);
    window.show();
    // The combo background comes from the dialog first, and then the blank combination is chosen.
    answers_ = {rgb(9, 8, 7)};
    control<QPushButton>(window, "ComboBack")->click();
    choose(window, "");
    // workingSet() is the set that has not been saved yet. The blank entry leaves both the chosen
    // colour and the silver default alone.
    QCOMPARE(window.workingSet().comboBackground, number(9, 8, 7));
    QCOMPARE(window.workingSet().mainBackground, model::ColorSilver);
}

// Each row names a colour button, the widget that shows its colour, and the palette role to read.
// "ColorConfig" is the window's own name.
void ColorCfgTest::colourButtonsAskWithTheWorkingColourAndRepaint_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("sample");
    QTest::addColumn<int>("role"); // the sample's palette role that shows the colour
    QTest::newRow("major titles") << "MajorTitles"
                                  << "Label7" << int(QPalette::WindowText);
    QTest::newRow("minor titles") << "MinorTitles"
                                  << "Label3" << int(QPalette::WindowText);
    QTest::newRow("window") << "MainBack"
                            << "ColorConfig" << int(QPalette::Window);
    QTest::newRow("radio text") << "RadioText"
                                << "RadioButton" << int(QPalette::WindowText);
    QTest::newRow("radio back") << "RadioBack"
                                << "RadioButton" << int(QPalette::Button);
    QTest::newRow("check text") << "CheckText"
                                << "CheckBox" << int(QPalette::WindowText);
    QTest::newRow("check back") << "CheckBack"
                                << "CheckBox" << int(QPalette::Button);
    QTest::newRow("edit text") << "EditBoxText"
                               << "EditBox" << int(QPalette::Text);
    QTest::newRow("edit back") << "EditBoxBack"
                               << "EditBox" << int(QPalette::Base);
    QTest::newRow("combo text") << "ComboText"
                                << "ComboBox" << int(QPalette::Text);
    // The combo background also colours the list of combinations itself, so that list is the
    // sample read here.
    QTest::newRow("combo back, the list of sets too") << "ComboBack"
                                                      << "ColorSets" << int(QPalette::Base);
    QTest::newRow("list text") << "ListText"
                               << "ListBox" << int(QPalette::Text);
    QTest::newRow("list back") << "ListBack"
                               << "ListBox" << int(QPalette::Base);
}

void ColorCfgTest::colourButtonsAskWithTheWorkingColourAndRepaint() {
    QFETCH(QString, button);
    QFETCH(QString, sample);
    QFETCH(int, role);
    ui::TColorConfig window(nullptr, *database_, 1);
    window.show();
    // A combination is chosen first, so the colour the dialog opens with comes from that
    // combination and not from the defaults.
    choose(window, "Ocean Blue");
    // findChild() searches only children, so the window itself has to be matched by its object
    // name.
    QWidget* shown =
        sample == window.objectName() ? &window : control<QWidget>(window, qPrintable(sample));
    const QColor before = shown->palette().color(static_cast<QPalette::ColorRole>(role));

    answers_ = {rgb(12, 34, 56)};
    control<QPushButton>(window, qPrintable(button))->click();
    QCOMPARE(requests_.size(), std::size_t(1));
    // The dialog must open with the sample's current colour, and the chosen colour must then be
    // repainted into the same role.
    QCOMPARE(requests_[0].initial, before);
    QCOMPARE(shown->palette().color(static_cast<QPalette::ColorRole>(role)), rgb(12, 34, 56));
}

void ColorCfgTest::cancelInTheColourDialogChangesNothing() {
    ui::TColorConfig window(nullptr, *database_, 1);
    window.show();
    const model::ColorSet before = window.workingSet();
    // Nothing is queued, so the handler returns no colour.
    control<QPushButton>(window, "EditBoxText")->click(); // no answer: Cancel
    QCOMPARE(requests_.size(), std::size_t(1));
    QCOMPARE(window.workingSet().editText, before.editText);
    // The edit text stays the default black, in the working set and on the sample alike.
    QCOMPARE(control<QLineEdit>(window, "EditBox")->palette().color(QPalette::Text), rgb(0, 0, 0));
}

void ColorCfgTest::isPlacedAsATallWindow() {
    // A 1.25 factor on an 800x600 screen, with the expected size taken as the window's scaled
    // size.
    database_->program.screenFactor = 1.25;
    database_->program.screenWidth = 800;
    database_->program.screenHeight = 600;
    ui::TColorConfig window(nullptr, *database_, 1);
    window.show();
    QCOMPARE(window.size(), QSize(620, 480));
    // Centred with its frame, then 10 pixels up.
    const QRect outer = window.frameGeometry();
    // The expected position is computed from the frame's size, so the border counts in the
    // centring. The 10-pixel lift matches the tall-window rule tested in PresentationTest.
    QCOMPARE(outer.topLeft(), QPoint((800 - outer.width()) / 2, (600 - outer.height()) / 2 - 10));
}

PNHOLD_GUI_TEST_MAIN(ColorCfgTest)
#include "ColorCfgTest.moc"
