/*
 * Builds the six-tab viewer configuration dialog at design coordinates and keeps the viewer
 * settings in settings_ (initialised from database.settings). The constructor creates the pages,
 * connects the handlers and loads the check boxes once through FormCreate; each showing the
 * application makes presents and scales the dialog, then refills fonts, colour samples, alignment
 * and the four grids from settings_. Check boxes, radio buttons and the font and colour buttons
 * write settings_ at once, while the grids hold their edits until closing. Every way out passes
 * closeEvent, where FormCloseQuery refuses duplicate field names and FormClose writes the grids
 * back through storeViewerGrids.
 */
#include "ui/View1.h"

#include "model/HelpFile.h"
#include "platform/forms/ColorDialog.h"
#include "platform/forms/FontDialog.h"
#include "platform/forms/HelpViewer.h"
#include "platform/forms/MessageBox.h"
#include "ui/Fonts.h"
#include "ui/Presentation.h"
#include "ui/WindowColors.h"
#include "ui/WindowsColor.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableWidget>

#include <algorithm>
#include <array>

namespace ui {
namespace {

// Each grid has one row per item field: row r holds field r + 1.
constexpr int FieldCount = model::ItemFieldCount;
// Design row height in pixels, scaled by the screen-size factor in FormShow.
constexpr int GridRowHeight = 20;

// The help keywords of the six tabs, in tab order.
constexpr std::array<const char*, 6> HelpKeywords = {
    "Viewer Configuration Title",  "Viewer Configuration Look",  "Viewer Configuration Show",
    "Viewer Configuration Widths", "Viewer Configuration Order", "Viewer Configuration Names"};

// Pixel size, not points, so the text matches the pixel layout.
QFont arial(int pixels, bool bold = false) {
    QFont font("Arial");
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// Returns the widget with the type it was passed, so the caller keeps a typed pointer in one
// expression.
template <class Widget> Widget* named(Widget* widget, const char* name, const QRect& geometry) {
    widget->setObjectName(name);
    widget->setGeometry(geometry);
    return widget;
}

// Without ItemIsEditable typing cannot change the cell; the Yes/No cells change only through
// FieldsToDisplayDblClick.
QTableWidgetItem* fixedCell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

QTableWidgetItem* typedCell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    return item;
}

// A row without an item reads as empty text, not as a null dereference.
QString cellText(const QTableWidget* grid, int row, int column) {
    const QTableWidgetItem* item = grid->item(row, column);
    return item != nullptr ? item->text() : QString();
}

// For example point size 10 with face "Arial" gives "10pt Arial".
QString fontDescription(const model::FontSpec& font) {
    return QString::number(font.pointSize) + "pt " + QString::fromStdString(font.faceName);
}

// A stored number outside the colour range shows the setting's default.
void paintSample(QFrame* sample, std::int32_t number, std::int32_t fallback) {
    QPalette colors = sample->palette();
    // The fallback is converted and dereferenced directly, so callers pass a number that converts:
    // a default colour, or a number just made by numberFromColor.
    colors.setColor(QPalette::Window, colorFromNumber(number).value_or(*colorFromNumber(fallback)));
    sample->setPalette(colors);
    sample->setAutoFillBackground(true);
}

QString tableFieldName(int field) {
    // Field numbers start at 1 and the table at index 0: field 1 reads ItemFields[0].
    return QString::fromLatin1(model::ItemFields[static_cast<std::size_t>(field - 1)].tableName);
}

} // namespace

// Order matters: every control must exist before connectControls wires it, and FormCreate reads
// them last.
TViewConfig::TViewConfig(QWidget* owner, model::OpenDatabase& database)
    : QDialog(owner), database_(database), settings_(database.settings) {
    setObjectName("ViewConfig");
    setWindowTitle("Viewer Configuration");
    setFont(arial(13));
    resize(600, 400);

    MyTabbedPage = named(new QTabWidget(this), "MyTabbedPage", QRect(8, 8, 584, 342));
    MyTabbedPage->setUsesScrollButtons(false);
    createTitlePage();
    createLookPage();
    createShowPage();
    createWidthsPage();
    createOrderPage();
    createNamesPage();
    ExitButton = named(new QPushButton("E&xit", this), "ExitButton", QRect(208, 358, 89, 33));
    HelpButton = named(new QPushButton("&Help", this), "HelpButton", QRect(303, 358, 89, 33));
    connectControls();
    FormCreate();
}

void TViewConfig::createTitlePage() {
    TitlePage = new QWidget;
    TitlePage->setObjectName("TitlePage");
    MyTabbedPage->addTab(TitlePage, "&Title");
    ShowGridTitle = named(new QCheckBox("Show Column Titles", TitlePage), "ShowGridTitle",
                          QRect(16, 12, 220, 22));

    TitleFontBox =
        named(new QGroupBox("Title Font", TitlePage), "TitleFontBox", QRect(16, 44, 548, 66));
    TitleFont = named(new QLineEdit(TitleFontBox), "TitleFont", QRect(12, 28, 380, 26));
    TitleFont->setReadOnly(true);
    TitleFontButton = named(new QPushButton("New &Font", TitleFontBox), "TitleFontButton",
                            QRect(416, 26, 110, 30));

    BackgroundBox =
        named(new QGroupBox("Background", TitlePage), "BackgroundBox", QRect(16, 122, 264, 110));
    TitleShape = named(new QFrame(BackgroundBox), "TitleShape", QRect(12, 30, 70, 62));
    TitleShape->setFrameStyle(QFrame::Box | QFrame::Plain);
    Button1 = named(new QPushButton("New &Color", BackgroundBox), "Button1", QRect(94, 46, 98, 30));

    AlignmentBox =
        named(new QGroupBox("Alignment", TitlePage), "AlignmentBox", QRect(300, 122, 264, 110));
    TitleLeft =
        named(new QRadioButton("Left Justify", AlignmentBox), "TitleLeft", QRect(14, 26, 180, 22));
    TitleCenter =
        named(new QRadioButton("Center", AlignmentBox), "TitleCenter", QRect(14, 52, 180, 22));
    TitleRight = named(new QRadioButton("Right Justify", AlignmentBox), "TitleRight",
                       QRect(14, 78, 180, 22));
}

void TViewConfig::createLookPage() {
    LookPage = new QWidget;
    LookPage->setObjectName("LookPage");
    MyTabbedPage->addTab(LookPage, "&Look and Feel");
    GridOptionsBox =
        named(new QGroupBox("Grid Options", LookPage), "GridOptionsBox", QRect(16, 8, 548, 128));
    ColumnLines = named(new QCheckBox("Show lines between columns", GridOptionsBox), "ColumnLines",
                        QRect(14, 24, 380, 22));
    RowLines = named(new QCheckBox("Show lines between rows", GridOptionsBox), "RowLines",
                     QRect(14, 48, 380, 22));
    RowIndicator = named(new QCheckBox("Show current row indicator", GridOptionsBox),
                         "RowIndicator", QRect(14, 72, 380, 22));
    FieldEditing = named(new QCheckBox("Allow field editing", GridOptionsBox), "FieldEditing",
                         QRect(14, 96, 380, 22));

    CellColorBox =
        named(new QGroupBox("Cell Color", LookPage), "CellColorBox", QRect(16, 146, 264, 110));
    CellColorShape = named(new QFrame(CellColorBox), "CellColorShape", QRect(12, 30, 70, 62));
    CellColorShape->setFrameStyle(QFrame::Box | QFrame::Plain);
    NewColorBUtton =
        named(new QPushButton("New &Color", CellColorBox), "NewColorBUtton", QRect(94, 46, 98, 30));

    CellFontBox =
        named(new QGroupBox("Cell Font", LookPage), "CellFontBox", QRect(300, 146, 264, 110));
    GridFont = named(new QLineEdit(CellFontBox), "GridFont", QRect(12, 30, 240, 26));
    GridFont->setReadOnly(true);
    NewFontButton =
        named(new QPushButton("New &Font", CellFontBox), "NewFontButton", QRect(12, 66, 110, 30));
}

// Makes a FieldCount-row grid with one column per title; an empty list or empty first title hides
// the header, as the order grid's single untitled column needs. Header clicks are turned off so
// they neither sort nor select.
QTableWidget* TViewConfig::createGrid(QWidget* page, const char* name, const QStringList& titles,
                                      const QRect& geometry) {
    auto* grid =
        named(new QTableWidget(FieldCount, static_cast<int>(titles.size()), page), name, geometry);
    if (titles.isEmpty() || titles.first().isEmpty()) {
        grid->horizontalHeader()->hide();
    } else {
        grid->setHorizontalHeaderLabels(titles);
    }
    grid->horizontalHeader()->setHighlightSections(false);
    grid->horizontalHeader()->setSectionsClickable(false);
    grid->verticalHeader()->hide();
    grid->setShowGrid(true);
    grid->setTabKeyNavigation(true);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setWordWrap(false);
    return grid;
}

void TViewConfig::createShowPage() {
    ShowPage = new QWidget;
    ShowPage->setObjectName("ShowPage");
    MyTabbedPage->addTab(ShowPage, "Fields to &Show");
    ShowNote = named(new QLabel("For each field that you would like displayed in the Viewer, "
                                "select 'Yes'.  If you do not wish a field to appear in the "
                                "Viewer, then select 'No' for that field.  Double Click on the "
                                "field to change between 'Yes' and 'No'.",
                                ShowPage),
                     "ShowNote", QRect(16, 6, 548, 64));
    ShowNote->setWordWrap(true);
    FieldsToDisplay =
        createGrid(ShowPage, "FieldsToDisplay", {"FIELD", "DISPLAY IT"}, QRect(16, 76, 320, 226));
    // No editor ever opens here; the Yes/No column changes only by double click or by the keys
    // eventFilter handles.
    FieldsToDisplay->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void TViewConfig::createWidthsPage() {
    WidthsPage = new QWidget;
    WidthsPage->setObjectName("WidthsPage");
    MyTabbedPage->addTab(WidthsPage, "Field &Widths");
    FieldWidthGrid =
        createGrid(WidthsPage, "FieldWidthGrid", {"FIELD", "WIDTH"}, QRect(16, 12, 320, 290));
    // An editor opens as soon as a cell becomes current or is typed into, so a width can be
    // entered without a double click.
    FieldWidthGrid->setEditTriggers(QAbstractItemView::AllEditTriggers |
                                    QAbstractItemView::CurrentChanged);
}

void TViewConfig::createOrderPage() {
    OrderPage = new QWidget;
    OrderPage->setObjectName("OrderPage");
    MyTabbedPage->addTab(OrderPage, "Field &Order");
    // One empty title gives a single column with its header hidden.
    FieldOrderGrid = createGrid(OrderPage, "FieldOrderGrid", {QString()}, QRect(16, 12, 220, 290));
    FieldOrderGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    OrderLabel1 = named(new QLabel("Field", OrderPage), "OrderLabel1", QRect(262, 40, 110, 20));
    OrderLabel1->setAlignment(Qt::AlignCenter);
    OrderLabel2 = named(new QLabel("Ordering", OrderPage), "OrderLabel2", QRect(262, 60, 110, 20));
    OrderLabel2->setAlignment(Qt::AlignCenter);
    OrderUp = named(new QPushButton("&Up", OrderPage), "OrderUp", QRect(272, 92, 89, 30));
    OrderDown = named(new QPushButton("&Down", OrderPage), "OrderDown", QRect(272, 130, 89, 30));
    OrderDefaults =
        named(new QPushButton("D&efaults", OrderPage), "OrderDefaults", QRect(272, 168, 89, 30));
}

void TViewConfig::createNamesPage() {
    NamesPage = new QWidget;
    NamesPage->setObjectName("NamesPage");
    MyTabbedPage->addTab(NamesPage, "Field &Names");
    FieldNameGrid =
        createGrid(NamesPage, "FieldNameGrid", {"FIELD", "NAME TO USE"}, QRect(16, 12, 420, 290));
    FieldNameGrid->setEditTriggers(QAbstractItemView::AllEditTriggers |
                                   QAbstractItemView::CurrentChanged);
}

void TViewConfig::connectControls() {
    // clicked is emitted for user clicks, not for setChecked, so loading the controls in
    // FormCreate and showAlignment writes nothing back to settings_.
    const auto click = [this](QAbstractButton* button, void (TViewConfig::*handler)()) {
        connect(button, &QAbstractButton::clicked, this, handler);
    };
    click(ShowGridTitle, &TViewConfig::ShowGridTitleClick);
    click(ColumnLines, &TViewConfig::ColumnLinesClick);
    click(RowLines, &TViewConfig::RowLinesClick);
    click(RowIndicator, &TViewConfig::RowIndicatorClick);
    click(FieldEditing, &TViewConfig::FieldEditingClick);
    click(TitleLeft, &TViewConfig::TitleLeftClick);
    click(TitleCenter, &TViewConfig::TitleCenterClick);
    click(TitleRight, &TViewConfig::TitleRightClick);
    click(TitleFontButton, &TViewConfig::TitleFontButtonClick);
    click(NewFontButton, &TViewConfig::NewFontButtonClick);
    click(Button1, &TViewConfig::Button1Click);
    click(NewColorBUtton, &TViewConfig::NewColorBUttonClick);
    click(OrderUp, &TViewConfig::OrderUpClick);
    click(OrderDown, &TViewConfig::OrderDownClick);
    click(OrderDefaults, &TViewConfig::OrderDefaultsClick);
    click(ExitButton, &TViewConfig::ExitButtonClick);
    click(HelpButton, &TViewConfig::HelpButtonClick);
    // The handler takes no row or column; it works on the current cell, which the click has made
    // current.
    connect(FieldsToDisplay, &QTableWidget::cellDoubleClicked, this,
            &TViewConfig::FieldsToDisplayDblClick);
    // The keyboard changes a field between 'Yes' and 'No' as the double click does.
    FieldsToDisplay->installEventFilter(this);
}

// Space, Return and Enter on the display grid toggle the current cell; returning true consumes the
// key, so neither the table nor the dialog acts on it as well. All other events take the normal
// path.
bool TViewConfig::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FieldsToDisplay && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
            FieldsToDisplayDblClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Runs only from the constructor, so these check boxes are not reloaded at later showings.
void TViewConfig::FormCreate() {
    ShowGridTitle->setChecked(settings_.showTitles);
    RowLines->setChecked(settings_.rowLines);
    ColumnLines->setChecked(settings_.columnLines);
    RowIndicator->setChecked(settings_.rowIndicator);
    FieldEditing->setChecked(settings_.fieldEditing);
}

// Only shows the application makes run FormShow; a restore from the window system keeps the dialog
// as it is.
void TViewConfig::showEvent(QShowEvent* event) {
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void TViewConfig::FormShow() {
    // Fonts and placement come first, so the grids below are scaled by the same factor; SetColors
    // comes last, as every window's showing ends.
    PresentDialog(*this, database_, WindowHeight::Tall);
    const double factor = database_.program.screenFactor;
    // Widths and row height are design pixels times the factor: at 1.5 the 200 and 100 pixel
    // columns become 300 and 150 and the rows 30.
    scaleGrid(*FieldsToDisplay, {200, 100}, GridRowHeight, factor);
    scaleGrid(*FieldWidthGrid, {200, 100}, GridRowHeight, factor);
    scaleGrid(*FieldOrderGrid, {200}, GridRowHeight, factor);
    scaleGrid(*FieldNameGrid, {200, 200}, GridRowHeight, factor);
    showFonts();
    showColors();
    showAlignment();
    fillGrids();
    SetColors();
}

void TViewConfig::SetColors() {
    // The colours come from the configure colour set; each list names the widgets that take one
    // kind of colour.
    ui::SetColors(settings_.colorSets[model::ConfigureColorSet],
                  {.window = this,
                   .minorTitles = {ShowNote, OrderLabel1, OrderLabel2, TitleFontBox, BackgroundBox,
                                   AlignmentBox, GridOptionsBox, CellColorBox, CellFontBox},
                   .panels = {TitlePage, LookPage, ShowPage, WidthsPage, OrderPage, NamesPage},
                   .edits = {TitleFont, GridFont},
                   .lists = {FieldsToDisplay, FieldWidthGrid, FieldOrderGrid, FieldNameGrid},
                   .radios = {TitleLeft, TitleCenter, TitleRight},
                   .checks = {ShowGridTitle, ColumnLines, RowLines, RowIndicator, FieldEditing}});
}

void TViewConfig::showFonts() {
    TitleFont->setText(fontDescription(settings_.gridTitleFont));
    GridFont->setText(fontDescription(settings_.gridFont));
}

void TViewConfig::showColors() {
    paintSample(TitleShape, settings_.titleBackgroundColor, model::ColorGrey);
    paintSample(CellColorShape, settings_.cellColor, model::ColorSilver);
}

// An alignment other than 1, 2 or 3 chooses no button.
void TViewConfig::showAlignment() {
    const std::array<QRadioButton*, 3> buttons = {TitleLeft, TitleCenter, TitleRight};
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        buttons[i]->setAutoExclusive(false);
        buttons[i]->setChecked(settings_.titleAlignment == static_cast<int>(i) + 1);
        buttons[i]->setAutoExclusive(true);
    }
}

// Columns 0 of the display and width grids show the names the viewer uses; the names grid shows
// the table's own field name beside the editable name to use.
void TViewConfig::fillGrids() {
    for (int row = 0; row < FieldCount; ++row) {
        const int field = row + 1;
        const QString name = fieldName(settings_, field);
        const bool shown = settings_.displayFields[static_cast<std::size_t>(row)];
        FieldsToDisplay->setItem(row, 0, fixedCell(name));
        FieldsToDisplay->setItem(row, 1, fixedCell(shown ? "Yes" : "No"));
        FieldWidthGrid->setItem(row, 0, fixedCell(name));
        FieldWidthGrid->setItem(row, 1, typedCell(QString::number(columnWidth(settings_, field))));
        FieldNameGrid->setItem(row, 0, fixedCell(tableFieldName(field)));
        FieldNameGrid->setItem(row, 1, typedCell(name));
    }
    // The order grid is filled separately because its rows follow the viewer order, not field
    // numbers.
    fillOrderGrid(viewerOrder(settings_));
}

// Each row of the order grid carries its field's number beside the name, so that the order
// stored is that of the fields, whatever their names.
void TViewConfig::fillOrderGrid(const FieldNumbers& order) {
    for (int row = 0; row < FieldCount; ++row) {
        const int field = order[static_cast<std::size_t>(row)];
        QTableWidgetItem* item = fixedCell(fieldName(settings_, field));
        // Read back in FormClose to build the order from field numbers.
        item->setData(Qt::UserRole, field);
        FieldOrderGrid->setItem(row, 0, item);
    }
}

// Each of these handlers writes its setting at once; closing does not undo it.
void TViewConfig::ShowGridTitleClick() {
    settings_.showTitles = ShowGridTitle->isChecked();
}

void TViewConfig::ColumnLinesClick() {
    settings_.columnLines = ColumnLines->isChecked();
}

void TViewConfig::RowLinesClick() {
    settings_.rowLines = RowLines->isChecked();
}

void TViewConfig::RowIndicatorClick() {
    settings_.rowIndicator = RowIndicator->isChecked();
}

void TViewConfig::FieldEditingClick() {
    settings_.fieldEditing = FieldEditing->isChecked();
}

// Alignments 1, 2 and 3 match the i + 1 that showAlignment compares against.
void TViewConfig::TitleLeftClick() {
    settings_.titleAlignment = 1;
}

void TViewConfig::TitleCenterClick() {
    settings_.titleAlignment = 2;
}

void TViewConfig::TitleRightClick() {
    settings_.titleAlignment = 3;
}

void TViewConfig::TitleFontButtonClick() {
    chooseFont(settings_.gridTitleFont, TitleFont);
}

void TViewConfig::NewFontButtonClick() {
    chooseFont(settings_.gridFont, GridFont);
}

// The font dialog opens at the current font; a cancel returns no value and leaves both the setting
// and its description unchanged. takeFont writes into the FontSpec passed in, which is a member of
// settings_.
void TViewConfig::chooseFont(model::FontSpec& font, QLineEdit* description) {
    const std::optional<QFont> chosen = forms::runFontDialog({toQFont(font), {}, this});
    if (!chosen)
        return;
    takeFont(font, *chosen);
    description->setText(fontDescription(font));
}

void TViewConfig::Button1Click() {
    chooseColor(settings_.titleBackgroundColor, TitleShape);
}

void TViewConfig::NewColorBUttonClick() {
    chooseColor(settings_.cellColor, CellColorShape);
}

void TViewConfig::chooseColor(std::int32_t& color, QFrame* sample) {
    // The dialog starts from the colour the sample now shows, which may be the default if the
    // stored number was out of range.
    const std::optional<QColor> chosen =
        forms::runColorDialog({sample->palette().color(QPalette::Window), {}, this});
    if (!chosen)
        return;
    color = numberFromColor(*chosen);
    // The chosen number is its own fallback, since it came from a real colour.
    paintSample(sample, color, color);
}

// Works only in the Yes/No column; "Yes" becomes "No", and any other text, "No" included, becomes
// "Yes".
void TViewConfig::FieldsToDisplayDblClick() {
    QTableWidgetItem* cell = FieldsToDisplay->currentItem();
    if (cell == nullptr || cell->column() != 1)
        return;
    cell->setText(cell->text() == QLatin1String("Yes") ? "No" : "Yes");
}

// The items are taken out and put back, not their texts copied, so each field number in
// Qt::UserRole moves with its name. The current cell follows the moved field to other, so repeated
// Up or Down presses keep moving the same field.
void TViewConfig::swapOrderRows(int row, int other) {
    QTableWidgetItem* first = FieldOrderGrid->takeItem(row, 0);
    QTableWidgetItem* second = FieldOrderGrid->takeItem(other, 0);
    FieldOrderGrid->setItem(row, 0, second);
    FieldOrderGrid->setItem(other, 0, first);
    FieldOrderGrid->setCurrentCell(other, 0);
}

void TViewConfig::OrderUpClick() {
    const int row = FieldOrderGrid->currentRow();
    // Row 0 cannot move up, and -1 (no current row) is also skipped.
    if (row > 0)
        swapOrderRows(row, row - 1);
}

void TViewConfig::OrderDownClick() {
    const int row = FieldOrderGrid->currentRow();
    // The last row, FieldCount - 1, cannot move down; -1 means no current row.
    if (row >= 0 && row < FieldCount - 1)
        swapOrderRows(row, row + 1);
}

void TViewConfig::OrderDefaultsClick() {
    if (forms::askYesNo(this,
                        "This will set the order of fields to the program defaults.  Continue?",
                        "Re-Order"))
        fillOrderGrid(model::FieldNumbersInOrder());
}

void TViewConfig::HelpButtonClick() {
    // currentIndex is -1 with no current tab, and the clamp maps it to the first keyword.
    const int tab =
        std::clamp(MyTabbedPage->currentIndex(), 0, static_cast<int>(HelpKeywords.size()) - 1);
    forms::showHelpKeyword(this, model::helpFilePath(database_.program.programFolder),
                           HelpKeywords[static_cast<std::size_t>(tab)]);
}

// Exit and Escape (reject) both go through close, so every way out meets the checks in closeEvent.
void TViewConfig::ExitButtonClick() {
    close();
}

void TViewConfig::reject() {
    close();
}

void TViewConfig::closeEvent(QCloseEvent* event) {
    // Once closing_ is set, a later close event is accepted without checking or storing the grids
    // again.
    if (closing_) {
        event->accept();
        return;
    }
    // A cell being typed in gives its text to the grid first, as leaving it would.
    ExitButton->setFocus();
    // On duplicate names the event is ignored and the dialog stays open, Names tab in front.
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    closing_ = true;
    event->accept();
    // The dialog always ends as Accepted, whichever way the close began.
    done(QDialog::Accepted);
}

// Looks for a name given twice in the names column; if there is none, closing goes on. If there is
// one, it reports the name, brings the Names tab and grid forward and returns false.
bool TViewConfig::FormCloseQuery() {
    const std::optional<QString> repeated = repeatedFieldName(gridColumn(FieldNameGrid, 1));
    if (!repeated)
        return true;
    forms::showError(this, "Two field names have the same name \"" + *repeated +
                               "\".  Please change one.");
    MyTabbedPage->setCurrentWidget(NamesPage);
    FieldNameGrid->setFocus();
    return false;
}

// Collects the four grid columns into ViewerGrids, with each order entry read from the field
// number in Qt::UserRole (0 for a row without an item), and hands them to storeViewerGrids, which
// writes settings_. The width column is then rewritten from settings_.fieldWidths, so the grid
// shows what was stored, not what was typed.
void TViewConfig::FormClose() {
    ViewerGrids grids;
    grids.widths = gridColumn(FieldWidthGrid, 1);
    grids.display = gridColumn(FieldsToDisplay, 1);
    grids.names = gridColumn(FieldNameGrid, 1);
    for (int row = 0; row < FieldCount; ++row) {
        const QTableWidgetItem* item = FieldOrderGrid->item(row, 0);
        grids.order[static_cast<std::size_t>(row)] =
            item != nullptr ? item->data(Qt::UserRole).toInt() : 0;
    }
    storeViewerGrids(grids, settings_);
    for (int row = 0; row < FieldCount; ++row) {
        if (QTableWidgetItem* width = FieldWidthGrid->item(row, 1))
            width->setText(QString::number(settings_.fieldWidths[static_cast<std::size_t>(row)]));
    }
}

// One text per field row, empty where the row has no item.
FieldTexts TViewConfig::gridColumn(const QTableWidget* grid, int column) const {
    FieldTexts texts;
    for (int row = 0; row < FieldCount; ++row)
        texts[static_cast<std::size_t>(row)] = cellText(grid, row, column);
    return texts;
}

} // namespace ui
