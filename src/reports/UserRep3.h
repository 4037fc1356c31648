#pragma once

#include "model/OpenDatabase.h"
#include "reports/ReportRecord.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace reports {

// The part editor of the layout designer: the kind, field or label text and width of one part,
// stored with the whole line refitted to the report width. It edits its own copy of the line;
// "&Ok" writes the copy back into the line it was given.
class TReportPart : public QDialog {
    Q_OBJECT

public:
    // line is the designer's working copy of line lineNumber (1 to 12, or TotalsLineNumber);
    // partNumber is 1 to 20.
    TReportPart(QWidget* owner, model::OpenDatabase& database, ReportLine& line, int lineNumber,
                int partNumber, int reportWidth);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void createControls();
    void FormShow();
    void SetColors();
    void RadioClick();
    void OkButtonClick();
    void refuse(const QString& text, QWidget* focus);
    bool totalsLine() const;

    model::OpenDatabase& database_;
    ReportLine& target_;
    ReportLine line_;
    int lineNumber_;
    int partNumber_;
    int reportWidth_;

    QGroupBox* SelPartPanel = nullptr;
    QLabel* SelPartLabel = nullptr;
    QLabel* TypeLabel = nullptr;
    QRadioButton* RadioFiller = nullptr;
    QRadioButton* RadioLabel = nullptr;
    QRadioButton* RadioField = nullptr;
    QLabel* WidthLabel = nullptr;
    QLineEdit* FieldWidth = nullptr;
    QLabel* LabelNameLabel = nullptr;
    QLineEdit* LabelName = nullptr;
    QLabel* FieldLabel = nullptr;
    QListWidget* FieldList = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;
};

} // namespace reports
