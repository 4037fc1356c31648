// The database files of the main window: the item-table check, new and open through the
// dialogs, the recent databases list, the switch-over and its failure, and deleting an item.

#include "MainWinTestSupport.h"

#include "platform/forms/TableModel.h"

#include <QLabel>
#include <QMenu>

using namespace testing_support;

namespace {

// Exact text expected whenever a table fails the item-table check. It is shared by the format test
// and the command-line test.
const QString NotOursMessage =
    "This DBase file was not created with Pennyhold Inventory 97.  It cannot be opened.  You "
    "may, however, import data from this file using the import function.";

// Same fields with lower-case names. The rows expect the check to accept names in any case.
std::vector<dbase::FieldDef> lowerCaseItemFields() {
    std::vector<dbase::FieldDef> fields = itemFields();
    for (dbase::FieldDef& field : fields)
        field.name = QString::fromStdString(field.name).toLower().toStdString();
    return fields;
}

// The item fields with every field a 10-character text: right names, other types and widths.
std::vector<dbase::FieldDef> allTextItemFields() {
    std::vector<dbase::FieldDef> fields = itemFields();
    for (dbase::FieldDef& field : fields)
        field = {field.name, dbase::FieldType::Character, 10, 0};
    return fields;
}

} // namespace

class MainWinDatabaseTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void checkDBaseFormat_data();
    void checkDBaseFormat();
    void invalidFileType_data();
    void invalidFileType();
    void newDatabaseStartsFromTheGlobalTemplate();
    void newDatabaseOnATableInUse();
    void recentDatabases_data();
    void recentDatabases();
    void recentDatabaseCaptions();
    void switchOverSavesTheOldSettingsBeforeReadingTheNew();
    void failedSwitchOverReopensThePreviousDatabase();
    void databaseNamedOnTheCommandLine_data();
    void databaseNamedOnTheCommandLine();
    void updateDatabaseWritesSettingsAndReopens();
    void deleteAsksFirst_data();
    void deleteAsksFirst();

private:
    std::unique_ptr<MainWindowFixture> fixture_;
};

void MainWinDatabaseTest::init() {
    fixture_ = std::make_unique<MainWindowFixture>();
}

void MainWinDatabaseTest::cleanup() {
    fixture_.reset();
}

void MainWinDatabaseTest::checkDBaseFormat_data() {
    QTest::addColumn<int>("fieldCount");
    // Each naming value selects one of the three field builders below.
    QTest::addColumn<int>("naming"); // 0 as the item table, 1 lower case, 2 all text fields
    QTest::addColumn<bool>("passes");
    QTest::newRow("22 item fields") << 22 << 0 << true;
    QTest::newRow("names in lower case") << 22 << 1 << true;
    QTest::newRow("other types and widths") << 22 << 2 << true;
    QTest::newRow("21 fields") << 21 << 0 << false;
    QTest::newRow("23 fields") << 23 << 0 << false;
}

void MainWinDatabaseTest::checkDBaseFormat() {
    QFETCH(int, fieldCount);
    QFETCH(int, naming);
    QFETCH(bool, passes);
    std::vector<dbase::FieldDef> fields = naming == 1   ? lowerCaseItemFields()
                                          : naming == 2 ? allTextItemFields()
                                                        : itemFields();
    // The list is cut to fieldCount, then padded with 4-character "Extra" fields. For example, 21
    // drops the last item field and 23 adds one Extra.
    fields.resize(std::min<std::size_t>(fields.size(), fieldCount));
    while (static_cast<int>(fields.size()) < fieldCount)
        fields.push_back({"Extra", dbase::FieldType::Character, 4, 0});
    const QString path = fixture_->folders.inData("CHECK.DBF");
    makeTable(path, fields);

    // A window with no arguments opens its default database. Its startup messages are cleared so
    // only the check's own messages are compared.
    app::TMain window({});
    fixture_->messages.messages.clear();
    QCOMPARE(window.CheckDBaseFormat(&window, path), passes);
    if (passes) {
        QVERIFY(fixture_->messages.messages.empty());
    } else {
        QCOMPARE(fixture_->messages.texts(), QStringList({NotOursMessage}));
        QCOMPARE(fixture_->messages.titles(), QStringList({"Error"}));
        // The error is shown over the window passed as the check's first argument.
        QCOMPARE(fixture_->messages.messages[0].owner, &window);
    }
    // The check must not leave the table held open afterwards.
    QVERIFY(!model::DBaseInUse(path.toStdString()));
}

void MainWinDatabaseTest::invalidFileType_data() {
    QTest::addColumn<bool>("newDatabase");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("open .TXT") << false << "notes.TXT" << false;
    QTest::newRow("open .dbf") << false << "lower.dbf" << true;
    // Accepted because the extension is added as described below, turning "typed" into typed.DBF.
    QTest::newRow("open, typed without extension") << false << "typed" << true;
    QTest::newRow("new .txt") << true << "notes.txt" << false;
    QTest::newRow("new .Dbf") << true << "fresh.Dbf" << true;
}

void MainWinDatabaseTest::invalidFileType() {
    QFETCH(bool, newDatabase);
    QFETCH(QString, name);
    QFETCH(bool, accepted);
    const QString path = fixture_->folders.inData(name);
    // The dialog adds the default extension to a name typed without one.
    const QString chosen = QFileInfo(name).suffix().isEmpty() ? path + ".DBF" : path;
    // An accepted open needs a real item table at the chosen path. A rejected open gets a plain
    // text file, since the name alone is refused.
    if (!newDatabase && accepted)
        makeItemTable(chosen);
    else if (!newDatabase)
        writeText(path, "not looked at");
    app::TMain window({});
    fixture_->messages.messages.clear();
    fixture_->dialogs.answers = {path};
    if (newDatabase)
        window.DoNew();
    else
        window.DoOpen();

    QCOMPARE(fixture_->dialogs.requests.size(), std::size_t(1));
    const forms::FileDialogRequest& request = fixture_->dialogs.requests[0];
    QCOMPARE(request.title,
             newDatabase ? QString("New Database File") : QString("Open Database File"));
    // The filter uses the "description|pattern" form.
    QCOMPARE(request.filter, QString("Database Files (*.DBF)|*.DBF"));
    QCOMPARE(request.defaultExtension, QString("DBF"));
    // New asks before overwriting, while Open only accepts an existing file.
    QCOMPARE(request.overwritePrompt, newDatabase);
    QCOMPARE(request.fileMustExist, !newDatabase);
    if (accepted) {
        QVERIFY2(fixture_->messages.messages.empty(),
                 qPrintable(fixture_->messages.texts().join(" | ")));
        QCOMPARE(window.windowTitle(),
                 "Pennyhold Inventory 97 (" + QFileInfo(name).completeBaseName() + ")");
    } else {
        QCOMPARE(fixture_->messages.texts(), QStringList({"Invalid file type selected."}));
        QCOMPARE(fixture_->messages.titles(), QStringList({"Error"}));
        // After a refusal the default MASTER database stays open.
        QCOMPARE(window.windowTitle(), QString("Pennyhold Inventory 97 (MASTER)"));
        // A refused new database must not create its file. For an open the file was made by the
        // test, so there is nothing to check.
        QVERIFY(!QFile::exists(path) || !newDatabase);
    }
    if (accepted) {
        QVERIFY(QFile::exists(chosen));
        QCOMPARE(QString::fromStdString(window.database().settings.lastDatabase), chosen);
    }
}

void MainWinDatabaseTest::newDatabaseStartsFromTheGlobalTemplate() {
    // The global settings act as the template for a new database. Item=Thing renames field 0, and
    // Primary Sort=1 sorts on Item.
    writeText(fixture_->folders.globalIni(),
              "[Field Names]\nItem=Thing\n[Sort Order]\nPrimary Sort=1\n");
    const QString path = fixture_->folders.inData("FRESH.DBF");
    // A table of that name with items and a settings file of its own is replaced.
    makeItemTable(path, {"old"});
    writeText(fixture_->folders.inData("FRESH.INI"), "[Field Names]\nItem=Old Name\n");
    app::TMain window({});
    window.show();
    fixture_->dialogs.answers = {path};
    window.DoNew();
    QVERIFY2(fixture_->messages.messages.empty(),
             qPrintable(fixture_->messages.texts().join(" | ")));
    QCOMPARE(window.windowTitle(), QString("Pennyhold Inventory 97 (FRESH)"));
    QCOMPARE(control<QLabel>(window, "CountLabel")->text(), QString("0"));
    QCOMPARE(window.database().settings.fieldNames[0], std::string("Thing"));
    // Primary Sort=1 turns into this sort key, which is built into an index named NewIndex.
    QCOMPARE(window.database().sortExpression, std::string("Upper(Left(Item,80))"));
    QCOMPARE(window.database().MyTable.indexName(), std::string("NewIndex"));
    // The database that was open before, MASTER.DBF in the home folder, moves to the head of the
    // recent list.
    QCOMPARE(recentEntries(window)[0], fixture_->folders.inHome("MASTER.DBF"));
    window.close();
    // Closing the window writes FRESH.INI from the template, replacing its "Old Name".
    QCOMPARE(iniValue(readText(fixture_->folders.inData("FRESH.INI")), "Field Names", "Item"),
             QByteArray("Thing"));
}

void MainWinDatabaseTest::newDatabaseOnATableInUse() {
    const QString path = fixture_->folders.inData("BUSY.DBF");
    makeItemTable(path, {"kept"});
    // This table, opened by the test itself, keeps BUSY.DBF in use while DoNew runs.
    dbase::Table other; // another run holding the table open
    other.setDatabaseName(fixture_->folders.data().toStdString());
    other.setTableName("BUSY.DBF");
    other.open();
    app::TMain window({});
    fixture_->messages.messages.clear();
    fixture_->dialogs.answers = {path};
    window.DoNew();
    QCOMPARE(fixture_->messages.texts(),
             QStringList({"The table \"" + path +
                          "\" is currently in use by another program.  New table creation will "
                          "be aborted."}));
    QCOMPARE(window.windowTitle(), QString("Pennyhold Inventory 97 (MASTER)"));
    // The other holder still sees its one record, so the table was not recreated.
    QCOMPARE(other.recordCount(), 1);
}

void MainWinDatabaseTest::recentDatabases_data() {
    QTest::addColumn<QStringList>("startList");
    QTest::addColumn<QStringList>("steps"); // "open:NAME" through the dialog, "recent:N" item N
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("openAtEnd");

    // Trace for this row: X is open, and A is opened from slots A,B. A leaves its slot, X goes to
    // the front, and the list is padded to five slots: X,B,"","","".
    QTest::newRow("open an entry") << QStringList{"A", "B"} << QStringList{"open:A"}
                                   << QStringList{"X", "B", "", "", ""} << "A";
    QTest::newRow("then the previous one from the list")
        << QStringList{"A", "B"} << QStringList{"open:A", "recent:1"}
        << QStringList{"A", "B", "", "", ""} << "X";
    QTest::newRow("the open one again") << QStringList{"A", "B"} << QStringList{"open:X"}
                                        << QStringList{"X", "A", "B", "", ""} << "X";
    QTest::newRow("a sixth drops the fifth")
        << QStringList{"A", "B", "C", "D", "E"} << QStringList{"open:F"}
        << QStringList{"X", "A", "B", "C", "D"} << "F";
    // Opening C removes it from A,"",C. X goes in front, and the empty slot keeps its place:
    // X,A,"","","".
    QTest::newRow("an empty entry keeps its place")
        << QStringList{"A", "", "C"} << QStringList{"open:C"} << QStringList{"X", "A", "", "", ""}
        << "C";
}

void MainWinDatabaseTest::recentDatabases() {
    QFETCH(QStringList, startList);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, expected);
    QFETCH(QString, openAtEnd);
    const auto pathOf = [this](const QString& name) {
        return name.isEmpty() ? QString() : fixture_->folders.inData(name + ".DBF");
    };
    // X is the last database, so every row starts with X open.
    QByteArray ini = "[Misc]\nLast Database=" + pathOf("X").toUtf8() + "\n";
    for (const char* name : {"X", "A", "B", "C", "D", "E", "F"})
        makeItemTable(pathOf(name));
    for (int i = 0; i < startList.size(); ++i)
        ini +=
            "Last File " + QByteArray::number(i + 1) + "=" + pathOf(startList[i]).toUtf8() + "\n";
    writeText(fixture_->folders.globalIni(), ini);

    app::TMain window({});
    for (const QString& step : steps) {
        const QString argument = step.section(':', 1);
        if (step.startsWith("open:")) {
            fixture_->dialogs.answers = {pathOf(argument)};
            window.DoOpen();
        } else {
            // "recent:N" triggers the menu action named MenuLastFileN.
            control<QAction>(window, "MenuLastFile" + QByteArray::number(argument.toInt() - 1 + 1))
                ->trigger();
        }
    }
    QStringList expectedPaths;
    for (const QString& name : expected)
        expectedPaths << pathOf(name);
    // The list always has five slots, with empty strings where there is no entry.
    QCOMPARE(recentEntries(window), expectedPaths);
    QCOMPARE(QString::fromStdString(window.database().settings.lastDatabase), pathOf(openAtEnd));
    QCOMPARE(window.windowTitle(), "Pennyhold Inventory 97 (" + openAtEnd + ")");
    QVERIFY2(fixture_->messages.messages.empty(),
             qPrintable(fixture_->messages.texts().join(" | ")));
}

void MainWinDatabaseTest::recentDatabaseCaptions() {
    const QString a = fixture_->folders.inData("A.DBF");
    const QString c = fixture_->folders.inData("C.DBF");
    makeItemTable(a);
    makeItemTable(c);
    writeText(fixture_->folders.globalIni(),
              "[Misc]\nLast File 1=" + a.toUtf8() + "\nLast File 3=" + c.toUtf8() + "\n");
    app::TMain window({});
    window.show();
    // The separator above Exit is shown only while at least one recent item is shown.
    QVERIFY(control<QAction>(window, "MenuExitSep")->isVisible());
    QCOMPARE(visibleRecentItems(window), QStringList({"&1   " + a, "&3   " + c}));

    window.database().settings.lastFiles = {};
    window.SetMenuLastFiles();
    QVERIFY(!control<QAction>(window, "MenuExitSep")->isVisible());
    QVERIFY(visibleRecentItems(window).isEmpty());
}

void MainWinDatabaseTest::switchOverSavesTheOldSettingsBeforeReadingTheNew() {
    const QString a = fixture_->folders.inData("A.DBF");
    const QString b = fixture_->folders.inData("B.DBF");
    makeItemTable(a, {"one"});
    makeItemTable(b, {"one", "two", "three"});
    writeText(fixture_->folders.inData("A.INI"), "[Field Names]\nItem=A Item\n");
    writeText(fixture_->folders.inData("B.INI"), "[Field Names]\nItem=B Item\n[Sort Order]\n"
                                                 "Primary Sort=2\nSecondary Sort=11\n");
    writeText(fixture_->folders.globalIni(), "[Misc]\nLast Database=" + a.toUtf8() + "\n");
    app::TMain window({});
    window.show();
    QCOMPARE(window.database().settings.fieldNames[0], std::string("A Item"));
    QCOMPARE(control<QLabel>(window, "CountLabel")->text(), QString("1"));

    // A change made in memory reaches A's file when A is left.
    window.database().settings.fieldNames[0] = "Changed";
    // Switching writes A's in-memory settings to A.INI first, then reads B.INI, rebuilds the
    // viewer's headers and sort, and counts B's three items.
    window.OpenSaveFile(b);
    QCOMPARE(iniValue(readText(fixture_->folders.inData("A.INI")), "Field Names", "Item"),
             QByteArray("Changed"));
    QCOMPARE(window.database().settings.fieldNames[0], std::string("B Item"));
    QCOMPARE(
        control<forms::TableModel>(window, "ViewerModel")->headerData(0, Qt::Horizontal).toString(),
        QString("B Item"));
    QCOMPARE(window.database().sortExpression, std::string("Upper(Left(Brand,40))+STR(Cost,12,2)"));
    QCOMPARE(control<QLabel>(window, "CountLabel")->text(), QString("3"));
    QCOMPARE(window.database().databaseSettingsPath, fixture_->folders.inData("B.INI"));

    // Opening the open database again saves its settings before reading them back.
    window.database().settings.fieldNames[0] = "Kept";
    // Reopening the same file saves first, so the in-memory "Kept" is read back rather than lost.
    window.OpenSaveFile(b);
    QCOMPARE(window.database().settings.fieldNames[0], std::string("Kept"));
    QVERIFY2(fixture_->messages.messages.empty(),
             qPrintable(fixture_->messages.texts().join(" | ")));
}

void MainWinDatabaseTest::databaseNamedOnTheCommandLine_data() {
    QTest::addColumn<QString>("named"); // a file name in the data folder
    QTest::addColumn<QString>("opened");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("another item table") << "B.DBF"
                                        << "B.DBF" << QStringList();
    QTest::newRow("the one already open") << "A.DBF"
                                          << "A.DBF" << QStringList();
    // "%1": the named file's full path, known only once the test's folders exist.
    QTest::newRow("a file that is missing")
        << "MISSING.DBF"
        << "A.DBF" << QStringList{"The database %1 cannot be found."};
    QTest::newRow("not a table name") << "NOTES.TXT"
                                      << "A.DBF" << QStringList{"Invalid file type selected."};
    QTest::newRow("a table of another program") << "OTHER.DBF"
                                                << "A.DBF" << QStringList{NotOursMessage};
}

// The file manager's "Open With" and a command line name a database that opens through the
// switch-over; /BROWSE may come before or after it.
void MainWinDatabaseTest::databaseNamedOnTheCommandLine() {
    QFETCH(QString, named);
    QFETCH(QString, opened);
    QFETCH(QStringList, messages);
    const QString a = fixture_->folders.inData("A.DBF");
    makeItemTable(a, {"one"});
    makeItemTable(fixture_->folders.inData("B.DBF"), {"one", "two"});
    makeTable(fixture_->folders.inData("OTHER.DBF"),
              {{"NAME", dbase::FieldType::Character, 10, 0}});
    writeText(fixture_->folders.inData("NOTES.TXT"), "not a table");
    writeText(fixture_->folders.globalIni(),
              "[Misc]\nShow Tips=No\nLast Database=" + a.toUtf8() + "\n");

    // "/browse" in lower case, before the file name. Browse mode is expected on whether or not the
    // named file opens.
    app::TMain window({"/browse", fixture_->folders.inData(named)});
    // A file that cannot be opened does not stop the start: the window runs on A and shows the
    // message instead.
    QCOMPARE(window.startState(), app::TMain::StartState::Running);
    QCOMPARE(QString::fromStdString(window.database().settings.lastDatabase),
             fixture_->folders.inData(opened));
    QCOMPARE(window.windowTitle(),
             "Pennyhold Inventory 97 (" + QFileInfo(opened).completeBaseName() + ")");
    QVERIFY(window.database().browseMode());
    for (QString& message : messages)
        message.replace("%1", QDir::toNativeSeparators(fixture_->folders.inData(named)));
    QCOMPARE(fixture_->messages.texts(), messages);
}

void MainWinDatabaseTest::failedSwitchOverReopensThePreviousDatabase() {
    // Right names, so it passes the check, but a numeric Category cannot take the default
    // sort key Upper(Left(Category,80)): building the index fails part way.
    std::vector<dbase::FieldDef> fields = itemFields();
    // Field 11 is Category. A numeric field there passes the name-and-count check but breaks the
    // default index.
    fields[11] = {"Category", dbase::FieldType::Numeric, 5, 0};
    const QString broken = fixture_->folders.inData("BROKEN.DBF");
    makeTable(broken, fields);
    const QString good = fixture_->folders.inData("GOOD.DBF");
    makeItemTable(good, {"one", "two"});
    writeText(fixture_->folders.inData("GOOD.INI"), "[Field Names]\nItem=Good Item\n");
    writeText(fixture_->folders.globalIni(), "[Misc]\nLast Database=" + good.toUtf8() + "\n");
    app::TMain window({});
    window.show();
    const QStringList listBefore = recentEntries(window);

    fixture_->dialogs.answers = {broken};
    window.DoOpen();
    // Exactly one error is shown. Only its presence is checked, not its wording.
    QCOMPARE(fixture_->messages.messages.size(), std::size_t(1));
    QCOMPARE(fixture_->messages.titles(), QStringList({"Error"}));
    QVERIFY(!fixture_->messages.texts()[0].isEmpty());
    QCOMPARE(window.windowTitle(), QString("Pennyhold Inventory 97 (GOOD)"));
    QVERIFY(window.database().MyTable.isOpen());
    QCOMPARE(control<QLabel>(window, "CountLabel")->text(), QString("2"));
    QCOMPARE(QString::fromStdString(window.database().settings.lastDatabase), good);
    QCOMPARE(window.database().settings.fieldNames[0], std::string("Good Item"));
    QCOMPARE(window.database().databaseSettingsPath, fixture_->folders.inData("GOOD.INI"));
    // A failed open leaves every setting of GOOD in force and is not added to the recent list.
    QCOMPARE(recentEntries(window), listBefore);

    // The window goes on: another database opens as usual.
    makeItemTable(fixture_->folders.inData("NEXT.DBF"), {"x"});
    fixture_->dialogs.answers = {fixture_->folders.inData("NEXT.DBF")};
    window.DoOpen();
    QCOMPARE(window.windowTitle(), QString("Pennyhold Inventory 97 (NEXT)"));
    QCOMPARE(control<QLabel>(window, "CountLabel")->text(), QString("1"));
}

void MainWinDatabaseTest::updateDatabaseWritesSettingsAndReopens() {
    app::TMain window({});
    window.show();
    // Field 1's name is stored under the "Brand" key of MASTER.INI.
    window.database().settings.fieldNames[1] = "Maker";
    // The search is turned on first, so the test can check that it is back in force after the
    // reopen.
    window.EnableEndSearch();
    window.MenuUpdateDatabaseClick();
    QCOMPARE(iniValue(readText(fixture_->folders.inHome("MASTER.INI")), "Field Names", "Brand"),
             QByteArray("Maker"));
    QVERIFY(window.database().MyTable.isOpen());
    // The search is in force again afterwards.
    QVERIFY(window.database().searchOn());
    QVERIFY(control<QLabel>(window, "SearchOnLabel")->isVisible());
    QVERIFY(control<QAction>(window, "MenuEndSearch")->isEnabled());
}

void MainWinDatabaseTest::deleteAsksFirst_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("count");
    // The answers are stored as int because the fixture queues answers as ints.
    QTest::newRow("yes") << int(forms::Yes) << "1";
    QTest::newRow("no") << int(forms::No) << "2";
}

void MainWinDatabaseTest::deleteAsksFirst() {
    QFETCH(int, answer);
    QFETCH(QString, count);
    // MASTER.DBF in the home folder is the database a window opens when no last database is set.
    // Giving it two records makes the deletion visible.
    makeItemTable(fixture_->folders.inHome("MASTER.DBF"), {"Lamp", "Chair"});
    app::TMain window({});
    window.show();
    QCOMPARE(control<QLabel>(window, "CountLabel")->text(), QString("2"));
    fixture_->messages.answers = {answer};
    window.DoDelete();
    QCOMPARE(fixture_->messages.texts(), QStringList({"Delete this record?"}));
    QCOMPARE(fixture_->messages.titles(), QStringList({"Confirm"}));
    // The confirmation offers exactly Yes and No. Only Yes removes the record, while No leaves the
    // count at 2.
    QCOMPARE(fixture_->messages.messages[0].buttons, int(forms::Yes | forms::No));
    QCOMPARE(control<QLabel>(window, "CountLabel")->text(), count);
    QCOMPARE(window.database().MyTable.recordCount(), count.toInt());
}

PNHOLD_MAIN_WINDOW_TEST_MAIN(MainWinDatabaseTest)
#include "MainWinDatabaseTest.moc"
