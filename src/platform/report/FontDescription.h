#pragma once

#include <QColor>
#include <QString>

namespace report {

// A font block: setting one sets face, size, style and colour together.
struct FontSpec {
    QString name = QStringLiteral("Arial");
    double size = 10; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    QColor color = Qt::black;

    friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

} // namespace report
