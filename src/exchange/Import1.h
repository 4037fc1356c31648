#pragma once

#include "exchange/ImportFile.h"
#include "exchange/ImportMatch.h"
#include "model/OpenDatabase.h"

#include <QDialog>

class QCheckBox;
class QCloseEvent;
class QLabel;
class QProgressBar;
class QPushButton;
class QShowEvent;
class QTableWidget;

namespace exchange {

// The matching window: the import fields lined up with the 22 item fields, row by row, and the
// import run. A spreadsheet file arrives matched by its header names and shows its first rows
// under the matching before anything is written. Every import ends with a summary, and a
// cancelled or failed one leaves the table exactly as it was.
class TMyImport : public QDialog {
    Q_OBJECT

public:
    TMyImport(QWidget* owner, model::OpenDatabase& database, ImportFile file);

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createControls();
    void FormCreate();
    void FormShow();
    void SetColors();
    void fillGrid();
    void showPreview();

    void ImportGridDblClick();
    void UpButtonClick();
    void DownButtonClick();
    void SkipFirstClick();
    void StartButtonClick();
    void ExitButtonClick();
    void HelpButtonClick();

    std::vector<MatchRow> gridRows() const;
    void swapRows(int row, int other);
    void showCount(std::size_t count);
    ImportSummary runFromFile(const MatchTable& match);
    void setRunning(bool running);

    model::OpenDatabase& database_;
    ImportFile file_;
    std::vector<MatchRow> initialRows_;
    bool running_ = false;
    bool cancelRequested_ = false;
    bool closing_ = false;

    QTableWidget* ImportGrid = nullptr;
    QLabel* FieldLabel = nullptr;     // "Field"
    QLabel* AlignmentLabel = nullptr; // "Alignment"
    QPushButton* UpButton = nullptr;
    QPushButton* DownButton = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* ImportCount1Label = nullptr;
    QLabel* ImportCount2Label = nullptr;
    QLabel* ImportCountValue = nullptr; // the running count
    QCheckBox* SkipFirst = nullptr;
    QPushButton* StartButton = nullptr;
    QPushButton* ExitButton = nullptr;
    QPushButton* HelpButton = nullptr;
    QProgressBar* ImportGauge = nullptr;
    QPushButton* CancelButton = nullptr; // stops a running import
    QLabel* PreviewLabel = nullptr;      // spreadsheet files only
    QTableWidget* PreviewGrid = nullptr;
};

} // namespace exchange
