#pragma once

#include "exchange/ImportFile.h"
#include "model/OpenDatabase.h"

#include <QDialog>

#include <optional>

class QCloseEvent;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QShowEvent;

namespace exchange {

// The import format window: the kind of file and the file. A file that passes its checks goes
// to the matching window; when that closes, this one closes too, so the import ends.
class TImportFormat : public QDialog {
    Q_OBJECT

public:
    TImportFormat(QWidget* owner, model::OpenDatabase& database);

    // Esc closes the window as "&Cancel" does.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormShow();
    void SetColors();
    void FileButtonClick();
    void CancelButtonClick();
    void FormClose();

    void DoAscii();
    void DoDBF();
    void DoCsv();
    std::optional<QString> chooseFile(const QString& filter, const QString& extension);
    void showMatching(ImportFile file);

    model::OpenDatabase& database_;
    bool closing_ = false;

    QPushButton* FileButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QGroupBox* MyPanel = nullptr;
    QRadioButton* AsciiDelimited = nullptr;
    QRadioButton* DBFFormat = nullptr;
    QRadioButton* SpreadsheetCsvFormat = nullptr;
};

} // namespace exchange
