// The database files: checking, creating, opening and reopening, and the switch-over from one
// database to another.

#include "app/MainWin.h"

#include "find/SortString.h"
#include "model/AppPaths.h"
#include "model/ItemTable.h"
#include "model/SettingsStore.h"
#include "platform/dbase/DatabaseError.h"
#include "platform/forms/ErrorText.h"
#include "platform/forms/MessageBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace app {

namespace {

constexpr const char* Caption = "Pennyhold Inventory 97";

std::string utf8(const QString& text) {
    return text.toStdString();
}

} // namespace

// The engine is given the whole file name, so that a name with more than one "." still reaches
// the chosen file.
void TMain::nameTable(const QString& path) {
    database_.close();
    MyTable.setDatabaseName(utf8(model::folderOf(path)));
    MyTable.setTableName(utf8(QFileInfo(path).fileName()));
}

bool TMain::CheckDBaseFormat(QWidget* owner, const QString& path) {
    if (model::CheckDBaseFormat(utf8(model::expandPath(path))))
        return true;
    forms::showError(owner, "This DBase file was not created with Pennyhold Inventory 97.  It "
                            "cannot be opened.  You may, however, import data from this file "
                            "using the import function.");
    return false;
}

bool TMain::MakeNewDB(const QString& path) {
    const std::string file = utf8(model::expandPath(path));
    if (QFile::exists(path) && model::DBaseInUse(file)) {
        const QString text = "The table \"" + path + "\" is currently in use by another program." +
                             "  New table creation will be aborted.";
        forms::showError(this, text.left(255));
        return false;
    }
    dbase::Table::create(file, model::itemTableFieldDefs());
    return QFile::exists(path);
}

void TMain::DoNew() {
    DataNewDialog.owner = this;
    DataNewDialog.overwritePrompt = true;
    DataNewDialog.pathMustExist = true;
    const std::optional<QString> chosen = forms::runFileDialog(DataNewDialog);
    if (chosen) {
        if (database_.searchOn())
            DoEndSearch();
        if (!model::hasDbfExtension(*chosen))
            forms::showError(this, "Invalid file type selected.");
        else if (MakeNewDB(*chosen))
            switchOver(*chosen, true);
    }
    DisplayCount();
}

void TMain::DoOpen() {
    runOpenDialog();
    DisplayCount();
}

TMain::OpenOutcome TMain::runOpenDialog() {
    DataOpenDialog.owner = this;
    DataOpenDialog.fileMustExist = true;
    const std::optional<QString> chosen = forms::runFileDialog(DataOpenDialog);
    if (!chosen)
        return OpenOutcome::Cancelled;
    if (!model::hasDbfExtension(*chosen)) {
        forms::showError(this, "Invalid file type selected.");
        return OpenOutcome::Refused;
    }
    if (!CheckDBaseFormat(this, *chosen))
        return OpenOutcome::Refused;
    if (database_.searchOn())
        DoEndSearch();
    return switchOver(*chosen, false) ? OpenOutcome::Opened : OpenOutcome::Refused;
}

// A database named on the command line (or given by the file manager) opens as "&Open
// Database" would open it, after the start-up has opened the last one; naming the database
// already open changes nothing.
void TMain::openNamedDatabase(const QString& path) {
    const QFileInfo named(path);
    if (!named.isFile()) {
        forms::showError(this,
                         "The database " + QDir::toNativeSeparators(path) + " cannot be found.");
        return;
    }
    if (named.canonicalFilePath() ==
        QFileInfo(QString::fromStdString(settings.lastDatabase)).canonicalFilePath())
        return;
    if (!model::hasDbfExtension(path)) {
        forms::showError(this, "Invalid file type selected.");
        return;
    }
    OpenSaveFile(named.absoluteFilePath());
}

void TMain::OpenSaveFile(const QString& path) {
    if (CheckDBaseFormat(this, path)) {
        if (database_.searchOn())
            DoEndSearch();
        switchOver(path, false);
    }
    DisplayCount();
}

void TMain::setDatabasePaths(const QString& path) {
    database_.basePath = model::joinPath(model::folderOf(path), model::tableNameOf(path));
    database_.databaseSettingsPath = database_.basePath + ".INI";
}

void TMain::selectSortIndex(IndexChoice choice) {
    find::prepareSortIndex(MyTable, database_.sortExpression, choice);
}

bool TMain::switchOver(const QString& path, bool newDatabase) {
    // What a failed switch-over puts back: the database being left, reopened as it was.
    const model::OpenDatabase::Snapshot left = database_.snapshot();
    const QString keptCaption = windowTitle();
    try {
        switchOverSteps(path, newDatabase);
        return true;
    } catch (const std::exception& error) {
        forms::showError(this, forms::errorText(error));
    }
    setWindowTitle(keptCaption);
    try {
        database_.restore(left);
    } catch (const std::exception& error) {
        // The previous database cannot be reopened either: the window stays usable with no
        // database open, and another one can be opened.
        forms::showError(this, forms::errorText(error));
        setWindowTitle(Caption);
    }
    DoFileSpecific();
    return false;
}

void TMain::switchOverSteps(const QString& path, bool newDatabase) {
    // 1
    const QString previousPath = QString::fromStdString(settings.lastDatabase);
    settings.lastDatabase = utf8(path);
    // 2
    nameTable(path);
    MyTable.setExclusive(false);
    setWindowTitle(QString(Caption) + " (" + model::tableNameOf(path) + ")");
    database_.indexFilePath = QString::fromStdString(MyTable.indexPath());
    // 3: at start-up no database has been open yet, so there are no settings to leave.
    if (!database_.databaseSettingsPath.isEmpty()) {
        try {
            model::WriteSettings(settings, settingsContext, utf8(database_.databaseSettingsPath),
                                 model::SettingsMode::Database);
        } catch (const std::exception& error) {
            // The database being left keeps its old settings file; the user hears why.
            forms::showError(this, forms::errorText(error));
        }
        SaveAllLists();
    }
    // 4
    setDatabasePaths(path);
    // 5
    if (newDatabase) {
        LoadDefaultList();
        model::ReadSettings(settings, settingsContext, model::GlobalSettingsFile,
                            model::SettingsMode::Database);
    } else {
        LoadAllList();
        model::ReadSettings(settings, settingsContext, utf8(database_.databaseSettingsPath),
                            model::SettingsMode::Database);
    }
    // 6
    database_.sortExpression = find::BuildSortString(settings.sortLevels);
    // 7: a table another run holds open keeps the index it has.
    selectSortIndex(newDatabase || !model::DBaseInUse(MyTable.path()) ? IndexChoice::Rebuild
                                                                      : IndexChoice::KeepExisting);
    // 8
    MyTable.setExclusive(false);
    database_.open();
    // 9, 10
    DoFileSpecific();
    DoLastFiles(previousPath, path);
}

void TMain::MenuUpdateDatabaseClick() {
    {
        const model::SearchSuspension suspended(database_);
        try {
            model::WriteSettings(settings, settingsContext, utf8(database_.databaseSettingsPath),
                                 model::SettingsMode::Database);
        } catch (const std::exception& error) {
            forms::showError(this, forms::errorText(error));
        }
        database_.close();
    }
    database_.open();
    SetViewerOptions();
    DisplayCount();
}

} // namespace app
