#pragma once

#include "model/OpenDatabase.h"
#include "reports/LayoutGeometry.h"
#include "reports/ReportRecord.h"

#include <QDialog>

class QFrame;
class QLabel;
class QPainter;
class QPushButton;

namespace reports {

// The layout designer: draws the report lines and the totals line of a definition as rows of
// boxes, one per part, and opens the part editor for the box the user clicks. It works on a
// copy of the report work record that "&Ok" copies back and "&Cancel" drops.
class TRepLayout : public QDialog {
    Q_OBJECT

public:
    // The width and the totals choice are the definition editor's, as its controls stand.
    TRepLayout(QWidget* owner, model::OpenDatabase& database, ReportDefinition& reportWork,
               int reportWidth, bool useTotals);

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void FormShow();
    void SetColors();
    LayoutGeometry geometry() const;
    void paintLine(QPainter& painter, const ReportLine& line, const QRect& row,
                   bool totalsLine) const;
    LayoutHit hitAt(QPoint point) const;
    void editPart(const LayoutHit& hit);
    void OkButtonClick();

    model::OpenDatabase& database_;
    ReportDefinition& reportWork_;
    ReportDefinition workingCopy_;
    int reportWidth_;
    bool useTotals_;
    LayoutHit pressed_;

    QFrame* Panel1 = nullptr;
    QLabel* ReportNameLabel = nullptr;
    QLabel* NoteLabel = nullptr;
    QLabel* ReportBodyLabel = nullptr;
    QLabel* ReportTotalsLabel = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;
};

} // namespace reports
