// The viewer configuration in the main window: its tabs and grids, the widths, names, fields
// shown and order it stores, the duplicate-name refusal, "D&efaults", the grid options, fonts
// and colours the viewer takes, help per tab, damaged viewer settings, and editing in place.

#include "MainWinTestSupport.h"

#include "platform/forms/ColorDialog.h"
#include "platform/forms/DbGrid.h"
#include "platform/forms/FontDialog.h"
#include "platform/forms/HelpViewer.h"
#include "platform/forms/TableModel.h"
#include "ui/View1.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include <functional>

using namespace testing_support;

namespace {

// Indexes of four item fields. They serve as rows of the configuration grids, which list fields in
// field-number order, and as viewer columns while the fields stand in their default order. Cost
// and Warranty are only used as columns, so those tests rely on no stored order or hidden field
// moving them.
constexpr int Item = 0, Brand = 1, Cost = 10, Warranty = 13;

// Shared by two data rows: a field renamed to an existing name, and two names that only match
// after trimming.
const char* const RepeatedBrand =
    "Two field names have the same name \"Brand\".  Please change one.";

// The viewer's column titles, left to right.
QStringList titles(const app::TMain& window) {
    // Uses the header of the viewer's model, so hidden fields are absent and renamed fields show
    // their new name. A missing model ends the program through control.
    const auto* model = control<forms::TableModel>(window, "ViewerModel");
    QStringList shown;
    for (int column = 0; column < model->columnCount(); ++column)
        shown << model->headerData(column, Qt::Horizontal).toString();
    return shown;
}

// Finds the column by its shown title, so a caller must pass the renamed title when a field has
// been renamed. qFatal ends the program when no column matches, so the function never falls off
// its end.
const forms::GridColumn& viewerColumn(const app::TMain& window, const QString& title) {
    const auto* model = control<forms::TableModel>(window, "ViewerModel");
    for (const forms::GridColumn& column : model->columns())
        if (column.title == title)
            return column;
    qFatal("The viewer has no column %s", qPrintable(title));
}

// The display names of all item fields in field-number order. These are the titles expected when
// nothing is hidden, renamed or reordered.
QStringList defaultNames() {
    QStringList names;
    for (const model::ItemField& field : model::ItemFields)
        names << field.displayName;
    return names;
}

// Looks a grid up inside the configuration dialog rather than the main window; a missing name ends
// the program.
QTableWidget* grid(const ui::TViewConfig& config, const char* name) {
    return control<QTableWidget>(config, name);
}

// Sets the text on the existing item, so the cell must already hold one.
void setCell(QTableWidget* grid, int row, int column, const QString& text) {
    grid->item(row, column)->setText(text);
}

// E&xit is what applies and stores the settings. When two names clash it leaves the dialog open,
// as twoFieldsWithOneNameAreRefused checks.
void exitButton(ui::TViewConfig& config) {
    control<QPushButton>(config, "ExitButton")->click();
}

} // namespace

// Each test builds its own window and closes the viewer dialog through runViewer. The tests read
// results from three places: the viewer's model and grid, the reopened dialog, and HOME.INI after
// the window closes.
class MainWinViewerTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void showsTheSettingsOnSixTabs();
    // Rows pair a typed width with the width expected in the viewer, the dialog and the INI file.
    void widthsAreStoredAsTyped_data();
    void widthsAreStoredAsTyped();
    // Rows pair the names typed for fields 0 and 1 with the single error text expected.
    void twoFieldsWithOneNameAreRefused_data();
    void twoFieldsWithOneNameAreRefused();
    void aLongNameIsCutToTwenty();
    void hidingEveryFieldAndShowingThemAgain();
    void defaultsThenExitShowsFieldOrder();
    void upAndDownMoveAField();
    void optionsFontsAndColoursReachTheViewer();
    void storedColoursAreWindowsColourNumbers();
    void helpOpensTheKeywordOfTheTab();
    void damagedSettingsShowEveryFieldOnce();
    void editingInPlaceFollowsTheSetting_data();
    void editingInPlaceFollowsTheSetting();
    void cellsStoreWhatTheyShow();
    void aBadAmountKeepsTheCell();

private:
    // Starts a window on the table made in init, optionally with per-database settings in
    // HOME.INI; arguments go to the window unchanged.
    std::unique_ptr<app::TMain> start(const QByteArray& databaseSettings = {},
                                      const QStringList& arguments = {});
    // Runs "&Viewer" with act working on the configuration window, which closes with "E&xit"
    // unless act closed it (a window left open is closed, so no test hangs).
    void runViewer(app::TMain& window, const std::function<void(ui::TViewConfig&)>& act);
    // The per-database settings file that sits beside HOME.DBF. It is read back after
    // window->close(), which is when the tests expect it to have been written.
    QString iniPath() const { return fixture_->folders.inData("HOME.INI"); }

    // Held by pointer so that cleanup can destroy it between tests. Its members then unset their
    // message and file dialog handlers, and the temporary folder is dropped.
    std::unique_ptr<MainWindowFixture> fixture_;
    QString table_;
    // One answer is taken from the front for each colour dialog; an empty queue answers with no
    // colour.
    std::deque<std::optional<QColor>> colorAnswers_;
    // The same answer is given to every font dialog.
    std::optional<QFont> fontAnswer_;
    // The keyword of each help request, in the order the requests were made.
    QStringList helpKeywords_;
};

// The fixture comes first because table_ lives in its temporary data folder.
void MainWinViewerTest::init() {
    fixture_ = std::make_unique<MainWindowFixture>();
    table_ = fixture_->folders.inData("HOME.DBF");
    // Three records in file order: lamp is record 0, chair 1 and radio 2. The editing tests rely
    // on this order when they move to a record.
    makeItemTable(table_, {"lamp", "chair", "radio"});
    // Installed per test so the handler can read colorAnswers_ through this. cleanup removes it
    // again.
    forms::setColorDialogHandler([this](const forms::ColorDialogRequest&) {
        std::optional<QColor> answer;
        if (!colorAnswers_.empty()) {
            answer = colorAnswers_.front();
            colorAnswers_.pop_front();
        }
        return answer;
    });
    // Unlike colours, the font answer is not consumed, so it answers every font dialog of the
    // test.
    forms::setFontDialogHandler([this](const forms::FontDialogRequest&) { return fontAnswer_; });
    // The first argument is ignored; only the keyword is recorded.
    forms::setHelpHandler(
        [this](const QString&, const QString& keyword) { helpKeywords_ << keyword; });
}

// The three handlers capture this, so they are unset here together with their queued answers. This
// keeps the next test from receiving leftover answers.
void MainWinViewerTest::cleanup() {
    forms::setColorDialogHandler({});
    forms::setFontDialogHandler({});
    forms::setHelpHandler({});
    colorAnswers_.clear();
    fontAnswer_.reset();
    helpKeywords_.clear();
    // Reset last: the members go in reverse order (dialogs, messages, folders), so both handlers
    // are unset before the temporary folder is removed.
    fixture_.reset();
}

std::unique_ptr<app::TMain> MainWinViewerTest::start(const QByteArray& databaseSettings,
                                                     const QStringList& arguments) {
    // The global INI disables tips and names table_ as the last database. The tests expect the
    // window to open on the three records made in init.
    writeText(fixture_->folders.globalIni(),
              "[Misc]\nShow Tips=No\nLast Database=" + table_.toUtf8() + "\n");
    // Without settings no HOME.INI is written, so the window starts from its defaults.
    if (!databaseSettings.isEmpty())
        writeText(iniPath(), databaseSettings);
    auto window = std::make_unique<app::TMain>(arguments);
    window->show();
    // Messages shown while starting are dropped, so the tests' message checks see only what the
    // test itself caused.
    fixture_->messages.messages.clear();
    return window;
}

// The timer is queued before the click because the click runs the modal dialog in its own event
// loop. The zero-delay timer fires inside that loop.
void MainWinViewerTest::runViewer(app::TMain& window,
                                  const std::function<void(ui::TViewConfig&)>& act) {
    // act is captured by value, since the lambda runs after runViewer's caller has moved on into
    // the modal loop.
    QTimer::singleShot(0, [act] {
        const auto modal = [] {
            return qobject_cast<ui::TViewConfig*>(QApplication::activeModalWidget());
        };
        // Polls up to 5000 ms for the dialog. If none appears, act is skipped and the click is
        // left to return on its own.
        if (!QTest::qWaitFor([&] { return modal() != nullptr; }, 5000))
            return;
        // QPointer turns null if act closed and deleted the dialog, so the checks below never
        // touch a deleted object. A failing QCOMPARE inside act only returns from act, and the
        // dialog is still closed below.
        QPointer<ui::TViewConfig> config = modal();
        act(*config);
        // E&xit applies the settings. If the dialog stays open, as it does when names clash,
        // done(Rejected) forces the modal loop to end so the click returns.
        if (config != nullptr && config->isVisible())
            exitButton(*config);
        if (config != nullptr && config->isVisible())
            config->done(QDialog::Rejected);
    });
    control<QToolButton>(window, "ViewerSpeed")->click();
}

// Each stored setting (row lines off, Item renamed Thing, Brand width 22, Model hidden) is checked
// once in the dialog and once in the viewer.
void MainWinViewerTest::showsTheSettingsOnSixTabs() {
    const auto window = start("[Grid Options]\nRow Lines=No\n[Field Names]\nItem=Thing\n"
                              "[Field Width]\nBrand=22\n[Display Fields]\nModel=No\n");
    runViewer(*window, [](ui::TViewConfig& config) {
        QCOMPARE(config.windowTitle(), QString("Viewer Configuration"));
        const auto* tabs = control<QTabWidget>(config, "MyTabbedPage");
        QStringList captions;
        for (int tab = 0; tab < tabs->count(); ++tab)
            captions << tabs->tabText(tab);
        QCOMPARE(captions, QStringList({"&Title", "&Look and Feel", "Fields to &Show",
                                        "Field &Widths", "Field &Order", "Field &Names"}));
        QVERIFY(control<QCheckBox>(config, "ShowGridTitle")->isChecked());
        QVERIFY(!control<QCheckBox>(config, "RowLines")->isChecked());
        QVERIFY(control<QCheckBox>(config, "ColumnLines")->isChecked());
        QVERIFY(!control<QCheckBox>(config, "FieldEditing")->isChecked());
        QVERIFY(control<QRadioButton>(config, "TitleCenter")->isChecked());
        QCOMPARE(control<QLineEdit>(config, "TitleFont")->text(), QString("12pt Arial"));
        QCOMPARE(control<QLineEdit>(config, "GridFont")->text(), QString("10pt Arial"));

        const QTableWidget* show = grid(config, "FieldsToDisplay");
        QCOMPARE(show->horizontalHeaderItem(1)->text(), QString("DISPLAY IT"));
        QCOMPARE(show->item(0, 0)->text(), QString("Thing"));
        // Row 2 is Model, hidden by Display Fields.
        QCOMPARE(show->item(2, 1)->text(), QString("No"));
        QCOMPARE(grid(config, "FieldWidthGrid")->item(1, 1)->text(), QString("22"));
        // Column 0 of the name grid shows the table's own field name, while column 1, NAME TO USE,
        // holds the shown name.
        QCOMPARE(grid(config, "FieldNameGrid")->item(5, 0)->text(), QString("Descriptio"));
        QCOMPARE(grid(config, "FieldNameGrid")->horizontalHeaderItem(1)->text(),
                 QString("NAME TO USE"));
        QCOMPARE(grid(config, "FieldOrderGrid")->item(21, 0)->text(), QString("User Defined 4"));
        // One row per item field, 22 in all, with User Defined 4 last.
        QCOMPARE(grid(config, "FieldOrderGrid")->rowCount(), 22);
    });
    // After E&xit the viewer shows the new name and leaves the hidden Model column out.
    QCOMPARE(titles(*window).first(), QString("Thing"));
    QVERIFY(!titles(*window).contains("Model"));
    QVERIFY(fixture_->messages.messages.empty());
}

// Typed widths of 0, 300 or text fall back to 10, 255 is kept, and surrounding spaces are trimmed.
// Stored widths out of range are clamped instead, as damagedSettingsShowEveryFieldOnce shows.
void MainWinViewerTest::widthsAreStoredAsTyped_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("stored");
    QTest::newRow("0") << "0" << 10;
    QTest::newRow("300") << "300" << 10;
    QTest::newRow("abc") << "abc" << 10;
    QTest::newRow("255") << "255" << 255;
    QTest::newRow(" 12 ") << " 12 " << 12;
}

void MainWinViewerTest::widthsAreStoredAsTyped() {
    QFETCH(QString, typed);
    QFETCH(int, stored);
    const auto window = start();
    runViewer(*window, [&](ui::TViewConfig& config) {
        setCell(grid(config, "FieldWidthGrid"), Brand, 1, typed);
    });
    // The second runViewer checks that the dialog reopens with the stored width, not with the text
    // as it was typed.
    QCOMPARE(viewerColumn(*window, "Brand").width, stored);
    runViewer(*window, [&](ui::TViewConfig& config) {
        QCOMPARE(grid(config, "FieldWidthGrid")->item(Brand, 1)->text(), QString::number(stored));
    });
    window->close();
    // HOME.INI is written by the time close() returns, under the Field Width section.
    QCOMPARE(iniValue(readText(iniPath()), "Field Width", "Brand"), QByteArray::number(stored));
}

void MainWinViewerTest::twoFieldsWithOneNameAreRefused_data() {
    QTest::addColumn<QStringList>("typed"); // names of fields 1 and 2
    QTest::addColumn<QString>("message");
    // Names are trimmed and cut to 20 characters before comparing. "Purchase place of the item"
    // and "Purchase place of the shop" both become "Purchase place of th", and "" and "  " both
    // become "".
    QTest::newRow("field 1 renamed Brand")
        << QStringList{"Brand", "Brand"} << QString(RepeatedBrand);
    QTest::newRow("two empty names") << QStringList{"", "  "}
                                     << "Two field names have the same name \"\".  Please "
                                        "change one.";
    QTest::newRow("equal after the cut to 20")
        << QStringList{"Purchase place of the item", "Purchase place of the shop"}
        << "Two field names have the same name \"Purchase place of th\".  Please change one.";
    QTest::newRow("equal after trimming")
        << QStringList{" Brand", "Brand "} << QString(RepeatedBrand);
}

void MainWinViewerTest::twoFieldsWithOneNameAreRefused() {
    QFETCH(QStringList, typed);
    QFETCH(QString, message);
    const auto window = start();
    runViewer(*window, [&](ui::TViewConfig& config) {
        QTableWidget* names = grid(config, "FieldNameGrid");
        setCell(names, Item, 1, typed[0]);
        setCell(names, Brand, 1, typed[1]);
        // Leaves the Names tab first, so the check that the refusal returns to tab 5 shows
        // something.
        control<QTabWidget>(config, "MyTabbedPage")->setCurrentIndex(0);
        exitButton(config);
        QVERIFY(config.isVisible());
        QCOMPARE(fixture_->messages.texts(), QStringList{message});
        QCOMPARE(fixture_->messages.titles(), QStringList{"Error"});
        QCOMPARE(control<QTabWidget>(config, "MyTabbedPage")->currentIndex(), 5);
        // With distinct names in place, the E&xit that runViewer clicks after act closes the
        // dialog and applies them.
        setCell(names, Item, 1, "Thing");
        setCell(names, Brand, 1, "Make");
    });
    QCOMPARE(titles(*window).mid(0, 2), QStringList({"Thing", "Make"}));
}

void MainWinViewerTest::aLongNameIsCutToTwenty() {
    const auto window = start();
    runViewer(*window, [](ui::TViewConfig& config) {
        // 31 characters, of which the first 20 are "What the thing is, i".
        setCell(grid(config, "FieldNameGrid"), Item, 1, "What the thing is, in few words");
    });
    QCOMPARE(titles(*window).first(), QString("What the thing is, i"));
    window->close();
    QCOMPARE(iniValue(readText(iniPath()), "Field Names", "Item"),
             QByteArray("What the thing is, i"));
}

// The first pass hides all 22 fields and the second shows them all again.
void MainWinViewerTest::hidingEveryFieldAndShowingThemAgain() {
    // A stored order of its own: the fields come back in it.
    const auto window = start("[Field Order]\nItem=2\nBrand=1\n");
    const auto toggleAll = [](ui::TViewConfig& config) {
        QTableWidget* show = grid(config, "FieldsToDisplay");
        for (int row = 0; row < 22; ++row) {
            show->setCurrentCell(row, 1);
            // A double-click in the DISPLAY IT column toggles that row.
            emit show->cellDoubleClicked(row, 1);
        }
    };
    runViewer(*window, toggleAll);
    QCOMPARE(titles(*window), QStringList());
    // With every column hidden, the model still holds the table's three records.
    QCOMPARE(control<forms::TableModel>(*window, "ViewerModel")->rowCount(), 3);
    runViewer(*window, toggleAll);
    QStringList expected = defaultNames();
    // The fields come back in the stored order, Brand=1 before Item=2, so the first two defaults
    // swap places.
    expected.swapItemsAt(0, 1);
    QCOMPARE(titles(*window), expected);
}

void MainWinViewerTest::defaultsThenExitShowsFieldOrder() {
    // Stored positions 3, 1 and 2 give the order Brand, Type, Item. Model shows as Type because of
    // its stored name.
    const auto window =
        start("[Field Order]\nItem=3\nBrand=1\nModel=2\n[Field Names]\nModel=Type\n");
    QCOMPARE(titles(*window).mid(0, 3), QStringList({"Brand", "Type", "Item"}));
    // No leaves the order; Yes puts the fields in field-number order.
    fixture_->messages.answers = {forms::No};
    runViewer(*window, [](ui::TViewConfig& config) {
        control<QPushButton>(config, "OrderDefaults")->click();
    });
    QCOMPARE(titles(*window).mid(0, 3), QStringList({"Brand", "Type", "Item"}));
    fixture_->messages.answers = {forms::Yes};
    runViewer(*window, [](ui::TViewConfig& config) {
        control<QPushButton>(config, "OrderDefaults")->click();
    });
    QStringList expected = defaultNames();
    // Restoring the default order keeps the renamed title, so Model shows as Type at index 2.
    expected[2] = "Type";
    QCOMPARE(titles(*window), expected);
    QCOMPARE(
        fixture_->messages.texts(),
        QStringList(2, "This will set the order of fields to the program defaults.  Continue?"));
    QCOMPARE(fixture_->messages.titles(), QStringList(2, "Re-Order"));
}

void MainWinViewerTest::upAndDownMoveAField() {
    const auto window = start();
    runViewer(*window, [](ui::TViewConfig& config) {
        QTableWidget* order = grid(config, "FieldOrderGrid");
        // Model starts on row 2. Two clicks of OrderUp bring it to row 0, and the third changes
        // nothing.
        order->setCurrentCell(2, 0); // Model
        control<QPushButton>(config, "OrderUp")->click();
        control<QPushButton>(config, "OrderUp")->click();
        control<QPushButton>(config, "OrderUp")->click(); // at the top already
        QCOMPARE(order->currentRow(), 0);
        order->setCurrentCell(21, 0);
        control<QPushButton>(config, "OrderDown")->click(); // at the bottom already
        QCOMPARE(order->currentRow(), 21);
        // Moves row 21 up one place, so User Defined 4 and User Defined 3 trade places at the end.
        control<QPushButton>(config, "OrderUp")->click();
    });
    const QStringList shown = titles(*window);
    QCOMPARE(shown.mid(0, 3), QStringList({"Model", "Item", "Brand"}));
    QCOMPARE(shown.mid(20, 2), QStringList({"User Defined 4", "User Defined 3"}));
}

void MainWinViewerTest::optionsFontsAndColoursReachTheViewer() {
    const auto window = start();
    // Consumed in click order: blue for the title background (Button1), red for the cells
    // (NewColorBUtton).
    colorAnswers_ = {QColor(0, 0, 255), QColor(255, 0, 0)};
    QFont courier("Courier New");
    courier.setPointSize(14);
    courier.setBold(true);
    fontAnswer_ = courier;
    runViewer(*window, [](ui::TViewConfig& config) {
        // Each click flips its box. Titles were shown and editing was off before, so titles end
        // hidden and editing on. The row indicator ends off, which the check below expects.
        for (const char* box : {"ShowGridTitle", "RowIndicator", "FieldEditing"})
            control<QCheckBox>(config, box)->click();
        control<QRadioButton>(config, "TitleRight")->click();
        control<QPushButton>(config, "Button1")->click();        // title background
        control<QPushButton>(config, "NewColorBUtton")->click(); // cells
        control<QPushButton>(config, "NewFontButton")->click();
        QCOMPARE(control<QLineEdit>(config, "GridFont")->text(), QString("14pt Courier New"));
    });
    const auto* viewer = control<forms::DbGrid>(*window, "ViewerGrid");
    QVERIFY(!viewer->titlesVisible());
    QVERIFY(!viewer->rowIndicator());
    QVERIFY(viewer->fieldEditing());
    // Row lines were not touched, so they keep their default.
    QVERIFY(viewer->rowLines());
    QCOMPARE(viewer->palette().color(QPalette::Base), QColor(255, 0, 0));
    QCOMPARE(viewer->font().pointSize(), 14);
    QVERIFY(viewer->font().bold());
    QCOMPARE(control<forms::TableModel>(*window, "ViewerModel")
                 ->headerData(0, Qt::Horizontal, Qt::TextAlignmentRole)
                 .value<Qt::Alignment>(),
             Qt::AlignRight | Qt::AlignVCenter);
    window->close();
    const QByteArray ini = readText(iniPath());
    // Stored as Windows colour numbers, blue (0,0,255) as 16711680 and red (255,0,0) as 255, as in
    // storedColoursAreWindowsColourNumbers.
    QCOMPARE(iniValue(ini, "Grid Title", "Background Color"), QByteArray("16711680"));
    QCOMPARE(iniValue(ini, "Grid Options", "Cell Color"), QByteArray("255"));
    QCOMPARE(iniValue(ini, "Grid Title", "Alignment"), QByteArray("3"));
    QCOMPARE(iniValue(ini, "Grid Title", "Show Titles"), QByteArray("No"));
    QCOMPARE(iniValue(ini, "Grid Options", "Field Editing"), QByteArray("Yes"));
    QCOMPARE(iniValue(ini, "Grid Font", "Font Name"), QByteArray("Courier New"));
}

// Blue in the high byte: 255 is red, 16711680 blue.
void MainWinViewerTest::storedColoursAreWindowsColourNumbers() {
    // The stored numbers decode as follows: 255 is red (255,0,0); 65280 = 255×256 is green, which
    // goes to the grid's text; and 16711680 = 255×65536 is blue, which goes to the title
    // background.
    const auto window = start("[Grid Options]\nCell Color=255\n[Grid Title]\nBackground "
                              "Color=16711680\n[Grid Font]\nColor=65280\n");
    const auto* viewer = control<forms::DbGrid>(*window, "ViewerGrid");
    QCOMPARE(viewer->palette().color(QPalette::Base), QColor(255, 0, 0));
    QCOMPARE(viewer->palette().color(QPalette::Text), QColor(0, 255, 0));
    // The title background reaches the header through its style sheet rather than its palette.
    QVERIFY(viewer->horizontalHeader()->styleSheet().contains("#0000ff"));
    runViewer(*window, [](ui::TViewConfig& config) {
        QCOMPARE(control<QFrame>(config, "CellColorShape")->palette().color(QPalette::Window),
                 QColor(255, 0, 0));
        QCOMPARE(control<QFrame>(config, "TitleShape")->palette().color(QPalette::Window),
                 QColor(0, 0, 255));
    });
}

void MainWinViewerTest::helpOpensTheKeywordOfTheTab() {
    const auto window = start();
    runViewer(*window, [](ui::TViewConfig& config) {
        auto* tabs = control<QTabWidget>(config, "MyTabbedPage");
        // Every tab is visited in order, so the keywords must come out in tab order, one for each
        // help click.
        for (int tab = 0; tab < tabs->count(); ++tab) {
            tabs->setCurrentIndex(tab);
            control<QPushButton>(config, "HelpButton")->click();
        }
    });
    QCOMPARE(helpKeywords_,
             QStringList({"Viewer Configuration Title", "Viewer Configuration Look",
                          "Viewer Configuration Show", "Viewer Configuration Widths",
                          "Viewer Configuration Order", "Viewer Configuration Names"}));
}

// A "Field Order" that is no permutation and widths out of range, as a damaged or hand-edited
// file may hold them: every field shows once, in field-number order, and no column vanishes.
void MainWinViewerTest::damagedSettingsShowEveryFieldOnce() {
    // Two fields at position 5 are not a valid order, so the whole order is dropped. Widths are
    // clamped: 0 becomes 1 and 300 becomes 255.
    const auto window = start("[Field Order]\nItem=5\nBrand=5\n[Field Width]\nItem=0\nBrand=300\n");
    QCOMPARE(titles(*window), defaultNames());
    QCOMPARE(viewerColumn(*window, "Item").width, 1);
    QCOMPARE(viewerColumn(*window, "Brand").width, 255);
    runViewer(*window, [](ui::TViewConfig& config) {
        QCOMPARE(grid(config, "FieldOrderGrid")->item(0, 0)->text(), QString("Item"));
        QCOMPARE(grid(config, "FieldWidthGrid")->item(0, 1)->text(), QString("1"));
    });
    // Opening and leaving the dialog stores nothing that brings the damaged order back.
    QCOMPARE(titles(*window), defaultNames());
}

void MainWinViewerTest::editingInPlaceFollowsTheSetting_data() {
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("edits");
    QTest::newRow("on") << QByteArray("Yes") << QStringList() << true;
    QTest::newRow("off") << QByteArray("No") << QStringList() << false;
    // The /browse argument turns editing off even though the stored setting is Yes.
    QTest::newRow("browse mode") << QByteArray("Yes") << QStringList{"/browse"} << false;
}

void MainWinViewerTest::editingInPlaceFollowsTheSetting() {
    QFETCH(QByteArray, stored);
    QFETCH(QStringList, arguments);
    QFETCH(bool, edits);
    const auto window = start("[Grid Options]\nField Editing=" + stored + "\n", arguments);
    // Reapplies the viewer options before the checks. Editing also changes selection to single
    // cells and makes Warranty checkable.
    window->SetViewerOptions();
    const auto* viewer = control<forms::DbGrid>(*window, "ViewerGrid");
    const auto* model = control<forms::TableModel>(*window, "ViewerModel");
    QCOMPARE(viewer->fieldEditing(), edits);
    QCOMPARE(viewer->selectionBehavior(),
             edits ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
    QCOMPARE(bool(model->flags(model->index(0, Item)) & Qt::ItemIsEditable), edits);
    QCOMPARE(bool(model->flags(model->index(0, Warranty)) & Qt::ItemIsUserCheckable), edits);
}

void MainWinViewerTest::cellsStoreWhatTheyShow() {
    // Primary Sort=0 sets the sort for this test, and the rows are then taken to be the table's
    // records as the inline comments name them.
    const auto window = start("[Grid Options]\nField Editing=Yes\n[Sort Order]\nPrimary Sort=0\n");
    // Replaces the Brand list, so the cell editor for Brand offers exactly these two entries.
    window->database().lists.replace(model::DataList::Brand, {"Acme", "Zenith"});
    auto* viewer = control<forms::DbGrid>(*window, "ViewerGrid");
    auto* model = control<forms::TableModel>(*window, "ViewerModel");
    dbase::Table& table = window->database().MyTable;

    const QModelIndex warranty = model->index(1, Warranty); // chair
    viewer->setCurrentIndex(warranty);
    // Each Space flips the Warranty check of the chair record, first to Yes and then back to No,
    // in MyTable.
    QTest::keyClick(viewer->viewport(), Qt::Key_Space);
    QCOMPARE(table.fieldText(Warranty), std::string("Yes"));
    QTest::keyClick(viewer->viewport(), Qt::Key_Space);
    QCOMPARE(table.fieldText(Warranty), std::string("No"));

    const QModelIndex brand = model->index(1, Brand);
    viewer->setCurrentIndex(brand);
    viewer->edit(brand);
    auto* list = viewer->findChild<QComboBox*>("CellEditor");
    QVERIFY(list != nullptr);
    QCOMPARE(list->count(), 2);
    list->setCurrentIndex(1);
    // Commits the open editor, which puts the selected entry into the cell.
    QVERIFY(viewer->commitPendingEdit());
    QCOMPARE(model->index(1, Brand).data().toString(), QString("Zenith"));

    // A second, read-only table on the same file shows the edits were written to disk; moveTo(1)
    // is the chair record.
    dbase::Table other;
    other.setDatabaseName(fixture_->folders.data().toStdString());
    other.setTableName("HOME.DBF");
    other.setReadOnly(true);
    other.open();
    other.moveTo(1);
    QCOMPARE(other.fieldText(Brand), std::string("Zenith"));
    QCOMPARE(other.fieldText(Warranty), std::string("No"));
}

void MainWinViewerTest::aBadAmountKeepsTheCell() {
    const auto window = start("[Grid Options]\nField Editing=Yes\n[Sort Order]\nPrimary Sort=0\n");
    auto* viewer = control<forms::DbGrid>(*window, "ViewerGrid");
    auto* model = control<forms::TableModel>(*window, "ViewerModel");
    // Row 2 is the radio record, which has no cost yet.
    const QModelIndex cost = model->index(2, Cost); // radio
    viewer->setCurrentIndex(cost);
    viewer->edit(cost);
    auto* editor = viewer->findChild<QLineEdit*>("CellEditor");
    QVERIFY(editor != nullptr);
    QCOMPARE(editor->text(), QString()); // no amount yet
    editor->setText("12,5x");
    QTest::keyClick(editor, Qt::Key_Return);
    // Waits for the message, since the rejection may arrive through the event loop.
    QTRY_COMPARE(fixture_->messages.texts(),
                 QStringList{"Invalid cost specified.  Please correct."});
    QCOMPARE(viewer->currentIndex(), cost);
    // Runs pending deletions first, so finding the editor again shows it was kept, holding the
    // rejected text.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(viewer->findChild<QLineEdit*>("CellEditor")->text(), QString("12,5x"));

    viewer->findChild<QLineEdit*>("CellEditor")->setText("1,234.5");
    // A valid amount is accepted and shown with two decimals and its thousands separator.
    QVERIFY(viewer->commitPendingEdit());
    QCOMPARE(model->index(2, Cost).data().toString(), QString("1,234.50"));
}

// Runs the tests under the program's error-reporting application object.
PNHOLD_MAIN_WINDOW_TEST_MAIN(MainWinViewerTest)
#include "MainWinViewerTest.moc"
