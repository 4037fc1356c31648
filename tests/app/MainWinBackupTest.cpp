// The backup and restore windows run from the main window's menu: every kind copied
// byte-identical and back, the refusals (same file, no room, table in use), a failed copy, and a
// restore of the open database that brings its settings into force.

#include "MainWinTestSupport.h"

#include "exchange/FreeSpace.h"
#include "platform/forms/FolderDialog.h"
#include "support/FaultInjection.h"
#include "support/OtherRun.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <functional>

using namespace testing_support;

namespace {

// The program's messages are compared character for character, double spaces included, so any
// change to their wording or spacing breaks these tests.
const QString Identical =
    "Destination File and Source File are identical.  You cannot copy a file  over top of "
    "itself.  Please choose a different directory/folder to backup to.";
const QString NeedsExclusiveUse =
    "Backing up the database requires exclusive use of the DBase File.  Make sure that the "
    "DBase File is not in use by another program  or that no other users are running the "
    "software or that no other copies of the software are in use.";
const QString NoRoom =
    "There is not enough room on the destination drive to perform a backup.  If you are "
    "already using blank empty media, then you will need to use the ASCII Delimited "
    "Import/Export functions for backup and restore purposes.";
const QString Failed = "An error occurred during backup.  Backup not completed.";
const QString Completed = "Backup completed successfully.";

// Runs the window the menu item opens: `steps` acts on it while it is shown, then it closes.
void runWindow(QAction* item, const std::function<void(QDialog&)>& steps) {
    // A zero-delay timer queues the steps, which then run once trigger() has opened the window and
    // entered its event loop. Scheduling must come before trigger(). `steps` is captured by
    // reference, so this relies on the timer firing before runWindow returns.
    QTimer::singleShot(0, [&steps] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // If the menu item opened no modal window, the test stops here instead of waiting forever.
        if (dialog == nullptr)
            qFatal("no window opened");
        steps(*dialog);
        // Cancel is clicked after the steps so the window closes and trigger() can return. The
        // same button reads "&Close" after a completed run and "&Cancel" after a refusal.
        control<QPushButton>(*dialog, "CancelButton")->click();
    });
    item->trigger();
}

void startBackup(QDialog& dialog, const QByteArray& kind, const QString& folder) {
    // `kind` is the object name of the radio button for what to back up, for example "BackDBF" or
    // "BackINI".
    control<QRadioButton>(dialog, kind)->setChecked(true);
    control<QLineEdit>(dialog, "DirBox")->setText(folder);
    control<QPushButton>(dialog, "StartButton")->click();
}

// The caption tells outcomes apart: "&Close" after success, "&Cancel" after a refusal or a damaged
// file.
QString closeCaption(QDialog& dialog) {
    return control<QPushButton>(dialog, "CancelButton")->text();
}

// The folder chooser answered from a script.
class FolderScript {
public:
    // Replaces the folder chooser with a handler that returns whatever `answer` holds when it is
    // asked. A test can therefore set the answer after construction. The handler captures `this`,
    // so copying is deleted, and the destructor removes the handler.
    FolderScript() {
        forms::setFolderDialogHandler([this](const forms::FolderDialogRequest&) { return answer; });
    }
    ~FolderScript() { forms::setFolderDialogHandler({}); }
    FolderScript(const FolderScript&) = delete;
    FolderScript& operator=(const FolderScript&) = delete;
    std::optional<QString> answer;
};

class SmallDisk {
public:
    // Every free-space query for any path reports `bytes` until this object is destroyed.
    explicit SmallDisk(std::uint64_t bytes) {
        exchange::setFreeSpaceHandler([bytes](const QString&) { return bytes; });
    }
    ~SmallDisk() { exchange::setFreeSpaceHandler({}); }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
};

} // namespace

// Qt Test calls init before each test function and cleanup after it, so every test gets a fresh
// fixture with its own folders and message log.
class MainWinBackupTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void eachKindIsBackedUpByteIdentical_data();
    void eachKindIsBackedUpByteIdentical();
    void refusalsLeaveTheTableOpenWithItsSearch_data();
    void refusalsLeaveTheTableOpenWithItsSearch();
    void aFailedCopyLeavesTheOldBackupWhole();
    void restoringTheOpenDatabaseKeepsItAsBakAndSwitchesOver();
    void restoringListsWarnsOfAMissingFile();
    void aReportFileOfABadSizeIsRefused();
    void everythingGoesIntoOneFolderAndComesBack();

private:
    std::unique_ptr<app::TMain> start();
    void searchFor(app::TMain& window, const std::string& item);
    // Appends one record with field 0 set to `item`, and post() writes it to the open table.
    static void addItem(app::TMain& window, const std::string& item) {
        dbase::Table& table = window.database().MyTable;
        table.insert();
        table.setFieldText(0, item);
        table.post();
    }
    QString count(const app::TMain& window) const {
        return control<QLabel>(window, "CountLabel")->text();
    }

    // Holds the folders and the recorded messages and file-dialog answers. Reset after each test.
    std::unique_ptr<MainWindowFixture> fixture_;
    // Full path of HOME.DBF in the data folder, the database every test here opens.
    QString table_;
    // Destination folder for backups, inside the home folder.
    QString backups_;
};

void MainWinBackupTest::init() {
    fixture_ = std::make_unique<MainWindowFixture>();
    table_ = fixture_->folders.inData("HOME.DBF");
    // Three items, so a search for any one of them leaves a count of "1".
    makeItemTable(table_, {"lamp", "chair", "desk"});
    backups_ = fixture_->folders.inHome("backups");
    QDir().mkpath(backups_);
}

void MainWinBackupTest::cleanup() {
    fixture_.reset();
}

std::unique_ptr<app::TMain> MainWinBackupTest::start() {
    // The global settings name table_ as the last database, so the new window opens it. Tips are
    // turned off so no tip window appears at start.
    writeText(fixture_->folders.globalIni(),
              "[Misc]\nShow Tips=No\nLast Database=" + table_.toUtf8() + "\n");
    auto window = std::make_unique<app::TMain>(QStringList{});
    window->show();
    // Messages from starting up are dropped, so the tests compare only what their own steps
    // produce.
    fixture_->messages.messages.clear();
    return window;
}

void MainWinBackupTest::searchFor(app::TMain& window, const std::string& item) {
    model::OpenDatabase& database = window.database();
    // The filter keeps records whose field 0 equals `item`. It is set before reopen() so the
    // reopened table applies it. DisplayCount then refreshes CountLabel.
    database.setSearchFilter(
        [item](const dbase::RecordView& record) { return record.utf8Text(0) == item; });
    window.EnableEndSearch();
    database.reopen();
    window.DisplayCount();
}

void MainWinBackupTest::eachKindIsBackedUpByteIdentical_data() {
    QTest::addColumn<QByteArray>("kind");
    // A "home:" prefix is stripped with mid(5), its length, and the rest is looked up in the home
    // folder.
    QTest::addColumn<QStringList>("sources"); // in the data folder, or "home:" the program's
    QTest::newRow("database") << QByteArray("BackDBF") << QStringList{"HOME.DBF"};
    QTest::newRow("lists") << QByteArray("BackLST")
                           << QStringList{"HOME.001", "HOME.002", "HOME.003", "HOME.004",
                                          "HOME.005"};
    QTest::newRow("settings") << QByteArray("BackINI") << QStringList{"HOME.INI"};
    QTest::newRow("report definitions") << QByteArray("BackURP") << QStringList{"home:PNHOLD.URP"};
}

void MainWinBackupTest::eachKindIsBackedUpByteIdentical() {
    QFETCH(QByteArray, kind);
    QFETCH(QStringList, sources);
    const auto window = start();
    // The search is set before the backup so the test can check that it survives: the table is
    // reopened shared with the filter still applied.
    searchFor(*window, "lamp");
    runWindow(control<QAction>(*window, "MenuBackup"), [&](QDialog& dialog) {
        startBackup(dialog, kind, backups_);
        QCOMPARE(fixture_->messages.texts(), QStringList{Completed});
        QCOMPARE(fixture_->messages.titles(), QStringList{"Notice"});
        QCOMPARE(closeCaption(dialog), QString("&Close"));
    });
    for (const QString& source : sources) {
        const QString path = source.startsWith("home:") ? fixture_->folders.inHome(source.mid(5))
                                                        : fixture_->folders.inData(source);
        const QString copy = backups_ + "/" + QFileInfo(path).fileName();
        QVERIFY2(QFile::exists(copy), qPrintable(copy));
        QCOMPARE(readText(copy), readText(path));
    }
    // The number of files must equal the number of sources, so nothing extra is copied and no
    // temporary file is left behind.
    QCOMPARE(QDir(backups_).entryList(QDir::Files).size(), sources.size());
    dbase::Table& table = window->database().MyTable;
    QVERIFY(table.isOpen());
    QVERIFY(!table.exclusive());
    QVERIFY(window->database().searchOn());
    QCOMPARE(count(*window), QString("1"));
}

void MainWinBackupTest::refusalsLeaveTheTableOpenWithItsSearch_data() {
    QTest::addColumn<QString>("refusal");
    // Each row picks its setup below by comparing the refusal text.
    QTest::newRow("the same file spelled another way") << Identical;
    QTest::newRow("no room") << NoRoom;
    QTest::newRow("in use by another run") << NeedsExclusiveUse;
}

void MainWinBackupTest::refusalsLeaveTheTableOpenWithItsSearch() {
    QFETCH(QString, refusal);
    const auto window = start();
    searchFor(*window, "desk");
    QString folder = backups_;
    std::unique_ptr<SmallDisk> smallDisk;
    std::unique_ptr<testsupport::OtherRun> other;
    if (refusal == Identical) {
        // A symbolic link to the data folder names HOME.DBF through a different path. The refusal
        // therefore has to come from the files being the same, not from equal path strings.
        folder = fixture_->folders.inHome("link");
        QVERIFY(QFile::link(fixture_->folders.data(), folder));
    } else if (refusal == NoRoom) {
        // Free space is reported one byte short of the table's size. For a table of N bytes, N-1
        // are reported.
        smallDisk = std::make_unique<SmallDisk>(QFileInfo(table_).size() - 1);
        // The old backup's room is not counted: the copy is whole before it replaces it.
        writeText(backups_ + "/HOME.DBF", "old");
    } else {
        // The OtherRun object over table_ lives until the test ends, and the exclusive-use refusal
        // is expected while it exists.
        other = std::make_unique<testsupport::OtherRun>(table_);
    }
    runWindow(control<QAction>(*window, "MenuBackup"), [&](QDialog& dialog) {
        startBackup(dialog, "BackDBF", folder);
        QCOMPARE(fixture_->messages.texts(), QStringList{refusal});
        QCOMPARE(fixture_->messages.titles(), QStringList{"Error"});
        QCOMPARE(closeCaption(dialog), QString("&Cancel"));
    });
    // In the no-room case the old three-byte backup must be untouched. In the other cases no copy
    // may appear at all.
    if (refusal == NoRoom)
        QCOMPARE(readText(backups_ + "/HOME.DBF"), QByteArray("old"));
    else
        QVERIFY(!QFile::exists(backups_ + "/HOME.DBF"));
    QVERIFY(window->database().MyTable.isOpen());
    QVERIFY(!window->database().MyTable.exclusive());
    QVERIFY(window->database().searchOn());
    QCOMPARE(count(*window), QString("1"));
}

void MainWinBackupTest::aFailedCopyLeavesTheOldBackupWhole() {
    const auto window = start();
    searchFor(*window, "chair");
    writeText(backups_ + "/HOME.DBF", "the backup before");
    runWindow(control<QAction>(*window, "MenuBackup"), [&](QDialog& dialog) {
        // The short-write fault applies to paths containing "backups" and lasts only for this
        // scope. fired() confirms the copy actually hit it.
        const fileio::ScopedFault fault(fileio::FaultPlan::shortWrite().on("backups"));
        startBackup(dialog, "BackDBF", backups_);
        QVERIFY(fault.fired());
        QCOMPARE(fixture_->messages.messages.size(), std::size_t(1));
        // The message starts with the fixed failure text and a blank line, followed by details
        // that mention the folder.
        QVERIFY(fixture_->messages.texts().first().startsWith(Failed + "\n\n"));
        QVERIFY(fixture_->messages.texts().first().contains("backups"));
    });
    QCOMPARE(readText(backups_ + "/HOME.DBF"), QByteArray("the backup before"));
    // Hidden files are counted too, so a leftover hidden partial copy would fail this. Only the
    // earlier backup may remain.
    QCOMPARE(QDir(backups_).entryList(QDir::Files | QDir::Hidden).size(), 1);
    QVERIFY(window->database().MyTable.isOpen());
    QVERIFY(window->database().searchOn());
    QCOMPARE(count(*window), QString("1"));
}

void MainWinBackupTest::restoringTheOpenDatabaseKeepsItAsBakAndSwitchesOver() {
    const auto window = start();
    runWindow(control<QAction>(*window, "MenuBackup"), [&](QDialog& dialog) {
        // One window run backs up the database and then the settings file into the same folder.
        startBackup(dialog, "BackDBF", backups_);
        control<QRadioButton>(dialog, "BackINI")->setChecked(true);
        control<QPushButton>(dialog, "StartButton")->click();
    });
    const QByteArray backedUp = readText(backups_ + "/HOME.DBF");
    // Changes after the backup: an item more and another name for field 1.
    addItem(*window, "sofa");
    window->database().settings.fieldNames[0] = "Thing";
    fixture_->messages.messages.clear();

    // The queued answers go to the file dialogs in order: first HOME.DBF for the database restore,
    // then HOME.INI for the settings restore. The Yes answers the confirmation that the open
    // database will be replaced.
    fixture_->dialogs.answers = {backups_ + "/HOME.DBF", backups_ + "/HOME.INI"};
    fixture_->messages.answers = {forms::Yes};
    runWindow(control<QAction>(*window, "MenuRestore"), [&](QDialog& dialog) {
        control<QPushButton>(dialog, "StartButton")->click();
        QCOMPARE(fixture_->messages.texts(),
                 (QStringList{"Restoring \"HOME.DBF\" replaces the open database.  The database "
                              "as it is now is kept as \"HOME.BAK\".  Continue?",
                              "Restore completed successfully."}));
        QCOMPARE(closeCaption(dialog), QString("&Close"));
        QCOMPARE(fixture_->dialogs.requests.back().title, QString("Restore Database File"));
        control<QRadioButton>(dialog, "RestoreINI")->setChecked(true);
        control<QPushButton>(dialog, "StartButton")->click();
        QCOMPARE(fixture_->messages.texts().last(),
                 QString("Configuration File restored successfully."));
    });
    QCOMPARE(readText(table_), backedUp);
    // HOME.BAK is the database as it stood before the restore. That is four records, the three
    // from init plus "sofa", not the three-record backup.
    QCOMPARE(QFileInfo(fixture_->folders.inData("HOME.BAK")).size(), 737 + 671 * 4 + 1);
    QVERIFY(QFile::exists(fixture_->folders.inData("HOME.MDX")));
    // The count of 3 and the field name "Item" show that both the restored table and the restored
    // settings took effect in the open window.
    QCOMPARE(count(*window), QString("3"));
    QCOMPARE(window->database().settings.fieldNames[0], std::string("Item"));
    QVERIFY(window->database().MyTable.isOpen());
    QVERIFY(!window->database().MyTable.exclusive());
}

void MainWinBackupTest::restoringListsWarnsOfAMissingFile() {
    const auto window = start();
    // HOME.003 is left out on purpose, so the lists restore warns about it and reports the restore
    // as possibly incomplete.
    for (const char* extension : {".001", ".002", ".004", ".005"})
        writeText(backups_ + "/HOME" + extension, "Restored\r\n");
    fixture_->dialogs.answers = {backups_ + "/HOME.001"};
    runWindow(control<QAction>(*window, "MenuRestore"), [&](QDialog& dialog) {
        control<QRadioButton>(dialog, "RestoreLST")->setChecked(true);
        control<QPushButton>(dialog, "StartButton")->click();
        QCOMPARE(fixture_->messages.texts(),
                 (QStringList{"The following file \"HOME.003\" could not be located on the "
                              "specified source drive.",
                              "One or more files were not restored.  Restore may not have "
                              "completed successfully."}));
        QCOMPARE(fixture_->messages.titles(), (QStringList{"Warning", "Notice"}));
        QCOMPARE(closeCaption(dialog), QString("&Close"));
    });
    QCOMPARE(readText(fixture_->folders.inData("HOME.001")), QByteArray("Restored\r\n"));
    // The restored file feeds the Brand list: "Restored\r\n" becomes the single entry "Restored",
    // without its line ending.
    QCOMPARE(window->database().lists.entries(model::DataList::Brand),
             (std::vector<std::string>{"Restored"}));
}

void MainWinBackupTest::aReportFileOfABadSizeIsRefused() {
    const auto window = start();
    const QByteArray reports = readText(fixture_->folders.inHome("PNHOLD.URP"));
    // Filler bytes only. The refusal must leave the home folder's PNHOLD.URP exactly as read
    // above.
    writeText(backups_ + "/PNHOLD.URP", QByteArray(20622 + 100, 'x'));
    fixture_->dialogs.answers = {backups_ + "/PNHOLD.URP"};
    runWindow(control<QAction>(*window, "MenuRestore"), [&](QDialog& dialog) {
        control<QRadioButton>(dialog, "RestoreURP")->setChecked(true);
        control<QPushButton>(dialog, "StartButton")->click();
        QCOMPARE(fixture_->messages.texts(),
                 QStringList{"The Report Definitions file \"PNHOLD.URP\" in that folder is "
                             "damaged: its size is not a whole number of report definitions.  "
                             "Restore not completed."});
        QCOMPARE(closeCaption(dialog), QString("&Cancel"));
    });
    QCOMPARE(readText(fixture_->folders.inHome("PNHOLD.URP")), reports);
}

void MainWinBackupTest::everythingGoesIntoOneFolderAndComesBack() {
    const auto window = start();
    window->database().lists.replace(model::DataList::Brand, {"Acme", "Zenith"});
    // The script lives for the whole test. It answers both the backup window's folder button and
    // the folder request made by the all-files restore.
    FolderScript folders;
    runWindow(control<QAction>(*window, "MenuBackup"), [&](QDialog& dialog) {
        // The answer is set before the click, and the chosen folder must then appear in DirBox.
        folders.answer = backups_;
        control<QPushButton>(dialog, "FolderButton")->click();
        QCOMPARE(control<QLineEdit>(dialog, "DirBox")->text(), backups_);
        control<QRadioButton>(dialog, "BackAll")->setChecked(true);
        control<QPushButton>(dialog, "StartButton")->click();
    });
    // Backing up everything creates exactly one subfolder inside backups_, named HOME followed by
    // digit groups, and the notice names that folder.
    const QStringList made = QDir(backups_).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCOMPARE(made.size(), 1);
    QVERIFY2(QRegularExpression("^HOME-\\d{4}-\\d\\d-\\d\\d-\\d{4}$").match(made[0]).hasMatch(),
             qPrintable(made[0]));
    QCOMPARE(fixture_->messages.texts(),
             QStringList{Completed + "  The files are in the folder \"" + made[0] + "\"."});
    const QString everything = backups_ + "/" + made[0];
    for (const char* name :
         {"HOME.DBF", "HOME.MDX", "HOME.INI", "HOME.001", "HOME.005", "PNHOLD.URP"})
        QVERIFY2(QFile::exists(everything + "/" + name), name);
    QCOMPARE(readText(everything + "/HOME.DBF"), readText(table_));

    addItem(*window, "sofa");
    window->database().lists.replace(model::DataList::Brand, {"Other"});
    fixture_->messages.messages.clear();
    // The restore now takes its folder from the script, pointing at the subfolder the backup made.
    folders.answer = everything;
    fixture_->messages.answers = {forms::Yes};
    runWindow(control<QAction>(*window, "MenuRestore"), [&](QDialog& dialog) {
        control<QRadioButton>(dialog, "RestoreAll")->setChecked(true);
        control<QPushButton>(dialog, "StartButton")->click();
        QCOMPARE(fixture_->messages.texts().last(), QString("Restore completed successfully."));
    });
    // Three items and the backed-up Brand entries show that both the table and the list files came
    // back, undoing the sofa and "Other".
    QCOMPARE(count(*window), QString("3"));
    QCOMPARE(window->database().lists.entries(model::DataList::Brand),
             (std::vector<std::string>{"Acme", "Zenith"}));
}

// The macro supplies main() for this Qt Test class. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
PNHOLD_MAIN_WINDOW_TEST_MAIN(MainWinBackupTest)
#include "MainWinBackupTest.moc"
