/*
 * Checks the speed button pictures: each built-in icon must be drawn at 16 x 16, have visible
 * pixels, differ from every other button's picture and give a 32 x 32 pixmap. The two theme tests
 * use makeTheme to write a small icon theme into a temporary folder and point Qt's theme lookup at
 * it. That lookup is process-wide, so each theme test installs its own theme before it reads any
 * icon. With a theme holding two names, speedIcon is expected to give the built-in picture for
 * every button; with all of AllThemeNames, it is expected to give the theme's.
 */
#include "app/SpeedIcons.h"
#include "support/GuiTestMain.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdlib>

using app::SpeedButton;

namespace {

// Converting to ARGB32 lets two images compare pixel for pixel, and lets qAlpha read alpha the
// same way whatever format the icon engine gave.
QImage picture(const QIcon& icon) {
    return icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Counts pixels whose alpha is above zero, so a blank or fully transparent icon counts 0; the test
// wants more than 20 of the 256.
int paintedPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    }
    return count;
}

// An icon theme of the given names, each a plain 16 x 16 square of one colour.
void makeTheme(const QString& root, const QStringList& names) {
    const QString folder = root + "/testtheme";
    QVERIFY(QDir().mkpath(folder + "/16x16"));
    QFile index(folder + "/index.theme");
    QVERIFY(index.open(QIODevice::WriteOnly));
    index.write(
        "[Icon Theme]\nName=testtheme\nDirectories=16x16\n\n[16x16]\nSize=16\nType=Fixed\n");
    index.close();
    for (const QString& name : names) {
        QImage square(16, 16, QImage::Format_ARGB32);
        square.fill(QColor(255, 0, 255));
        QVERIFY(square.save(folder + "/16x16/" + name + ".png"));
    }
    // The search path holds only the temporary root, and the test theme is both the current and
    // the fallback theme.
    QIcon::setThemeSearchPaths({root});
    QIcon::setFallbackThemeName("testtheme");
    QIcon::setThemeName("testtheme");
}

// The theme names a complete theme must hold; aCompleteThemeIsUsed builds a theme of exactly these
// and expects every button to take its picture from it.
const QStringList AllThemeNames = {
    "document-new",
    "document-open",
    "list-add",
    "document-properties",
    "edit-copy",
    "edit-delete",
    "document-import",
    "document-export",
    "edit-find",
    "process-stop",
    "go-jump",
    "go-next",
    "document-print",
    "preferences-system",
    "preferences-desktop-theme",
    "view-sort-ascending",
    "help-contents",
};

// Corners (0,0) and (15,15) both in makeTheme's fill colour show that the picture came from the
// theme file.
bool isMagentaSquare(const QImage& image) {
    return image.pixel(0, 0) == QColor(255, 0, 255).rgba() &&
           image.pixel(15, 15) == QColor(255, 0, 255).rgba();
}

} // namespace

class SpeedIconsTest : public QObject {
    Q_OBJECT

private slots:
    void builtInPicturesAreDrawnAndDistinct();
    void anIncompleteThemeIsNotMixedIn();
    void aCompleteThemeIsUsed();
};

void SpeedIconsTest::builtInPicturesAreDrawnAndDistinct() {
    QList<QImage> seen;
    for (int i = 0; i < app::SpeedButtonCount; ++i) {
        const QIcon icon = app::builtInSpeedIcon(static_cast<SpeedButton>(i));
        QVERIFY(!icon.isNull());
        const QImage image = picture(icon);
        QCOMPARE(image.size(), QSize(16, 16));
        QVERIFY2(paintedPixels(image) > 20, qPrintable(QString::number(i)));
        // QList::contains compares images by value, so two buttons drawing the same pixels fail
        // here, and the message gives the button index.
        QVERIFY2(!seen.contains(image), qPrintable(QString::number(i)));
        seen << image;
        // Sharp on a screen of twice the density too.
        QCOMPARE(icon.pixmap(32, 32).size(), QSize(32, 32));
    }
}

void SpeedIconsTest::anIncompleteThemeIsNotMixedIn() {
    QTemporaryDir root;
    QVERIFY(root.isValid());
    // Only two names exist, yet hasThemeIcon confirms the theme is active; the loop then expects
    // built-in pictures for every button, not a mix of theme and built-in ones.
    makeTheme(root.path(), {"document-new", "document-open"});
    QVERIFY(QIcon::hasThemeIcon("document-new"));
    for (int i = 0; i < app::SpeedButtonCount; ++i) {
        const auto button = static_cast<SpeedButton>(i);
        QCOMPARE(picture(app::speedIcon(button)), picture(app::builtInSpeedIcon(button)));
    }
}

void SpeedIconsTest::aCompleteThemeIsUsed() {
    QTemporaryDir root;
    QVERIFY(root.isValid());
    makeTheme(root.path(), AllThemeNames);
    // The button index goes into the failure message, so the first button still showing a built-in
    // picture is named.
    for (int i = 0; i < app::SpeedButtonCount; ++i)
        QVERIFY2(isMagentaSquare(picture(app::speedIcon(static_cast<SpeedButton>(i)))),
                 qPrintable(QString::number(i)));
}

PNHOLD_GUI_TEST_MAIN(SpeedIconsTest)

#include "SpeedIconsTest.moc"
