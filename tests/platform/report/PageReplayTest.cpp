// Recorded pages painted again: at any scale, in colour or not, and as the printed PDF shows
// them.
#include "ReportTestSupport.h"

#include "platform/report/PagePainter.h"
#include "platform/report/PageStream.h"
#include "platform/report/PrintDestination.h"
#include "platform/report/ReportFiler.h"
#include "platform/report/ReportPrinter.h"
#include "support/TempFolder.h"

#include <QImage>
#include <QPainter>
#include <QProcess>

#include <cmath>
#include <cstdlib>

namespace {

using report::PageStream;
using report::ReportFiler;
using reporttest::renderPage;

// The left and right edges of the ink in a band of rows, in pixels; -1 when there is none.
std::pair<int, int> inkColumns(const QImage& image, int top, int bottom) {
    int left = -1;
    int right = -1;
    for (int y = std::max(top, 0); y < std::min(bottom, image.height()); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                left = left < 0 ? x : std::min(left, x);
                right = std::max(right, x);
            }
    return {left, right};
}

class PageReplayTest : public reporttest::ReportTest {
protected:
    PageReplayTest() {
        filer.setPageSetup({QPageSize(QPageSize::Letter), QPageLayout::Portrait});
        filer.setOutputStream(&stream);
    }

    ReportFiler filer;
    PageStream stream;
};

// A page's layout was measured once; painted at any resolution its text spans the same inches.
TEST_F(PageReplayTest, APageKeepsItsLayoutAtEveryScale) {
    const QString line = QStringLiteral("Television, Living Room, Serial 4711-0815, $1,249.00");
    double width = 0;
    double top = 0;
    double height = 0;
    filer.OnBeforePrint = [&] { filer.MarginLeft = 1; };
    filer.OnPrintPage = [&] {
        filer.setFont({QStringLiteral("Arial"), 12});
        filer.setSection(2, 9);
        filer.home();
        width = filer.textWidth(line);
        top = filer.cursorY();
        height = filer.lineHeight();
        filer.print(line);
        return false;
    };
    filer.execute();

    for (double dpi : {50.0, 96.0, 150.0, 300.0}) {
        const QImage page = renderPage(stream, 0, dpi);
        const auto [left, right] =
            inkColumns(page, static_cast<int>(top * dpi), static_cast<int>((top + height) * dpi));
        ASSERT_GE(left, 0) << dpi;
        // Glyphs stand slightly inside their advance; two pixels cover that and the rounding.
        EXPECT_NEAR(left / dpi, 1.0, 2 / dpi + 0.02) << dpi;
        EXPECT_NEAR((right + 1) / dpi, 1.0 + width, 2 / dpi + 0.02) << dpi;
    }
}

TEST_F(PageReplayTest, ColoursShowUnlessPaintedMonochrome) {
    filer.OnPrintPage = [&] {
        filer.setFont({QStringLiteral("Arial"), 36, true, false, false, false, QColor(Qt::red)});
        filer.setSection(1, 9);
        filer.home();
        filer.print("MMMM");
        return false;
    };
    filer.execute();
    const auto redPixels = [&](bool monochrome) {
        QImage image(850, 1100, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        report::paintPage(painter, stream, 0, {100, monochrome});
        painter.end();
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                count += pixel.red() > 200 && pixel.green() < 60 && pixel.blue() < 60;
            }
        return count;
    };
    EXPECT_GT(redPixels(false), 500);
    EXPECT_EQ(redPixels(true), 0);
}

// The same run recorded for the preview and printed into a PDF file: the PDF page rasterised by
// poppler and the recorded page painted by Qt, both at 50 dots per inch, are alike pixel for
// pixel but for the smoothing of the two renderers.
TEST_F(PageReplayTest, TheRecordedPageLooksLikeThePrintedOne) {
    const std::vector<reporttest::GroupedItem> items = {
        {"Living Room", "Television"}, {"Living Room", "Sofa"},   {"Living Room", "Lamp"},
        {"Kitchen", "Refrigerator"},   {"Kitchen", "Dishwasher"}, {"Kitchen", "Kettle"}};
    testsupport::TempFolder folder("report-replay");
    const QString pdf = QString::fromStdString(folder.file("Report.pdf"));
    report::ReportPrinter printer;
    printer.setDestination(report::PrintDestination::pdfFile(pdf));
    reporttest::MiniReport printed(printer, items, 30);
    printer.execute();

    filer.setPageSetup(printer.pageSetup());
    reporttest::MiniReport recorded(filer, items, 30);
    filer.execute();
    ASSERT_EQ(recorded.events, printed.events);

    const QString raster = QString::fromStdString(folder.file("page"));
    ASSERT_EQ(QProcess::execute("pdftoppm", {"-r", "50", "-gray", "-singlefile", "-f", "1", "-l",
                                             "1", pdf, raster}),
              0);
    const QImage fromPdf(raster + ".pgm");
    ASSERT_FALSE(fromPdf.isNull());

    const QImage fromStream = renderPage(stream, 0, 50);
    ASSERT_LE(std::abs(fromPdf.width() - fromStream.width()), 1);
    ASSERT_LE(std::abs(fromPdf.height() - fromStream.height()), 1);

    // The renderers may put a glyph a pixel apart (one rounds baselines to whole pixels): each
    // pixel is compared with the closest of its neighbours.
    const int width = std::min(fromPdf.width(), fromStream.width());
    const int height = std::min(fromPdf.height(), fromStream.height());
    const auto closest = [&](int x, int y) {
        const int a = qGray(fromPdf.pixel(x, y));
        int best = 255;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (x + dx >= 0 && x + dx < width && y + dy >= 0 && y + dy < height)
                    best = std::min(best, std::abs(a - qGray(fromStream.pixel(x + dx, y + dy))));
        return best;
    };
    long long difference = 0;
    int inked = 0;
    int far = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int apart = closest(x, y);
            difference += apart;
            inked += qGray(fromPdf.pixel(x, y)) < 128;
            far += apart > 128;
        }
    EXPECT_GT(inked, 200); // the page is not blank
    EXPECT_LT(static_cast<double>(difference) / (width * height), 1.0);
    EXPECT_LT(far, inked / 50);
}

} // namespace
