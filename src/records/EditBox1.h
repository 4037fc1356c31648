#pragma once

#include "model/DataLists.h"
#include "model/OpenDatabase.h"

#include <QDialog>

class QLineEdit;
class QListWidget;
class QPushButton;
class QShowEvent;

namespace records {

// The maintenance window of one data list: entries are added, deleted and sorted here, and
// "&Ok" makes them the list (and writes the open database's lists).
class TMyEditBox : public QDialog {
    Q_OBJECT

public:
    TMyEditBox(QWidget* owner, model::OpenDatabase& database, model::DataList list);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void SetColors();
    void AddButtonClick();
    void DeleteButtonClick();
    void SortButtonClick();
    void OkButtonClick();
    void CancelButtonClick();
    void UpdateList();

    model::OpenDatabase& database_;
    model::DataList list_;

    QLineEdit* AddInfo = nullptr;
    QPushButton* AddButton = nullptr;
    QListWidget* TheList = nullptr;
    QPushButton* DeleteButton = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* SortButton = nullptr;
};

} // namespace records
