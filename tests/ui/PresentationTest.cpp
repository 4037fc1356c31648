// The presentation every window applies when shown: placement and scaling, the dimension records
// of the long-lived windows, the control fonts and the colour sets as Fusion paints them.

#include "ui/Presentation.h"
#include "model/OpenDatabase.h"
#include "platform/forms/DbGrid.h"
#include "platform/forms/MessageBox.h"
#include "support/GuiTestMain.h"
#include "ui/Dimensions.h"
#include "ui/Fonts.h"
#include "ui/Placement.h"
#include "ui/WindowColors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontInfo>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleFactory>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>

#include <vector>

namespace {

// Pixel sizes keep the scaling arithmetic free of the screen's dots-per-inch.
QFont pixelFont(const char* family, int pixels) {
    QFont font(family);
    font.setPixelSize(pixels);
    return font;
}

// The parent owns the new widget, so it is deleted along with the dialog.
template <class Widget> Widget* add(QWidget* parent, const char* name, const QRect& geometry) {
    auto* widget = new Widget(parent);
    widget->setObjectName(name);
    widget->setGeometry(geometry);
    return widget;
}

// A dialog of the design size with a button and two labels, one with a font size of its own.
struct SampleDialog {
    // At design size the dialog has a 12-pixel font, a button at (100, 50, 80, 24), a label with
    // its own 10-pixel font, and a label with no font of its own.
    SampleDialog(int width, int height) {
        dialog.setFont(pixelFont("Arial", 12));
        dialog.resize(width, height);
        button = add<QPushButton>(&dialog, "OkButton", QRect(100, 50, 80, 24));
        sized = add<QLabel>(&dialog, "SizedLabel", QRect(10, 10, 60, 14));
        sized->setFont(pixelFont("Arial", 10));
        inherits = add<QLabel>(&dialog, "PlainLabel", QRect(10, 30, 60, 14));
    }
    QDialog dialog;
    QPushButton* button;
    QLabel* sized;
    QLabel* inherits;
};

// Only the screen size and the scale factor are set. The rest of the program state keeps its
// defaults.
model::ProgramState screen(int width, int height, double factor) {
    model::ProgramState program;
    program.screenWidth = width;
    program.screenHeight = height;
    program.screenFactor = factor;
    return program;
}

// The grabbed image covers the whole window, so a point inside a widget is mapped into window
// coordinates first.
QColor pixelOf(const QImage& image, const QWidget& window, const QWidget& widget, QPoint at) {
    return image.pixelColor(widget.mapTo(&window, at));
}

} // namespace

class PresentationTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void dialogIsScaledAndCentred_data();
    void dialogIsScaledAndCentred();
    void componentsScaleWithTheirOwnFontSizes();
    void tallWindowsMoveUp_data();
    void tallWindowsMoveUp();
    void gridColumnsAndRowsScaleByTheFactor();
    void longLivedWindowShowsItsDesignSizeAfterFactorChanges();
    void moreThan101ComponentsReportOnceAndKeepTheFirst101();
    void fontsGoByComponentKindKeepingSizeAndColour();
    void labelsGrowToAWiderFace_data();
    void labelsGrowToAWiderFace();
    void storedFontsAreMadeSafe_data();
    void storedFontsAreMadeSafe();
    void windowsFacesShowInTheirLiberationFaces();
    void colourSetShowsUnderFusion();
    void damagedColoursShowTheDefaults();

private:
    std::vector<forms::Message> messages_;
};

// Runs once. Fusion gives predictable painting. Each message is recorded and answered with Ok, so
// no box ever waits for a user.
void PresentationTest::initTestCase() {
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    forms::setMessageHandler([this](const forms::Message& message) {
        messages_.push_back(message);
        return static_cast<int>(forms::Ok);
    });
}

void PresentationTest::cleanup() {
    messages_.clear();
}

// At 1.25, 640x400 becomes 800x500, centred at x = (640 - 800)/2 = -80 and y = (480 - 500)/2 =
// -10. At 1.6, 401x301 rounds to 642x482, giving x = (1024 - 642)/2 = 191.
void PresentationTest::dialogIsScaledAndCentred_data() {
    QTest::addColumn<double>("factor");
    QTest::addColumn<QSize>("screenSize");
    QTest::addColumn<QSize>("design");
    QTest::addColumn<QRect>("placed");
    QTest::newRow("1.25 on a 640 screen: left edge off screen")
        << 1.25 << QSize(640, 480) << QSize(640, 400) << QRect(-80, -10, 800, 500);
    QTest::newRow("1.0 unchanged, centred")
        << 1.0 << QSize(1024, 768) << QSize(400, 300) << QRect(312, 234, 400, 300);
    QTest::newRow("1.6 to the nearest pixel")
        << 1.6 << QSize(1024, 768) << QSize(401, 301) << QRect(191, 143, 642, 482);
    // (640 - 801)/2 is -80.5 and (480 - 481)/2 is -0.5. Integer division gives -80 and 0.
    QTest::newRow("centring rounds toward zero")
        << 1.0 << QSize(640, 480) << QSize(801, 481) << QRect(-80, 0, 801, 481);
}

void PresentationTest::dialogIsScaledAndCentred() {
    QFETCH(double, factor);
    QFETCH(QSize, screenSize);
    QFETCH(QSize, design);
    QFETCH(QRect, placed);
    SampleDialog sample(design.width(), design.height());
    ui::PlaceDialog(sample.dialog, screen(screenSize.width(), screenSize.height(), factor));
    QCOMPARE(QRect(sample.dialog.pos(), sample.dialog.size()), placed);
}

// At 1.25 the button (100, 50, 80, 24) becomes (125, 63, 100, 30), with 62.5 rounded up. The
// 10-pixel label font becomes 13, and the dialog font 12 becomes 15.
void PresentationTest::componentsScaleWithTheirOwnFontSizes() {
    SampleDialog sample(640, 400);
    ui::PlaceDialog(sample.dialog, screen(640, 480, 1.25));
    QCOMPARE(sample.button->geometry(), QRect(125, 63, 100, 30));
    QCOMPARE(sample.sized->font().pixelSize(), 13);
    QCOMPARE(sample.dialog.font().pixelSize(), 15);
    // A component without a size of its own grows with the window's font, once.
    QCOMPARE(sample.inherits->font().pixelSize(), 15);
    // The plain label takes 15 from the window rather than being scaled again, which would give
    // 19. Its geometry (10, 30, 60, 14) becomes (13, 38, 75, 18).
    QCOMPARE(sample.inherits->geometry(), QRect(13, 38, 75, 18));
}

// On a 480-high screen, 384 centres at 48 and a tall window moves up to 38. A height of 458
// centres at 11 and moves to 1. A height of 460 centres at 10 and stays there, so no shown case is
// lifted above the top.
void PresentationTest::tallWindowsMoveUp_data() {
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("tall");
    QTest::addColumn<int>("top");
    QTest::newRow("tall, well below the top") << 384 << true << 38;
    QTest::newRow("tall, 11 below the top") << 458 << true << 1;
    QTest::newRow("tall, 10 below the top stays") << 460 << true << 10;
    QTest::newRow("not tall") << 384 << false << 48;
}

void PresentationTest::tallWindowsMoveUp() {
    QFETCH(int, height);
    QFETCH(bool, tall);
    QFETCH(int, top);
    SampleDialog sample(456, height);
    ui::PlaceDialog(sample.dialog, screen(640, 480, 1.0),
                    tall ? ui::WindowHeight::Tall : ui::WindowHeight::Normal);
    QCOMPARE(sample.dialog.y(), top);
}

// Widths 64 and 121 become 80 and 151, with 151.25 rounded down. The row height of 18 becomes 23,
// with 22.5 rounded up.
void PresentationTest::gridColumnsAndRowsScaleByTheFactor() {
    QTableWidget grid(3, 2);
    ui::scaleGrid(grid, {64, 121}, 18, 1.25);
    QCOMPARE(grid.columnWidth(0), 80);
    QCOMPARE(grid.columnWidth(1), 151);
    QCOMPARE(grid.rowHeight(2), 23);
}

void PresentationTest::longLivedWindowShowsItsDesignSizeAfterFactorChanges() {
    model::OpenDatabase database;
    database.program = screen(1280, 1024, 2.0);
    SampleDialog sample(400, 300);
    ui::DimensionRecord record;
    // The design sizes are recorded once. Each later showing scales from this record, not from the
    // current widget sizes.
    ui::SaveDimensions(sample.dialog, record);

    // Showing twice at 2.0 must give 800x600 both times, not 1600x1200, so scaling does not
    // compound.
    for (int showing = 0; showing < 2; ++showing) {
        ui::PresentDialog(sample.dialog, database, record);
        QCOMPARE(sample.dialog.size(), QSize(800, 600));
        QCOMPARE(sample.button->geometry(), QRect(200, 100, 160, 48));
        QCOMPARE(sample.sized->font().pixelSize(), 20);
    }
    database.program.screenFactor = 1.0;
    for (int showing = 0; showing < 2; ++showing) {
        ui::PresentDialog(sample.dialog, database, record);
        QCOMPARE(sample.dialog.size(), QSize(400, 300));
        QCOMPARE(sample.button->geometry(), QRect(100, 50, 80, 24));
        QCOMPARE(sample.sized->font().pixelSize(), 10);
        QCOMPARE(sample.inherits->font().pixelSize(), 12);
        // Back at 1.0, the dialog is at its design size, centred at ((1280 - 400)/2, (1024 -
        // 300)/2) = (440, 362).
        QCOMPARE(sample.dialog.pos(), QPoint(440, 362));
    }
    QVERIFY(messages_.empty());
}

void PresentationTest::moreThan101ComponentsReportOnceAndKeepTheFirst101() {
    QDialog dialog;
    dialog.resize(300, 200);
    std::vector<QLabel*> labels;
    // 102 labels, each with its own geometry, so every slot is distinct.
    for (int i = 0; i < 102; ++i)
        labels.push_back(
            add<QLabel>(&dialog, qPrintable(QString("Label%1").arg(i)), QRect(i, 2 * i, 10, 10)));
    ui::DimensionRecord record;
    ui::SaveDimensions(dialog, record);
    // The record holds 101 components. Saving reports the overflow once.
    QCOMPARE(messages_.size(), std::size_t(1));
    QCOMPARE(messages_[0].text, QString("Too many compenents to save dimensions."));
    QCOMPARE(messages_[0].title, QString("Error"));

    ui::RestoreDimensions(dialog, record, screen(1280, 1024, 2.0));
    // The first restore doubles every label. The second brings back the 101 that the record holds.
    ui::RestoreDimensions(dialog, record, screen(1280, 1024, 1.0));
    QCOMPARE(labels[100]->geometry(), QRect(100, 200, 10, 10));
    // The 102nd has no slot: it keeps the size the first showing gave it.
    QCOMPARE(labels[101]->geometry(), QRect(202, 404, 20, 20));
    // Restoring does not report the overflow again.
    QCOMPARE(messages_.size(), std::size_t(1));
}

// Every widget first gets a 13-pixel DejaVu Serif font and dark green text, so the test can see
// what ApplyFonts replaces and what it keeps.
void PresentationTest::fontsGoByComponentKindKeepingSizeAndColour() {
    QDialog dialog;
    auto* label = add<QLabel>(&dialog, "Label", QRect(0, 0, 50, 20));
    auto* list = add<QListWidget>(&dialog, "List", QRect(0, 20, 50, 50));
    auto* stringGrid = add<QTableWidget>(&dialog, "StringGrid", QRect(0, 70, 50, 50));
    auto* check = add<QCheckBox>(&dialog, "Check", QRect(0, 120, 50, 20));
    auto* edit = add<QLineEdit>(&dialog, "Edit", QRect(0, 140, 50, 20));
    auto* radio = add<QRadioButton>(&dialog, "Radio", QRect(0, 160, 50, 20));
    auto* masked = add<QLineEdit>(&dialog, "Masked", QRect(0, 180, 50, 20));
    // The input mask makes this a masked edit, which takes the edit font like a plain edit does.
    masked->setInputMask("99/99/9999;_");
    auto* button = add<QPushButton>(&dialog, "Button", QRect(0, 200, 50, 20));
    auto* group = add<QGroupBox>(&dialog, "Group", QRect(60, 0, 80, 80));
    auto* combo = add<QComboBox>(&dialog, "Combo", QRect(60, 90, 80, 20));
    auto* speed = add<QToolButton>(&dialog, "Speed", QRect(60, 120, 20, 20));
    auto* viewer = add<forms::DbGrid>(&dialog, "Viewer", QRect(60, 150, 80, 80));
    const std::vector<QWidget*> all = {label,  list,   stringGrid, check, edit,  radio,
                                       masked, button, group,      combo, speed, viewer};
    for (QWidget* widget : all) {
        widget->setFont(pixelFont("DejaVu Serif", 13));
        QPalette palette = widget->palette();
        palette.setColor(QPalette::WindowText, Qt::darkGreen);
        widget->setPalette(palette);
    }

    model::Settings settings;
    // A label font chosen as 20-point red bold gives labels only its face and boldness.
    settings.labelFont = {"Courier New", 20, 255, true, false, false, false};
    // The fields are read as face, size, colour, bold, italic, underline and strike-out, going by
    // the checks below.
    settings.editFont = {"Liberation Serif", 30, 0, false, true, false, false};
    settings.buttonFont = {"Liberation Sans", 6, 0, false, false, true, true};
    ui::ApplyFonts(dialog, settings);

    for (QWidget* widget : std::vector<QWidget*>{label, list, check, radio, group}) {
        QCOMPARE(widget->font().family(), QString("Courier New"));
        QVERIFY(widget->font().bold());
        QVERIFY(!widget->font().italic());
    }
    for (QWidget* widget : std::vector<QWidget*>{stringGrid, edit, masked, combo}) {
        QCOMPARE(widget->font().family(), QString("Liberation Serif"));
        QVERIFY(widget->font().italic());
        QVERIFY(!widget->font().bold());
    }
    QCOMPARE(button->font().family(), QString("Liberation Sans"));
    QVERIFY(button->font().underline() && button->font().strikeOut());
    // Speed buttons and the viewer grid keep their own fonts.
    QCOMPARE(speed->font().family(), QString("DejaVu Serif"));
    QCOMPARE(viewer->font().family(), QString("DejaVu Serif"));
    // The size and text colour stay as they were on every widget. Only the face and style come
    // from the settings.
    for (QWidget* widget : all) {
        QCOMPARE(widget->font().pixelSize(), 13);
        QCOMPARE(widget->palette().color(QPalette::WindowText), QColor(Qt::darkGreen));
    }
}

// The expected growth follows the alignment. A word-wrapped label does not grow at all.
void PresentationTest::labelsGrowToAWiderFace_data() {
    QTest::addColumn<int>("alignment");
    QTest::addColumn<bool>("wrapped");
    QTest::addColumn<QString>("grows"); // "right", "left", "both" or "no"
    QTest::newRow("left aligned") << int(Qt::AlignLeft) << false << "right";
    QTest::newRow("centred") << int(Qt::AlignCenter) << false << "both";
    QTest::newRow("right aligned") << int(Qt::AlignRight) << false << "left";
    QTest::newRow("word-wrapped") << int(Qt::AlignLeft) << true << "no";
}

void PresentationTest::labelsGrowToAWiderFace() {
    QFETCH(int, alignment);
    QFETCH(bool, wrapped);
    QFETCH(QString, grows);
    QDialog dialog;
    auto* label = add<QLabel>(&dialog, "Heading", QRect(200, 10, 120, 20));
    label->setText("Inventory Viewer");
    label->setFont(pixelFont("Liberation Sans", 14));
    label->setAlignment(Qt::Alignment(alignment));
    label->setWordWrap(wrapped);
    // The text fits at first, so any growth comes from the new face alone. The size of 8 does not
    // matter, because ApplyFonts keeps the 14-pixel size.
    QVERIFY(label->sizeHint().width() <= 120 || wrapped);

    model::Settings settings;
    settings.labelFont = {"Courier New", 8, 0, true, false, false, false};
    ui::ApplyFonts(dialog, settings);

    const QRect placed = label->geometry();
    if (grows == "no") {
        QCOMPARE(placed, QRect(200, 10, 120, 20));
        return;
    }
    QVERIFY(placed.width() > 120);
    QCOMPARE(placed.width(), label->sizeHint().width());
    const int growth = placed.width() - 120;
    // A centred label moves left by half the growth, using integer division. For example, a growth
    // of 30 gives x = 185.
    const int left = grows == "right" ? 200 : grows == "left" ? 200 - growth : 200 - growth / 2;
    QCOMPARE(placed.x(), left);
}

// An unknown or empty face becomes Arial. Sizes are clamped to the range 6 to 72 points, and a
// negative size becomes 6.
void PresentationTest::storedFontsAreMadeSafe_data() {
    QTest::addColumn<QString>("face");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("points");
    QTest::newRow("a face the system lacks") << "No Such Face 97" << 10 << "Arial" << 10;
    QTest::newRow("no face at all") << "" << 10 << "Arial" << 10;
    QTest::newRow("too small") << "Courier New" << 2 << "Courier New" << 6;
    QTest::newRow("negative") << "Arial" << -12 << "Arial" << 6;
    QTest::newRow("too large") << "Arial" << 400 << "Arial" << 72;
    QTest::newRow("an installed face") << "DejaVu Sans" << 12 << "DejaVu Sans" << 12;
}

void PresentationTest::storedFontsAreMadeSafe() {
    QFETCH(QString, face);
    QFETCH(int, size);
    QFETCH(QString, family);
    QFETCH(int, points);
    model::FontSpec spec;
    spec.faceName = face.toStdString();
    spec.pointSize = size;
    const QFont font = ui::toQFont(spec);
    QCOMPARE(font.family(), family);
    QCOMPARE(font.pointSize(), points);
}

// QFontInfo reports the face actually resolved, not the family that was asked for.
void PresentationTest::windowsFacesShowInTheirLiberationFaces() {
    QCOMPARE(QFontInfo(ui::toQFont({"Arial", 10})).family(), QString("Liberation Sans"));
    QCOMPARE(QFontInfo(ui::toQFont({"Courier New", 10})).family(), QString("Liberation Mono"));
}

void PresentationTest::colourSetShowsUnderFusion() {
    QDialog dialog;
    dialog.resize(400, 300);
    auto* major = add<QLabel>(&dialog, "MajorLabel", QRect(10, 10, 100, 20));
    major->setText("Major");
    auto* edit = add<QLineEdit>(&dialog, "Edit", QRect(10, 40, 100, 24));
    auto* combo = add<QComboBox>(&dialog, "Combo", QRect(10, 70, 100, 24));
    combo->setEditable(true);
    auto* dropDownList = add<QComboBox>(&dialog, "DropDownList", QRect(10, 160, 100, 24));
    auto* check = add<QCheckBox>(&dialog, "Check", QRect(10, 100, 100, 24));
    auto* radio = add<QRadioButton>(&dialog, "Radio", QRect(10, 130, 100, 24));
    auto* grid = add<QTableWidget>(&dialog, "Grid", QRect(150, 10, 240, 150));
    grid->setRowCount(2);
    grid->setColumnCount(2);
    grid->setHorizontalHeaderLabels({"A", "B"});
    grid->selectRow(0);

    model::ColorSet set;
    // The set packs numbers as red + 256*green + 65536*blue, so 0x0000FF is red and 0xFF8080 is
    // 128/128/255.
    set.mainBackground = 0x80FFFF; // 255/255/128
    set.majorTitle = 0x0000FF;
    set.editBackground = 0x00FFFF; // 255/255/0
    set.comboBackground = 0xFF8080;
    set.listBoxBackground = 0x00FF00;
    set.listBoxText = 0x800000;
    set.checkBackground = 0x8080FF;
    set.radioBackground = 0xC0C0FF;
    // Groups not named in the initializer stay empty, so those kinds of control are not coloured.
    ui::SetColors(set, {.window = &dialog,
                        .majorTitles = {major},
                        .edits = {edit},
                        .combos = {combo, dropDownList},
                        .lists = {grid},
                        .radios = {radio},
                        .checks = {check}});
    dialog.show();
    // Waits until the dialog is shown so that grab() paints real pixels.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QImage shown = dialog.grab().toImage();

    // This point lies below and to the right of every control, so only the window background shows
    // there.
    QCOMPARE(shown.pixelColor(395, 295), QColor(255, 255, 128));
    QCOMPARE(major->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    QCOMPARE(pixelOf(shown, dialog, *edit, {50, 12}), QColor(255, 255, 0));
    QCOMPARE(pixelOf(shown, dialog, *combo, {40, 12}), QColor(128, 128, 255));
    // A list that cannot be typed into is drawn as a button, in a lighter shade of its colour.
    const QColor button = pixelOf(shown, dialog, *dropDownList, {40, 12});
    QVERIFY(button.blue() > button.red() + 40 && button.red() == button.green());
    // 0x8080FF decodes to 255/128/128, and the radio's 0xC0C0FF decodes to 255/192/192.
    QCOMPARE(pixelOf(shown, dialog, *check, {95, 3}), QColor(255, 128, 128));
    QCOMPARE(pixelOf(shown, dialog, *radio, {95, 3}), QColor(255, 192, 192));
    // The cells, the title row and the selected row each really show.
    const QRect emptyCell = grid->visualRect(grid->model()->index(1, 1));
    // Row 1 is not selected, so its empty cell shows the list background of 0x00FF00.
    QCOMPARE(pixelOf(shown, dialog, *grid->viewport(), emptyCell.center()), QColor(0, 255, 0));
    const QHeaderView* titles = grid->horizontalHeader();
    // The title row is drawn as buttons: a lighter shade of the list's colour.
    const QColor title =
        pixelOf(shown, dialog, *titles, {titles->sectionSize(0) - 8, titles->height() / 2});
    QVERIFY(title.green() > title.red() + 100 && title.red() == title.blue());
    // The list text, 0x800000 (0/0/128), becomes the text of the title buttons.
    QCOMPARE(titles->palette().color(QPalette::ButtonText), QColor(0, 0, 128));
    const QRect selected = grid->visualRect(grid->model()->index(0, 1));
    const QColor highlight = pixelOf(shown, dialog, *grid->viewport(), selected.center());
    // The selected row shows the palette's Highlight, not the list background.
    QCOMPARE(highlight, grid->palette().color(QPalette::Highlight));
}

void PresentationTest::damagedColoursShowTheDefaults() {
    QDialog dialog;
    auto* edit = add<QLineEdit>(&dialog, "Edit", QRect(10, 40, 100, 24));
    model::ColorSet set;
    // Both values lie just outside the valid colour range, so the window and the edit take their
    // role defaults.
    set.mainBackground = -1;
    set.editBackground = 16777216;
    ui::SetColors(set, {.window = &dialog, .edits = {edit}});
    QCOMPARE(dialog.palette().color(QPalette::Window), QColor(192, 192, 192));
    QCOMPARE(edit->palette().color(QPalette::Base), QColor(255, 255, 255));
}

PNHOLD_GUI_TEST_MAIN(PresentationTest)
#include "PresentationTest.moc"
