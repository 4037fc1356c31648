/*
 * Draws the preview tool buttons' pictures in code: previewIcon makes a transparent 40-pixel
 * pixmap, scales an antialiased painter so one grid unit spans 2.5 pixels, and passes it to draw,
 * which picks the helper or shapes for that button. Each helper sets the pen it draws with, so
 * none relies on what the one before left, and the colours are shared constants.
 */
#include "reports/RepprevIcons.h"

#include <QPainter>
#include <QPixmap>

namespace reports {
namespace {

const QColor Ink(40, 40, 40);
const QColor Paper(255, 255, 255);
const QColor Glass(200, 225, 255);
const QColor Green(40, 150, 40);
const QColor Blue(40, 80, 190);
const QColor Red(200, 40, 40);

// Pictures are drawn on a 16 x 16 grid into a larger pixmap, so they stay sharp where the
// button is larger or the screen denser.
constexpr int PixmapSize = 40;
constexpr qreal GridScale = PixmapSize / 16.0;

void magnifier(QPainter& p, bool plus) {
    p.setPen(QPen(Ink, 1.5));
    p.setBrush(Glass);
    // Lens centre (6.5, 6.5), radius 5, so it spans 1.5 to 11.5 and the handle starts just inside
    // its edge at 10.5.
    p.drawEllipse(QPointF(6.5, 6.5), 5, 5);
    p.setPen(QPen(Ink, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10.5, 10.5), QPointF(14.5, 14.5));
    // Flat caps keep the minus bar exactly 4 to 9; plus adds the crossing vertical bar.
    p.setPen(QPen(Ink, 1.5, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(4, 6.5), QPointF(9, 6.5));
    if (plus)
        p.drawLine(QPointF(6.5, 4), QPointF(6.5, 9));
}

void sheet(QPainter& p, const QRectF& r) {
    p.setPen(QPen(Ink, 1));
    p.setBrush(Paper);
    p.drawRect(r);
    p.setPen(QPen(QColor(120, 120, 120), 1));
    // Rule lines every 2.5 units from 3 below the top while more than 1 above the bottom: the
    // width sheet (top 0.5, bottom 15.5) gets lines at 3.5, 6, 8.5, 11 and 13.5.
    for (qreal y = r.top() + 3; y < r.bottom() - 1; y += 2.5)
        p.drawLine(QPointF(r.left() + 2, y), QPointF(r.right() - 2, y));
}

void triangle(QPainter& p, bool pointsLeft) {
    p.setPen(QPen(Blue.darker(130), 1));
    p.setBrush(Blue);
    // Left: tip at x 3, base at 12; right mirrors it, tip at 13, base at 4.
    const qreal tip = pointsLeft ? 3 : 13;
    const qreal base = pointsLeft ? 12 : 4;
    p.drawPolygon(QPolygonF({{tip, 8}, {base, 2.5}, {base, 13.5}}));
}

void widthArrows(QPainter& p) {
    p.setPen(QPen(Green, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(1, 8), QPointF(15, 8));
    p.drawPolyline(QPolygonF({{3.5, 5.5}, {1, 8}, {3.5, 10.5}}));
    p.drawPolyline(QPolygonF({{12.5, 5.5}, {15, 8}, {12.5, 10.5}}));
}

void printer(QPainter& p) {
    p.setPen(QPen(Ink, 1));
    p.setBrush(Paper);
    p.drawRect(QRectF(4.5, 1.5, 7, 5));
    p.setBrush(QColor(170, 170, 170));
    p.drawRect(QRectF(1.5, 6.5, 13, 6));
    p.setBrush(Paper);
    p.drawRect(QRectF(4.5, 10.5, 7, 4));
    p.setPen(QPen(Green, 1));
    p.drawPoint(QPointF(12.5, 8.5));
}

void door(QPainter& p) {
    p.setPen(QPen(Ink, 1));
    p.setBrush(QColor(190, 150, 100));
    p.drawRect(QRectF(3.5, 1.5, 9, 13));
    // No pen, so the knob is a plain filled dot.
    p.setPen(Qt::NoPen);
    p.setBrush(Ink);
    p.drawEllipse(QPointF(10, 8.5), 0.9, 0.9);
    p.setPen(QPen(Red, 1.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(0.5, 15), QPointF(15.5, 15));
}

void draw(QPainter& p, PreviewButton button) {
    switch (button) {
    case PreviewButton::ZoomIn:
        magnifier(p, true);
        break;
    case PreviewButton::ZoomOut:
        magnifier(p, false);
        break;
    case PreviewButton::PrevPage:
        triangle(p, true);
        break;
    case PreviewButton::NextPage:
        triangle(p, false);
        break;
    case PreviewButton::ZoomPageWidth:
        sheet(p, {2.5, 0.5, 11, 15});
        widthArrows(p);
        break;
    case PreviewButton::ZoomPage:
        sheet(p, {4.5, 2.5, 7, 11});
        // A green frame around the small sheet shows the whole page fitting.
        p.setPen(QPen(Green, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(1.5, 0.5, 13, 15));
        break;
    case PreviewButton::Print:
        printer(p);
        break;
    case PreviewButton::Done:
        door(p);
        break;
    }
}

} // namespace

QIcon previewIcon(PreviewButton button) {
    QPixmap pixmap(PixmapSize, PixmapSize);
    // Transparent fill leaves only the drawn shapes visible on the button.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(GridScale, GridScale);
    draw(painter, button);
    painter.end();
    return QIcon(pixmap);
}

} // namespace reports
