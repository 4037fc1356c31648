#pragma once

#include "model/OpenDatabase.h"
#include "platform/forms/FontDialog.h"
#include "reports/ReportRecord.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace reports {

// The four fonts of a report definition a run uses (titles, column headers, body, footnote),
// each chosen in the font dialog with its size and colour. Works on the definition it is given;
// the spare font block has no row.
class TReportFonts : public QDialog {
    Q_OBJECT

public:
    TReportFonts(QWidget* owner, model::OpenDatabase& database, ReportDefinition& definition);

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct FontRow {
        FontBlock* block;
        QLineEdit* box;
    };

    void createRow(int index, FontBlock& block, const char* caption, QLabel*& label,
                   const char* labelName, QLineEdit*& box, const char* boxName,
                   QPushButton*& button, const char* buttonName);
    void NewFontClick(const FontRow& row);
    void SetColors();

    model::OpenDatabase& database_;
    forms::FontChoiceRequest MyFontDialog;

    QLabel* TitleFontLabel = nullptr;
    QLineEdit* TitleFont = nullptr;
    QPushButton* TitleFontButton = nullptr;
    QLabel* ColumnFontLabel = nullptr;
    QLineEdit* ColumnFont = nullptr;
    QPushButton* ColumnFontButton = nullptr;
    QLabel* BodyFontLabel = nullptr;
    QLineEdit* BodyFont = nullptr;
    QPushButton* BodyFontButton = nullptr;
    QLabel* FootnoteFontLabel = nullptr;
    QLineEdit* FootnoteFont = nullptr;
    QPushButton* FootnoteFontButton = nullptr;
    QPushButton* OkButton = nullptr;
};

} // namespace reports
