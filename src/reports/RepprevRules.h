#pragma once

// What the preview window's boxes and labels read and show, and where its stored place puts it.

#include <QChar>
#include <QRect>
#include <QString>

#include <optional>

namespace reports {

// "Page 3 of 12": the page counted from the stream's first page.
QString pageLabelText(int page, int firstPage, int pageCount);

// The zoom box's text: the factor with one decimal and the regional decimal character.
QString zoomText(double percent, QChar decimal);
// A typed zoom factor: a decimal number written with the regional decimal character or a
// point, blanks around it ignored; nothing for any other text.
std::optional<double> readZoomText(const QString& text, QChar decimal);
// A typed page number: a whole number, blanks around it ignored; nothing for any other text.
std::optional<int> readPageText(const QString& text);

// The stored place and size, moved and shrunk only as far as it takes to lie wholly on the
// screen's available area (a screen that was unplugged, a size stored by a larger screen), and
// never smaller than minimum.
QRect placementOnScreen(const QRect& stored, const QRect& screen, const QSize& minimum);

} // namespace reports
