#pragma once

#include "exchange/ExportRun.h"
#include "model/OpenDatabase.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QCloseEvent;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QShowEvent;
class QTableWidget;

namespace exchange {

// The export window: which fields go out and in which order, the whole database or the search
// results, and the kind of file. An export writes the file beside its target and replaces it
// only when complete; the window stays open after a failure or a cancel and closes after
// "Export Complete.". The grid and the file type go into the settings as the window closes.
class TMyExport : public QDialog {
    Q_OBJECT

public:
    TMyExport(QWidget* owner, model::OpenDatabase& database);

    // Esc closes the window as "E&xit" does, storing the grid.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void connectControls();
    void FormCreate();
    void FormShow();
    void SetColors();
    void fillGrid(const FieldOrder& order, bool allExported);

    void ExportGridDblClick();
    void UpButtonClick();
    void DownButtonClick();
    void DefaultsButtonClick();
    void FirstRowClick();
    void AsciiFileClick();
    void DBaseFileClick();
    void SpreadsheetCsvClick();
    void StartExportButtonClick();
    void ExitButtonClick();
    void HelpButtonClick();
    void FormClose();

    void UpdateConfigs();
    void swapRows(int row, int other);
    ExchangeFormat chosenFormat() const;
    // The file dialog of the format; nothing on Cancel or a refused name.
    std::optional<QString> chooseFile(ExchangeFormat format);
    void runExport(ExportRequest request);
    void setRunning(bool running);

    model::OpenDatabase& database_;
    model::Settings& settings_;
    bool running_ = false;
    bool cancelRequested_ = false;
    bool closing_ = false;

    QTableWidget* ExportGrid = nullptr;
    QLabel* FieldLabel = nullptr;    // "Field"
    QLabel* OrderingLabel = nullptr; // "Ordering"
    QPushButton* UpButton = nullptr;
    QPushButton* DownButton = nullptr;
    QPushButton* DefaultsButton = nullptr;
    QLabel* NotesLabel = nullptr;
    QLabel* Label1 = nullptr;
    QGroupBox* WhatPanel = nullptr;
    QRadioButton* ExportEntire = nullptr;
    QRadioButton* ExportSearch = nullptr;
    QGroupBox* HowPanel = nullptr;
    QRadioButton* AsciiFile = nullptr;
    QRadioButton* DBaseFile = nullptr;
    QRadioButton* SpreadsheetCsv = nullptr;
    QCheckBox* FirstRow = nullptr;
    QPushButton* StartExportButton = nullptr;
    QPushButton* ExitButton = nullptr;
    QPushButton* HelpButton = nullptr;
    QLabel* GaugeLabel = nullptr;
    QProgressBar* MyGauge = nullptr;
    QPushButton* CancelButton = nullptr; // stops a running export
};

} // namespace exchange
