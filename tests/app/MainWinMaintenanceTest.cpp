// Pack and rebuild of the open table from the Tools menu, and the conversion of the earlier
// releases' databases at start-up, through the message and file dialog seams.

#include "MainWinTestSupport.h"

#include "support/OldReleaseTables.h"
#include "support/OtherRun.h"

#include <QLabel>
#include <QProcess>

using namespace testing_support;

namespace {

// Like the other texts here, this is compared word for word with the message shown, double spaces
// included. The in-use texts are the refusals given when the table cannot be had alone.
const QString PackQuestion =
    "Deleted items are not permanently removed from the database until packing occurs.  "
    "Packing simply removes them to free up space.  Continue?";
const QString PackInUse =
    "Unable to pack table.  Packing requires exclusive use of the DBase File.  Make sure that the "
    "DBase File is not in use by another program  or that no other users are running the "
    "software or that no other copies of the software are in use.";
const QString RebuildQuestion =
    "It is possible for your index files to become corrupted.  As a result, some items may not "
    "show up in the viewer or in reports.  This will rebuild your index files correctly.  "
    "Continue?";
const QString RebuildInUse =
    "Unable to reindex table.  Reindexing requires exclusive use of the DBase File.  Make sure "
    "that the DBase File is not in use by another program  or that no other users are running "
    "the software or that no other copies of the software are in use.";
// The version 2 question names H2LOG.DBF and the version 1 question names HLOG.DBF; the start-up
// order of the two is part of what is compared.
const QString Version2Question =
    "A database from a previous version (2.X) has been detected.  Would you like to convert it "
    "now?  NOTE: After conversion the old file will be deleted.  You may wish to make a copy of "
    "\"H2LOG.DBF\" first.";
const QString Version1Question =
    "A database from a previous version (1.X) has been detected.  Would you like to convert it "
    "now?  NOTE: After conversion the old file will be deleted.  You may wish to make a copy of "
    "\"HLOG.DBF\" first.";

// Walks the table from its first record to end of file and collects the text of field 0, read as
// UTF-8. It moves the table's cursor and leaves it at end of file.
QStringList itemsOf(dbase::Table& table) {
    QStringList items;
    for (table.first(); !table.eof(); table.next())
        items << QString::fromStdString(table.current().utf8Text(0));
    return items;
}

} // namespace

class MainWinMaintenanceTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void packRemovesTheDeletedItemsAndSaysHowMany();
    void packAndRebuildAskFirstAndNeedTheTableAlone_data();
    void packAndRebuildAskFirstAndNeedTheTableAlone();
    void rebuildMakesTheIndexAnew();
    void oldReleasesAreOfferedVersionTwoFirst();
    void aConversionWithBadValuesAsksBeforeLeavingThemEmpty();
    void browseModeNeverConverts();

private:
    // Every start rewrites the global settings, so each window, even a second one in the same
    // test, opens HOME.DBF as the last database with tips off.
    std::unique_ptr<app::TMain> start(const QStringList& arguments = {});
    // Returns the record count as the window's CountLabel shows it.
    QString countShown(const app::TMain& window) const {
        return control<QLabel>(window, "CountLabel")->text();
    }

    std::unique_ptr<MainWindowFixture> fixture_;
    // Path of HOME.DBF in the data folder; init creates it with five items.
    QString table_;
};

void MainWinMaintenanceTest::init() {
    fixture_ = std::make_unique<MainWindowFixture>();
    table_ = fixture_->folders.inData("HOME.DBF");
    // The items go in the order lamp, chair, desk, rug, vase, which the pack test relies on.
    makeItemTable(table_, {"lamp", "chair", "desk", "rug", "vase"});
}

void MainWinMaintenanceTest::cleanup() {
    fixture_.reset();
}

std::unique_ptr<app::TMain> MainWinMaintenanceTest::start(const QStringList& arguments) {
    writeText(fixture_->folders.globalIni(),
              "[Misc]\nShow Tips=No\nLast Database=" + table_.toUtf8() + "\n");
    auto window = std::make_unique<app::TMain>(arguments);
    window->show();
    return window;
}

void MainWinMaintenanceTest::packRemovesTheDeletedItemsAndSaysHowMany() {
    {
        // Opened directly in its own scope, so the table is closed again before the window opens
        // it.
        dbase::Table table;
        table.setDatabaseName(fixture_->folders.data().toStdString());
        table.setTableName("HOME.DBF");
        table.open();
        // Each of the three passes deletes the record that first() lands on. The pack report of 3
        // and the survivors rug and vase show that lamp, chair and desk were deleted.
        for (int i = 0; i < 3; ++i) {
            table.first();
            table.deleteRecord();
        }
    }
    const auto window = start();
    // Cleared so that only the messages of the pack are compared.
    fixture_->messages.messages.clear();
    fixture_->messages.answers = {forms::Yes};
    control<QAction>(*window, "MenuPack")->trigger();

    QCOMPARE(fixture_->messages.texts(),
             (QStringList{PackQuestion, "The database has been packed.  3 deleted items were "
                                        "removed."}));
    QCOMPARE(fixture_->messages.titles(), (QStringList{"Confirm", "Finished"}));
    // The size follows the dBase layout: a 737-byte header, 671 bytes for each of the two records
    // left, and one end-of-file byte, so 737 + 1342 + 1 = 2080. The backup with five records comes
    // to 737 + 3355 + 1 = 4093.
    QCOMPARE(QFileInfo(table_).size(), 737 + 671 * 2 + 1);
    QCOMPARE(countShown(*window), QString("2"));
    // After the pack the table is open again and shared rather than exclusive, and the count label
    // shows 2.
    dbase::Table& table = window->database().MyTable;
    QVERIFY(table.isOpen());
    QVERIFY(!table.exclusive());
    QCOMPARE(itemsOf(table), (QStringList{"rug", "vase"}));
    // The table as it was before the pack is kept beside it.
    QCOMPARE(QFileInfo(fixture_->folders.inData("HOME-PACK.BAK")).size(), 737 + 671 * 5 + 1);

    // The window is closed, then the tool named by PNHOLD_DBF_TOOL runs its check command on the
    // table. It gets up to 30 seconds and must exit with code 0.
    window->close();
    QProcess check;
    check.start(qEnvironmentVariable("PNHOLD_DBF_TOOL"), {"check", table_});
    QVERIFY(check.waitForFinished(30000));
    QCOMPARE(check.exitCode(), 0);
}

void MainWinMaintenanceTest::packAndRebuildAskFirstAndNeedTheTableAlone_data() {
    QTest::addColumn<QByteArray>("item");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("pack") << QByteArray("MenuPack") << PackQuestion << PackInUse;
    QTest::newRow("rebuild") << QByteArray("MenuRebuild") << RebuildQuestion << RebuildInUse;
}

void MainWinMaintenanceTest::packAndRebuildAskFirstAndNeedTheTableAlone() {
    QFETCH(QByteArray, item);
    QFETCH(QString, question);
    QFETCH(QString, refusal);
    const auto window = start();
    const QByteArray before = readText(table_);
    fixture_->messages.messages.clear();
    fixture_->messages.answers = {forms::No};
    // With a No answer, only the question is shown and nothing more happens.
    control<QAction>(*window, item)->trigger();
    QCOMPARE(fixture_->messages.texts(), QStringList{question});

    // While other exists, a Yes answer is followed by the in-use refusal under the Error title.
    // The file's bytes stay as before, the table stays open and shared, and the count stays 5.
    const testsupport::OtherRun other(table_);
    fixture_->messages.messages.clear();
    fixture_->messages.answers = {forms::Yes};
    control<QAction>(*window, item)->trigger();
    QCOMPARE(fixture_->messages.texts(), (QStringList{question, refusal}));
    QCOMPARE(fixture_->messages.titles(), (QStringList{"Confirm", "Error"}));
    QCOMPARE(readText(table_), before);
    QVERIFY(window->database().MyTable.isOpen());
    QVERIFY(!window->database().MyTable.exclusive());
    QCOMPARE(countShown(*window), QString("5"));
}

void MainWinMaintenanceTest::rebuildMakesTheIndexAnew() {
    const auto window = start();
    const QString index = fixture_->folders.inData("HOME.MDX");
    // The index exists once the window has opened the table. The 20 ms wait lets the rebuilt index
    // get a later modification time than the one recorded.
    QVERIFY(QFile::exists(index));
    const QDateTime written = QFileInfo(index).lastModified();
    QTest::qWait(20);
    fixture_->messages.messages.clear();
    fixture_->messages.answers = {forms::Yes};
    control<QAction>(*window, "MenuRebuild")->trigger();
    QCOMPARE(fixture_->messages.texts(), QStringList{RebuildQuestion});
    QVERIFY(QFileInfo(index).lastModified() > written);
    QVERIFY(window->database().MyTable.isOpen());
    QVERIFY(!window->database().MyTable.exclusive());
    QCOMPARE(countShown(*window), QString("5"));
}

void MainWinMaintenanceTest::oldReleasesAreOfferedVersionTwoFirst() {
    using model::OldRelease;
    const QString version2 = fixture_->folders.inHome("H2LOG.DBF");
    const QString version1 = fixture_->folders.inHome("HLOG.DBF");
    // The version 2 file holds one item. The version 1 file holds clock, gone (flagged true) and
    // radio, with a month name and four-digit year for clock and a month number and two-digit year
    // for radio.
    oldrelease::makeOldTable(version2.toStdString(), oldrelease::oldFields(OldRelease::Version2),
                             {{{{"Item", "from two"}}}});
    oldrelease::makeOldTable(
        version1.toStdString(), oldrelease::oldFields(OldRelease::Version1),
        {{{{"Item", "clock"}, {"PurchDay", "3"}, {"PurchMonth", "Feb"}, {"PurchYear", "1996"}}},
         {{{"Item", "gone"}}, true},
         {{{"Item", "radio"}, {"PurchDay", "3"}, {"PurchMonth", "2"}, {"PurchYear", "96"}}}});
    // No declines version 2, which is asked first, and Yes accepts version 1.
    fixture_->messages.answers = {forms::No, forms::Yes};
    const auto window = start();

    // Two of the three version 1 records are converted, so the count goes from 5 to 7. H2LOG.DBF
    // stays, and HLOG.DBF is replaced by HLOG.BAK.
    QCOMPARE(fixture_->messages.texts(),
             (QStringList{Version2Question, Version1Question,
                          "2 converted items from \"HLOG.DBF\" added to the database.  The old "
                          "file is kept as \"HLOG.BAK\"."}));
    QCOMPARE(fixture_->messages.titles(), (QStringList{"Convert", "Convert", "Finished"}));
    QVERIFY(QFile::exists(version2));
    QVERIFY(!QFile::exists(version1));
    QVERIFY(QFile::exists(fixture_->folders.inHome("HLOG.BAK")));
    QCOMPARE(countShown(*window), QString("7"));
    dbase::Table& table = window->database().MyTable;
    QVERIFY(itemsOf(table).contains("clock"));
    // Both date spellings must give the same stored date, 3 February 1996, written as 19960203 in
    // year, month, day order.
    for (table.first(); !table.eof(); table.next()) {
        const QString item = QString::fromStdString(table.current().utf8Text(0));
        if (item == "clock" || item == "radio")
            QCOMPARE(QString::fromStdString(table.current().text(model::FieldPurchDate - 1)),
                     QString("19960203"));
    }
    QVERIFY(!table.exclusive());

    // Declined, the version 2 file is offered again at the next start; the other is gone.
    window->close();
    fixture_->messages.messages.clear();
    fixture_->messages.answers = {forms::No};
    const auto again = start();
    // The second start asks only the version 2 question, since HLOG.DBF no longer exists.
    QCOMPARE(fixture_->messages.texts(), QStringList{Version2Question});
}

void MainWinMaintenanceTest::aConversionWithBadValuesAsksBeforeLeavingThemEmpty() {
    const QString version1 = fixture_->folders.inHome("HLOG.DBF");
    oldrelease::makeOldTable(
        version1.toStdString(), oldrelease::oldFields(model::OldRelease::Version1),
        {{{{"Item", "clock"}, {"PurchDay", "30"}, {"PurchMonth", "Feb"}, {"PurchYear", "1996"}}}});
    const QByteArray old = readText(version1);
    // Day 30 of February 1996 is not a date, so the conversion reports the record and its fields
    // and asks whether to go on with those values left empty.
    const QString problem =
        "Some values of \"HLOG.DBF\" cannot be converted:\n\nRecord 1, PurchDay, PurchMonth, "
        "PurchYear: \"Feb/30/1996\" is not a date.\n\nConvert the database anyway, leaving these "
        "values empty?  With No, \"HLOG.DBF\" stays as it is and is offered again at the next "
        "start.";
    // Yes converts, then No answers the problem. The window keeps its 5 items, and once the window
    // is destroyed at the end of the scope, HLOG.DBF is byte for byte as it was.
    fixture_->messages.answers = {forms::Yes, forms::No};
    {
        const auto window = start();
        QCOMPARE(fixture_->messages.texts(), (QStringList{Version1Question, problem}));
        QCOMPARE(countShown(*window), QString("5"));
    }
    QCOMPARE(readText(version1), old);

    fixture_->messages.messages.clear();
    // Yes to both questions gives three messages and 6 items, and HLOG.DBF is gone.
    fixture_->messages.answers = {forms::Yes, forms::Yes};
    const auto window = start();
    QCOMPARE(fixture_->messages.texts().size(), 3);
    QCOMPARE(countShown(*window), QString("6"));
    QVERIFY(!QFile::exists(version1));
}

void MainWinMaintenanceTest::browseModeNeverConverts() {
    const QString version2 = fixture_->folders.inHome("H2LOG.DBF");
    oldrelease::makeOldTable(version2.toStdString(),
                             oldrelease::oldFields(model::OldRelease::Version2),
                             {{{{"Item", "from two"}}}});
    const QByteArray old = readText(version2);
    // Started with /browse, the window asks nothing, leaves H2LOG.DBF untouched, and disables Pack
    // and Rebuild.
    const auto window = start({"/browse"});
    QVERIFY(fixture_->messages.texts().isEmpty());
    QCOMPARE(readText(version2), old);
    QVERIFY(!control<QAction>(*window, "MenuPack")->isEnabled());
    QVERIFY(!control<QAction>(*window, "MenuRebuild")->isEnabled());
}

PNHOLD_MAIN_WINDOW_TEST_MAIN(MainWinMaintenanceTest)
#include "MainWinMaintenanceTest.moc"
