#pragma once

#include "find/LocateValue.h"
#include "model/OpenDatabase.h"

#include <QDialog>
#include <QObject>
#include <QString>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QShowEvent;

namespace forms {
class DataSource;
}

namespace find {

enum class TMyFieldSortType { fsSortByFieldNo, fsSortByFieldName };
enum class TMyDefaultButtonType { dbFindFirst, dbFindNext };
enum class TMyFieldSelection { fsAllFields, fsVisibleFields };

// Moves the data source's current record to the first (or the next after it) whose field
// matches, and says so; a missing field is reported with its name. True when one was found.
bool LocateValue(QWidget* owner, const model::DisplayFormats& formats, forms::DataSource& dataSet,
                 bool findFirst, const LocateSearch& search);

// The locate component: no window of its own, it shows TMyLocateDlg and keeps what the user
// chose there (field, value, match type, case) for "Locate &Next" for the whole run.
class TMyLocateDialog : public QObject {
    Q_OBJECT

public:
    // The database gives the viewer's field names and the date pattern the values are read by.
    TMyLocateDialog(QObject* owner, model::OpenDatabase& database);

    QString Caption = "Locate Field Value";
    QString SearchField; // the table's name of the field of the last locate
    TMyLocateMatchType MatchType = TMyLocateMatchType::mtPartialMatchStart;
    bool CaseSensitive = false;
    TMyFieldSortType SortFields = TMyFieldSortType::fsSortByFieldName;
    TMyDefaultButtonType DefaultButton = TMyDefaultButtonType::dbFindNext;
    TMyFieldSelection FieldSelection = TMyFieldSelection::fsAllFields;
    bool ShowMessages = true;

    forms::DataSource* dataSource() const { return dataSource_; }
    void setDataSource(forms::DataSource* dataSource) { dataSource_ = dataSource; }
    const QString& searchValue() const { return searchValue_; }

    // The dialog operation: true when the dialog closed on a match.
    bool Execute(QWidget* owner);
    // The repeat operation: true when a match was found.
    bool FindNext(QWidget* owner);

private:
    model::OpenDatabase& database_;
    forms::DataSource* dataSource_ = nullptr;
    QString searchValue_;
};

// The dialog of the locate component, made for one use.
class TMyLocateDlg : public QDialog {
    Q_OBJECT

public:
    TMyLocateDlg(QWidget* owner, model::OpenDatabase& database, forms::DataSource& dataSet);

    // Filled by the component before the dialog shows, read back after it closes.
    void addField(const QString& label, const QString& fieldName);
    void setSorted(bool sorted);
    void selectField(const QString& fieldName); // none when absent
    QString chosenField() const;                // "" when none is chosen
    void setDefaultButton(TMyDefaultButtonType button);
    void setSearch(TMyLocateMatchType matchType, bool caseSensitive, const QString& value);
    TMyLocateMatchType matchType() const;
    bool caseSensitive() const;
    QString value() const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void SetColors();
    void FindFirst();
    void FindNextBtnClick();
    void locate(bool findFirst);
    void FieldNameComboBoxChange();
    void showDefaultButton(bool listFocused);

    model::OpenDatabase& database_;
    forms::DataSource& dataSet_;
    TMyDefaultButtonType defaultButton_ = TMyDefaultButtonType::dbFindNext;

    QGroupBox* GroupBox3 = nullptr;
    QComboBox* FieldNameComboBox = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QCheckBox* CaseSensitiveCheckBox = nullptr;
    QRadioButton* ExactMatchBtn = nullptr;
    QRadioButton* PartialMatchStartBtn = nullptr;
    QRadioButton* PartialMatchAnyBtn = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QLineEdit* SearchValue = nullptr;
    QPushButton* FirstButton = nullptr;
    QPushButton* NextButton = nullptr;
    QPushButton* BitBtn1 = nullptr;
};

} // namespace find
