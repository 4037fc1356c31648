/*
 * Paints the tip window's light bulb with QPainter onto a transparent pixmap, layer by layer from
 * back to front: rays, glass, filament and then screw base. Where shapes overlap, each later layer
 * covers the earlier ones. All coordinates are pixels of the 38 by 41 picture.
 */
#include "ui/TipPicture.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace ui {

QPixmap tipPicture() {
    QPixmap picture(38, 41);
    // A new QPixmap holds no defined content, so without this fill the area outside the shapes
    // would show leftover pixels instead of the window behind.
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    // Many coordinates fall between pixels (1.5, 16.5), and antialiasing blends them instead of
    // snapping the lines to whole pixels.
    p.setRenderHint(QPainter::Antialiasing);

    // Rays around the glass.
    p.setPen(QPen(QColor(240, 170, 0), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(19, 1.5), QPointF(19, 4.5));
    p.drawLine(QPointF(4, 8), QPointF(6.5, 10));
    p.drawLine(QPointF(34, 8), QPointF(31.5, 10));
    p.drawLine(QPointF(1.5, 19), QPointF(4.5, 19));
    p.drawLine(QPointF(36.5, 19), QPointF(33.5, 19));

    // The glass: a round top narrowing into a neck.
    QPainterPath glass;
    glass.moveTo(14, 29);
    glass.cubicTo(14, 25, 7, 23, 7, 16.5);
    // The rectangle spans x 7 to 31 with its centre at (19, 16.5), so angle 180 is (7, 16.5),
    // where the curve above ended; the sweep of -180 runs clockwise over the top to (31, 16.5),
    // where the next curve starts.
    glass.arcTo(QRectF(7, 5, 24, 23), 180, -180);
    glass.cubicTo(31, 23, 24, 25, 24, 29);
    glass.closeSubpath();
    QRadialGradient light(QPointF(16, 13), 14);
    light.setColorAt(0, QColor(255, 255, 230));
    light.setColorAt(1, QColor(255, 220, 60));
    p.setBrush(light);
    p.setPen(QPen(QColor(150, 110, 0), 1.2));
    p.drawPath(glass);

    // The filament.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(200, 90, 0), 1));
    QPainterPath filament;
    filament.moveTo(16, 28);
    filament.lineTo(16, 20);
    filament.lineTo(18, 17);
    filament.lineTo(20, 20);
    filament.lineTo(22, 17);
    filament.lineTo(22, 28);
    p.drawPath(filament);

    // The screw base.
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(QColor(170, 170, 175));
    p.drawRoundedRect(QRectF(13.5, 29, 11, 7), 1.5, 1.5);
    p.drawLine(QPointF(13.5, 31.5), QPointF(24.5, 31.5));
    p.drawLine(QPointF(13.5, 34), QPointF(24.5, 34));
    // Only the second, smaller rectangle gets the dark fill; the first keeps the grey brush.
    p.setBrush(QColor(90, 90, 90));
    p.drawRoundedRect(QRectF(16, 36, 6, 3.5), 1.5, 1.5);
    return picture;
}

} // namespace ui
