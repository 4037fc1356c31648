// The sort order window in the main window: the levels chosen, the index made for them, the
// settings stored and the order the viewer shows; the in-use refusal, a failed change, a stored
// level outside 0 to 22, the field name table in the lists, and a missing tag at start-up.

#include "MainWinTestSupport.h"
#include "support/OtherRun.h"

#include "find/Sort1.h"
#include "platform/dbase/MdxFile.h"
#include "platform/forms/TableModel.h"
#include "support/PeerScripts.h"

#include <QComboBox>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <sys/wait.h>
#include <unistd.h>

using namespace testing_support;

namespace {

// Field positions in itemFields(). A list entry is its field position plus 1, because entry 0 is
// "<NONE>". For example, Item 0 is entry 1, PurchDate 9 is entry 10 and Cost 10 is entry 11.
constexpr int Item = 0, Brand = 1, PurchDate = 9, Cost = 10;

using Levels = std::array<int, 4>;

// Compared word for word with the message shown, double spaces included.
const QString InUseMessage =
    "Creating a new sort order requires exclusive use of the DBase File.  Make sure that the "
    "DBase File is not in use by another program  or that no other users are running the "
    "software or that no other copies of the software are in use.";
const QString NotImplementedMessage =
    "Error in implementing sort order.  New sort order not implemented.";

// One test record. Only the four fields named above are filled; the others keep the values
// insert() gives them.
struct Row {
    const char* item;
    const char* brand;
    const char* purchased; // YYYYMMDD or ""
    // Written with setFieldNumber, so it sorts as a number and not as text.
    double cost;
};

// In record order; each example below orders them differently.
const std::vector<Row> Rows = {
    {"pear", "Zeta", "20010301", 5}, {"Apple", "Alpha", "", 7}, {"apple", "Mid", "19990101", 3},
    {"fig", "Alpha", "20000615", 9}, {"Apple", "Beta", "", 1},
};

// Creates an empty item table, then opens it by folder and file name. It appends the rows of Rows
// in order, so record numbers 0 to 4 match their places in Rows.
void makeSortTable(const QString& path) {
    dbase::Table::create(path.toStdString(), itemFields());
    dbase::Table table;
    table.setDatabaseName(QFileInfo(path).path().toStdString());
    table.setTableName(QFileInfo(path).fileName().toStdString());
    table.open();
    for (const Row& row : Rows) {
        table.insert();
        table.setFieldText(Item, row.item);
        table.setFieldText(Brand, row.brand);
        table.setFieldText(PurchDate, row.purchased);
        table.setFieldNumber(Cost, row.cost);
        // post() stores each inserted record before the next insert starts.
        table.post();
    }
    table.close();
}

// "item/brand" of each row the viewer shows, top to bottom.
QStringList shownRows(const app::TMain& window) {
    const auto* model = control<forms::TableModel>(window, "ViewerModel");
    QStringList rows;
    for (int row = 0; row < model->rowCount(); ++row)
        rows << model->index(row, Item).data().toString() + "/" +
                    model->index(row, Brand).data().toString();
    return rows;
}

// Gives the expression of the named tag in the index file. The two texts in brackets tell a
// missing file from a missing tag when a comparison fails.
std::string tagExpression(const QString& indexPath, const std::string& tag = "NEWINDEX") {
    if (!QFile::exists(indexPath))
        return "(no index file)";
    for (const dbase::MdxTagInfo& info : dbase::readMdxDirectory(indexPath.toStdString()))
        if (info.name == tag)
            return info.expression;
    return "(none)";
}

// The list names are numbered from 1, so levels[0] goes to ComboBox1 and levels[3] to ComboBox4.
void choose(find::TMySortOrder& window, const Levels& levels) {
    for (int i = 0; i < 4; ++i)
        control<QComboBox>(window, "ComboBox" + QByteArray::number(i + 1))
            ->setCurrentIndex(levels[static_cast<std::size_t>(i)]);
}

using testsupport::OtherRun;

} // namespace

class MainWinSortOrderTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void chosenLevelsOrderTheViewer_data();
    void chosenLevelsOrderTheViewer();
    void noLevelGivesRecordOrderAndKeepsTheTag();
    void theCurrentItemStaysCurrent();
    void theIndexReadsInKeyOrderWithAPeer();
    void cancelChangesNothing();
    void listsShowTheFieldNameTable();
    void aStoredLevelOutsideTheFieldsReadsAsNone();
    void aTableInUseElsewhereIsRefused();
    void aFailedChangeBringsTheOldOrderBack();
    void aMissingTagIsMadeAtStartUp();
    void theMenuAndTheSpeedButtonOpenTheWindow();

private:
    // Points Last Database at table_ and can write the database's own settings first. It clears
    // the start-up messages, so each slot sees only the messages of its own steps.
    std::unique_ptr<app::TMain> start(const QByteArray& databaseSettings = {});
    QString iniPath() const { return fixture_->folders.inData("HOME.INI"); }
    QString indexPath() const { return fixture_->folders.inData("HOME.MDX"); }

    // Created anew by init() for each slot and dropped by cleanup(), so no folder or settings file
    // carries over between slots.
    std::unique_ptr<MainWindowFixture> fixture_;
    // Path of HOME.DBF in the fixture's data folder. init() writes the five rows there before each
    // slot.
    QString table_;
};

void MainWinSortOrderTest::init() {
    fixture_ = std::make_unique<MainWindowFixture>();
    table_ = fixture_->folders.inData("HOME.DBF");
    // Done before any start(), so each slot begins with the same five records in the same record
    // order.
    makeSortTable(table_);
}

void MainWinSortOrderTest::cleanup() {
    fixture_.reset();
}

std::unique_ptr<app::TMain> MainWinSortOrderTest::start(const QByteArray& databaseSettings) {
    // Show Tips=No keeps the tips window from opening at start.
    writeText(fixture_->folders.globalIni(),
              "[Misc]\nShow Tips=No\nLast Database=" + table_.toUtf8() + "\n");
    if (!databaseSettings.isEmpty())
        writeText(iniPath(), databaseSettings);
    auto window = std::make_unique<app::TMain>(QStringList{});
    window->show();
    fixture_->messages.messages.clear();
    return window;
}

// In the expressions, one chosen level makes a character part 80 wide, and two chosen levels make
// each part 40 wide.
void MainWinSortOrderTest::chosenLevelsOrderTheViewer_data() {
    QTest::addColumn<Levels>("levels");
    QTest::addColumn<QByteArray>("expression");
    QTest::addColumn<QStringList>("shown");
    // Upper makes the three "Apple" rows equal on Item, so Cost decides among them: Beta costs 1,
    // Mid 3 and Alpha 7. Then come fig and pear.
    QTest::newRow("item, then cost")
        << Levels{1, 11, 0, 0} << QByteArray("Upper(Left(Item,40))+STR(Cost,12,2)")
        << QStringList{"Apple/Beta", "apple/Mid", "Apple/Alpha", "fig/Alpha", "pear/Zeta"};
    // With Item alone, the three apples share one key and keep their record order: records 1, 2
    // and 4.
    QTest::newRow("letter case only: record order among equals")
        << Levels{1, 0, 0, 0} << QByteArray("Upper(Left(Item,80))")
        << QStringList{"Apple/Alpha", "apple/Mid", "Apple/Beta", "fig/Alpha", "pear/Zeta"};
    // Level 1 is none, so Brand alone decides. The Alpha rows (records 1 and 3) come first in
    // record order, then Beta, Mid and Zeta.
    QTest::newRow("only a secondary level: brand")
        << Levels{0, 2, 0, 0} << QByteArray("Upper(Left(Brand,80))")
        << QStringList{"Apple/Alpha", "fig/Alpha", "Apple/Beta", "apple/Mid", "pear/Zeta"};
    // DTOS of a blank date sorts before any date, so records 1 and 4 lead. Then come 19990101,
    // 20000615 and 20010301.
    QTest::newRow("blank purchase dates first")
        << Levels{10, 0, 0, 0} << QByteArray("DTOS(PurchDate)")
        << QStringList{"Apple/Alpha", "Apple/Beta", "apple/Mid", "fig/Alpha", "pear/Zeta"};
    QTest::newRow("the same field twice")
        << Levels{2, 2, 0, 0} << QByteArray("Upper(Left(Brand,40))+Upper(Left(Brand,40))")
        << QStringList{"Apple/Alpha", "fig/Alpha", "Apple/Beta", "apple/Mid", "pear/Zeta"};
}

void MainWinSortOrderTest::chosenLevelsOrderTheViewer() {
    QFETCH(Levels, levels);
    QFETCH(QByteArray, expression);
    QFETCH(QStringList, shown);
    const auto window = start();
    // Before the change, the index holds the tag for the default level 12, which is Category.
    QCOMPARE(tagExpression(indexPath()), std::string("Upper(Left(Category,80))"));
    {
        // The block destroys the dialog before the checks, so the results do not depend on it
        // staying alive.
        find::TMySortOrder sortOrder(window.get(), window->database());
        sortOrder.show();
        choose(sortOrder, levels);
        control<QPushButton>(sortOrder, "OkButton")->click();
        // On success, OK closes the window.
        QVERIFY(!sortOrder.isVisible());
    }
    QVERIFY(fixture_->messages.messages.empty());
    QCOMPARE(shownRows(*window), shown);
    QCOMPARE(window->database().sortExpression, expression.toStdString());
    QCOMPARE(tagExpression(indexPath()), expression.toStdString());
    // Stored at once, and open shared again.
    const QByteArray ini = readText(iniPath());
    QCOMPARE(iniValue(ini, "Sort Order", "Primary Sort"), QByteArray::number(levels[0]));
    QCOMPARE(iniValue(ini, "Sort Order", "Secondary Sort"), QByteArray::number(levels[1]));
    // After the index is rebuilt, the table is open again and not held exclusively, and DBaseInUse
    // reports it as in use by this window.
    QVERIFY(!window->database().MyTable.exclusive());
    QVERIFY(window->database().MyTable.isOpen());
    QVERIFY(model::DBaseInUse(table_.toStdString()));

    // The order survives closing and opening the program again.
    window->close();
    // A second window, started from the stored settings, must show the same order without building
    // the index again.
    const auto again = start();
    QCOMPARE(shownRows(*again), shown);
}

// With every level none, the viewer shows record order and the table uses no index. The old
// Category tag stays in the file, and all four levels are stored as 0.
void MainWinSortOrderTest::noLevelGivesRecordOrderAndKeepsTheTag() {
    const auto window = start();
    find::TMySortOrder sortOrder(window.get(), window->database());
    sortOrder.show();
    choose(sortOrder, {0, 0, 0, 0});
    control<QPushButton>(sortOrder, "OkButton")->click();
    QCOMPARE(shownRows(*window),
             QStringList({"pear/Zeta", "Apple/Alpha", "apple/Mid", "fig/Alpha", "Apple/Beta"}));
    QCOMPARE(window->database().MyTable.indexName(), std::string());
    QCOMPARE(tagExpression(indexPath()), std::string("Upper(Left(Category,80))"));
    const QByteArray ini = readText(iniPath());
    for (const char* key :
         {"Primary Sort", "Secondary Sort", "Third Level Sort", "Fourth Level Sort"})
        QCOMPARE(iniValue(ini, "Sort Order", key), QByteArray("0"));
}

void MainWinSortOrderTest::theCurrentItemStaysCurrent() {
    const auto window = start();
    forms::DataSource& source = window->database().MyDataSource;
    // Apple/Beta costs 1, the lowest, so sorting by Cost moves it from row 4 to row 0. The
    // bookmark shows that the same record stays current.
    source.moveTo(4); // the last item in record order: "Apple/Beta"
    const dbase::Table::Bookmark current = window->database().MyTable.bookmark();
    find::TMySortOrder sortOrder(window.get(), window->database());
    sortOrder.show();
    choose(sortOrder, {11, 0, 0, 0}); // by cost: it comes first
    control<QPushButton>(sortOrder, "OkButton")->click();
    QCOMPARE(window->database().MyTable.bookmark(), current);
    QCOMPARE(source.currentRow(), 0);
}

void MainWinSortOrderTest::theIndexReadsInKeyOrderWithAPeer() {
    // The command -e1 does nothing, so exit code 0 means only that both Perl modules load.
    if (QProcess::execute("perl", {"-MXBase", "-MXBase::Index", "-e1"}) != 0)
        QSKIP("Perl XBase is not installed");
    const auto window = start();
    {
        find::TMySortOrder sortOrder(window.get(), window->database());
        sortOrder.show();
        // PurchDate, Item, Cost and Brand mix date, character and numeric parts in one key.
        choose(sortOrder, {10, 1, 11, 2});
        control<QPushButton>(sortOrder, "OkButton")->click();
    }
    const QString script = fixture_->folders.inData("check.pl");
    writeText(script, testsupport::XBaseOrderCheckScript);
    QProcess peer;
    // The peer script gets the index, the tag name and the table, and reads the tag in key order
    // against the records.
    peer.start("perl", {"-MXBase", "-MXBase::Index", script, indexPath(), "NEWINDEX", table_});
    // Waits up to 60 seconds. A peer that never ends fails the test instead of blocking it.
    QVERIFY(peer.waitForFinished(60000));
    QCOMPARE(QString::fromUtf8(peer.readAllStandardOutput()),
             QString("tag NEWINDEX: 5 keys, table 5 records, problems 0\n"));
    QCOMPARE(peer.exitCode(), 0);
}

void MainWinSortOrderTest::cancelChangesNothing() {
    const auto window = start();
    find::TMySortOrder sortOrder(window.get(), window->database());
    sortOrder.show();
    choose(sortOrder, {1, 2, 3, 4});
    control<QPushButton>(sortOrder, "CancelButton")->click();
    QVERIFY(!sortOrder.isVisible());
    // The levels stay at the start values {12, 0, 0, 0}, and the tag stays on Category.
    QCOMPARE(window->database().settings.sortLevels, (std::array<std::int32_t, 4>{12, 0, 0, 0}));
    QCOMPARE(tagExpression(indexPath()), std::string("Upper(Left(Category,80))"));
}

void MainWinSortOrderTest::listsShowTheFieldNameTable() {
    // The field name table renames Category, and each list must show the new name at entry 12.
    const auto window = start("[Field Names]\nCategory=Kind of Thing\n");
    find::TMySortOrder sortOrder(window.get(), window->database());
    sortOrder.show();
    QCOMPARE(sortOrder.windowTitle(), QString("Sort Order"));
    for (int level = 1; level <= 4; ++level) {
        const auto* list = control<QComboBox>(sortOrder, "ComboBox" + QByteArray::number(level));
        // 23 entries: "<NONE>" plus the 22 fields, so the valid levels are 0 to 22.
        QCOMPARE(list->count(), 23);
        QCOMPARE(list->itemText(0), QString("<NONE>"));
        QCOMPARE(list->itemText(12), QString("Kind of Thing"));
        QCOMPARE(list->itemText(22), QString("User Defined 4"));
        QVERIFY(!list->isEditable());
    }
    // The lists start on the stored levels: 12 in the first, none in the others.
    QCOMPARE(control<QComboBox>(sortOrder, "ComboBox1")->currentIndex(), 12);
    QCOMPARE(control<QComboBox>(sortOrder, "ComboBox2")->currentIndex(), 0);
}

// A damaged or hand-edited settings file: the level reads as none, in the list and in the
// expression, whose character parts keep their whole width.
void MainWinSortOrderTest::aStoredLevelOutsideTheFieldsReadsAsNone() {
    // Level 30 is outside 0 to 22 and counts as none. Item is then the only level, so it keeps the
    // full width of 80.
    const auto window = start("[Sort Order]\nPrimary Sort=30\nSecondary Sort=1\n");
    QCOMPARE(window->database().sortExpression, std::string("Upper(Left(Item,80))"));
    find::TMySortOrder sortOrder(window.get(), window->database());
    sortOrder.show();
    QCOMPARE(control<QComboBox>(sortOrder, "ComboBox1")->currentIndex(), 0);
    QCOMPARE(control<QComboBox>(sortOrder, "ComboBox2")->currentIndex(), 1);
    // Clicking OK with the list on entry 0 stores 0 in place of the 30 that was read.
    control<QPushButton>(sortOrder, "OkButton")->click();
    QCOMPARE(iniValue(readText(iniPath()), "Sort Order", "Primary Sort"), QByteArray("0"));
}

void MainWinSortOrderTest::aTableInUseElsewhereIsRefused() {
    const auto window = start();
    // other lives until the end of this slot, so OK is clicked while the table is held by that
    // second run.
    const OtherRun other(table_);
    find::TMySortOrder sortOrder(window.get(), window->database());
    sortOrder.show();
    choose(sortOrder, {1, 0, 0, 0});
    control<QPushButton>(sortOrder, "OkButton")->click();
    QCOMPARE(fixture_->messages.texts(), QStringList{InUseMessage});
    QCOMPARE(fixture_->messages.titles(), QStringList{"Error"});
    // After the refusal, the window stays open, and the table, levels, tag and viewer are
    // unchanged.
    QVERIFY(sortOrder.isVisible());
    QVERIFY(window->database().MyTable.isOpen());
    QCOMPARE(window->database().settings.sortLevels[0], 12);
    QCOMPARE(tagExpression(indexPath()), std::string("Upper(Left(Category,80))"));
    QCOMPARE(shownRows(*window).size(), qsizetype(Rows.size()));
}

// The settings file cannot be written (its name is taken by a folder): the old levels come back
// with their own tag, so viewer, settings and index agree.
void MainWinSortOrderTest::aFailedChangeBringsTheOldOrderBack() {
    const auto window = start();
    const QStringList before = shownRows(*window);
    // A folder is made at the settings file's path, so writing the settings fails.
    QVERIFY(QDir().mkpath(iniPath()));
    find::TMySortOrder sortOrder(window.get(), window->database());
    sortOrder.show();
    choose(sortOrder, {1, 0, 0, 0});
    control<QPushButton>(sortOrder, "OkButton")->click();
    QCOMPARE(fixture_->messages.texts(), QStringList{NotImplementedMessage});
    QCOMPARE(fixture_->messages.titles(), QStringList{"Error"});
    QVERIFY(sortOrder.isVisible());
    QCOMPARE(window->database().settings.sortLevels, (std::array<std::int32_t, 4>{12, 0, 0, 0}));
    QCOMPARE(window->database().sortExpression, std::string("Upper(Left(Category,80))"));
    QCOMPARE(tagExpression(indexPath()), std::string("Upper(Left(Category,80))"));
    QVERIFY(window->database().MyTable.isOpen());
    QVERIFY(!window->database().MyTable.exclusive());
    QCOMPARE(shownRows(*window), before);
    // Removes the folder so the fixture can delete its folders at cleanup.
    QDir(iniPath()).removeRecursively();
}

// An index file written by another program, or left by a crash, may lack the tag.
void MainWinSortOrderTest::aMissingTagIsMadeAtStartUp() {
    {
        // Opens the table directly and adds only an OTHER tag on Brand, so the index file has no
        // NEWINDEX tag, as the check below confirms.
        dbase::Table table;
        table.setDatabaseName(fixture_->folders.data().toStdString());
        table.setTableName("HOME.DBF");
        table.open();
        table.addIndex("OTHER", "Brand");
        table.close();
    }
    QCOMPARE(tagExpression(indexPath()), std::string("(none)"));
    // Primary Sort=1 asks for Item. Start-up must make the missing tag without any message and
    // leave OTHER in place.
    const auto window = start("[Sort Order]\nPrimary Sort=1\n");
    QVERIFY(window->startState() == app::TMain::StartState::Running);
    QVERIFY(fixture_->messages.messages.empty());
    QCOMPARE(tagExpression(indexPath()), std::string("Upper(Left(Item,80))"));
    QCOMPARE(tagExpression(indexPath(), "OTHER"), std::string("Brand"));
    // Among the three apples, which share one Item key, record order puts Apple/Alpha (record 1)
    // first.
    QCOMPARE(shownRows(*window).first(), QString("Apple/Alpha"));
}

void MainWinSortOrderTest::theMenuAndTheSpeedButtonOpenTheWindow() {
    const auto window = start();
    // Both commands go through the same queued answer. Each must open the window and store the
    // choice.
    for (const char* name : {"MenuSortOrder", "SpeedSetOrder"}) {
        // Answers the window the command opens; one left open is closed, so no test hangs.
        QTimer::singleShot(0, [] {
            const auto modal = [] {
                return qobject_cast<find::TMySortOrder*>(QApplication::activeModalWidget());
            };
            if (!QTest::qWaitFor([&] { return modal() != nullptr; }, 5000))
                return;
            // Chooses Brand (entry 2), so the check below sees a value that differs from the start
            // value 12.
            choose(*modal(), {2, 0, 0, 0});
            control<QPushButton>(*modal(), "OkButton")->click();
            // If OK left the window open, rejecting it ends the modal loop, so the command
            // returns.
            if (modal() != nullptr)
                modal()->reject();
        });
        if (QByteArray(name) == "MenuSortOrder")
            control<QAction>(*window, name)->trigger();
        else
            control<QToolButton>(*window, name)->click();
        QCOMPARE(window->database().settings.sortLevels[0], 2);
        // Puts the level back to 12, so the next pass can show its own change to 2.
        window->database().settings.sortLevels[0] = 12;
    }
}

PNHOLD_MAIN_WINDOW_TEST_MAIN(MainWinSortOrderTest)
#include "MainWinSortOrderTest.moc"
