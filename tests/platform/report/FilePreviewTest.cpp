// The page widget alone on a recorded stream: moving through the pages, the zoom factor and its
// limits, and drawing in colour or in black.
#include "platform/report/FilePreview.h"
#include "platform/report/PageStream.h"
#include "support/GuiTestMain.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>

#include <cmath>
#include <limits>
#include <memory>

namespace {

// Pages in red that say which they are, boxed in black.
report::PageStream redPages(int count) {
    // The stream is returned by value, and each caller keeps it as a local for as long as a
    // preview holds a pointer to it.
    report::PageStream stream;
    stream.setPageSize({8.5, 11});
    report::FontSpec red;
    red.size = 24;
    red.color = Qt::red;
    // addFont returns the number that each addText call passes to pick this red 24-point font.
    const int font = stream.addFont(red);
    // Pages are counted from 1 so that the text on each page matches the preview's pageNumber.
    for (int page = 1; page <= count; ++page) {
        stream.beginPage();
        stream.addText(1, 1.5, font, QStringLiteral("Page %1 of the report").arg(page));
        stream.addBox(0.5, 0.5, 8, 10.5);
        stream.endPage();
    }
    return stream;
}

// A pixel counts as coloured when its red, green and blue differ; white, black and every grey have
// all three equal, so a monochrome drawing returns false. The scan stops at the first coloured
// pixel, and an empty image returns false.
bool hasColour(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.red() != pixel.green() || pixel.green() != pixel.blue())
                return true;
        }
    }
    return false;
}

// The scroll area and the preview in it, shown at a size of their own.
struct ShownPreview {
    // The preview gets the scroll area as its Qt parent, so the area deletes it; the raw pointer
    // must not outlive the struct.
    explicit ShownPreview(const report::PageStream& stream) {
        // A fixed size gives the fitted zoom factors a known viewport to fit into.
        area.resize(600, 500);
        preview = new report::FilePreview(&area);
        preview->setStream(&stream);
        area.show();
        preview->start();
    }
    QScrollArea area;
    report::FilePreview* preview;
};

} // namespace

// QtTest runs each private slot as one test function, found through the moc output included at the
// end of the file.
class FilePreviewTest : public QObject {
    Q_OBJECT

private slots:
    void aLongStreamOpensOnItsFirstPageAndMovesWithinItsEnds();
    void zoomFactorsStayWithinTheirLimits();
    void zoomStepsAndFittedFactors();
    void monochromeDrawsNoColour();
};

void FilePreviewTest::aLongStreamOpensOnItsFirstPageAndMovesWithinItsEnds() {
    const report::PageStream stream = redPages(2000);
    report::FilePreview* preview = nullptr;
    QScrollArea area;
    preview = new report::FilePreview(&area);
    preview->setStream(&stream);
    // The spies are attached before start so they catch what start emits: page 1 and a zoom of
    // 100. The takeFirst calls below remove those, so the later checks count only the moves.
    QSignalSpy pages(preview, &report::FilePreview::pageChanged);
    QSignalSpy zooms(preview, &report::FilePreview::zoomChanged);
    area.show();
    preview->start();
    QCOMPARE(preview->pageCount(), 2000);
    QCOMPARE(preview->pageNumber(), 1);
    QCOMPARE(pages.takeFirst().at(0).toInt(), 1);
    QCOMPARE(zooms.takeFirst().at(0).toDouble(), 100.0);

    // Each pair is a move and the page expected after it, run in order. Moves past either end
    // clamp: nextPage at 2000 stays at 2000, setPage(0) and setPage(-5) give 1, and setPage(99999)
    // gives 2000.
    const std::vector<std::pair<std::function<void()>, int>> moves = {
        {[&] { preview->nextPage(); }, 2},    {[&] { preview->lastPage(); }, 2000},
        {[&] { preview->nextPage(); }, 2000}, {[&] { preview->prevPage(); }, 1999},
        {[&] { preview->setPage(0); }, 1},    {[&] { preview->prevPage(); }, 1},
        {[&] { preview->setPage(-5); }, 1},   {[&] { preview->setPage(99999); }, 2000},
        {[&] { preview->firstPage(); }, 1},   {[&] { preview->setPage(1234); }, 1234},
    };
    for (const auto& [move, page] : moves) {
        // The spy is emptied before each move, so its size counts only what that one move
        // announced.
        pages.clear();
        const int before = preview->pageNumber();
        move();
        QCOMPARE(preview->pageNumber(), page);
        // Only a page that changed is announced.
        QCOMPARE(pages.size(), before == page ? 0 : 1);
    }

    // A stream without pages shows an empty sheet and goes nowhere.
    const report::PageStream empty;
    // Starting the preview again on a stream with no pages leaves the page number at 0.
    preview->setStream(&empty);
    preview->start();
    preview->nextPage();
    QCOMPARE(preview->pageNumber(), 0);
    QVERIFY(!preview->grab().isNull());
}

void FilePreviewTest::zoomFactorsStayWithinTheirLimits() {
    const report::PageStream stream = redPages(1);
    ShownPreview shown(stream);
    report::FilePreview& preview = *shown.preview;
    // Read right after start, while the factor is still 100, as the base for the width check at
    // the end.
    const QSize atHundred = preview.size();
    // Each asked factor is paired with the one shown afterwards. Factors are clamped to 10 through
    // 400. NaN and infinity are ignored and leave the previous 33.3, so infinity is not clamped to
    // 400.
    const std::vector<std::pair<double, double>> factors = {
        {50, 50},
        {5, 10},
        {-20, 10},
        {1000, 400},
        {400, 400},
        {10, 10},
        {33.3, 33.3},
        {std::numeric_limits<double>::quiet_NaN(), 33.3},
        {std::numeric_limits<double>::infinity(), 33.3},
        {200, 200},
    };
    // The list ends at 200, which the width check below relies on.
    for (const auto& [asked, shownFactor] : factors) {
        preview.setZoomFactor(asked);
        QCOMPARE(preview.zoomFactor(), shownFactor);
    }
    // The page grows with the factor (the margins with it).
    QCOMPARE(preview.width(), static_cast<int>(std::lround(atHundred.width() * 2.0)));
}

void FilePreviewTest::zoomStepsAndFittedFactors() {
    const report::PageStream stream = redPages(1);
    ShownPreview shown(stream);
    report::FilePreview& preview = *shown.preview;
    // The steps land on set values and do not add or multiply by a fixed amount: 100 goes up to
    // 125, 33.3 goes down to 25, 90 goes down to 75, and 400 stays at 400.
    preview.zoomIn();
    QCOMPARE(preview.zoomFactor(), 125.0);
    preview.setZoomFactor(100.0 / 3);
    preview.zoomOut();
    QCOMPARE(preview.zoomFactor(), 25.0);
    preview.setZoomFactor(90);
    preview.zoomOut();
    QCOMPARE(preview.zoomFactor(), 75.0);
    preview.setZoomFactor(400);
    preview.zoomIn();
    QCOMPARE(preview.zoomFactor(), 400.0);

    // Page width: the page fills the view across, with no scroll bar across.
    preview.setZoomFactor(preview.zoomPageWidthFactor());
    // processEvents lets the scroll area lay out the resized preview and update its scroll bars
    // before they are measured.
    QApplication::processEvents();
    const int room = shown.area.viewport()->width();
    // Up to three pixels short of the viewport width is accepted, to allow for rounding the fitted
    // factor to whole pixels.
    QVERIFY2(preview.width() <= room && preview.width() >= room - 3,
             qPrintable(QString("%1 in %2").arg(preview.width()).arg(room)));
    QVERIFY(!shown.area.horizontalScrollBar()->isVisible());
    // Whole page: the page fits both ways.
    preview.setZoomFactor(preview.zoomPageFactor());
    QApplication::processEvents();
    QVERIFY(preview.width() <= shown.area.viewport()->width());
    QVERIFY(preview.height() <= shown.area.viewport()->height());
    QVERIFY(!shown.area.verticalScrollBar()->isVisible());
}

void FilePreviewTest::monochromeDrawsNoColour() {
    const report::PageStream stream = redPages(2);
    ShownPreview shown(stream);
    report::FilePreview& preview = *shown.preview;
    preview.setZoomFactor(50);
    QVERIFY(hasColour(preview.grab().toImage()));
    preview.setMonochrome(true);
    QVERIFY(preview.monochrome());
    const QImage black = preview.grab().toImage();
    QVERIFY(!hasColour(black));
    // The text is drawn all the same, in black: its line holds dark pixels.
    const double inch = preview.logicalDpiX() * 0.5;
    // The sheet is offset by MarginPercent of the 8.5-inch page width, and the same offset is
    // applied across and down.
    const double margin = preview.MarginPercent / 100 * 8.5 * inch;
    // The band runs from 0.9 to 3.9 inches across and from 1.1 to 1.55 inches down, around the
    // text that redPages places at 1 and 1.5 inches.
    const QRect textLine(QPointF(margin + 0.9 * inch, margin + 1.1 * inch).toPoint(),
                         QSizeF(3 * inch, 0.45 * inch).toSize());
    int dark = 0;
    for (int y = textLine.top(); y <= textLine.bottom(); ++y)
        for (int x = textLine.left(); x <= textLine.right(); ++x)
            dark += qGray(black.pixel(x, y)) < 64 ? 1 : 0;
    QVERIFY(dark > 50);
    // Monochrome stays on after a page change.
    preview.nextPage();
    QVERIFY(!hasColour(preview.grab().toImage()));
    preview.setMonochrome(false);
    QVERIFY(hasColour(preview.grab().toImage()));
}

PNHOLD_GUI_TEST_MAIN(FilePreviewTest)
#include "FilePreviewTest.moc"
