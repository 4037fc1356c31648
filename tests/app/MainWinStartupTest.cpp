// Start-up and closing of the main window: the first start, the choice of the database,
// browse mode, and the settings written at close.

#include "MainWinTestSupport.h"

#include "platform/dbase/DatabaseError.h"
#include "platform/forms/DbGrid.h"
#include "platform/forms/DbNavigator.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

using namespace testing_support;

namespace {

// Compared word for word with the texts shown during start-up.
const QString NotValidMessage =
    "The last database used as recorded in the INI file is not a valid Pennyhold Inventory 97 "
    "file.  You will need to choose a new file.";
const QString NotOursMessage =
    "This DBase file was not created with Pennyhold Inventory 97.  It cannot be opened.  You "
    "may, however, import data from this file using the import function.";

} // namespace

class MainWinStartupTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // Starts with no settings and no table in the folders.
    void firstStartCreatesMasterAndWritesBothFilesAtClose();
    void browseArgument_data();
    void browseArgument();
    void browseModeKeepsStoredFieldEditing();
    void settingsWriteFailuresAreReportedInOrder();
    void screenSizeFactor_data();
    void screenSizeFactor();
    void unusableLastDatabase_data();
    void unusableLastDatabase();
    void cancelOnUnusableLastDatabaseEndsTheRun();
    void engineErrorInTheReportKeepsTheWindowUsable();

private:
    std::unique_ptr<MainWindowFixture> fixture_;
};

void MainWinStartupTest::init() {
    fixture_ = std::make_unique<MainWindowFixture>();
}

void MainWinStartupTest::cleanup() {
    fixture_.reset();
}

void MainWinStartupTest::firstStartCreatesMasterAndWritesBothFilesAtClose() {
    const QString master = fixture_->folders.inHome("MASTER.DBF");
    {
        app::TMain window({});
        QCOMPARE(window.startState(), app::TMain::StartState::Running);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // Defaults for a first start: 640 by 480 at the origin, with the speed bar shown.
        QCOMPARE(window.pos(), QPoint(0, 0));
        QCOMPARE(window.size(), QSize(640, 480));
        QVERIFY(control<QFrame>(window, "SpeedPanel")->isVisible());
        QVERIFY(control<QAction>(window, "MenuSpeed")->isChecked());
        QCOMPARE(window.windowTitle(), QString("Pennyhold Inventory 97 (MASTER)"));
        QCOMPARE(control<QLabel>(window, "CountLabel")->text(), QString("0"));
        QCOMPARE(control<QLabel>(window, "Count2Label")->text(), QString("Items"));
        QCOMPARE(control<QLabel>(window, "ViewerLabel")->text(), QString("Inventory Viewer"));
        QVERIFY(!control<QLabel>(window, "SearchOnLabel")->isVisible());
        QVERIFY(!control<QAction>(window, "MenuExitSep")->isVisible());
        QVERIFY(QFile::exists(fixture_->folders.inHome("PNHOLD.URP")));
        QCOMPARE(window.database().MyTable.indexName(), std::string("NewIndex"));
        window.close();
    }
    // On failure, the unexpected messages appear joined in the report.
    QVERIFY2(fixture_->messages.messages.empty(),
             qPrintable(fixture_->messages.texts().join(" | ")));

    dbase::Table table;
    table.setDatabaseName(fixture_->folders.home().toStdString());
    table.setTableName("MASTER.DBF");
    // Opened read-only only to inspect what the first start created: 22 item fields, no records
    // and one tag.
    table.setReadOnly(true);
    table.open();
    QCOMPARE(table.fieldCount(), 22);
    QVERIFY(model::hasItemTableFields(table.fields()));
    QCOMPARE(table.recordCount(), 0);
    const std::vector<dbase::IndexTagInfo> tags = table.indexTags();
    QCOMPARE(tags.size(), std::size_t(1));
    // Compared in upper case, because the window reports the name "NewIndex".
    QCOMPARE(QString::fromStdString(tags[0].name).toUpper(), QString("NEWINDEX"));
    QCOMPARE(QString::fromStdString(tags[0].expression), QString("Upper(Left(Category,80))"));

    const QByteArray global = readText(fixture_->folders.globalIni());
    QCOMPARE(iniValue(global, "Misc", "Last Database"), master.toUtf8());
    QCOMPARE(iniValue(global, "Misc", "Main Window Width"), QByteArray("640"));
    QCOMPARE(iniValue(global, "Misc", "Main Window Height"), QByteArray("480"));
    QCOMPARE(iniValue(global, "Misc", "Button Bar"), QByteArray("1"));
    // The global file holds only "Misc"; the database's sections go to its own file.
    QVERIFY(iniValue(global, "Sort Order", "Primary Sort").isNull());
    const QByteArray own = readText(fixture_->folders.inHome("MASTER.INI"));
    QCOMPARE(iniValue(own, "Sort Order", "Primary Sort"), QByteArray("12"));
    QCOMPARE(iniValue(own, "Field Names", "Serial"), QByteArray("Serial Number"));
    QVERIFY(iniValue(own, "Misc", "Last Database").isNull());
}

// The switch matches in any letter case and in any argument position, but only as the whole
// argument. An added letter or blank does not count.
void MainWinStartupTest::browseArgument_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("browse");
    QTest::newRow("upper case") << QStringList{"/BROWSE"} << true;
    QTest::newRow("lower case") << QStringList{"/browse"} << true;
    QTest::newRow("mixed case") << QStringList{"/BrOwSe", "more"} << true;
    QTest::newRow("a character added") << QStringList{"/BROWSEX"} << false;
    QTest::newRow("a blank added") << QStringList{"/BROWSE "} << false;
    QTest::newRow("after a database") << QStringList{"x", "/BROWSE"} << true;
    QTest::newRow("none") << QStringList{} << false;
}

void MainWinStartupTest::browseArgument() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, browse);
    // Written so the window starts from a stored Button Bar value instead of the first-start
    // default.
    writeText(fixture_->folders.globalIni(), "[Misc]\nButton Bar=2\n");
    app::TMain window(arguments);
    QCOMPARE(window.database().browseMode(), browse);
    for (QAction* item :
         {control<QAction>(window, "MenuAdd"), control<QAction>(window, "MenuCopy"),
          control<QAction>(window, "MenuDelete"), control<QAction>(window, "MenuBackup"),
          control<QAction>(window, "MenuRestore"), control<QAction>(window, "MenuViewer"),
          control<QAction>(window, "MenuImport"), control<QAction>(window, "MenuSearchReplace"),
          control<QMenu>(window, "MenuMaintain")->menuAction()})
        QVERIFY2(item->isEnabled() != browse, qPrintable(item->text()));
    for (QToolButton* button :
         {control<QToolButton>(window, "AddSpeed"), control<QToolButton>(window, "CopySpeed"),
          control<QToolButton>(window, "ImportSpeed"), control<QToolButton>(window, "DeleteSpeed"),
          control<QToolButton>(window, "ViewerSpeed")})
        QVERIFY2(button->isEnabledTo(control<QFrame>(window, "SpeedPanel")) != browse,
                 qPrintable(button->toolTip()));
    for (QPushButton* button :
         {control<QPushButton>(window, "AddButton"), control<QPushButton>(window, "CopyButton"),
          control<QPushButton>(window, "DeleteButton"),
          control<QPushButton>(window, "ViewerButton")})
        QVERIFY2(button->isEnabled() != browse, qPrintable(button->text()));
    // Editing stays available in both modes, and the navigator's Next button is always shown.
    // Insert is shown only outside browse mode.
    QVERIFY(control<QPushButton>(window, "EditButton")->isEnabled());
    QVERIFY(control<QAction>(window, "MenuEdit")->isEnabled());
    QVERIFY(control<forms::DbNavigator>(window, "MyNavigator")
                ->isButtonVisible(forms::DbNavigator::Next));
    QCOMPARE(control<forms::DbNavigator>(window, "MyNavigator")
                 ->isButtonVisible(forms::DbNavigator::Insert),
             !browse);

    // Lettered buttons chosen again from "None" keep the browse-mode locks.
    window.MenuNoButtonsClick();
    window.MenuButtonsClick();
    QCOMPARE(control<QPushButton>(window, "AddButton")->isEnabled(), !browse);
    QCOMPARE(control<QPushButton>(window, "ViewerButton")->isEnabled(), !browse);
    QVERIFY(control<QPushButton>(window, "EditButton")->isEnabled());
}

void MainWinStartupTest::browseModeKeepsStoredFieldEditing() {
    // Both settings files store Field Editing=Yes, so a window that obeyed them would turn editing
    // on.
    writeText(fixture_->folders.inHome("MASTER.INI"), "[Grid Options]\nField Editing=Yes\n");
    makeItemTable(fixture_->folders.inHome("MASTER.DBF"));
    const QString second = fixture_->folders.inData("SECOND.DBF");
    makeItemTable(second, {"x"});
    writeText(fixture_->folders.inData("SECOND.INI"), "[Grid Options]\nField Editing=Yes\n");
    {
        app::TMain window({"/browse"});
        window.show();
        // Browse mode turns field editing off, at start and again after switching to SECOND.
        QVERIFY(!window.database().settings.fieldEditing);
        QVERIFY(!control<forms::DbGrid>(window, "ViewerGrid")->fieldEditing());
        window.OpenSaveFile(second);
        QCOMPARE(window.windowTitle(), QString("Pennyhold Inventory 97 (SECOND)"));
        QVERIFY(!window.database().settings.fieldEditing);
        QVERIFY(!control<forms::DbGrid>(window, "ViewerGrid")->fieldEditing());
        window.close();
    }
    // At close, the stored Yes is left as it was in both files, so browse mode changes nothing on
    // disk.
    for (const QString& file :
         {fixture_->folders.inHome("MASTER.INI"), fixture_->folders.inData("SECOND.INI")})
        QCOMPARE(iniValue(readText(file), "Grid Options", "Field Editing"), QByteArray("Yes"));
}

void MainWinStartupTest::settingsWriteFailuresAreReportedInOrder() {
    {
        app::TMain window({});
        // Folders in place of the two files make both writes fail.
        QVERIFY(QDir().mkpath(fixture_->folders.globalIni()));
        QVERIFY(QDir().mkpath(fixture_->folders.inHome("MASTER.INI")));
        window.close();
    }
    // Two errors, global file first and then the database's own file, and neither write stops the
    // other.
    const QStringList texts = fixture_->messages.texts();
    QCOMPARE(texts.size(), 2);
    QVERIFY2(texts[0].contains("PNHOLD.INI"), qPrintable(texts[0]));
    QVERIFY2(texts[1].contains("MASTER.INI"), qPrintable(texts[1]));
    QCOMPARE(fixture_->messages.titles(), QStringList({"Error", "Error"}));
}

void MainWinStartupTest::screenSizeFactor_data() {
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("checked");
    QTest::addColumn<double>("factor");
    // The offscreen platform's screen (800 wide) is large enough for 800 x 600 only.
    QTest::newRow("640") << 640 << "640 x 480" << 1.0;
    QTest::newRow("800") << 800 << "800 x 600" << 1.25;
    QTest::newRow("1024 on a smaller screen") << 1024 << "640 x 480" << 1.0;
    QTest::newRow("1280 on a smaller screen") << 1280 << "640 x 480" << 1.0;
    // 700 matches no menu size, so 640 x 480 is checked while the stored 700 is kept.
    QTest::newRow("no such size") << 700 << "640 x 480" << 1.0;
}

void MainWinStartupTest::screenSizeFactor() {
    QFETCH(int, stored);
    QFETCH(QString, checked);
    QFETCH(double, factor);
    writeText(fixture_->folders.globalIni(),
              "[Misc]\nWindow Size=" + QByteArray::number(stored) + "\n");
    app::TMain window({});
    // The expected rows hold only on a screen from 800 x 600 up to under 1024 wide.
    if (window.database().program.screenWidth < 800 ||
        window.database().program.screenHeight < 600 ||
        window.database().program.screenWidth >= 1024)
        QSKIP("needs a screen of at least 800 x 600 and under 1024 wide");
    QStringList checkedItems;
    for (QAction* item : control<QMenu>(window, "MenuScreenSize")->actions()) {
        if (item->isChecked())
            checkedItems << item->text();
    }
    QCOMPARE(checkedItems, QStringList({checked}));
    QCOMPARE(window.database().program.screenFactor, factor);
    QCOMPARE(window.database().settings.windowSize, stored); // the fallback keeps the stored size
}

void MainWinStartupTest::unusableLastDatabase_data() {
    QTest::addColumn<QByteArray>("content"); // empty: an item table with 21 fields
    QTest::addColumn<QString>("firstMessage");
    QTest::newRow("a table of another program") << QByteArray() << NotOursMessage;
    // The engine's own words come first; the text depends on the engine, so any is accepted.
    QTest::newRow("no table at all") << QByteArray("this is not a table") << QString();
}

void MainWinStartupTest::unusableLastDatabase() {
    QFETCH(QByteArray, content);
    QFETCH(QString, firstMessage);
    const QString bad = fixture_->folders.inData("OTHER.DBF");
    if (content.isEmpty()) {
        std::vector<dbase::FieldDef> fields = itemFields();
        // Dropping the last field leaves 21, which the window rejects as a table of another
        // program.
        fields.pop_back();
        makeTable(bad, fields);
    } else {
        writeText(bad, content);
    }
    const QString good = fixture_->folders.inData("GOOD.DBF");
    makeItemTable(good, {"Lamp", "Chair"});
    writeText(fixture_->folders.globalIni(), "[Misc]\nLast Database=" + bad.toUtf8() + "\n");
    // First a file of another kind, then the good one.
    fixture_->dialogs.answers = {fixture_->folders.inData("notes.txt"), good};

    app::TMain window({});
    QCOMPARE(window.startState(), app::TMain::StartState::Running);
    const QStringList texts = fixture_->messages.texts();
    // The first open gives texts[0] and the not-valid text. The answer notes.txt gives the
    // wrong-type text. The old file is checked again and gives texts[3] and texts[4]. GOOD.DBF is
    // then opened at the second request.
    QCOMPARE(texts.size(), 5);
    QVERIFY(!texts[0].isEmpty());
    if (!firstMessage.isEmpty())
        QCOMPARE(texts[0], firstMessage);
    QCOMPARE(texts[1], NotValidMessage);
    QCOMPARE(texts[2], QString("Invalid file type selected."));
    QCOMPARE(texts[3], texts[0]); // the old file is checked again before the dialog reopens
    QCOMPARE(texts[4], NotValidMessage);
    QCOMPARE(fixture_->dialogs.requests.size(), std::size_t(2));
    QCOMPARE(fixture_->dialogs.requests[0].title, QString("Open Database File"));
    QCOMPARE(fixture_->dialogs.requests[0].filter, QString("Database Files (*.DBF)|*.DBF"));
    QCOMPARE(fixture_->dialogs.requests[0].defaultExtension, QString("DBF"));
    QCOMPARE(window.windowTitle(), QString("Pennyhold Inventory 97 (GOOD)"));
    QCOMPARE(QString::fromStdString(window.database().settings.lastDatabase), good);
    window.show();
    QCOMPARE(control<QLabel>(window, "CountLabel")->text(), QString("2"));
}

void MainWinStartupTest::cancelOnUnusableLastDatabaseEndsTheRun() {
    const QString bad = fixture_->folders.inData("OTHER.DBF");
    std::vector<dbase::FieldDef> fields = itemFields();
    // A 23rd field makes the table another program's as well.
    fields.push_back({"Extra", dbase::FieldType::Character, 5, 0});
    makeTable(bad, fields);
    writeText(fixture_->folders.globalIni(), "[Misc]\nLast Database=" + bad.toUtf8() + "\n");
    {
        app::TMain window({});
        // No dialog answers are set, so no database is chosen and the run ends.
        QCOMPARE(window.startState(), app::TMain::StartState::NoDatabaseChosen);
        QCOMPARE(fixture_->messages.texts(), QStringList({NotOursMessage, NotValidMessage}));
        window.close();
    }
    // The run ended before anything was read for good: nothing is written.
    QCOMPARE(iniValue(readText(fixture_->folders.globalIni()), "Misc", "Last Database"),
             bad.toUtf8());
    // A missing Main Window Width shows that close wrote no settings in this run.
    QVERIFY(
        iniValue(readText(fixture_->folders.globalIni()), "Misc", "Main Window Width").isNull());
}

void MainWinStartupTest::engineErrorInTheReportKeepsTheWindowUsable() {
    app::TMain window({});
    window.show();
    QPushButton failing("fail", &window);
    // The exception leaves a slot of the window's child. The test expects it to be shown as a
    // message with the title "Pennyhold Inventory".
    connect(&failing, &QPushButton::clicked, [] { throw dbase::DatabaseError("Table is busy."); });
    failing.show();
    QTest::mouseClick(&failing, Qt::LeftButton);
    QCOMPARE(fixture_->messages.texts(), QStringList({"Table is busy."}));
    QCOMPARE(fixture_->messages.titles(), QStringList({"Pennyhold Inventory"}));
    // The window still answers commands.
    fixture_->messages.answers = {forms::No};
    window.DoDelete();
    QCOMPARE(fixture_->messages.texts().last(), QString("Delete this record?"));
}

PNHOLD_MAIN_WINDOW_TEST_MAIN(MainWinStartupTest)
#include "MainWinStartupTest.moc"
