// The preview window on a stream of pages: its stored place and size, the page label and the
// two boxes, the menu with its keys, colour, the three prints, and no closing while it prints.
#include "ChooserTestSupport.h"

#include "platform/report/FilePreview.h"
#include "platform/report/PageStream.h"
#include "platform/report/PrintDestination.h"
#include "reports/PrtRange.h"
#include "reports/Repprev.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QToolButton>

using chooser_test::control;
using chooser_test::FileDialogScript;
using chooser_test::MessageRecorder;
using chooser_test::ReportDatabase;

namespace {

// Unlike a missing tool returning nothing, a timeout after 30 seconds or a nonzero exit stops the
// whole test run with qFatal. Standard output is read only after the process ends.
QString toolOutput(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        qFatal("%s failed", qPrintable(program));
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Reads the count from the "Pages:" line that pdfinfo prints, or returns -1 when no such line
// matches.
int pdfPages(const QString& pdf) {
    const auto match =
        QRegularExpression("Pages:\\s+(\\d+)\\n").match(toolOutput("pdfinfo", {pdf}));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// The same number passed to -f and -l selects that one page. trimmed drops the line breaks and
// form feed around its text, so it can be compared with "Sheet 4".
QString pdfPageText(const QString& pdf, int page) {
    const QString number = QString::number(page);
    return toolOutput("pdftotext", {"-f", number, "-l", number, pdf, "-"}).trimmed();
}

// Each Letter page holds the single text "Sheet n", numbered from 1, so any page found in a PDF
// names the preview page it came from.
report::PageStream sheets(int count) {
    report::PageStream stream;
    stream.setPageSize({8.5, 11});
    const int font = stream.addFont({});
    for (int page = 1; page <= count; ++page) {
        stream.beginPage();
        stream.addText(1, 1, font, QStringLiteral("Sheet %1").arg(page));
        stream.endPage();
    }
    return stream;
}

// Answers the page range window, once it shows, with the two texts and "&Print".
void answerRange(const QString& start, const QString& end) {
    // The zero timer fires only once the event loop runs again, which happens inside the range
    // window's own loop started by the trigger. This is why it is queued before the trigger. If no
    // visible range window exists when it fires, nothing is answered.
    QTimer::singleShot(0, [start, end] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* range = qobject_cast<reports::TPrintRange*>(widget);
            if (range == nullptr || !range->isVisible())
                continue;
            control<QLineEdit>(*range, "StartPage")->setText(start);
            control<QLineEdit>(*range, "EndPage")->setText(end);
            control<QPushButton>(*range, "PrintButton")->click();
        }
    });
}

// The box's text typed and left with Enter.
void enter(QLineEdit* box, const QString& text) {
    // setText alone sends no key. The Return click makes the preview act on the box's text as it
    // would on a user's Enter.
    box->setFocus();
    box->setText(text);
    QTest::keyClick(box, Qt::Key_Return);
}

// The one destination given to every preview built in these tests.
const report::PrintDestination DefaultPrinter = report::PrintDestination::printer(-1);

} // namespace

// Each private slot is a QtTest test function, run in declaration order. init runs before every
// one, and pageAndZoomBoxes_data supplies the rows for pageAndZoomBoxes.
class RepprevTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void opensOnPageOneInItsStoredPlaceAndStoresItOnClosing();
    void pageAndZoomBoxes_data();
    void pageAndZoomBoxes();
    void menuItemsAndTheirKeys();
    void toolButtonsAndFixedZooms();
    void useColorSwitchesToBlackAndBack();
    void theThreePrintsGiveTheirPages();
    void noSecondPrintAndNoClosingWhileItPrints();
};

// QSKIP in init skips the test function about to start, so every test here runs only where
// printerNames is empty.
void RepprevTest::init() {
    if (!report::printerNames().isEmpty())
        QSKIP("this computer has a printer: the prints would reach it");
}

void RepprevTest::opensOnPageOneInItsStoredPlaceAndStoresItOnClosing() {
    ReportDatabase data;
    model::Settings& settings = data.database.settings;
    settings.reportViewLeft = 30;
    settings.reportViewTop = 40;
    settings.reportViewWidth = 700;
    settings.reportViewHeight = 500;
    const report::PageStream stream = sheets(12);
    {
        // Held in an inner scope, so the preview is closed by Done and destroyed before the stored
        // settings are read.
        reports::TMyPreview preview(nullptr, data.database, stream, "Full Report", DefaultPrinter);
        preview.show();
        QCOMPARE(preview.windowTitle(), QString("Full Report"));
        QCOMPARE(preview.pos(), QPoint(30, 40));
        QCOMPARE(preview.size(), QSize(700, 500));
        QCOMPARE(control<QLabel>(preview, "PageLabel")->text(), QString("Page 1 of 12"));
        QCOMPARE(control<QLineEdit>(preview, "PageEdit")->text(), QString("1"));
        QCOMPARE(control<QLineEdit>(preview, "ZoomEdit")->text(), QString("100.0"));
        QCOMPARE(control<QLabel>(preview, "Label1")->text(), QString("Zoom %"));
        QCOMPARE(control<QLabel>(preview, "Label2")->text(), QString("Page #"));
        // The preview is moved and resized after opening, so the values stored on closing must be
        // these and not the 30, 40, 700 and 500 it opened with.
        preview.move(50, 60);
        preview.resize(640, 420);
        control<QToolButton>(preview, "SBDone")->click();
        QVERIFY(!preview.isVisible());
    }
    QCOMPARE(QRect(settings.reportViewLeft, settings.reportViewTop, settings.reportViewWidth,
                   settings.reportViewHeight),
             QRect(50, 60, 640, 420));
    // The next preview opens where this one was closed; a place off the screen is brought back.
    reports::TMyPreview next(nullptr, data.database, stream, "Full Report", DefaultPrinter);
    next.show();
    QCOMPARE(QRect(next.pos(), next.size()), QRect(50, 60, 640, 420));
    next.close();
    // Left -5000 with width 100000 cannot fit any screen. The preview must come back onto the
    // available geometry and be no wider than it.
    settings.reportViewLeft = -5000;
    settings.reportViewWidth = 100000;
    reports::TMyPreview offScreen(nullptr, data.database, stream, "Full Report", DefaultPrinter);
    offScreen.show();
    const QRect screen = offScreen.screen()->availableGeometry();
    QVERIFY(screen.contains(offScreen.pos()));
    QVERIFY(offScreen.width() <= screen.width());
}

// Every row starts on page 3 at zoom 100. Accepted input is normalised and clamped: " 7 " shows
// "7", zoom "50" shows "50.0", page 0 becomes 1, 99 becomes 12, and zooms clamp to 10.0 and 400.0.
// Text that is not a plain number, such as "five", "2a", "50%" or an empty box, stays as typed and
// leaves the page and zoom unchanged.
void RepprevTest::pageAndZoomBoxes_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown"); // the box afterwards
    QTest::addColumn<int>("page");
    QTest::addColumn<double>("zoom");
    QTest::newRow("a page") << "PageEdit"
                            << "5"
                            << "5" << 5 << 100.0;
    QTest::newRow("a page with blanks") << "PageEdit"
                                        << " 7 "
                                        << "7" << 7 << 100.0;
    QTest::newRow("the page shown") << "PageEdit"
                                    << "3"
                                    << "3" << 3 << 100.0;
    QTest::newRow("page 0") << "PageEdit"
                            << "0"
                            << "1" << 1 << 100.0;
    QTest::newRow("a page beyond the last") << "PageEdit"
                                            << "99"
                                            << "12" << 12 << 100.0;
    QTest::newRow("a page that is no number") << "PageEdit"
                                              << "five"
                                              << "five" << 3 << 100.0;
    QTest::newRow("a page with letters") << "PageEdit"
                                         << "2a"
                                         << "2a" << 3 << 100.0;
    QTest::newRow("a zoom") << "ZoomEdit"
                            << "50"
                            << "50.0" << 3 << 50.0;
    QTest::newRow("a zoom with decimals") << "ZoomEdit"
                                          << "62.5"
                                          << "62.5" << 3 << 62.5;
    QTest::newRow("a zoom below 10") << "ZoomEdit"
                                     << "5"
                                     << "10.0" << 3 << 10.0;
    QTest::newRow("a zoom above 400") << "ZoomEdit"
                                      << "1000"
                                      << "400.0" << 3 << 400.0;
    QTest::newRow("a zoom that is no number") << "ZoomEdit"
                                              << "big"
                                              << "big" << 3 << 100.0;
    QTest::newRow("a zoom with a percent sign") << "ZoomEdit"
                                                << "50%"
                                                << "50%" << 3 << 100.0;
    QTest::newRow("an empty zoom") << "ZoomEdit"
                                   << ""
                                   << "" << 3 << 100.0;
}

void RepprevTest::pageAndZoomBoxes() {
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, page);
    QFETCH(double, zoom);
    ReportDatabase data;
    const report::PageStream stream = sheets(12);
    reports::TMyPreview preview(nullptr, data.database, stream, "Full Report", DefaultPrinter);
    preview.show();
    QApplication::setActiveWindow(&preview);
    auto* pages = control<report::FilePreview>(preview, "MyFilePreview");
    pages->setPage(3);
    // The box column names which edit receives the text; toLatin1 gives the char string that
    // control is called with here.
    auto* edit = control<QLineEdit>(preview, box.toLatin1().constData());
    enter(edit, typed);
    QCOMPARE(edit->text(), shown);
    QCOMPARE(pages->pageNumber(), page);
    QCOMPARE(pages->zoomFactor(), zoom);
    // The label follows the page in every row, whether or not the typed text moved it.
    QCOMPARE(control<QLabel>(preview, "PageLabel")->text(), QString("Page %1 of 12").arg(page));
}

void RepprevTest::menuItemsAndTheirKeys() {
    ReportDatabase data;
    const report::PageStream stream = sheets(12);
    reports::TMyPreview preview(nullptr, data.database, stream, "Full Report", DefaultPrinter);
    struct Item {
        const char* name;
        const char* caption;
        const char* keys;
    };
    // Each action's caption with its & mnemonic and its Ctrl shortcut.
    const std::vector<Item> items = {
        {"MenuPrintPage", "&Print Page", "Ctrl+P"},
        {"MenuPrintReport", "Print &Report", "Ctrl+R"},
        {"MenuPrintRange", "Print Ran&ge", "Ctrl+G"},
        {"MenuExit", "E&xit", "Ctrl+X"},
        {"MenuPrevPage", "&Previous Page", "Ctrl+E"},
        {"MenuNextPage", "&Next Page", "Ctrl+N"},
        {"MenuFirstPage", "&First Page", "Ctrl+F"},
        {"MenuLastPage", "&Last Page", "Ctrl+L"},
        {"MenuUseColor", "Use Color", "Ctrl+C"},
        {"MenuZoomPageWidth", "Zoom &Page Width", "Ctrl+Z"},
        {"MenuZoomPage", "Zoom &Whole Page", "Ctrl+W"},
    };
    for (const Item& item : items) {
        auto* action = control<QAction>(preview, item.name);
        QCOMPARE(action->text(), QString(item.caption));
        QCOMPARE(action->shortcut(), QKeySequence(item.keys));
    }
    QCOMPARE(control<QMenu>(preview, "MenuZoomIn")->title(), QString("Zoom &In"));
    QCOMPARE(control<QMenu>(preview, "MenuZoomOut")->title(), QString("Zoom &Out"));

    // The keys work with the page box holding the keyboard, whose own Ctrl+C, Ctrl+X and
    // Ctrl+Z would otherwise take them.
    preview.show();
    QApplication::setActiveWindow(&preview);
    auto* pages = control<report::FilePreview>(preview, "MyFilePreview");
    auto* pageEdit = control<QLineEdit>(preview, "PageEdit");
    pageEdit->setFocus();
    // Each Ctrl key goes to the page box, not the window. The sequence runs pages 1 to 2, to 12,
    // to 11 and back to 1. Zoom goes from 100 to 125 and back to 100. Ctrl+C turns on monochrome,
    // Ctrl+Z fits the page width, and Ctrl+X hides the window.
    const auto press = [&](Qt::Key key) { QTest::keyClick(pageEdit, key, Qt::ControlModifier); };
    press(Qt::Key_N);
    QCOMPARE(pages->pageNumber(), 2);
    press(Qt::Key_L);
    QCOMPARE(pages->pageNumber(), 12);
    press(Qt::Key_E);
    QCOMPARE(pages->pageNumber(), 11);
    press(Qt::Key_F);
    QCOMPARE(pages->pageNumber(), 1);
    press(Qt::Key_I);
    QCOMPARE(pages->zoomFactor(), 125.0);
    press(Qt::Key_O);
    QCOMPARE(pages->zoomFactor(), 100.0);
    press(Qt::Key_C);
    QVERIFY(pages->monochrome());
    press(Qt::Key_Z);
    QCOMPARE(pages->zoomFactor(), pages->zoomPageWidthFactor());
    press(Qt::Key_X);
    QVERIFY(!preview.isVisible());
}

void RepprevTest::toolButtonsAndFixedZooms() {
    ReportDatabase data;
    const report::PageStream stream = sheets(3);
    reports::TMyPreview preview(nullptr, data.database, stream, "Full Report", DefaultPrinter);
    preview.show();
    const std::vector<std::pair<const char*, QString>> hints = {
        {"SBZoomIn", "Zoom In"},
        {"SBZoomOut", "Zoom Out"},
        {"SBPrevPage", "Prev Page"},
        {"SBNextPage", "Next Page"},
        {"SBZoomPageWidth", "Zoom Page Width"},
        {"SBZoomPage", "Zoom Whole Page"},
        {"SBPrint", "Print Page"},
        {"SBDone", "Done"}};
    for (const auto& [name, hint] : hints)
        QCOMPARE(control<QToolButton>(preview, name)->toolTip(), hint);

    auto* pages = control<report::FilePreview>(preview, "MyFilePreview");
    auto* label = control<QLabel>(preview, "PageLabel");
    // Three clicks from page 1 of 3 reach page 3 after two; the third leaves it on the last page.
    control<QToolButton>(preview, "SBNextPage")->click();
    control<QToolButton>(preview, "SBNextPage")->click();
    control<QToolButton>(preview, "SBNextPage")->click();
    QCOMPARE(label->text(), QString("Page 3 of 3"));
    control<QToolButton>(preview, "SBPrevPage")->click();
    QCOMPARE(label->text(), QString("Page 2 of 3"));
    QCOMPARE(control<QLineEdit>(preview, "PageEdit")->text(), QString("2"));

    auto* zoomEdit = control<QLineEdit>(preview, "ZoomEdit");
    // Each fixed zoom sets an absolute factor shown with one decimal, so 1 to 3 shows "33.3". Both
    // 1-to-1 actions return to 100.0.
    const std::vector<std::pair<const char*, QString>> fixed = {
        {"MenuZoomOut1to2", "50.0"}, {"MenuZoomOut1to3", "33.3"}, {"MenuZoomOut1to4", "25.0"},
        {"MenuZoomOut1to5", "20.0"}, {"MenuZoomIn2to1", "200.0"}, {"MenuZoomIn1to1", "100.0"},
        {"MenuZoomOut1to1", "100.0"}};
    for (const auto& [name, shown] : fixed) {
        control<QAction>(preview, name)->trigger();
        QCOMPARE(zoomEdit->text(), shown);
    }
    // Zoom In and Zoom Out step from whichever fitted factor is current, so they are checked
    // against it.
    control<QToolButton>(preview, "SBZoomPage")->click();
    QCOMPARE(pages->zoomFactor(), pages->zoomPageFactor());
    control<QToolButton>(preview, "SBZoomIn")->click();
    QVERIFY(pages->zoomFactor() > pages->zoomPageFactor());
    control<QToolButton>(preview, "SBZoomPageWidth")->click();
    QCOMPARE(pages->zoomFactor(), pages->zoomPageWidthFactor());
    control<QToolButton>(preview, "SBZoomOut")->click();
    QVERIFY(pages->zoomFactor() < pages->zoomPageWidthFactor());
}

void RepprevTest::useColorSwitchesToBlackAndBack() {
    ReportDatabase data;
    const report::PageStream stream = sheets(1);
    reports::TMyPreview preview(nullptr, data.database, stream, "Full Report", DefaultPrinter);
    preview.show();
    auto* useColor = control<QAction>(preview, "MenuUseColor");
    auto* pages = control<report::FilePreview>(preview, "MyFilePreview");
    // Use Color starts checked with colour shown; each trigger flips the check and monochrome
    // together.
    QVERIFY(useColor->isCheckable());
    QVERIFY(useColor->isChecked());
    QVERIFY(!pages->monochrome());
    useColor->trigger();
    QVERIFY(!useColor->isChecked());
    QVERIFY(pages->monochrome());
    useColor->trigger();
    QVERIFY(useColor->isChecked());
    QVERIFY(!pages->monochrome());
}

// Without a printer on the system, every print asks for a PDF file.
void RepprevTest::theThreePrintsGiveTheirPages() {
    // Each print takes one scripted file dialog answer; all of them write the same PDF, which is
    // overwritten each time.
    ReportDatabase data;
    MessageRecorder messages;
    FileDialogScript dialogs;
    const QString pdf = data.file("Preview.pdf");
    const report::PageStream stream = sheets(6);
    reports::TMyPreview preview(nullptr, data.database, stream, "Full Report", DefaultPrinter);
    preview.show();
    // Starting on page 4, Print Page gives a one-page file holding "Sheet 4". Print Report gives
    // all 6 pages, and the range 2 to 5 gives 4 pages, from "Sheet 2" to "Sheet 5".
    control<report::FilePreview>(preview, "MyFilePreview")->setPage(4);

    dialogs.answers = {pdf};
    control<QToolButton>(preview, "SBPrint")->click();
    QCOMPARE(pdfPages(pdf), 1);
    QCOMPARE(pdfPageText(pdf, 1), QString("Sheet 4"));
    QCOMPARE(dialogs.requests.back().title, QString("Save Report As a PDF File"));
    QVERIFY(dialogs.requests.back().overwritePrompt);

    dialogs.answers = {pdf};
    control<QAction>(preview, "MenuPrintReport")->trigger();
    QCOMPARE(pdfPages(pdf), 6);
    QCOMPARE(pdfPageText(pdf, 6), QString("Sheet 6"));
    // The next file is offered where the last one went.
    QCOMPARE(dialogs.requests.back().initialPath, pdf);

    dialogs.answers = {pdf};
    answerRange("2", "5");
    control<QAction>(preview, "MenuPrintRange")->trigger();
    QCOMPARE(pdfPages(pdf), 4);
    QCOMPARE(pdfPageText(pdf, 1), QString("Sheet 2"));
    QCOMPARE(pdfPageText(pdf, 4), QString("Sheet 5"));

    // Cancelled file dialog: nothing printed, nothing said.
    QFile::remove(pdf);
    dialogs.answers = {std::nullopt};
    control<QAction>(preview, "MenuPrintPage")->trigger();
    QVERIFY(!QFile::exists(pdf));
    QVERIFY2(messages.messages.empty(), qPrintable(messages.texts().join('\n')));
}

void RepprevTest::noSecondPrintAndNoClosingWhileItPrints() {
    ReportDatabase data;
    MessageRecorder messages;
    FileDialogScript dialogs;
    const QString pdf = data.file("Long.pdf");
    // 1,500 pages make the print long enough to let queued events run while it is going on.
    const report::PageStream stream = sheets(1500);
    reports::TMyPreview preview(nullptr, data.database, stream, "Full Report", DefaultPrinter);
    preview.show();
    dialogs.answers = {pdf};
    bool visibleMeanwhile = false;
    // The first events the print lets through: a second print and Done.
    QTimer::singleShot(0, &preview, [&] {
        control<QToolButton>(preview, "SBPrint")->click();
        control<QToolButton>(preview, "SBDone")->click();
        visibleMeanwhile = preview.isVisible();
    });
    control<QAction>(preview, "MenuPrintReport")->trigger();
    QCOMPARE(messages.texts(),
             QStringList({"Previous print job has not yet finished.  Try again later.",
                          "The report is still printing.  Close this window when it has "
                          "finished."}));
    QCOMPARE(messages.messages[0].title, QString("Error"));
    QVERIFY(visibleMeanwhile);
    // Only one dialog was requested, so the refused second print never asked for a file, and the
    // first print still wrote every page.
    QCOMPARE(dialogs.requests.size(), std::size_t(1));
    QCOMPARE(pdfPages(pdf), 1500);
    // Once the print has returned, Done closes the window.
    control<QToolButton>(preview, "SBDone")->click();
    QVERIFY(!preview.isVisible());
}

PNHOLD_GUI_TEST_MAIN(RepprevTest)
#include "RepprevTest.moc"
