// The layout designer and its part editor: the hit test at two screen factors, a part edited and
// its line repainted, the part editor's kinds and checks, the working copy, and a report laid
// out in these windows that prints the columns drawn.
#include "ChooserTestSupport.h"
#include "EditorTestSupport.h"
#include "ReportTestSupport.h"

#include "reports/BuiltInReports.h"
#include "reports/MyRep1.h"
#include "reports/UserRep1.h"
#include "reports/UserRep2.h"
#include "reports/UserRep3.h"
#include "reports/UserRepRules.h"

#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

#include <cmath>

using chooser_test::control;
using chooser_test::FileDialogScript;
using chooser_test::ReportDatabase;
using chooser_test::StatusWatcher;
using editor_test::MessageScript;
using editor_test::ModalScript;
using reports::TRepLayout;
using reports::TReportPart;

namespace {

// Index of the report titled "Full Report". It is used both to read that report from the program
// folder and to pick the same entry from the built-in list, so a test can compare the working copy
// with the untouched built-in one.
constexpr std::size_t FullReport = 4;

// The designer's drawing area at a screen factor, in window pixels.
struct Area {
    // Each length is given in pixels at factor 1 and scaled with rounding. At 1.5 the right edge
    // 629 becomes 944, the body top 75 becomes 113, a row 20 becomes 30 and the totals top 355
    // becomes 533.
    explicit Area(double factor)
        : left(scaled(4, factor)), right(scaled(629, factor)), bodyTop(scaled(75, factor)),
          row(scaled(20, factor)), totalsTop(scaled(355, factor)) {}
    // lround rounds halves away from zero, so 75 * 1.5 = 112.5 gives 113, not 112.
    static int scaled(int length, double factor) {
        return static_cast<int>(std::lround(length * factor));
    }
    // The middle of character column `column` (0-based) of a report `width` columns wide.
    int x(double column, int width) const {
        // The result is truncated, not rounded, and lands inside the column's box. For column 17
        // of 120 at factor 1 it gives 4 + 625 * 17.5 / 120 = 4 + 91.1 = 95.
        return left + static_cast<int>((right - left) * (column + 0.5) / width);
    }
    // The boundary before column `column`.
    int edge(int column, int width) const {
        // The result is rounded, since a border is drawn on a boundary rather than inside a box.
        // Column 26 of 120 at factor 1 gives 4 + 135.4, which is pixel 139.
        return left + static_cast<int>(std::lround(double(right - left) * column / width));
    }
    int lineY(int line) const { return bodyTop + (line - 1) * row + row / 2; }
    int totalsY() const { return totalsTop + row / 2; }
    int left, right, bodyTop, row, totalsTop;
};

// Press and release take separate points, so a test can drag from one box to another and check
// that nothing opens.
void clickAt(QWidget& window, QPoint press, QPoint release) {
    QTest::mousePress(&window, Qt::LeftButton, {}, press);
    QTest::mouseRelease(&window, Qt::LeftButton, {}, release);
}

void clickAt(QWidget& window, QPoint point) {
    clickAt(window, point, point);
}

QString selectedPart(const TReportPart& part) {
    return control<QLabel>(part, "SelPartLabel")->text();
}

// Whether a border is painted at x (give or take a pixel for rounding) near the top of a row.
bool borderAt(QWidget& window, int x, int y) {
    // Each call grabs a fresh image, so it sees the latest repaint. Pixel coordinates are window
    // coordinates, the same ones the clicks use.
    const QImage image = window.grab().toImage();
    for (int dx = -1; dx <= 1; ++dx) {
        // A gray level below 64 counts as a dark border line.
        if (qGray(image.pixel(x + dx, y)) < 64)
            return true;
    }
    return false;
}

// The kind is chosen first and OK is pressed last. A fieldRow below zero leaves the list alone,
// and a null label leaves the label box alone. An empty but non-null label would still be written.
void setPart(TReportPart& part, const char* kind, const QString& width, int fieldRow = -1,
             const QString& label = {}) {
    control<QRadioButton>(part, kind)->click();
    if (fieldRow >= 0)
        control<QListWidget>(part, "FieldList")->setCurrentRow(fieldRow);
    if (!label.isNull())
        control<QLineEdit>(part, "LabelName")->setText(label);
    control<QLineEdit>(part, "FieldWidth")->setText(width);
    // When the input is refused, the editor stays open, so a later call can correct it and press
    // OK again.
    control<QPushButton>(part, "OkButton")->click();
}

} // namespace

class UserRep2Test : public QObject {
    Q_OBJECT

private slots:
    void theHitTestFindsPartsOnLinesAndTotals_data();
    void theHitTestFindsPartsOnLinesAndTotals();
    void anEditedPartRepaintsItsLineAndOkKeepsIt();
    void thePartEditorShowsThePartAndRefusesBadInput();
    void aReportLaidOutHerePrintsTheColumnsDrawn();
};

// Two rows run the whole hit test at factors 1 and 1.5, so the scaled geometry is checked against
// the designer's own scaling.
void UserRep2Test::theHitTestFindsPartsOnLinesAndTotals_data() {
    QTest::addColumn<double>("factor");
    QTest::newRow("factor 1") << 1.0;
    QTest::newRow("factor 1.5") << 1.5;
}

void UserRep2Test::theHitTestFindsPartsOnLinesAndTotals() {
    QFETCH(double, factor);
    ReportDatabase data;
    // The factor is set before the designer is built, so the designer lays itself out at that
    // factor.
    data.database.program.screenFactor = factor;
    // Renaming field 1 shows up in the editor's list as "Make", which proves the list takes its
    // names from the settings.
    data.database.settings.fieldNames[1] = "Make";
    // This copy is handed to the designer and is compared, at the end, with the built-in
    // definition.
    reports::ReportDefinition work = reports::readReport(data.programFolder(), FullReport);
    TRepLayout designer(nullptr, data.database, work, 120, true);
    designer.show();
    QCOMPARE(designer.windowTitle(), QString("Specify Report Layout"));
    QCOMPARE(control<QLabel>(designer, "ReportNameLabel")->text(), QString("Report: Full Report"));
    // The area uses the same factor as the database, so the computed click points match the drawn
    // boxes.
    const Area area(factor);

    // The scripts given to then are expected to meet, in order, the three part editors that the
    // clicks below open. Every one cancels, so nothing is changed.
    ModalScript modal;
    modal.then<TReportPart>([](TReportPart& part) {
        QCOMPARE(selectedPart(part), QString("Line 2, Item 3"));
        QVERIFY(control<QRadioButton>(part, "RadioField")->isChecked());
        auto* list = control<QListWidget>(part, "FieldList");
        QCOMPARE(list->count(), 22);
        QCOMPARE(list->currentItem()->text(), QString("Make"));
        QCOMPARE(control<QLineEdit>(part, "FieldWidth")->text(), QString("20"));
        QVERIFY(!control<QLineEdit>(part, "LabelName")->isEnabled());
        control<QPushButton>(part, "CancelButton")->click();
    });
    modal.then<TReportPart>([](TReportPart& part) {
        QCOMPARE(selectedPart(part), QString("Totals Line, Item 4"));
        QVERIFY(control<QRadioButton>(part, "RadioLabel")->isChecked());
        QCOMPARE(control<QLineEdit>(part, "LabelName")->text(), QString("Replacement Cost:"));
        QCOMPARE(control<QListWidget>(part, "FieldList")->count(), 4);
        QVERIFY(!control<QListWidget>(part, "FieldList")->isEnabled());
        control<QPushButton>(part, "CancelButton")->click();
    });
    modal.then<TReportPart>([](TReportPart& part) {
        QCOMPARE(selectedPart(part), QString("Line 7, Item 1"));
        control<QPushButton>(part, "CancelButton")->click();
    });
    // Line 2: "Brand:" 6, a filler of 1, then Brand in columns 7 to 26.
    clickAt(designer, {area.x(17, 120), area.lineY(2)});
    // The totals line: "Replacement Cost:" in columns 23 to 41.
    clickAt(designer, {area.x(40, 120), area.totalsY()});
    // Pressing on one box and releasing on another, or on the last row's bottom line, or beside
    // the area, opens nothing.
    clickAt(designer, {area.x(17, 120), area.lineY(2)}, {area.x(30, 120), area.lineY(2)});
    clickAt(designer, {area.x(17, 120), area.bodyTop + 7 * area.row});
    clickAt(designer, {area.left - 2, area.lineY(1)});
    clickAt(designer, {area.x(60, 120), area.lineY(7)});
    // The test waits until every scripted editor has been met before checking that no other modal
    // window came up.
    QTRY_VERIFY(modal.done());
    QCOMPARE(modal.unexpected, 0);
    // Three cancels and three empty clicks leave the definition equal to the built-in report.
    QVERIFY(work == reports::builtInReports()[FullReport]);
}

void UserRep2Test::anEditedPartRepaintsItsLineAndOkKeepsIt() {
    ReportDatabase data;
    reports::ReportDefinition work = reports::readReport(data.programFolder(), FullReport);
    // The untouched copy shows that an edit stays in the designer until OK.
    const reports::ReportDefinition before = work;
    const Area area(1.0);
    const int top = area.bodyTop + 2;
    {
        // The block ends the first designer's life before the second one is built on the same
        // definition.
        TRepLayout designer(nullptr, data.database, work, 120, true);
        designer.show();
        QVERIFY(!borderAt(designer, area.edge(26, 120), top));
        ModalScript modal;
        modal.then<TReportPart>([](TReportPart& part) { setPart(part, "RadioField", "20", 0); });
        clickAt(designer, {area.x(20, 120), area.lineY(1)});
        QTRY_VERIFY(modal.done());
        // Item now ends at column 26, and a filler of 20 closes the line.
        QTRY_VERIFY(borderAt(designer, area.edge(26, 120), top));
        // While the designer is open, the shared definition is still unchanged.
        QVERIFY(work == before);
        control<QPushButton>(designer, "OkButton")->click();
    }
    // The widths 5+1+20+11+1+30+11+1+20+20 sum to the report width of 120. The item ends at 5+1+20
    // = 26, which is where the border appeared.
    QCOMPARE(reporttest::describe(work.BodyLines[0]),
             std::string("'Item:'5 F1 Item(1)20 'Location:'11 F1 Location(5)30 'Category:'11 F1 "
                         "Category(12)20 F20"));

    // Cancel drops the working copy.
    const reports::ReportDefinition kept = work;
    TRepLayout designer(nullptr, data.database, work, 120, true);
    designer.show();
    ModalScript modal;
    modal.then<TReportPart>([](TReportPart& part) { setPart(part, "RadioFiller", "5"); });
    clickAt(designer, {area.x(20, 120), area.lineY(3)});
    QTRY_VERIFY(modal.done());
    control<QPushButton>(designer, "CancelButton")->click();
    QVERIFY(work == kept);
}

void UserRep2Test::thePartEditorShowsThePartAndRefusesBadInput() {
    ReportDatabase data;
    MessageScript messages;
    reports::ReportDefinition work = reports::newReportDefinition();
    // With false as the last argument, the totals label is hidden and no totals row can be hit.
    TRepLayout designer(nullptr, data.database, work, 90, false);
    designer.show();
    QVERIFY(control<QLabel>(designer, "ReportBodyLabel")->isVisible());
    QVERIFY(!control<QLabel>(designer, "ReportTotalsLabel")->isVisible());
    const Area area(1.0);

    ModalScript modal;
    modal.then<TReportPart>([&messages](TReportPart& part) {
        QCOMPARE(part.windowTitle(), QString("Select Report Part"));
        QCOMPARE(selectedPart(part), QString("Line 1, Item 1"));
        QVERIFY(control<QRadioButton>(part, "RadioFiller")->isChecked());
        QVERIFY(!control<QListWidget>(part, "FieldList")->isEnabled());
        QVERIFY(!control<QLineEdit>(part, "LabelName")->isEnabled());
        QCOMPARE(control<QLineEdit>(part, "FieldWidth")->text(), QString("150"));
        // Three bad inputs in a row: text after the digits, a negative width, and a field kind
        // with no list row chosen. Each one brings a message and leaves the editor open.
        setPart(part, "RadioFiller", "12a");
        setPart(part, "RadioFiller", "-3");
        setPart(part, "RadioField", "20");
        QVERIFY(part.isVisible());
        QCOMPARE(messages.texts(),
                 QStringList({"Invalid width entered.  Please correct.",
                              "Negative width entered.  Please correct.",
                              "No field has been selected.  Please choose one."}));
        QCOMPARE(messages.messages[0].title, QString("Error"));
        QCOMPARE(messages.messages[0].icon, forms::MessageIcon::Warning);
        // A leading space in the width is accepted. List row 4 becomes Location at width 20.
        setPart(part, "RadioField", " 20", 4);
    });
    // After item 1 takes columns 0 to 19, column 40 falls in the remaining filler, which is now
    // item 2.
    modal.then<TReportPart>([](TReportPart& part) {
        QCOMPARE(selectedPart(part), QString("Line 1, Item 2"));
        // The label's spaces are trimmed. Location 20 plus 'Room:' 10 plus a filler of 60 fills
        // the 90 columns.
        setPart(part, "RadioLabel", "10", -1, "  Room:  ");
    });
    clickAt(designer, {area.x(5, 90), area.lineY(1)});
    clickAt(designer, {area.x(40, 90), area.lineY(1)});
    // Without totals, the totals row is not there to click.
    clickAt(designer, {area.x(40, 90), area.totalsY()});
    QTRY_VERIFY(modal.done());
    QCOMPARE(modal.unexpected, 0);
    control<QPushButton>(designer, "OkButton")->click();
    // The line is checked only after OK, since before that the edits live in the designer's
    // working copy.
    QCOMPARE(reporttest::describe(work.BodyLines[0]), std::string("Location(5)20 'Room:'10 F60"));
}

// The report is made from the chooser's New button, through the user report editor and this
// designer, and is then printed to a file.
void UserRep2Test::aReportLaidOutHerePrintsTheColumnsDrawn() {
    ReportDatabase data;
    data.database.settings.sortLevels = {0, 0, 0, 0};
    MessageScript messages;
    FileDialogScript dialogs;
    // The file dialog shown when printing is answered with this path.
    dialogs.answers = {data.file("ROOMS.TXT")};
    reports::ReportDefinition work;
    reports::TMyReport chooser(nullptr, data.database, work);
    chooser.show();
    const Area area(1.0);
    std::vector<bool> borders;

    ModalScript modal;
    // Specify opens the designer while this handler is still running. Update runs only after the
    // designer's own handler has pressed OK.
    modal.then<reports::TUserReport>([](reports::TUserReport& editor) {
        control<QLineEdit>(editor, "ReportName")->setText("Rooms");
        control<QPushButton>(editor, "SpecifyButton")->click();
        control<QPushButton>(editor, "UpdateButton")->click();
    });
    modal.then<TRepLayout>([&](TRepLayout& designer) {
        // The three clicks, at columns 5, 40 and 60, each land in the filler that is left after
        // the part set before. The part editors scripted below handle them.
        clickAt(designer, {area.x(5, 90), area.lineY(1)});
        clickAt(designer, {area.x(40, 90), area.lineY(1)});
        clickAt(designer, {area.x(60, 90), area.lineY(1)});
        // The borders are sampled only once all three part editors have closed and the line has
        // repainted.
        QTRY_VERIFY(modal.done());
        for (int column : {30, 50, 60})
            borders.push_back(borderAt(designer, area.edge(column, 90), area.bodyTop + 2));
        control<QPushButton>(designer, "OkButton")->click();
    });
    modal.then<TReportPart>([](TReportPart& part) { setPart(part, "RadioField", "30", 0); });
    modal.then<TReportPart>([](TReportPart& part) { setPart(part, "RadioField", "20", 4); });
    // Width 0 here ends with Quantity across columns 50 to 89, as the printed rows below show. The
    // result is no border at column 60.
    modal.then<TReportPart>([](TReportPart& part) { setPart(part, "RadioField", "0", 8); });
    control<QPushButton>(chooser, "NewButton")->click();
    QCOMPARE(modal.unexpected, 0);
    QCOMPARE(borders, std::vector<bool>({true, true, false}));
    QCOMPARE(messages.texts(), QStringList());

    StatusWatcher status;
    // The new report is selected in the chooser's list, so File prints it.
    QCOMPARE(control<QListWidget>(chooser, "ReportBox")->currentRow(), 8);
    control<QPushButton>(chooser, "FileButton")->click();
    QCOMPARE(status.endStates, QStringList({"\nReport Completed!"}));
    QFile file(data.file("ROOMS.TXT"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QStringList rows;
    // Only lines exactly 90 characters long, the report's width, are kept. This drops the file's
    // other lines.
    for (const QString& line : QString::fromUtf8(file.readAll()).split("\r\n")) {
        if (line.size() == 90)
            rows << line;
    }
    // Item in columns 0 to 29, Location in 30 to 49, Quantity in 50 to 89.
    QCOMPARE(
        rows.mid(0, 3),
        QStringList({QString("Item").leftJustified(30) + QString("Location").leftJustified(20) +
                         QString("Quantity").leftJustified(40),
                     QString("Television").leftJustified(30) +
                         QString("Living Room").leftJustified(20) + QString("1").leftJustified(40),
                     QString("Couch").leftJustified(30) + QString("Living Room").leftJustified(20) +
                         QString("1").leftJustified(40)}));
}

// The test runs under a QApplication. It uses the offscreen platform unless the caller chose
// another one.
PNHOLD_GUI_TEST_MAIN(UserRep2Test)
#include "UserRep2Test.moc"
