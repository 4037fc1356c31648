/*
 * A dialog that restores one kind of backed-up file chosen by radio button: the database table,
 * its data list files, its settings file, the report definitions, or all of these from one folder.
 * StartButtonClick asks for a file or folder and hands it to one restore method. Each method
 * checks for copying a file onto itself, for missing files and for free space, then copies through
 * copyOrTell and on success shows a notice and turns Cancel into Close. Database restores go
 * through replaceDatabase, which keeps the replaced file, ends any search for the duration and
 * reopens the result through the openRestored hook.
 */
#include "exchange/Restore.h"

#include "exchange/BackupFiles.h"
#include "exchange/BackupSteps.h"
#include "exchange/FreeSpace.h"
#include "model/AppPaths.h"
#include "model/ExclusiveUse.h"
#include "model/HelpFile.h"
#include "model/ItemTable.h"
#include "model/SafetyCopy.h"
#include "platform/dbase/TableProbe.h"
#include "platform/forms/AnsiText.h"
#include "platform/forms/ErrorText.h"
#include "platform/forms/FolderDialog.h"
#include "platform/forms/HelpViewer.h"
#include "platform/forms/MessageBox.h"
#include "records/DataListMessages.h"
#include "reports/ReportFile.h"
#include "ui/Presentation.h"
#include "ui/WindowColors.h"

#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>

#include <optional>

namespace exchange {

namespace {

const QString Identical =
    "Destination File and Source File are identical.  You cannot copy a file  over top of "
    "itself.  Please choose a different directory/folder to restore from.";
const QString InUse = "Unable to restore the database.  Make sure the database is not in use by "
                      "any other users or by another copy of the software.";
const QString NoRoom = "There is not enough room on the destination drive to perform a "
                       "restore.  You will need to free up hard drive space before completing "
                       "the restore.";
const QString Failed = "An error occurred during restore.  Restore not completed.";
const QString Completed = "Restore completed successfully.";
const QString NotAnItemTable =
    "This DBase file was not created with Pennyhold Inventory 97.  It cannot be opened.  You "
    "may, however, import data from this file using the import function.";

// Places a radio button at a fixed left edge and width; callers space them 26 pixels apart by top.
QRadioButton* radio(QWidget* parent, const char* name, const QString& caption, int top) {
    auto* button = new QRadioButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(24, top, 370, 24);
    return button;
}

void warnMissing(QWidget* owner, const QString& name) {
    forms::showMessage({"The following file \"" + name + "\" could not be" +
                            " located on the specified source drive.",
                        "Warning", forms::Ok, forms::MessageIcon::Warning, 0, false, owner});
}

// Compares names with ASCII letters made upper case, so file names that differ only in case count
// as the same.
bool sameName(const QString& first, const QString& second) {
    return forms::upperAscii(first) == forms::upperAscii(second);
}

// Read without writing a byte: a backup copy is never changed by looking at it.
bool isItemTable(const QString& path) {
    // Any exception from reading the structure, such as from an unreadable or non-dBase file,
    // counts as not an item table.
    try {
        return model::hasItemTableFields(dbase::readTableStructure(path.toStdString()).fields);
    } catch (const std::exception&) {
        return false;
    }
}

// QFileInfo gives 0 for a file it cannot find, so such a file adds nothing to the space needed.
std::uint64_t sizeOf(const QString& path) {
    return static_cast<std::uint64_t>(QFileInfo(path).size());
}

// Ends the search in force for a restore; a restore that stops before the database changes
// puts it back, one that opens the restored database leaves it ended.
class SearchEnd {
public:
    // Records whether a search was on before ending it, so the destructor restores only a search
    // this object ended.
    explicit SearchEnd(model::OpenDatabase& database)
        : database_(database), wasOn_(database.searchOn()) {
        if (wasOn_)
            database_.endSearch();
    }
    ~SearchEnd() {
        if (!wasOn_)
            return;
        try {
            database_.restoreSearch();
        } catch (...) {
            // The search stays in force for the next reopening; the restore's own message is
            // the one the user hears.
        }
    }
    SearchEnd(const SearchEnd&) = delete;
    SearchEnd& operator=(const SearchEnd&) = delete;
    // Called once the restored database is about to be opened; after that the destructor leaves
    // the search ended.
    void keepEnded() { wasOn_ = false; }

private:
    model::OpenDatabase& database_;
    bool wasOn_;
};

} // namespace

// Builds a fixed-size dialog with five radio buttons; the open-file request is set up once here,
// and its title, filter and paths are filled on each click.
TMyRestore::TMyRestore(QWidget* owner, model::OpenDatabase& database, RestoreHooks hooks)
    : QDialog(owner), database_(database), hooks_(std::move(hooks)) {
    setObjectName("MyRestore");
    setWindowTitle("Restore");
    setFixedSize(420, 236);

    Panel1 = new QFrame(this);
    Panel1->setObjectName("Panel1");
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setGeometry(8, 8, 404, 168);
    Label1 = new QLabel("What To Restore", this);
    Label1->setObjectName("Label1");
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setGeometry(12, 12, 396, 24);
    RestoreDBF = radio(this, "RestoreDBF", "&Database File (*.DBF)", 40);
    RestoreLST = radio(this, "RestoreLST", "Data &Lists of a Database (*.0xx)", 66);
    RestoreURP = radio(this, "RestoreURP", "Global &Report Definitions (*.URP)", 92);
    RestoreINI = radio(this, "RestoreINI", "Config &File of a Database (*.INI)", 118);
    RestoreAll = radio(this, "RestoreAll", "&Everything Backed Up in One Folder", 144);

    StartButton = new QPushButton("&Start Restore", this);
    StartButton->setObjectName("StartButton");
    StartButton->setGeometry(8, 186, 148, 41);
    StartButton->setDefault(true);
    CancelButton = new QPushButton("&Cancel", this);
    CancelButton->setObjectName("CancelButton");
    CancelButton->setGeometry(164, 186, 120, 41);
    HelpButton = new QPushButton("&Help", this);
    HelpButton->setObjectName("HelpButton");
    HelpButton->setGeometry(292, 186, 120, 41);

    MyOpenDialog.kind = forms::FileDialogRequest::Kind::Open;
    MyOpenDialog.fileMustExist = true;

    connect(StartButton, &QPushButton::clicked, this, &TMyRestore::StartButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &TMyRestore::CancelButtonClick);
    connect(HelpButton, &QPushButton::clicked, this, &TMyRestore::HelpButtonClick);
}

void TMyRestore::showEvent(QShowEvent* event) {
    // Only show events the program causes, such as show() or exec(), and not ones from the window
    // system, reset the choice to the database file and reapply the colors.
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void TMyRestore::FormShow() {
    ui::PresentDialog(*this, database_);
    RestoreDBF->setChecked(true);
    SetColors();
}

void TMyRestore::SetColors() {
    ui::SetColors(database_.settings.colorSets[model::ConfigureColorSet],
                  {.window = this,
                   .minorTitles = {Label1},
                   .panels = {Panel1},
                   .radios = {RestoreDBF, RestoreLST, RestoreURP, RestoreINI, RestoreAll}});
}

void TMyRestore::CancelButtonClick() {
    reject();
}

void TMyRestore::HelpButtonClick() {
    forms::showHelpKeyword(this, model::helpFilePath(database_.program.programFolder),
                           "Backup and Restore");
}

// After a restore the dialog stays open, and Cancel becomes Close because the work cannot be taken
// back.
void TMyRestore::finished() {
    CancelButton->setText("&Close");
    CancelButton->setFocus();
}

void TMyRestore::StartButtonClick() {
    // Everything is restored from a folder, not a file, so it uses its own dialog and skips the
    // file request below.
    if (RestoreAll->isChecked()) {
        const std::optional<QString> folder = forms::runFolderDialog(
            {"Restore Everything Backed Up", database_.program.programFolder, this});
        if (folder && restoreEverything(*folder))
            finished();
        return;
    }
    // The dialog offers the files that the backup of the kind wrote, and the table beside them.
    const QString tables = "DBase Files (*.DBF)|*.DBF";
    MyOpenDialog.owner = this;
    // The path and default extension are reset on every click so an earlier report choice does not
    // carry over; the filter string pairs a caption with a pattern, separated by bars.
    MyOpenDialog.initialPath.clear();
    MyOpenDialog.defaultExtension = "DBF";
    if (RestoreDBF->isChecked()) {
        MyOpenDialog.title = "Restore Database File";
        MyOpenDialog.filter = tables;
    } else if (RestoreLST->isChecked()) {
        MyOpenDialog.title = "Restore Data List Files";
        MyOpenDialog.filter =
            tables + "|Data List Files (*.001 - *.005)|*.001;*.002;*.003;*.004;*.005";
    } else if (RestoreINI->isChecked()) {
        MyOpenDialog.title = "Restore Configuration File";
        MyOpenDialog.filter = tables + "|Configuration Files (*.INI)|*.INI";
    } else {
        // The last branch is the report definitions, the only kind that starts at the report
        // file's name.
        MyOpenDialog.title = "Restore URP File";
        MyOpenDialog.filter = "Reports Files (*.URP)|*.URP";
        MyOpenDialog.defaultExtension = "URP";
        MyOpenDialog.initialPath = reports::ReportFileName;
    }
    const std::optional<QString> chosen = forms::runFileDialog(MyOpenDialog);
    if (!chosen)
        return;
    bool done = false;
    // Each method returns true when the restore went through, including some runs that only
    // warned, and the dialog then switches to Close.
    if (RestoreDBF->isChecked())
        done = restoreDatabase(*chosen);
    else if (RestoreLST->isChecked())
        done = restoreLists(*chosen);
    else if (RestoreINI->isChecked())
        done = restoreConfiguration(*chosen);
    else
        done = restoreReports(*chosen);
    if (done)
        finished();
}

// A table with the open database's name, ignoring case, goes to the open database's base path; any
// other table goes into the program folder under its own name.
QString TMyRestore::restoredBasePath(const QString& tableName) const {
    if (sameName(tableName, QFileInfo(database_.basePath).fileName()))
        return database_.basePath;
    return model::joinPath(database_.program.programFolder, tableName);
}

bool TMyRestore::restoreDatabase(const QString& chosen) {
    if (!replaceDatabase(chosen, {}, restoredBasePath(model::tableNameOf(chosen))))
        return false;
    forms::showNotice(this, Completed, "Notice");
    return true;
}

bool TMyRestore::replaceDatabase(const QString& sourceTable, const QStringList& companions,
                                 const QString& destinationBase) {
    const QString openTable = QString::fromStdString(database_.MyTable.path());
    const bool replacesOpen = destinationBase == database_.basePath;
    // Over the open database the file keeps the spelling it has; elsewhere the chosen one.
    const QString destination = replacesOpen ? openTable
                                             : model::joinPath(model::folderOf(destinationBase),
                                                               QFileInfo(sourceTable).fileName());
    // Checked against both the open table and the destination, since the destination keeps the
    // open table's spelling only when the open database is the one being replaced.
    if (sameFile(sourceTable, openTable) || sameFile(sourceTable, destination)) {
        forms::showError(this, Identical);
        return false;
    }
    if (!isItemTable(sourceTable)) {
        forms::showError(this, NotAnItemTable);
        return false;
    }
    const QString kept = keptNameOf(destination);
    // Only a restore over the open database asks first, naming the file under which the current
    // one is kept.
    if (replacesOpen &&
        !forms::askYesNo(this,
                         "Restoring \"" + QFileInfo(sourceTable).fileName() +
                             "\" replaces the open database.  The database as it is now is kept "
                             "as \"" +
                             QFileInfo(kept).fileName() + "\".  Continue?",
                         "Confirm"))
        return false;
    // A different destination is refused while it is in use; the open database is guarded instead
    // by the exclusive hold below.
    if (!replacesOpen && QFileInfo::exists(destination) &&
        model::DBaseInUse(destination.toStdString())) {
        forms::showError(this, InUse);
        return false;
    }
    // From here on, any early return brings the ended search back through the destructor.
    SearchEnd search(database_);
    std::optional<model::ExclusiveUse> hold;
    if (replacesOpen) {
        // Held until the copy is complete, so no other run opens the file being replaced.
        hold.emplace(database_, model::ExclusiveUse::Access::ReadOnly);
        if (!hold->held()) {
            forms::showError(this, InUse);
            return false;
        }
    }
    // Space is needed for the table and every companion together, in the destination's folder.
    std::uint64_t bytes = sizeOf(sourceTable);
    for (const QString& companion : companions)
        bytes += sizeOf(companion);
    if (!EnoughRoomFor(bytes, model::folderOf(destination))) {
        forms::showError(this, NoRoom);
        return false;
    }
    bool companionsRestored = true;
    {
        const WaitCursor wait;
        try {
            // The replaced file is kept before the copy, so a failure here stops the restore
            // before anything is copied.
            model::keepReplacedFile(destination.toStdString(), kept.toStdString());
        } catch (const std::exception& error) {
            forms::showError(this, Failed + "\n\n" + forms::errorText(error));
            return false;
        }
        // copyOrTell reports its own failure with the Failed message, so the caller only returns.
        if (!copyOrTell(this, sourceTable, destination, Failed))
            return false;
        const QString stem = model::tableNameOf(sourceTable);
        for (const QString& companion : companions) {
            // Each companion keeps what follows the source table's name: for stem ITEMS and
            // companion ITEMS.001 the suffix is .001, copied to the destination base plus .001.
            const QString suffix = QFileInfo(companion).fileName().mid(stem.size());
            // A failed companion stops the rest, but the table is still opened below and the
            // restore then returns false.
            if (!copyOrTell(this, companion, destinationBase + suffix, Failed)) {
                companionsRestored = false;
                break;
            }
        }
    }
    // The hold is released only after every copy, so no other run opens the table while it is
    // being copied.
    if (hold)
        hold->releaseClosed();
    // The index beside the restored table is that of the file it replaced: a fresh one is
    // made as the table opens.
    try {
        QFile::remove(destinationBase + ".MDX");
        model::RemoveMDXByte(destination.toStdString());
    } catch (const std::exception& error) {
        // A failure to clear the index is shown but does not stop the restored table from being
        // opened.
        forms::showError(this, forms::errorText(error));
    }
    search.keepEnded();
    // The second argument is true only when the open database was replaced together with
    // companions.
    const bool opened = hooks_.openRestored(destination, replacesOpen && !companions.isEmpty());
    return opened && companionsRestored;
}

// Copies each data list file named after the chosen file's stem from its folder onto the open
// database's base path plus the list's extension.
bool TMyRestore::restoreLists(const QString& chosen) {
    const QString folder = model::folderOf(chosen);
    const QString stem = model::tableNameOf(chosen);
    bool allFound = true;
    bool copied = false;
    bool stopped = false;
    {
        const WaitCursor wait;
        for (model::DataList list : model::AllDataLists) {
            const QString extension = model::dataListInfo(list).extension;
            const QString source = model::joinPath(folder, stem + extension);
            const QString destination = database_.basePath + extension;
            // A list that would be copied onto itself stops the whole loop, as does a failed copy;
            // a missing one is only warned about.
            if (sameFile(source, destination)) {
                forms::showError(this, Identical);
                stopped = true;
                break;
            }
            if (!QFileInfo::exists(source)) {
                warnMissing(this, stem + extension);
                allFound = false;
                continue;
            }
            if (!copyOrTell(this, source, destination, Failed)) {
                stopped = true;
                break;
            }
            copied = true;
        }
    }
    // The lists in memory would otherwise be saved over the restored files later.
    if (copied)
        records::showListReport(
            this, database_.lists.LoadAllList(database_.basePath.toStdString(),
                                              database_.program.programFolder.toStdString()));
    // Lists copied before a stop have already been reloaded above, so even a stopped restore
    // leaves memory matching the files.
    if (stopped)
        return false;
    // A run with missing files still returns true and switches the dialog to Close, with a notice
    // that not all files were restored.
    forms::showNotice(this,
                      allFound ? "ALL proper \"Data List\" files restored successfully."
                               : "One or more files were not restored.  Restore may not have "
                                 "completed successfully.",
                      "Notice");
    return true;
}

// The settings file is the chosen file's stem plus .INI in its folder, whichever file was picked.
// It replaces the open database's settings when the stem matches the open database's name,
// ignoring case, and otherwise lands in the program folder.
bool TMyRestore::restoreConfiguration(const QString& chosen) {
    const QString stem = model::tableNameOf(chosen);
    const QString source = model::joinPath(model::folderOf(chosen), stem + ".INI");
    const bool ofOpenDatabase = sameName(stem, QFileInfo(database_.basePath).fileName());
    const QString destination =
        ofOpenDatabase ? database_.databaseSettingsPath
                       : model::joinPath(database_.program.programFolder, stem + ".INI");
    if (sameFile(source, destination)) {
        forms::showError(this, Identical);
        return false;
    }
    if (!QFileInfo::exists(source)) {
        warnMissing(this, stem + ".INI");
        // A missing settings file is only warned about and counts as done.
        return true;
    }
    // The open database's lists are saved, and their report shown, before its settings file is
    // replaced and the database reopened.
    if (ofOpenDatabase)
        records::showListReport(this,
                                database_.lists.SaveAllLists(database_.basePath.toStdString()));
    {
        const WaitCursor wait;
        if (!copyOrTell(this, source, destination, Failed))
            return false;
    }
    // The settings in memory would otherwise be written over the restored file.
    if (ofOpenDatabase &&
        !hooks_.openRestored(QString::fromStdString(database_.MyTable.path()), true))
        return false;
    forms::showNotice(this, "Configuration File restored successfully.", "Notice");
    return true;
}

bool TMyRestore::restoreReports(const QString& chosen) {
    // The report file is always taken by its fixed name from the chosen file's folder.
    if (!copyReportFile(model::joinPath(model::folderOf(chosen), reports::ReportFileName)))
        return false;
    forms::showNotice(this, Completed, "Notice");
    return true;
}

bool TMyRestore::copyReportFile(const QString& source) {
    const QString destination =
        model::joinPath(database_.program.programFolder, reports::ReportFileName);
    if (sameFile(source, destination)) {
        forms::showError(this, Identical);
        return false;
    }
    if (!QFileInfo::exists(source)) {
        forms::showError(this, "The Report Definitions file \"PNHOLD.URP\" could not be  located "
                               "on the specified source drive.");
        return false;
    }
    // The size must be a whole number of definitions before anything is overwritten.
    if (!isWholeReportFile(QFileInfo(source).size())) {
        forms::showError(this, "The Report Definitions file \"PNHOLD.URP\" in that folder is "
                               "damaged: its size is not a whole number of report definitions.  "
                               "Restore not completed.");
        return false;
    }
    if (!EnoughRoom(source, destination)) {
        forms::showError(this, NoRoom);
        return false;
    }
    {
        const WaitCursor wait;
        if (!copyOrTell(this, source, destination, Failed))
            return false;
    }
    // The hook is optional; when it is set, the caller learns that the report definitions changed.
    if (hooks_.reportsRestored)
        hooks_.reportsRestored();
    return true;
}

bool TMyRestore::restoreEverything(const QString& folder) {
    // No value comes back unless the folder holds exactly one database file, as the message below
    // says.
    const std::optional<EverythingBackup> backup = readEverythingFolder(folder);
    if (!backup) {
        forms::showError(this, "The folder \"" + folder +
                                   "\" is not a backup of everything: it must hold exactly one "
                                   "database file (*.DBF).");
        return false;
    }
    QStringList companions;
    for (const QString& companion : backup->companions) {
        // A fresh index is made for the restored table.
        if (!companion.endsWith(".MDX", Qt::CaseInsensitive))
            companions << companion;
    }
    const QString base = restoredBasePath(model::tableNameOf(backup->table));
    // The table and its companions go first; the report file follows only if the folder has one.
    if (!replaceDatabase(backup->table, companions, base))
        return false;
    // A failed report copy returns false after the database has already been replaced, and no
    // completion notice is shown.
    if (!backup->reportFile.isEmpty() && !copyReportFile(backup->reportFile))
        return false;
    forms::showNotice(this, Completed, "Notice");
    return true;
}

} // namespace exchange
