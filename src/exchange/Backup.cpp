/*
 * Backs up the open database's files into a folder the user picks, choosing among the table, its
 * data lists, the global report definitions, its configuration file, or everything at once into a
 * new folder. Each showing resets the choice to the table and the folder to the program folder,
 * then applies the configuration colours. Start checks that the folder exists, runs one backup
 * method, and on success relabels Cancel as Close so the dialog can stay open for another run.
 * Every method refuses to copy a file onto itself. The table copies run under a suspended search
 * and exclusive read-only use, which end when their block closes.
 */
#include "exchange/Backup.h"

#include "exchange/BackupFiles.h"
#include "exchange/BackupSteps.h"
#include "exchange/FreeSpace.h"
#include "model/AppPaths.h"
#include "model/ExclusiveUse.h"
#include "model/HelpFile.h"
#include "model/SettingsStore.h"
#include "platform/forms/ErrorText.h"
#include "platform/forms/FolderDialog.h"
#include "platform/forms/HelpViewer.h"
#include "platform/forms/MessageBox.h"
#include "records/DataListMessages.h"
#include "reports/ReportFile.h"
#include "ui/Presentation.h"
#include "ui/WindowColors.h"

#include <QDateTime>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>

namespace exchange {

namespace {

// Only the report-file backup uses IdenticalReports; every other same-file refusal shows
// Identical.
const QString Identical =
    "Destination File and Source File are identical.  You cannot copy a file  over top of "
    "itself.  Please choose a different directory/folder to backup to.";
const QString IdenticalReports =
    "Destination File and Source File are identical.  You cannot copy a file  over top of "
    "itself.  Please choose a different directory to backup to.";
const QString NeedsExclusiveUse =
    "Backing up the database requires exclusive use of the DBase File.  Make sure that the "
    "DBase File is not in use by another program  or that no other users are running the "
    "software or that no other copies of the software are in use.";
const QString NoRoom =
    "There is not enough room on the destination drive to perform a backup.  If you are "
    "already using blank empty media, then you will need to use the ASCII Delimited "
    "Import/Export functions for backup and restore purposes.";
const QString NoRoomForReports =
    "There is not enough room on the destination drive to backup this file.  You will need to "
    "free up space on the destination drive or use an alternative method to backup the "
    "\"PNHOLD.URP\" file.";
const QString Failed = "An error occurred during backup.  Backup not completed.";
const QString Completed = "Backup completed successfully.";

// Places a radio button at the left margin at the given top, 370 by 24; the callers step the tops
// by 26 (40, 66, 92, 118, 144) to stack the choices inside Panel1.
QRadioButton* radio(QWidget* parent, const char* name, const QString& caption, int top) {
    auto* button = new QRadioButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(24, top, 370, 24);
    return button;
}

} // namespace

// Builds a fixed-size layout; no choice is checked and the folder box is empty until FormShow
// fills them.
TMyBackup::TMyBackup(QWidget* owner, model::OpenDatabase& database)
    : QDialog(owner), database_(database) {
    setObjectName("MyBackup");
    setWindowTitle("Backup");
    setFixedSize(420, 330);

    Panel1 = new QFrame(this);
    Panel1->setObjectName("Panel1");
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setGeometry(8, 8, 404, 168);
    Label1 = new QLabel("What To Back Up", this);
    Label1->setObjectName("Label1");
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setGeometry(12, 12, 396, 24);
    BackDBF = radio(this, "BackDBF", "Current &Database (*.DBF)", 40);
    BackLST = radio(this, "BackLST", "Data &Lists of Current Database (*.0xx)", 66);
    BackURP = radio(this, "BackURP", "Global &Report Definitions (*.URP)", 92);
    BackINI = radio(this, "BackINI", "Config &File of Current Database (*.INI)", 118);
    BackAll = radio(this, "BackAll", "&Everything, into a Folder of Its Own", 144);

    Panel2 = new QFrame(this);
    Panel2->setObjectName("Panel2");
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel2->setGeometry(8, 184, 404, 82);
    Label2 = new QLabel("Where To Back Up To", this);
    Label2->setObjectName("Label2");
    Label2->setAlignment(Qt::AlignCenter);
    Label2->setGeometry(12, 188, 396, 24);
    DirBox = new QLineEdit(this);
    DirBox->setObjectName("DirBox");
    DirBox->setGeometry(16, 222, 280, 30);
    FolderButton = new QPushButton("&Browse...", this);
    FolderButton->setObjectName("FolderButton");
    FolderButton->setGeometry(304, 222, 100, 30);

    StartButton = new QPushButton("&Start Back Up", this);
    StartButton->setObjectName("StartButton");
    StartButton->setGeometry(8, 278, 148, 41);
    StartButton->setDefault(true);
    CancelButton = new QPushButton("&Cancel", this);
    CancelButton->setObjectName("CancelButton");
    CancelButton->setGeometry(164, 278, 120, 41);
    HelpButton = new QPushButton("&Help", this);
    HelpButton->setObjectName("HelpButton");
    HelpButton->setGeometry(292, 278, 120, 41);

    connect(StartButton, &QPushButton::clicked, this, &TMyBackup::StartButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &TMyBackup::CancelButtonClick);
    connect(HelpButton, &QPushButton::clicked, this, &TMyBackup::HelpButtonClick);
    connect(FolderButton, &QPushButton::clicked, this, &TMyBackup::FolderButtonClick);
}

// Only show events from a show() call reach FormShow, not those the window system sends when it
// restores the window, so only an explicit showing resets the form.
void TMyBackup::showEvent(QShowEvent* event) {
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void TMyBackup::FormShow() {
    ui::PresentDialog(*this, database_);
    // The last choice and folder are not kept between showings.
    BackDBF->setChecked(true);
    DirBox->setText(database_.program.programFolder);
    SetColors();
}

void TMyBackup::SetColors() {
    // The dialog takes the configuration window's colour set, not a set of its own.
    ui::SetColors(database_.settings.colorSets[model::ConfigureColorSet],
                  {.window = this,
                   .minorTitles = {Label1, Label2},
                   .panels = {Panel1, Panel2},
                   .edits = {DirBox},
                   .radios = {BackDBF, BackLST, BackURP, BackINI, BackAll}});
}

void TMyBackup::CancelButtonClick() {
    reject();
}

void TMyBackup::HelpButtonClick() {
    forms::showHelpKeyword(this, model::helpFilePath(database_.program.programFolder),
                           "Backup and Restore");
}

void TMyBackup::FolderButtonClick() {
    const std::optional<QString> chosen =
        forms::runFolderDialog({"Where To Back Up To", DirBox->text().trimmed(), this});
    if (chosen)
        DirBox->setText(*chosen);
}

void TMyBackup::StartButtonClick() {
    const QString folder = DirBox->text().trimmed();
    // An empty box is refused before the directory test; the message still quotes what was typed.
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        forms::showError(this, "The folder \"" + folder +
                                   "\" does not exist.  Please choose a folder to back up to.");
        return;
    }
    bool done = false;
    // FormShow always checks one button and buttons under one parent are mutually exclusive, so
    // the final else is reached only when "Everything" is chosen.
    if (BackDBF->isChecked())
        done = backupDatabase(folder);
    else if (BackLST->isChecked())
        done = backupLists(folder);
    else if (BackINI->isChecked())
        done = backupConfiguration(folder);
    else if (BackURP->isChecked())
        done = backupReports(folder);
    else
        done = backupEverything(folder);
    // A refused or failed backup leaves the Cancel caption alone, so the user can correct the
    // choice and start again.
    if (done)
        finished();
}

// The button keeps its reject() action; only its caption and focus change.
void TMyBackup::finished() {
    CancelButton->setText("&Close");
    CancelButton->setFocus();
}

bool TMyBackup::backupDatabase(const QString& folder) {
    const QString source = QString::fromStdString(database_.MyTable.path());
    // The copy is named after the table with the extension .DBF, whatever the chosen folder.
    const QString destination = model::joinPath(folder, model::tableNameOf(source) + ".DBF");
    // Tested before any guard is taken, so a refusal leaves the table and its search untouched.
    if (sameFile(source, destination)) {
        forms::showError(this, Identical);
        return false;
    }
    {
        // Nobody writes to the table while it is copied; both guards give it back, open shared
        // with its search, on every way out.
        const model::SearchSuspension suspended(database_);
        model::ExclusiveUse hold(database_, model::ExclusiveUse::Access::ReadOnly);
        // Returning here releases both guards, so the table is opened shared again with its
        // search.
        if (!hold.held()) {
            forms::showError(this, NeedsExclusiveUse);
            return false;
        }
        // Room is measured while the table is held, so its size cannot change before the copy.
        if (!EnoughRoom(source, destination)) {
            forms::showError(this, NoRoom);
            return false;
        }
        const WaitCursor wait;
        if (!copyOrTell(this, source, destination, Failed))
            return false;
    }
    // Shown after the block ends, so the table is shared again and the wait cursor gone while the
    // notice is up.
    forms::showNotice(this, Completed, "Notice");
    return true;
}

// List saving is reported to the user but does not stop the backup; only a failed settings write
// returns false.
bool TMyBackup::saveListsAndSettings() {
    records::showListReport(this, database_.lists.SaveAllLists(database_.basePath.toStdString()));
    try {
        model::WriteSettings(database_.settings, database_.settingsContext,
                             database_.databaseSettingsPath.toStdString(),
                             model::SettingsMode::Database);
    } catch (const std::exception& error) {
        forms::showError(this, Failed + "\n\n" + forms::errorText(error));
        return false;
    }
    return true;
}

bool TMyBackup::backupLists(const QString& folder) {
    const WaitCursor wait;
    // The lists are saved first so the copies match what is in memory; the save report is shown
    // but not checked.
    records::showListReport(this, database_.lists.SaveAllLists(database_.basePath.toStdString()));
    const QString tableName = QFileInfo(database_.basePath).fileName();
    for (model::DataList list : model::AllDataLists) {
        const QString extension = model::dataListInfo(list).extension;
        // The source is the base path plus the list's extension and the destination uses the base
        // path's last component, so for base path "/data/STOCK" and extension EXT the copy goes to
        // the chosen folder as "STOCKEXT".
        const QString source = database_.basePath + extension;
        // Lists that have no file are skipped.
        if (!QFileInfo::exists(source))
            continue;
        const QString destination = model::joinPath(folder, tableName + extension);
        // A clash or a failed copy stops the loop, and the lists already copied stay in the
        // folder.
        if (sameFile(source, destination)) {
            forms::showError(this, Identical);
            return false;
        }
        if (!copyOrTell(this, source, destination, Failed))
            return false;
    }
    forms::showNotice(this, Completed, "Notice");
    return true;
}

bool TMyBackup::backupConfiguration(const QString& folder) {
    const WaitCursor wait;
    try {
        // Written before copying so the INI holds the settings now in force.
        model::WriteSettings(database_.settings, database_.settingsContext,
                             database_.databaseSettingsPath.toStdString(),
                             model::SettingsMode::Database);
    } catch (const std::exception& error) {
        forms::showError(this, Failed + "\n\n" + forms::errorText(error));
        return false;
    }
    const QString source = database_.databaseSettingsPath;
    // The copy is named after the base path's last component plus ".INI", not after the settings
    // file's own name.
    const QString destination =
        model::joinPath(folder, QFileInfo(database_.basePath).fileName() + ".INI");
    if (sameFile(source, destination)) {
        forms::showError(this, Identical);
        return false;
    }
    if (!copyOrTell(this, source, destination, Failed))
        return false;
    forms::showNotice(this, Completed, "Notice");
    return true;
}

bool TMyBackup::backupReports(const QString& folder) {
    // The report file lives in the program folder; its backup takes no exclusive use and leaves
    // the search running.
    const QString source =
        model::joinPath(database_.program.programFolder, reports::ReportFileName);
    const QString destination = model::joinPath(folder, reports::ReportFileName);
    if (sameFile(source, destination)) {
        forms::showError(this, IdenticalReports);
        return false;
    }
    if (!EnoughRoom(source, destination)) {
        forms::showError(this, NoRoomForReports);
        return false;
    }
    {
        const WaitCursor wait;
        if (!copyOrTell(this, source, destination, Failed))
            return false;
    }
    forms::showNotice(this, Completed, "Notice");
    return true;
}

bool TMyBackup::backupEverything(const QString& folder) {
    // Lists and settings are saved before the table is held, so the copies include them; either
    // failure ends the run here.
    if (!saveListsAndSettings())
        return false;
    const QString tableName = QFileInfo(database_.basePath).fileName();
    // The new folder's name comes from everythingFolder, which is given the table name and the
    // current time.
    const QString target = everythingFolder(folder, tableName, QDateTime::currentDateTime());
    {
        const model::SearchSuspension suspended(database_);
        model::ExclusiveUse hold(database_, model::ExclusiveUse::Access::ReadOnly);
        if (!hold.held()) {
            forms::showError(this, NeedsExclusiveUse);
            return false;
        }
        const QStringList files =
            everythingFiles(QString::fromStdString(database_.MyTable.path()), database_.basePath,
                            database_.program.programFolder);
        // Sizes are summed in 64 bits so large tables do not overflow; QFileInfo gives 0 for a
        // file that does not exist.
        std::uint64_t bytes = 0;
        for (const QString& file : files)
            bytes += static_cast<std::uint64_t>(QFileInfo(file).size());
        // Room is checked in the chosen folder, the place the new folder is made.
        if (!EnoughRoomFor(bytes, folder)) {
            forms::showError(this, NoRoom);
            return false;
        }
        const WaitCursor wait;
        // copyIntoNewFolder reports failure by throwing, not by a result, so its message is added
        // to Failed.
        try {
            copyIntoNewFolder(files, target);
        } catch (const std::exception& error) {
            forms::showError(this, Failed + "\n\n" + forms::errorText(error));
            return false;
        }
    }
    // Only the new folder's own name is given, since the user already knows the folder it was made
    // in.
    forms::showNotice(
        this, Completed + "  The files are in the folder \"" + QFileInfo(target).fileName() + "\".",
        "Notice");
    return true;
}

} // namespace exchange
