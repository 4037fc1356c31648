#pragma once

#include <QWidget>

class QScrollArea;

namespace report {

class PageStream;

// One page of a page stream on screen, zoomable, inside a scroll area. The page is painted
// through paintPage, as the printer paints it, and only the page shown is ever painted, so a
// stream of thousands of pages opens at once. Pages count from 1; the zoom factor is a percent
// of the page's real size on the screen.
class FilePreview : public QWidget {
    Q_OBJECT

public:
    static constexpr double MinZoom = 10;
    static constexpr double MaxZoom = 400;

    // Becomes the scroll area's widget.
    explicit FilePreview(QScrollArea* scrollBox);

    // The caller keeps the stream while the preview shows it.
    void setStream(const PageStream* stream);

    // The room around the page, a percent of the page's width on every side.
    double MarginPercent = 2.5;

    // Page 1 at 100 %; both changes are announced even where nothing changed, so that whoever
    // shows the page number and the zoom factor starts right.
    void start();

    int pageCount() const;
    int pageNumber() const { return page_; } // 0 only while the stream has no page
    // A page outside 1 to the page count goes to the nearer end.
    void setPage(int page);
    void nextPage() { setPage(page_ + 1); }
    void prevPage() { setPage(page_ - 1); }
    void firstPage() { setPage(1); }
    void lastPage() { setPage(pageCount()); }

    double zoomFactor() const { return zoom_; }
    // A factor outside MinZoom to MaxZoom goes to the nearer end; one that is not a number
    // changes nothing.
    void setZoomFactor(double percent);
    // The next step of the zoom ladder above or below the factor in force.
    void zoomIn();
    void zoomOut();
    // The factors at which the page's width, or the whole page, fills the scroll area.
    double zoomPageWidthFactor() const;
    double zoomPageFactor() const;

    // Every text black, whatever the colour of its font.
    bool monochrome() const { return monochrome_; }
    void setMonochrome(bool on);

    // The area about the page.
    static QColor surroundColor();

signals:
    void zoomChanged(double percent);
    void pageChanged(int page);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSizeF pageInches() const;
    double pixelsPerInch(double zoom) const;
    double marginPixels(double zoom) const;
    void resizeToPage();

    QScrollArea* scrollBox_;
    const PageStream* stream_ = nullptr;
    int page_ = 0;
    double zoom_ = 100;
    bool monochrome_ = false;
};

} // namespace report
