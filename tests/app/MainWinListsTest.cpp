// The data lists as the main window handles them: the "List &Maintenance" items, the default
// lists, the lists across a switch-over, and a list file that cannot be written.

#include "MainWinTestSupport.h"

#include "records/Edit1.h"
#include "records/EditBox1.h"
#include "support/FaultInjection.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

using namespace testing_support;

namespace {

// Compared word for word with the message the window shows, so the two spaces after each full stop
// have to match exactly.
const QString SaveDefaultsQuestion =
    "Your current Data Lists will become your default list values.  These values will be used "
    "when new databases are created.  Previous default values will be lost.  Do you want to "
    "proceed?";
// Also compared word for word, including the two spaces in "Previous  values" that the window's
// text has to carry.
const QString LoadDefaultsQuestion =
    "Your current Data Lists will be overridden with your default list values. Previous  values "
    "will be lost.  Do you want to proceed?";

// The five default list files in the home folder, one per data list; none of them may exist after
// the save is declined.
const QStringList DefaultFiles = {"BRAND.LST", "LOCATION.LST", "BOUGHT.LST", "CATEGORY.LST",
                                  "OWNER.LST"};

// Runs act on the maintenance window once its modal loop runs; a window act leaves open is
// cancelled.
void whenListWindowOpens(const std::function<void(records::TMyEditBox&)>& act) {
    // The zero-delay timer queues the work so that it runs only once the event loop turns, which
    // happens inside the modal loop that the triggering action starts. The wait then gives the
    // window up to 5000 ms to become the active modal widget. If no TMyEditBox appears, act is
    // skipped, and the caller's comparisons fail instead of the test hanging.
    QTimer::singleShot(0, [act] {
        const auto modal = [] {
            return qobject_cast<records::TMyEditBox*>(QApplication::activeModalWidget());
        };
        if (!QTest::qWaitFor([&] { return modal() != nullptr; }, 5000))
            return;
        // Held in a QPointer because act may close the window with its OK button. The pointer
        // becomes null if the window is destroyed, so the reject below touches only a window that
        // is still alive and showing.
        QPointer<records::TMyEditBox> window = modal();
        act(*window);
        if (window != nullptr && window->isVisible())
            window->reject();
    });
}

// Returns the entries the open database holds in memory for one list, which the tests compare with
// what the list files contain.
model::ListEntries entries(app::TMain& window, model::DataList list) {
    return window.database().lists.entries(list);
}

} // namespace

class MainWinListsTest : public QObject {
    Q_OBJECT

private slots:
    // Each test gets a fresh fixture, and the global settings switch tips off so that no tip
    // window opens at start-up.
    void init();
    void cleanup();

    void maintenanceItemsOpenTheirList_data();
    void maintenanceItemsOpenTheirList();
    void switchOverSavesTheListsLeftAndLoadsTheNew();
    void failedSwitchOverKeepsTheListsOfTheDatabaseLeft();
    void saveAsDefaultsAsksFirst();
    void loadInDefaultsWithoutDefaultFilesEmptiesEveryList();
    void listFileThatCannotBeWrittenIsNamed();

private:
    // The main window on MASTER.DBF with the editor, which loads the lists at its creation.
    void start();
    QString home(const QString& name) const { return fixture_->folders.inHome(name); }

    std::unique_ptr<MainWindowFixture> fixture_;
    std::unique_ptr<app::TMain> window_;
    std::unique_ptr<records::TMyEdit> editor_;
};

void MainWinListsTest::init() {
    fixture_ = std::make_unique<MainWindowFixture>();
    writeText(fixture_->folders.globalIni(), "[Misc]\nShow Tips=No\n");
}

// Released in the reverse order of creation: the editor was built on the window and its database,
// and the fixture holding the folders and seams goes last.
void MainWinListsTest::cleanup() {
    editor_.reset();
    window_.reset();
    fixture_.reset();
}

void MainWinListsTest::start() {
    window_ = std::make_unique<app::TMain>(QStringList{});
    editor_ = std::make_unique<records::TMyEdit>(window_.get(), window_->database());
    // Only the editor is registered; the other three long-lived window slots stay empty.
    window_->setLongLivedWindows(editor_.get(), nullptr, nullptr, nullptr);
}

// Each row gives the menu action's object name, the caption its window must show, and the list
// file whose single entry it must list. The files run from MASTER.001 for Brand to MASTER.005 for
// Owner.
void MainWinListsTest::maintenanceItemsOpenTheirList_data() {
    QTest::addColumn<QByteArray>("item");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("file");

    QTest::newRow("Brand") << QByteArray("MenuMaintainBrand") << "Edit \"Brand\" List"
                           << "MASTER.001";
    QTest::newRow("Location") << QByteArray("MenuMaintainLocation") << "Edit \"Location\" List"
                              << "MASTER.002";
    QTest::newRow("Purchased From")
        << QByteArray("MenuMaintainPurchase") << "Edit \"Purchased From\" List"
        << "MASTER.003";
    QTest::newRow("Category") << QByteArray("MenuMaintainCategory") << "Edit \"Category\" List"
                              << "MASTER.004";
    QTest::newRow("Owner") << QByteArray("MenuMaintainOwner") << "Edit \"Owner\" List"
                           << "MASTER.005";
}

void MainWinListsTest::maintenanceItemsOpenTheirList() {
    QFETCH(QByteArray, item);
    QFETCH(QString, caption);
    QFETCH(QString, file);
    makeItemTable(home("MASTER.DBF"));
    // Each list file gets a distinct single entry, "Entry 1" to "Entry 5", so the entry shown
    // identifies the file that was read. For the Owner row, file.right(1) is "5", and only "Entry
    // 5" may show.
    for (int i = 1; i <= 5; ++i)
        writeText(home("MASTER.00" + QString::number(i)),
                  "Entry " + QByteArray::number(i) + "\r\n");
    start();
    QString shownCaption;
    QStringList shownEntries;
    // The caption and rows are read before OK is clicked, because the click closes the window.
    whenListWindowOpens([&](records::TMyEditBox& window) {
        shownCaption = window.windowTitle();
        auto* list = control<QListWidget>(window, "TheList");
        for (int row = 0; row < list->count(); ++row)
            shownEntries << list->item(row)->text();
        control<QPushButton>(window, "OkButton")->click();
    });
    // Triggering runs the modal loop before returning, and the queued act runs inside it. So
    // shownCaption and shownEntries are filled when the comparisons run, and no message at all may
    // have been shown.
    control<QAction>(*window_, item)->trigger();
    QCOMPARE(shownCaption, caption);
    QCOMPARE(shownEntries, QStringList{"Entry " + file.right(1)});
    QVERIFY(fixture_->messages.messages.empty());
}

// MASTER.DBF has no list files of its own, so its Owner list shows the default from OWNER.LST.
// OTHER.DBF has only a Category file and a Brand file.
void MainWinListsTest::switchOverSavesTheListsLeftAndLoadsTheNew() {
    makeItemTable(home("MASTER.DBF"));
    const QString other = fixture_->folders.inData("OTHER.DBF");
    makeItemTable(other);
    writeText(fixture_->folders.inData("OTHER.004"), "Kitchen\r\n");
    writeText(fixture_->folders.inData("OTHER.001"), "Akai\r\n");
    writeText(home("OWNER.LST"), "Default owner\r\n");
    start();
    QCOMPARE(entries(*window_, model::DataList::Owner), model::ListEntries{"Default owner"});
    // This entry is added in memory only, and it must reach MASTER.001 when the database is left.
    window_->database().lists.AddToList(model::DataList::Brand, "Bose");

    fixture_->dialogs.answers = {other};
    // Opening OTHER.DBF first writes the lists being left to MASTER's files (Bose and the default
    // owner), then loads OTHER's lists. Brand becomes Akai, Owner is empty because OTHER.005 does
    // not exist, and the category combo box is refilled with Kitchen.
    window_->DoOpen();
    QCOMPARE(readText(home("MASTER.001")), QByteArray("Bose\r\n"));
    QCOMPARE(readText(home("MASTER.005")), QByteArray("Default owner\r\n"));
    QCOMPARE(entries(*window_, model::DataList::Brand), model::ListEntries{"Akai"});
    QCOMPARE(entries(*window_, model::DataList::Owner), model::ListEntries{});
    QCOMPARE(control<QComboBox>(*window_, "MyComboCategory")->itemText(0), QString("Kitchen"));

    // A new database starts from the defaults.
    fixture_->dialogs.answers = {fixture_->folders.inData("FRESH.DBF")};
    // Leaving OTHER.DBF writes its Akai back to OTHER.001. FRESH.DBF then takes Owner from
    // OWNER.LST and gets an empty Category, since CATEGORY.LST does not exist.
    window_->DoNew();
    QCOMPARE(readText(fixture_->folders.inData("OTHER.001")), QByteArray("Akai\r\n"));
    QCOMPARE(entries(*window_, model::DataList::Owner), model::ListEntries{"Default owner"});
    QCOMPARE(entries(*window_, model::DataList::Category), model::ListEntries{});
    QVERIFY(fixture_->messages.messages.empty());
}

// A database whose index cannot be built fails the switch-over after its lists were loaded:
// the lists of the database left come back with it, and its files keep them.
void MainWinListsTest::failedSwitchOverKeepsTheListsOfTheDatabaseLeft() {
    makeItemTable(home("MASTER.DBF"));
    writeText(home("MASTER.001"), "Kept\r\n");
    writeText(home("MASTER.004"), "");
    std::vector<dbase::FieldDef> fields = itemFields();
    // Field index 11 is redefined as a five-digit numeric Category field; the other fields keep
    // the standard item layout.
    fields[11] = {"Category", dbase::FieldType::Numeric, 5, 0};
    const QString broken = fixture_->folders.inData("BROKEN.DBF");
    makeTable(broken, fields);
    writeText(fixture_->folders.inData("BROKEN.001"), "Broken\r\n");
    writeText(fixture_->folders.inData("BROKEN.004"), "");
    start();

    fixture_->dialogs.answers = {broken};
    window_->DoOpen();
    // The failed open shows exactly one message, titled Error. Brand, both in memory and in its
    // combo box, is back to MASTER's Kept rather than BROKEN's Broken.
    QCOMPARE(fixture_->messages.titles(), QStringList{"Error"});
    QCOMPARE(entries(*window_, model::DataList::Brand), model::ListEntries{"Kept"});
    QCOMPARE(control<QComboBox>(*window_, "MyComboBrand")->itemText(0), QString("Kept"));
    // Saving now must write to MASTER's files. MASTER.001 still holding Kept shows that the save
    // goes to the database left, with its own entries.
    editor_->SaveAllLists();
    QCOMPARE(readText(home("MASTER.001")), QByteArray("Kept\r\n"));
}

void MainWinListsTest::saveAsDefaultsAsksFirst() {
    makeItemTable(home("MASTER.DBF"));
    start();
    window_->database().lists.AddToList(model::DataList::Category, "Garden");
    // Answers are consumed in order: the first trigger is declined and must write none of the
    // default files, and the second is accepted.
    fixture_->messages.answers = {forms::No, forms::Yes};
    control<QAction>(*window_, "MenuSaveDefaults")->trigger();
    for (const QString& file : DefaultFiles)
        QVERIFY(!QFile::exists(home(file)));
    control<QAction>(*window_, "MenuSaveDefaults")->trigger();
    // Both triggers ask the same question. The first message is checked for its Warning title, its
    // Yes and No buttons, the question icon, No as the default button, and a beep.
    QCOMPARE(fixture_->messages.texts(), QStringList(2, SaveDefaultsQuestion));
    const forms::Message& asked = fixture_->messages.messages.front();
    QCOMPARE(asked.title, QString("Warning"));
    QCOMPARE(asked.buttons, forms::Yes | forms::No);
    QCOMPARE(asked.icon, forms::MessageIcon::Question);
    QCOMPARE(asked.defaultButton, int(forms::No));
    QVERIFY(asked.beep);
    // Every list is written on acceptance: Category holds Garden, and Brand, which had no entries,
    // gets an empty file.
    QCOMPARE(readText(home("CATEGORY.LST")), QByteArray("Garden\r\n"));
    QCOMPARE(readText(home("BRAND.LST")), QByteArray(""));
}

void MainWinListsTest::loadInDefaultsWithoutDefaultFilesEmptiesEveryList() {
    makeItemTable(home("MASTER.DBF"));
    // Each of MASTER's own list files holds "Own", so an emptied list can only come from the
    // defaults.
    for (int i = 1; i <= 5; ++i)
        writeText(home("MASTER.00" + QString::number(i)), "Own\r\n");
    start();
    fixture_->messages.answers = {forms::Yes};
    // With no .LST file in the home folder, accepting the load empties every list in memory and
    // the Owner combo box; the question's default button is No.
    control<QAction>(*window_, "MenuLoadDefaults")->trigger();
    QCOMPARE(fixture_->messages.texts(), QStringList{LoadDefaultsQuestion});
    QCOMPARE(fixture_->messages.messages[0].defaultButton, int(forms::No));
    for (model::DataList list : model::AllDataLists)
        QVERIFY(entries(*window_, list).empty());
    QCOMPARE(control<QComboBox>(*window_, "MyComboOwner")->count(), 0);
    // The database's own files follow at the next save.
    QCOMPARE(readText(home("MASTER.002")), QByteArray("Own\r\n"));
    // MASTER.002 keeps "Own" after the load and is emptied only when SaveAllLists writes the
    // lists.
    editor_->SaveAllLists();
    QCOMPARE(readText(home("MASTER.002")), QByteArray(""));
}

void MainWinListsTest::listFileThatCannotBeWrittenIsNamed() {
    makeItemTable(home("MASTER.DBF"));
    writeText(home("MASTER.003"), "Old shop\r\n");
    writeText(home("MASTER.004"), "");
    start();
    // The act adds "New shop" to the Purchased From list, then clicks OK with a full-disk fault
    // set on MASTER.003. The fault lives only until act returns.
    whenListWindowOpens([](records::TMyEditBox& window) {
        control<QLineEdit>(window, "AddInfo")->setText("New shop");
        control<QPushButton>(window, "AddButton")->click();
        const fileio::ScopedFault full(fileio::FaultPlan::fullDisk().on("MASTER.003"));
        control<QPushButton>(window, "OkButton")->click();
    });
    control<QAction>(*window_, "MenuMaintainPurchase")->trigger();
    // A single error names the full path and the system's reason and states that the file keeps
    // its previous contents, which the readText check confirms.
    QCOMPARE(fixture_->messages.titles(), QStringList{"Error"});
    QCOMPARE(fixture_->messages.texts(),
             QStringList{"Cannot write the data list \"" + home("MASTER.003") +
                         "\": No space left on device. The file keeps its previous contents."});
    QCOMPARE(readText(home("MASTER.003")), QByteArray("Old shop\r\n"));
    // MASTER.005 being written shows that the failure of one file does not stop the others. The
    // list in memory keeps both entries, in the order they were added.
    QVERIFY(QFile::exists(home("MASTER.005")));
    QCOMPARE(entries(*window_, model::DataList::PurchasedFrom),
             (model::ListEntries{"Old shop", "New shop"}));
}

PNHOLD_MAIN_WINDOW_TEST_MAIN(MainWinListsTest)
#include "MainWinListsTest.moc"
