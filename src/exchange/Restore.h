#pragma once

#include "model/OpenDatabase.h"
#include "platform/forms/FileDialog.h"

#include <QDialog>

#include <functional>

class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;
class QShowEvent;

namespace exchange {

// What a restore asks of the main window once files of a database are back.
struct RestoreHooks {
    // The switch-over to the database at path, so that its settings, lists and recent files
    // are the ones in force. leftFilesReplaced: the restore replaced the settings or lists of
    // the database open now, which must then not be written over. True when it is open.
    std::function<bool(const QString& path, bool leftFilesReplaced)> openRestored;
    // The report chooser reads the report definitions file again.
    std::function<void()> reportsRestored;
};

// The restore window: copies one kind of backed-up file back (a database table, the data lists,
// a settings file, the report definitions, or a whole "Everything" folder). A database comes back
// beside the open database when it bears its name, else into the program's folder; its lists
// and settings come back beside the database they belong to. A replaced file is kept as ".BAK".
class TMyRestore : public QDialog {
    Q_OBJECT

public:
    TMyRestore(QWidget* owner, model::OpenDatabase& database, RestoreHooks hooks);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void SetColors();
    void StartButtonClick();
    void CancelButtonClick();
    void HelpButtonClick();

    // Each gives true when the restore reached its end.
    bool restoreDatabase(const QString& chosen);
    bool restoreLists(const QString& chosen);
    bool restoreConfiguration(const QString& chosen);
    bool restoreReports(const QString& chosen);
    bool restoreEverything(const QString& folder);
    // The report definitions file at source over the program's, after its checks.
    bool copyReportFile(const QString& source);
    // Where a database of that table name comes back: over the open database when it bears
    // the name, else in the program's folder.
    QString restoredBasePath(const QString& tableName) const;
    // Copies the table (keeping a replaced one as ".BAK") and the files beside it, then opens
    // it; true when all of them are back and it is open.
    bool replaceDatabase(const QString& sourceTable, const QStringList& companions,
                         const QString& destinationBase);
    void finished();

    model::OpenDatabase& database_;
    RestoreHooks hooks_;
    forms::FileDialogRequest MyOpenDialog;

    QFrame* Panel1 = nullptr;
    QLabel* Label1 = nullptr;
    QRadioButton* RestoreDBF = nullptr;
    QRadioButton* RestoreLST = nullptr;
    QRadioButton* RestoreURP = nullptr;
    QRadioButton* RestoreINI = nullptr;
    QRadioButton* RestoreAll = nullptr;
    QPushButton* StartButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* HelpButton = nullptr;
};

} // namespace exchange
