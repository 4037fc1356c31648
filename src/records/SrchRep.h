#pragma once

#include "model/OpenDatabase.h"
#include "records/ReplaceRun.h"

#include <QApplication>
#include <QDialog>

#include <optional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QShowEvent;

namespace forms {
class MaskEdit;
}

namespace records {

// The hourglass while a run goes on; a question in between shows the normal pointer.
class WaitPointer {
public:
    WaitPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitPointer() { QApplication::restoreOverrideCursor(); }
    WaitPointer(const WaitPointer&) = delete;
    WaitPointer& operator=(const WaitPointer&) = delete;
};

// Replaces one field's value in every item holding a given value, asking first for each when
// the user wants it. The run takes the table for itself, sees every item whatever search is in
// force, and gives the table back in its order with the search and the current item as they
// were.
class TSearchAndReplace : public QDialog {
    Q_OBJECT

public:
    TSearchAndReplace(QWidget* owner, model::OpenDatabase& database);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void SetColors();
    void FieldBoxChange(int index);
    void StartButtonClick();
    void CancelButtonClick();

    void runReplace(const ReplacePlan& plan);
    ReplaceHooks runHooks(std::optional<WaitPointer>& waiting, const ReplaceCounts& counts);
    bool takeTableForItself();
    void giveTableBack();
    void closeAfterFailure();
    void reopenShared();
    void reopenInSortOrder();
    void returnTo(dbase::Table::Bookmark current);
    ReplaceAnswer askBeforeChanging(const std::string& item);
    void showCounts(const ReplaceCounts& counts);
    void setRunning(bool running);

    model::OpenDatabase& database_;
    int fieldNumber_ = 0; // 1 to 22, 0 while none is chosen

    QLabel* FieldLabel = nullptr;
    QComboBox* FieldBox = nullptr;
    QLabel* SearchLabel = nullptr;
    forms::MaskEdit* SearchText = nullptr;
    QLabel* ReplaceLabel = nullptr;
    forms::MaskEdit* ReplaceText = nullptr;
    QCheckBox* ConfirmBox = nullptr;
    QPushButton* StartButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QFrame* Bevel1 = nullptr;
    QLabel* ProcessedLabel = nullptr;
    QLabel* FoundLabel = nullptr;
    QLabel* ChangedLabel = nullptr;
    QLabel* ProcessedCount = nullptr;
    QLabel* FoundCount = nullptr;
    QLabel* ChangedCount = nullptr;
};

} // namespace records
