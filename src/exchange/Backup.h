#pragma once

#include "model/OpenDatabase.h"

#include <QDialog>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QShowEvent;

namespace exchange {

// The backup window: copies one kind of file of the open database (its table, its data lists,
// its settings file, the program's report definitions, or everything at once into a folder of
// its own) into a folder the user chooses. The table is copied while this run holds it alone,
// and is open shared again afterwards with its search, however the copy ends.
class TMyBackup : public QDialog {
    Q_OBJECT

public:
    TMyBackup(QWidget* owner, model::OpenDatabase& database);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void SetColors();
    void StartButtonClick();
    void CancelButtonClick();
    void HelpButtonClick();
    // On this desktop one folder chooser stands for the drive box and the folder list.
    void FolderButtonClick();

    // Each gives true when the backup reached its end.
    bool backupDatabase(const QString& folder);
    bool backupLists(const QString& folder);
    bool backupConfiguration(const QString& folder);
    bool backupReports(const QString& folder);
    bool backupEverything(const QString& folder);
    // The lists and the settings as they are in memory, written to their files first.
    bool saveListsAndSettings();
    void finished();

    model::OpenDatabase& database_;

    QFrame* Panel1 = nullptr;
    QLabel* Label1 = nullptr;
    QRadioButton* BackDBF = nullptr;
    QRadioButton* BackLST = nullptr;
    QRadioButton* BackURP = nullptr;
    QRadioButton* BackINI = nullptr;
    QRadioButton* BackAll = nullptr;
    QFrame* Panel2 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* DirBox = nullptr;
    QPushButton* FolderButton = nullptr;
    QPushButton* StartButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* HelpButton = nullptr;
};

} // namespace exchange
