// Finding in the running program: a search through the search window with its count and
// "SEARCH ON", ending it, the window's working copy that leaves the search in force alone, its
// levels and comparisons, and Locate with "Locate &Next".

#include "MainWinTestSupport.h"

#include "find/Search1.h"
#include "platform/forms/EditMask.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>

using namespace testing_support;

namespace {

// Field numbers counted from 1, as the search cells' names use them; the table calls and the grid
// rows take the number less one.
constexpr int Brand = 2, Cost = 11, Category = 12;

const QString InvalidMessage = "Invalid search criteria entered.  Please correct.";
// Shown, with the title Notice, when no item passes the search; the window then clears its
// criteria and stays open.
const QString NoMatchesMessage = "No valid matches found.  Search criteria will be cleared.";
const QString TooManyMessage =
    "More than 75 search items have been entered.  This exceeds the maximum allowable.  Search "
    "criteria will be cleared.";

// One test record: the item, its brand and category, and its cost.
struct Row {
    const char* item;
    const char* brand;
    const char* category;
    double cost;
};

// In record order; the default sort by category shows radio, amp, desk, lamp, tv.
const std::vector<Row> Rows = {{"tv", "Sony", "TV", 1000},
                               {"radio", "SOLO", "Audio", 10},
                               {"amp", "Alsop", "Audio", 0},
                               {"lamp", "sony", "Light", 5},
                               {"desk", "Ikea", "Furniture", 250}};

void makeFindingTable(const QString& path) {
    // The table is created with the item fields, so the search and locate windows see every field;
    // fields left unset stay empty.
    dbase::Table::create(path.toStdString(), itemFields());
    dbase::Table table;
    table.setDatabaseName(QFileInfo(path).path().toStdString());
    table.setTableName(QFileInfo(path).fileName().toStdString());
    table.open();
    for (const Row& row : Rows) {
        table.insert();
        table.setFieldText(0, row.item);
        // The setters take field indexes counted from 0, hence the minus one on the 1-based
        // constants.
        table.setFieldText(Brand - 1, row.brand);
        table.setFieldText(Category - 1, row.category);
        table.setFieldNumber(Cost - 1, row.cost);
        table.post();
    }
    // The table is closed before the main window opens the same file.
    table.close();
}

// Runs act on the modal dialog of class T once its loop runs; a dialog act leaves open is
// closed, so a failing check cannot hang the program.
template <class T> void whenOpen(const std::function<void(T&)>& act) {
    // Queued before the call that opens the dialog, since that call blocks in its modal loop. It
    // waits up to 5000 ms for a dialog of class T and then runs act; if none shows, act is
    // skipped.
    QTimer::singleShot(0, [act] {
        const auto modal = [] { return qobject_cast<T*>(QApplication::activeModalWidget()); };
        if (!QTest::qWaitFor([&] { return modal() != nullptr; }, 5000))
            return;
        // A guarded pointer becomes null if the dialog is destroyed during act, so the closing
        // check never uses a deleted dialog.
        QPointer<T> dialog = modal();
        act(*dialog);
        if (dialog != nullptr && dialog->isVisible())
            dialog->reject();
    });
}

forms::MaskEdit* cell(const QWidget& search, int field) {
    // Each criterion cell is named after its field number, so Brand's cell is Criterion2.
    return control<forms::MaskEdit>(search, "Criterion" + QByteArray::number(field));
}

void click(const QWidget& window, const char* button) {
    control<QPushButton>(window, button)->click();
}

QString heading(const QWidget& search) {
    // The third column's heading carries the current level, as in "(Level 1)".
    return control<QTableWidget>(search, "SearchGrid")->horizontalHeaderItem(2)->text();
}

QString currentItem(app::TMain& window) {
    dbase::Table& table = window.database().MyTable;
    // Field 0 is Item, so this gives the item of the table's current record, which follows the
    // viewer's current row.
    return QString::fromStdString(table.fieldText(0));
}

} // namespace

class MainWinFindingTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void searchNarrowsTheViewerUntilItEnds();
    void theWorkingCopyLeavesTheSearchInForce();
    void aSearchNothingPassesEndsTheSearchAndStays();
    void levelsUpToTenAndAnEmptyOkRunsThemSaved();
    void aComparisonChosenKeepsTheTypedValue();
    void warrantyExpiringShowsTheCount();
    void locateFirstAndNext();
    void locateNextBeforeAnyLocateOpensTheDialog();

private:
    std::unique_ptr<app::TMain> start();
    // Queues act for the search window, then triggers the menu that opens it; the other order
    // would block in the modal loop before act was queued.
    void search(app::TMain& window, const std::function<void(find::TMySearch&)>& act);
    QString count(const app::TMain& window) const {
        return control<QLabel>(window, "CountLabel")->text();
    }
    bool searchShown(const app::TMain& window) const {
        return control<QLabel>(window, "SearchOnLabel")->isVisible();
    }

    std::unique_ptr<MainWindowFixture> fixture_;
};

void MainWinFindingTest::init() {
    fixture_ = std::make_unique<MainWindowFixture>();
    makeFindingTable(fixture_->folders.inData("HOME.DBF"));
}

void MainWinFindingTest::cleanup() {
    fixture_.reset();
}

std::unique_ptr<app::TMain> MainWinFindingTest::start() {
    writeText(fixture_->folders.globalIni(), "[Misc]\nShow Tips=No\nLast Database=" +
                                                 fixture_->folders.inData("HOME.DBF").toUtf8() +
                                                 "\n");
    auto window = std::make_unique<app::TMain>(QStringList{});
    // The main window owns the search window, as the program block's order of destruction does.
    window->setLongLivedWindows(nullptr, nullptr,
                                new find::TMySearch(window.get(), window->database()), nullptr);
    window->show();
    // Startup messages are cleared, so the tests see only their own.
    fixture_->messages.messages.clear();
    return window;
}

void MainWinFindingTest::search(app::TMain& window,
                                const std::function<void(find::TMySearch&)>& act) {
    whenOpen<find::TMySearch>(act);
    control<QAction>(window, "MenuSearch")->trigger();
}

void MainWinFindingTest::searchNarrowsTheViewerUntilItEnds() {
    auto window = start();
    QCOMPARE(count(*window), QString("5"));
    QVERIFY(!searchShown(*window));
    search(*window, [](find::TMySearch& search) {
        QCOMPARE(search.windowTitle(), QString("Search"));
        QCOMPARE(heading(search), QString(" SEARCH CRITERIA    (Level 1)"));
        // The contains match ignores case: sony passes Sony (tv) and sony (lamp) but not SOLO, so
        // 2 of the 5 remain.
        QTest::keyClicks(cell(search, Brand), "sony");
        click(search, "OkButton");
        QVERIFY(!search.isVisible());
    });
    QVERIFY(fixture_->messages.messages.empty());
    QCOMPARE(count(*window), QString("2"));
    QVERIFY(searchShown(*window));
    // The tooltip states the search in force, with the typed value in capitals.
    QCOMPARE(control<QLabel>(*window, "SearchOnLabel")->toolTip(), QString("Brand contains SONY"));
    QVERIFY(control<QPushButton>(*window, "EndSearchButton")->isEnabled());

    // Ending the search restores all five items, hides the label and disables the menu entry.
    click(*window, "EndSearchButton");
    QCOMPARE(count(*window), QString("5"));
    QVERIFY(!searchShown(*window));
    QVERIFY(!control<QAction>(*window, "MenuEndSearch")->isEnabled());
}

// Opening the window, an invalid level, "&Clear Search" and a refused 76th item all work on
// the window's own copy: the search in force and its count stay.
void MainWinFindingTest::theWorkingCopyLeavesTheSearchInForce() {
    auto window = start();
    search(*window, [](find::TMySearch& search) {
        QTest::keyClicks(cell(search, Brand), "sony");
        click(search, "OkButton");
    });
    search(*window, [this, &window](find::TMySearch& search) {
        // The reopened window starts from an empty copy, while the sony search and its count stay
        // in force.
        QCOMPARE(cell(search, Brand)->text(), QString());
        QCOMPARE(count(*window), QString("2"));
        // Not a valid number for Cost: the refusal keeps the text and returns focus to the cell.
        cell(search, Cost)->setText("= abc");
        click(search, "OkButton");
        QCOMPARE(fixture_->messages.texts(), QStringList{InvalidMessage});
        QCOMPARE(cell(search, Cost)->text(), QString("= abc"));
        QVERIFY(cell(search, Cost)->hasFocus());
        click(search, "ClearButton");
        // Clearing leaves the cell with only the default comparison from its mask.
        QCOMPARE(cell(search, Cost)->maskedText().trimmed(), QString("="));
        // 22 items a level: the fourth level holds the 76th.
        for (int level = 1; level <= 4; ++level) {
            // Each level gets a value in every field, of a form valid for its kind, so each More
            // adds 22 items: four levels give 88, past the limit of 75.
            for (int field = 1; field <= model::ItemFieldCount; ++field) {
                const find::SearchKind kind = find::searchKind(field);
                cell(search, field)
                    ->setText(kind == find::SearchKind::Text     ? "x"
                              : kind == find::SearchKind::Number ? "= 1"
                                                                 : "= 01/01/2000");
            }
            click(search, "MoreButton");
        }
        QCOMPARE(fixture_->messages.texts().last(), TooManyMessage);
        // The refusal clears the working copy back to an empty level 1.
        QCOMPARE(heading(search), QString(" SEARCH CRITERIA    (Level 1)"));
        QCOMPARE(cell(search, 1)->text(), QString());
        click(search, "ExitButton");
    });
    // Both refusals in this test, the invalid criteria and the 76th item, use the title Error.
    QCOMPARE(fixture_->messages.titles(), (QStringList{"Error", "Error"}));
    QCOMPARE(count(*window), QString("2"));
    QVERIFY(searchShown(*window));
    QCOMPARE(control<QLabel>(*window, "SearchOnLabel")->toolTip(), QString("Brand contains SONY"));
}

void MainWinFindingTest::aSearchNothingPassesEndsTheSearchAndStays() {
    auto window = start();
    search(*window, [](find::TMySearch& search) {
        QTest::keyClicks(cell(search, Brand), "sony");
        click(search, "OkButton");
    });
    search(*window, [this, &window](find::TMySearch& search) {
        // Two levels, zzz in Brand and none in Category, that no record passes.
        QTest::keyClicks(cell(search, Brand), "zzz");
        click(search, "MoreButton");
        QTest::keyClicks(cell(search, Category), "none");
        click(search, "OkButton");
        QCOMPARE(fixture_->messages.texts(), QStringList{NoMatchesMessage});
        QCOMPARE(fixture_->messages.titles(), QStringList{"Notice"});
        QVERIFY(search.isVisible());
        QCOMPARE(heading(search), QString(" SEARCH CRITERIA    (Level 1)"));
        QCOMPARE(cell(search, Category)->text(), QString());
        // Besides clearing the window's criteria, a search that passes nothing ends the sony
        // search already in force.
        QVERIFY(!searchShown(*window));
    });
    QCOMPARE(count(*window), QString("5"));
}

void MainWinFindingTest::levelsUpToTenAndAnEmptyOkRunsThemSaved() {
    auto window = start();
    search(*window, [this](find::TMySearch& search) {
        // More with nothing typed is refused, and the window stays at level 1.
        click(search, "MoreButton");
        QCOMPARE(fixture_->messages.texts(), QStringList{"No search criteria entered."});
        QCOMPARE(heading(search), QString(" SEARCH CRITERIA    (Level 1)"));
        fixture_->messages.messages.clear();
        QTest::keyClicks(cell(search, Brand), "sony");
        click(search, "MoreButton");
        // Eight more levels of light, from level 2 to level 9; each More moves on, ending at an
        // empty level 10, where More is disabled.
        for (int level = 2; level < 10; ++level) {
            QTest::keyClicks(cell(search, Category), "light");
            click(search, "MoreButton");
        }
        QCOMPARE(heading(search), QString(" SEARCH CRITERIA    (Level 10)"));
        QVERIFY(!control<QPushButton>(search, "MoreButton")->isEnabled());
        // Ok on the empty tenth level runs the nine saved levels: sony (tv, lamp) or light (lamp)
        // gives 2 items.
        click(search, "OkButton");
        QVERIFY(!control<QPushButton>(search, "MoreButton")->isEnabled());
        QVERIFY(!search.isVisible());
    });
    QVERIFY(fixture_->messages.messages.empty());
    QCOMPARE(count(*window), QString("2"));
    // Nine levels are joined by eight "\nor " in the tooltip.
    QCOMPARE(control<QLabel>(*window, "SearchOnLabel")->toolTip().count("\nor "), 8);
}

void MainWinFindingTest::aComparisonChosenKeepsTheTypedValue() {
    auto window = start();
    search(*window, [](find::TMySearch& search) {
        QTest::keyClicks(cell(search, Cost), "5");
        // A number cell starts with "=", so typing 5 reads "= 5".
        QCOMPARE(cell(search, Cost)->maskedText().trimmed(), QString("= 5"));
        whenOpen<QDialog>([](QDialog& pick) {
            QCOMPARE(pick.windowTitle(), QString("Search Options"));
            QCOMPARE(control<QLabel>(pick, "FieldNameLabel")->text(), QString("Cost"));
            auto* list = control<QListWidget>(pick, "ListBox1");
            QCOMPARE(list->count(), 4);
            // The options list offers four comparisons with the first current; choosing the fourth
            // gives the range form.
            QCOMPARE(list->currentRow(), 0);
            list->setCurrentRow(3);
            click(pick, "OkButton");
        });
        auto* grid = control<QTableWidget>(search, "SearchGrid");
        // Clicks the centre of column 1 in Cost's row, which opens the options dialog queued
        // above.
        const QRect button = grid->visualRect(grid->model()->index(Cost - 1, 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, button.center());
        // The chosen comparison keeps the typed 5 and adds an empty upper bound, padded to the
        // cell's mask.
        QCOMPARE(cell(search, Cost)->maskedText(), QString("> 5         AND <          "));
        cell(search, Cost)->setText(QString("> %1 AND < %2").arg("1", -9).arg("11", -9));
        click(search, "OkButton");
    });
    QCOMPARE(count(*window), QString("2")); // 5 and 10; the bounds 1 and 11 excluded
    QCOMPARE(control<QLabel>(*window, "SearchOnLabel")->toolTip(),
             QString("Cost > 1 and Cost < 11"));
}

void MainWinFindingTest::warrantyExpiringShowsTheCount() {
    {
        dbase::Table table;
        table.setDatabaseName(fixture_->folders.data().toStdString());
        table.setTableName("HOME.DBF");
        table.open();
        table.first();
        table.edit();
        // Sets the first record's (tv) warranty date to 30 days from today; the block closes the
        // table before the window opens it.
        const QDate soon = QDate::currentDate().addDays(30);
        table.setFieldDate(model::FieldWarDate - 1,
                           dbase::Date{soon.year(), soon.month(), soon.day()});
        table.post();
        table.close();
    }
    auto window = start();
    // The button runs its search at once; only the tv passes, and the label shows the search as
    // on.
    search(*window, [](find::TMySearch& search) { click(search, "WarrantyExpiringButton"); });
    QCOMPARE(count(*window), QString("1"));
    QVERIFY(searchShown(*window));
}

void MainWinFindingTest::locateFirstAndNext() {
    auto window = start();
    // In category order radio comes first, so it starts as the current item.
    QCOMPARE(currentItem(*window), QString("radio"));
    whenOpen<QDialog>([](QDialog& dialog) {
        QCOMPARE(dialog.windowTitle(), QString("Locate Field Value"));
        auto* fields = control<QComboBox>(dialog, "FieldNameComboBox");
        QCOMPARE(fields->count(), 22);
        QCOMPARE(fields->itemText(0), QString("Brand"));
        // The field list holds 22 fields, starting with Brand, and none is selected; a partial
        // match at the start is the default.
        QCOMPARE(fields->currentIndex(), -1);
        QVERIFY(control<QRadioButton>(dialog, "PartialMatchStartBtn")->isChecked());
        QVERIFY(control<QPushButton>(dialog, "NextButton")->isDefault());
        fields->setCurrentIndex(0);
        control<QLineEdit>(dialog, "SearchValue")->setText("so");
        // Next starts after the current item and ignores case: in category order radio, amp, desk,
        // lamp, tv, the first brand after radio that starts with so is lamp's sony.
        click(dialog, "NextButton");
    });
    control<QAction>(*window, "MenuFind")->trigger();
    QCOMPARE(currentItem(*window), QString("lamp"));
    control<QAction>(*window, "MenuFindNext")->trigger();
    // Next from lamp finds the tv's Sony; one more Next finds nothing and stays on tv with an
    // Information message.
    QCOMPARE(currentItem(*window), QString("tv"));
    QVERIFY(fixture_->messages.messages.empty());
    control<QAction>(*window, "MenuFindNext")->trigger();
    QCOMPARE(fixture_->messages.texts(), QStringList{"No more matches found"});
    QCOMPARE(fixture_->messages.titles(), QStringList{"Information"});
    QCOMPARE(currentItem(*window), QString("tv"));

    // "Fi&rst" tests the first item itself; the field and value come back as they were left.
    whenOpen<QDialog>([](QDialog& dialog) {
        QCOMPARE(control<QComboBox>(dialog, "FieldNameComboBox")->currentText(), QString("Brand"));
        QCOMPARE(control<QLineEdit>(dialog, "SearchValue")->text(), QString("so"));
        // First tests from the first item itself, so radio's SOLO matches.
        click(dialog, "FirstButton");
    });
    control<QAction>(*window, "MenuFind")->trigger();
    QCOMPARE(currentItem(*window), QString("radio"));
}

void MainWinFindingTest::locateNextBeforeAnyLocateOpensTheDialog() {
    auto window = start();
    whenOpen<QDialog>([this](QDialog& dialog) {
        QVERIFY(control<QPushButton>(dialog, "NextButton")->isDefault());
        auto* fields = control<QComboBox>(dialog, "FieldNameComboBox");
        fields->setCurrentIndex(fields->findText("Item"));
        control<QRadioButton>(dialog, "ExactMatchBtn")->setChecked(true);
        control<QLineEdit>(dialog, "SearchValue")->setText("nothing");
        // An exact search for nothing fails with a message and leaves the dialog open for another
        // try.
        click(dialog, "FirstButton");
        QCOMPARE(fixture_->messages.texts(), QStringList{"No matches found"});
        QVERIFY(dialog.isVisible());
        control<QLineEdit>(dialog, "SearchValue")->setText("desk");
        // BitBtn1 closes the dialog without moving, so radio stays current; the value typed, desk,
        // is still kept.
        click(dialog, "BitBtn1");
    });
    // With no Locate run yet, Locate Next opens the dialog, queued above, instead of searching.
    control<QAction>(*window, "MenuFindNext")->trigger();
    QCOMPARE(currentItem(*window), QString("radio"));
    // The value typed before cancelling is the one "Locate &Next" repeats.
    control<QAction>(*window, "MenuFindNext")->trigger();
    // The exact match on Item for desk is repeated without the dialog and moves to desk.
    QCOMPARE(currentItem(*window), QString("desk"));
}

PNHOLD_MAIN_WINDOW_TEST_MAIN(MainWinFindingTest)
#include "MainWinFindingTest.moc"
