#pragma once

#include "find/SearchItems.h"
#include "model/OpenDatabase.h"
#include "ui/Dimensions.h"

#include <QDialog>

#include <array>
#include <vector>

class QLabel;
class QPushButton;
class QShowEvent;
class QSpinBox;
class QTableWidget;

namespace forms {
class MaskEdit;
}

namespace find {

// The search window: one row of criteria per item field, saved level by level into a working
// copy of search items. Only a search that some item passes replaces the search in force, so
// editing, clearing or a refused level never changes what the viewer, the count, reports and
// Locate see. Created once at start-up; each showing starts an empty first level, while the
// comparison chosen for each number and date field stays for the whole run.
class TMySearch : public QDialog {
    Q_OBJECT

public:
    TMySearch(QWidget* owner, model::OpenDatabase& database);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void createGrid();
    void createButtons();
    void SetColors();

    // The cell editor of a field (1 to 22) takes the mask or length limit of its kind and option;
    // keepText carries the typed values over to a new comparison.
    void SearchGridGetEditMask(int field, bool keepText);
    void SearchGridMouseUp(int row, int column);
    void chooseOption(int field);
    void chooseListEntry(int field);
    void makeCurrent(int field);
    void setHeading();

    // Turns the grid into one more level of the working copy; messages as the outcome asks.
    // quietWhenEmpty: an empty grid is no error (saved levels are there to run).
    SaveOutcome::Kind SaveFields(bool quietWhenEmpty);
    dbase::SearchCriteria BuildFilter() const;
    // Puts the working copy in force; false (and no search in force) when no item passes.
    bool Doit();
    void runWorkingCopy();
    void ClearSearch();
    void MoreButtonClick();
    void OkButtonClick();
    void ExitButtonClick();
    void ClearButtonClick();
    void HelpButtonClick();
    void WarrantyExpiringButtonClick();
    void WarrantyExpiredButtonClick();

    model::OpenDatabase& database_;
    ui::DimensionRecord dimensions_;

    std::vector<SearchItem> items_; // the working copy
    int level_ = 1;
    FieldOptions options_{};

    QTableWidget* SearchGrid = nullptr;
    std::array<forms::MaskEdit*, model::ItemFieldCount> criteria_{}; // column 2, field 1 first
    QPushButton* OkButton = nullptr;
    QPushButton* ExitButton = nullptr;
    QPushButton* ClearButton = nullptr;
    QPushButton* MoreButton = nullptr;
    QPushButton* HelpButton = nullptr;
    QLabel* WarrantyDaysLabel = nullptr;
    QSpinBox* WarrantyDays = nullptr;
    QPushButton* WarrantyExpiringButton = nullptr;
    QPushButton* WarrantyExpiredButton = nullptr;
};

} // namespace find
