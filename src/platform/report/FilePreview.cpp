/*
 * Shows one page of a page stream on a widget that the scroll area holds at the zoomed page's size
 * plus its margins. Every change of stream, page or zoom goes through resizeToPage and update, so
 * the widget's size follows the zoom, and paintEvent paints only the page shown. pageInches,
 * pixelsPerInch and marginPixels hold the geometry shared by sizing, painting and the two fit
 * factors. page_ is 0 when no page can be shown, and paintEvent then draws blank paper without
 * reading the stream. start announces page and zoom unconditionally, while setPage and
 * setZoomFactor announce only a real change.
 */
#include "platform/report/FilePreview.h"

#include "platform/report/PagePainter.h"
#include "platform/report/PageStream.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <array>
#include <cmath>

namespace report {
namespace {

// The factors the zoom steps go through; a factor between two (page width, a typed one) steps
// to the next of them.
constexpr std::array<double, 15> ZoomLadder = {10,  15,  20,  25,  100.0 / 3, 50,  200.0 / 3, 75,
                                               100, 125, 150, 200, 250,       300, 400};
// Factors this close count as equal, so that a step from 33.3 does not land on 33.33.
constexpr double ZoomTolerance = 0.05;

// A stream that never set its paper still shows a page.
const QSizeF FallbackPage(8.5, 11);

} // namespace

// With widget resizing off, the widget keeps the size resizeToPage gives it, so the scroll bars
// measure the zoomed page. The viewport is filled with the surround colour, so room around a page
// smaller than the view matches the widget's own margins.
FilePreview::FilePreview(QScrollArea* scrollBox) : QWidget(scrollBox), scrollBox_(scrollBox) {
    scrollBox_->setWidget(this);
    scrollBox_->setWidgetResizable(false);
    scrollBox_->setAlignment(Qt::AlignCenter);
    scrollBox_->setBackgroundRole(QPalette::NoRole);
    QPalette surround = scrollBox_->palette();
    surround.setColor(QPalette::Window, surroundColor());
    scrollBox_->setPalette(surround);
    scrollBox_->viewport()->setAutoFillBackground(true);
    scrollBox_->viewport()->setBackgroundRole(QPalette::Window);
    // paintEvent fills every pixel of the rectangle it is asked for, so Qt need not clear it
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resizeToPage();
}

QColor FilePreview::surroundColor() {
    return {128, 128, 128};
}

void FilePreview::setStream(const PageStream* stream) {
    stream_ = stream;
    // A stream with pages opens on page 1, one without on page 0. Neither the zoom nor any signal
    // changes here.
    page_ = pageCount() > 0 ? 1 : 0;
    resizeToPage();
    update();
}

void FilePreview::start() {
    page_ = pageCount() > 0 ? 1 : 0;
    zoom_ = 100;
    resizeToPage();
    scrollBox_->verticalScrollBar()->setValue(0);
    scrollBox_->horizontalScrollBar()->setValue(0);
    update();
    emit pageChanged(page_);
    emit zoomChanged(zoom_);
}

int FilePreview::pageCount() const {
    return stream_ != nullptr ? stream_->pageCount() : 0;
}

void FilePreview::setPage(int page) {
    const int count = pageCount();
    if (count == 0)
        return;
    // With 5 pages, setPage(9) shows page 5. prevPage on page 1 asks for page 0, which clamps to
    // 1, equals page_ and returns without a signal.
    page = std::clamp(page, 1, count);
    if (page == page_)
        return;
    page_ = page;
    // A new page is read from its top.
    scrollBox_->verticalScrollBar()->setValue(0);
    update();
    emit pageChanged(page_);
}

void FilePreview::setZoomFactor(double percent) {
    if (!std::isfinite(percent))
        return;
    percent = std::clamp(percent, MinZoom, MaxZoom);
    // An exact comparison: zoomIn at 400 asks for MaxZoom, which is already in force, so nothing
    // happens.
    if (percent == zoom_)
        return;
    // The point at the middle of the view stays there.
    QScrollBar* across = scrollBox_->horizontalScrollBar();
    QScrollBar* down = scrollBox_->verticalScrollBar();
    const QSize view = scrollBox_->viewport()->size();
    // The view's middle as a fraction of the widget's size, with max guarding against a zero size.
    // Example: widget 1000 wide, scroll value 200, view 400 gives (200 + 200) / 1000 = 0.4. At
    // double zoom the widget is 2000 wide, and the new value is 0.4 * 2000 - 200 = 600.
    const double middleX = (across->value() + view.width() / 2.0) / std::max(width(), 1);
    const double middleY = (down->value() + view.height() / 2.0) / std::max(height(), 1);
    zoom_ = percent;
    resizeToPage();
    across->setValue(static_cast<int>(std::lround(middleX * width() - view.width() / 2.0)));
    down->setValue(static_cast<int>(std::lround(middleY * height() - view.height() / 2.0)));
    update();
    emit zoomChanged(zoom_);
}

void FilePreview::zoomIn() {
    // The first rung more than the tolerance above the factor. From 87 (a page-width fit) this is
    // 100. From 33.3 the rung 33.33 is not above 33.35, so the step lands on 50. Past the last
    // rung it is MaxZoom.
    const auto next = std::find_if(ZoomLadder.begin(), ZoomLadder.end(),
                                   [this](double step) { return step > zoom_ + ZoomTolerance; });
    setZoomFactor(next != ZoomLadder.end() ? *next : MaxZoom);
}

void FilePreview::zoomOut() {
    // Searches the ladder from the top for the first rung below the factor less the tolerance.
    // From 87 this gives 75; at 10 it gives MinZoom, which changes nothing.
    const auto next = std::find_if(ZoomLadder.rbegin(), ZoomLadder.rend(),
                                   [this](double step) { return step < zoom_ - ZoomTolerance; });
    setZoomFactor(next != ZoomLadder.rend() ? *next : MinZoom);
}

double FilePreview::zoomPageWidthFactor() const {
    const QSizeF page = pageInches();
    const QSize room = scrollBox_->maximumViewportSize() - QSize(1, 1);
    // The page's width in pixels at 100 %, with a margin on both sides. Example: 8.5 in * 1.05 =
    // 8.925 in, which is 856.8 px at 96 dpi. A room 900 px wide then gives a factor of about 105.
    const double across = page.width() * (1 + 2 * MarginPercent / 100) * pixelsPerInch(100);
    double factor = 100 * room.width() / across;
    // The page is then taller than the room, and the vertical scroll bar takes its share.
    if (page.height() * pixelsPerInch(factor) + 2 * marginPixels(factor) > room.height())
        factor =
            100 * (room.width() - scrollBox_->verticalScrollBar()->sizeHint().width()) / across;
    return std::clamp(factor, MinZoom, MaxZoom);
}

// pixelsPerInch(1) is the pixels per inch at 1 %, so dividing the room by the page's inches times
// it yields a percent directly. Example at 96 dpi for 8.5 x 11 in: both sides take 0.425 in of
// margin, which is 2 * 2.5 % of the width. A height of 11.425 in needs 10.968 px per percent, so
// 700 px of room gives 63.8. The width needs 8.568 px per percent, so 900 px gives 105. The
// smaller, 63.8, wins.
double FilePreview::zoomPageFactor() const {
    const QSizeF page = pageInches();
    const QSize room = scrollBox_->maximumViewportSize() - QSize(1, 1);
    const double margin = 2 * MarginPercent / 100 * page.width();
    const double byWidth = room.width() / ((page.width() + margin) * pixelsPerInch(1));
    const double byHeight = room.height() / ((page.height() + margin) * pixelsPerInch(1));
    return std::clamp(std::min(byWidth, byHeight), MinZoom, MaxZoom);
}

void FilePreview::setMonochrome(bool on) {
    if (on == monochrome_)
        return;
    monochrome_ = on;
    update();
}

QSizeF FilePreview::pageInches() const {
    const QSizeF size = stream_ != nullptr ? stream_->pageSize() : QSizeF();
    // A zero or negative side, or no stream, falls back to 8.5 x 11 in.
    return size.width() > 0 && size.height() > 0 ? size : FallbackPage;
}

double FilePreview::pixelsPerInch(double zoom) const {
    // The horizontal logical DPI serves both axes.
    return logicalDpiX() * zoom / 100;
}

double FilePreview::marginPixels(double zoom) const {
    return MarginPercent / 100 * pageInches().width() * pixelsPerInch(zoom);
}

// Example at 100 % and 96 dpi for 8.5 x 11 in: each margin is 0.2125 in = 20.4 px. The width is
// 816 + 40.8 = 856.8, rounded to 857, and the height is 1056 + 40.8 = 1096.8, rounded to 1097.
void FilePreview::resizeToPage() {
    const QSizeF page = pageInches();
    const double margin = 2 * marginPixels(zoom_);
    resize(static_cast<int>(std::lround(page.width() * pixelsPerInch(zoom_) + margin)),
           static_cast<int>(std::lround(page.height() * pixelsPerInch(zoom_) + margin)));
}

void FilePreview::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // The surround is filled first and the white paper over it, so the margins show the surround
    // colour.
    painter.fillRect(event->rect(), surroundColor());
    const double pixels = pixelsPerInch(zoom_);
    const double margin = marginPixels(zoom_);
    const QSizeF page = pageInches();
    const QRectF paper(margin, margin, page.width() * pixels, page.height() * pixels);
    painter.fillRect(paper, Qt::white);
    if (page_ < 1)
        return;
    // The clip keeps text that runs past the paper out of the margin. The translation puts the
    // page's corner at the origin that paintPage paints from.
    painter.setClipRect(paper);
    painter.translate(paper.topLeft());
    paintPage(painter, *stream_, page_ - 1, {pixels, monochrome_});
}

} // namespace report
