#pragma once

#include "find/SortString.h"
#include "model/OpenDatabase.h"

#include <QDialog>

#include <array>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QShowEvent;

namespace find {

// The sort order window: the four levels as lists of "<NONE>" and the 22 field names. "&Ok"
// makes the tag "NewIndex" anew for the chosen levels with the table to itself, stores the levels
// in the database's settings file and reopens the table shared; whatever fails, the table is open
// shared again in an order that agrees with the stored levels.
class TMySortOrder : public QDialog {
    Q_OBJECT

public:
    TMySortOrder(QWidget* owner, model::OpenDatabase& database);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void SetColors();
    void OkButtonClick();
    void CancelButtonClick();

    SortLevels chosenLevels() const;
    // The guarded block: the tag for the levels, then the settings file. A failure puts the kept
    // levels back, makes their tag again and says so; true when the new order is in force.
    bool implementSortOrder(const SortLevels& levels);
    void restoreSortOrder(const SortLevels& kept);
    // Opens the table shared with the index prepared, which also applies the viewer settings.
    void reopenShared();
    // Puts the cursor back on the record that was current, wherever the new order placed it.
    void returnTo(dbase::Table::Bookmark current);

    model::OpenDatabase& database_;

    std::array<QFrame*, 4> Bevel{};       // Bevel1 to Bevel4
    std::array<QLabel*, 4> LabelSort{};   // LabelSort1 to LabelSort4
    std::array<QComboBox*, 4> ComboBox{}; // ComboBox1 to ComboBox4
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;
};

} // namespace find
