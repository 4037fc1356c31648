/*
 * Shows a report definition's body lines and totals line as rows of outlined part boxes, and opens
 * the part editor for a box the user clicks. Every showing copies the caller's definition into
 * workingCopy_. Painting, hit testing and the part editor all work on that copy, and only the Ok
 * button writes it back, so Cancel leaves the caller's record as it was. A part opens only when
 * the mouse press and the release land on the same box. An accepted part edit triggers a repaint
 * from the changed copy.
 */
#include "reports/UserRep2.h"

#include "platform/forms/AnsiText.h"
#include "reports/PartRules.h"
#include "reports/UserRep3.h"
#include "ui/Fonts.h"
#include "ui/Presentation.h"
#include "ui/WindowColors.h"

#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>

#include <algorithm>
#include <cmath>

namespace reports {
namespace {

// Point size of the box text before scaling; paintEvent multiplies it by the screen factor and
// keeps at least 1, so a factor of 1.25 gives lround(10) = 10 points.
constexpr int CanvasFontPoints = 8;
// Text colors by part kind, picked in drawPartText: fields black, labels red, fillers green.
const QColor FieldColor(0, 0, 0);
const QColor LabelColor(255, 0, 0);
const QColor FillerColor(0, 128, 0);

// Sets the Qt object name and hands the widget back, so a control is created, named and stored in
// one expression.
template <class Widget> Widget* named(Widget* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}

// Sized in pixels rather than points, matching the fixed pixel geometries the controls are placed
// at.
QFont arial(int pixels, bool bold = false) {
    QFont font("Arial");
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// The text of a part in its box: cut at its end until it fits one pixel inside; a cut text
// starts at the left whatever the part's kind.
void drawPartText(QPainter& painter, const QString& caption, PartKind kind, const QRect& box) {
    // The metrics come from the painter's current font, so the caller must set the canvas font
    // before drawing any part.
    const QFontMetrics metrics = painter.fontMetrics();
    const int room = box.width() - 1;
    QString text = caption;
    // Drops one character per pass; if not even one character fits, the text ends empty and
    // nothing is drawn.
    while (!text.isEmpty() && metrics.horizontalAdvance(text) > room)
        text.chop(1);
    Qt::Alignment alignment = Qt::AlignLeft;
    QColor color = FieldColor;
    if (kind == PartKind::Label) {
        color = LabelColor;
        alignment = Qt::AlignRight;
    } else if (kind == PartKind::Filler) {
        color = FillerColor;
        alignment = Qt::AlignHCenter;
    }
    // A shorter text means it was cut, and a cut text starts at the left so its first characters
    // stay visible.
    if (text.size() < caption.size())
        alignment = Qt::AlignLeft;
    painter.setPen(color);
    // Insets the text one pixel on each side so it stays off the box's outline.
    painter.drawText(box.adjusted(1, 0, -1, 0), alignment | Qt::AlignVCenter, text);
}

} // namespace

// workingCopy_ is filled here and again by FormShow at every showing. The controls sit at fixed
// pixel positions in a 637 by 428 dialog, while the boxes drawn in paintEvent follow the scaled
// LayoutGeometry.
TRepLayout::TRepLayout(QWidget* owner, model::OpenDatabase& database, ReportDefinition& reportWork,
                       int reportWidth, bool useTotals)
    : QDialog(owner), database_(database), reportWork_(reportWork), workingCopy_(reportWork),
      reportWidth_(reportWidth), useTotals_(useTotals) {
    setObjectName("RepLayout");
    setWindowTitle("Specify Report Layout");
    setFont(arial(13));

    Panel1 = named(new QFrame(this), "Panel1");
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Raised);
    Panel1->setGeometry(0, 0, 637, 30);
    ReportNameLabel = named(new QLabel(Panel1), "ReportNameLabel");
    ReportNameLabel->setFont(arial(14, true));
    ReportNameLabel->setGeometry(8, 5, 620, 20);

    NoteLabel = named(new QLabel("Using the left mouse button, click on the area where you would "
                                 "like to add or change the report layout.",
                                 this),
                      "NoteLabel");
    NoteLabel->setGeometry(8, 34, 620, 18);
    ReportBodyLabel = named(new QLabel("Report Body", this), "ReportBodyLabel");
    ReportBodyLabel->setFont(arial(14, true));
    ReportBodyLabel->setGeometry(8, 55, 200, 18);
    ReportTotalsLabel = named(new QLabel("Report Totals", this), "ReportTotalsLabel");
    ReportTotalsLabel->setFont(arial(14, true));
    ReportTotalsLabel->setGeometry(8, 335, 200, 18);

    OkButton = named(new QPushButton("&Ok", this), "OkButton");
    // Neither button becomes the default when it takes focus, so Enter does not close the designer
    // by itself.
    OkButton->setAutoDefault(false);
    OkButton->setGeometry(205, 390, 100, 28);
    CancelButton = named(new QPushButton("&Cancel", this), "CancelButton");
    CancelButton->setAutoDefault(false);
    CancelButton->setGeometry(331, 390, 100, 28);
    connect(OkButton, &QPushButton::clicked, this, &TRepLayout::OkButtonClick);
    // Cancel only rejects, leaving reportWork_ as it was.
    connect(CancelButton, &QPushButton::clicked, this, &TRepLayout::reject);
    resize(637, 428);
}

// Spontaneous show events come from the window system, such as restoring a minimized window. Only
// a show made by the program reloads, so restoring keeps the edits in the working copy.
void TRepLayout::showEvent(QShowEvent* event) {
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void TRepLayout::FormShow() {
    ui::PresentDialog(*this, database_);
    // Recopying here drops the edits of an earlier showing that was not accepted.
    workingCopy_ = reportWork_;
    ReportNameLabel->setText("Report: " + forms::fromAnsi(workingCopy_.ReportName));
    // The body heading shows only when the definition has at least one line.
    ReportBodyLabel->setVisible(workingCopy_.NumLines > 0);
    ReportTotalsLabel->setVisible(useTotals_);
    SetColors();
}

void TRepLayout::SetColors() {
    ui::SetColors(database_.settings.colorSets[model::ReportColorSet],
                  {.window = this,
                   .majorTitles = {ReportTotalsLabel, ReportBodyLabel},
                   .minorTitles = {NoteLabel}});
}

// Positions scale with the program's screen factor; painting and hit testing both take them from
// here, so clicks match what is drawn.
LayoutGeometry TRepLayout::geometry() const {
    return LayoutGeometry::scaled(database_.program.screenFactor);
}

void TRepLayout::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter painter(this);
    QFont canvas(ui::availableFamily("Arial"));
    canvas.setPointSize(std::max(
        1, static_cast<int>(std::lround(CanvasFontPoints * database_.program.screenFactor))));
    painter.setFont(canvas);
    const LayoutGeometry g = geometry();
    // Held to 0 to BodyLineCount so a stored count out of range cannot index past BodyLines.
    const int lines = std::clamp<int>(workingCopy_.NumLines, 0, BodyLineCount);
    if (lines > 0) {
        // One pixel taller than the rows, because a 1-pixel outline of a QRect reaches one pixel
        // past its height, so the bottom edge of the last row's boxes also falls on white.
        painter.fillRect(QRect(g.left, g.bodyTop, g.right - g.left, lines * g.rowHeight + 1),
                         Qt::white);
        // Line numbers run from 1, as lineRow expects, while BodyLines is indexed from 0.
        for (int l = 1; l <= lines; ++l)
            paintLine(painter, workingCopy_.BodyLines[static_cast<std::size_t>(l - 1)],
                      g.lineRow(l), false);
    }
    if (useTotals_) {
        // The same extra pixel covers the bottom edge of the totals row's outlines.
        painter.fillRect(g.totalsRow().adjusted(0, 0, 0, 1), Qt::white);
        paintLine(painter, workingCopy_.TotalsLine, g.totalsRow(), true);
    }
}

void TRepLayout::paintLine(QPainter& painter, const ReportLine& line, const QRect& row,
                           bool totalsLine) const {
    // partBoxes spreads the line's parts by reportWidth_ over the row, from its left edge to one
    // past its right edge; box.part is the part's index within the line.
    for (const PartBox& box : partBoxes(line, reportWidth_, row.left(), row.right() + 1)) {
        const QRect rect(box.x0, row.top(), box.x1 - box.x0, row.height());
        painter.setPen(Qt::black);
        painter.drawRect(rect);
        const ReportPart& part = line[static_cast<std::size_t>(box.part)];
        // The caption depends on whether this is the totals line and on the database's field
        // names.
        drawPartText(painter, partCaption(part, totalsLine, database_.settings.fieldNames),
                     partKind(part), rect);
    }
}

// Hits are tested against the working copy so they match what was painted.
LayoutHit TRepLayout::hitAt(QPoint point) const {
    return hitTest(point, workingCopy_, reportWidth_, useTotals_, geometry());
}

void TRepLayout::mousePressEvent(QMouseEvent* event) {
    pressed_ = hitAt(event->position().toPoint());
    QDialog::mousePressEvent(event);
}

// Pressing on one box and releasing on another opens nothing.
void TRepLayout::mouseReleaseEvent(QMouseEvent* event) {
    const LayoutHit released = hitAt(event->position().toPoint());
    const LayoutHit pressed = pressed_;
    // Cleared before the base handler and the editor run, so a later release without a press here
    // cannot match an old press.
    pressed_ = {};
    QDialog::mouseReleaseEvent(event);
    if (released.valid() && released == pressed)
        editPart(released);
}

void TRepLayout::editPart(const LayoutHit& hit) {
    // hit.line counts body lines from 1. The editor gets a reference into the working copy and
    // writes the part back only when accepted; update() then repaints from the copy.
    ReportLine& line = hit.line == TotalsLineNumber
                           ? workingCopy_.TotalsLine
                           : workingCopy_.BodyLines[static_cast<std::size_t>(hit.line - 1)];
    TReportPart part(this, database_, line, hit.line, hit.part, reportWidth_);
    if (part.exec() == QDialog::Accepted)
        update();
}

void TRepLayout::OkButtonClick() {
    // The only place where the caller's record changes.
    reportWork_ = workingCopy_;
    accept();
}

} // namespace reports
