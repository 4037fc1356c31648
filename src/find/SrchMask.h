#pragma once

#include "model/OpenDatabase.h"

#include <QDialog>
#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;
class QShowEvent;

namespace find {

// The search window's pick window: the comparisons of a number or date field, or the entries
// of a field's data list. The search window acts on the entry chosen once it closes with "&Ok".
class TSearchOptions : public QDialog {
    Q_OBJECT

public:
    // selected: the entry chosen at first, -1 for none.
    TSearchOptions(QWidget* owner, model::OpenDatabase& database, const QString& fieldName,
                   const QStringList& entries, int selected);

    // The entry chosen when the window closed with "&Ok": its position from 0, or -1.
    int chosen() const { return chosen_; }
    QString chosenText() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void LoadList(const QStringList& entries);
    void OkButtonClick();
    void CancelButtonClick();
    void SetColors();

    model::OpenDatabase& database_;
    int chosen_ = -1;

    QLabel* FieldNameLabel = nullptr;
    QListWidget* ListBox1 = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;
};

} // namespace find
