// The preview window's menu, tool bar and page area, its stored place, its showing and closing.
#include "reports/Repprev.h"

#include "platform/forms/MessageBox.h"
#include "platform/report/FilePreview.h"
#include "reports/RepprevIcons.h"
#include "reports/RepprevRules.h"
#include "ui/Fonts.h"
#include "ui/WindowColors.h"

#include <QAction>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace reports {
namespace {

// Small enough for any screen, large enough to show the tool bar and a part of the page.
const QSize SmallestWindow(320, 240);

// One fixed zoom choice: the action's object name, its caption with & before the mnemonic key, and
// the factor in percent given to setZoomFactor.
struct FixedZoom {
    const char* name;
    const char* caption;
    double percent;
};

constexpr FixedZoom ZoomInItems[] = {{"MenuZoomIn1to1", "&1 : 1", 100},
                                     {"MenuZoomIn2to1", "&2 : 1", 200}};
// 1 : 3 is 100 / 3, about 33.33 percent, so the factors are not all whole numbers.
constexpr FixedZoom ZoomOutItems[] = {{"MenuZoomOut1to1", "1 : &1", 100},
                                      {"MenuZoomOut1to2", "1 : &2", 50},
                                      {"MenuZoomOut1to3", "1 : &3", 100.0 / 3},
                                      {"MenuZoomOut1to4", "1 : &4", 25},
                                      {"MenuZoomOut1to5", "1 : &5", 20}};

// Combines the Ctrl modifier with the key, as the menu shortcuts below do.
QKeySequence ctrl(int key) {
    return QKeySequence(Qt::CTRL | key);
}

// Adds an item at the end of menu; without a shortcut argument the empty sequence leaves it with
// none.
QAction* menuItem(QMenu* menu, const char* name, const QString& caption,
                  const QKeySequence& shortcut = {}) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(name);
    item->setShortcut(shortcut);
    return item;
}

// Gives the widget its object name and hands back the same pointer, so making, naming and storing
// a control fit one statement.
template <class Widget> Widget* named(Widget* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}

} // namespace

// Builds the window in a set order: the menu and tool bar first, then the page area and preview,
// and only then the connections, which need every control to exist.
TMyPreview::TMyPreview(QWidget* owner, model::OpenDatabase& database,
                       const report::PageStream& stream, const QString& reportName,
                       const report::PrintDestination& printer)
    : QDialog(owner), database_(database), printer_(printer) {
    setObjectName("MyPreview");
    // 1
    setWindowTitle(reportName);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    // A base font set before the children are made; widgets inherit it unless given their own.
    QFont font("Arial");
    font.setPixelSize(13);
    setFont(font);

    // No margins or spacing, so menu, tool bar and page area meet edge to edge.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    createMenu();
    layout->setMenuBar(MainMenu1);
    createToolBar();
    layout->addWidget(Panel2);
    ScrollBox1 = named(new QScrollArea(this), "ScrollBox1");
    // Stretch 1 gives the page area all the height the tool bar does not take.
    layout->addWidget(ScrollBox1, 1);

    // The preview shows and the printer prints from the one stream the caller keeps.
    MyFilePreview = named(new report::FilePreview(ScrollBox1), "MyFilePreview");
    MyFilePreview->setStream(&stream);
    MyFilePrinter.setStream(&stream);
    MyFilePrinter.Title = reportName;

    MyPdfDialog.kind = forms::FileDialogRequest::Kind::Save;
    MyPdfDialog.title = "Save Report As a PDF File";
    MyPdfDialog.filter = "PDF Files (*.pdf)|*.pdf";
    MyPdfDialog.defaultExtension = "pdf";
    // The PDF dialog starts in the folder of the database's base path; a chosen file later
    // replaces it.
    MyPdfDialog.initialPath = QFileInfo(database_.basePath).path();
    MyPdfDialog.overwritePrompt = true;
    MyPdfDialog.pathMustExist = true;
    MyPdfDialog.owner = this;

    // connectControls needs MyFilePreview, made above: a connect to a null receiver would link
    // nothing.
    connectControls();
    restorePlacement();
}

// Every item gets an object name and most a Ctrl shortcut; the fixed zoom items have none.
void TMyPreview::createMenu() {
    MainMenu1 = named(new QMenuBar(this), "MainMenu1");
    MenuFile = named(MainMenu1->addMenu("&File"), "MenuFile");
    MenuPrintPage = menuItem(MenuFile, "MenuPrintPage", "&Print Page", ctrl(Qt::Key_P));
    MenuPrintReport = menuItem(MenuFile, "MenuPrintReport", "Print &Report", ctrl(Qt::Key_R));
    MenuPrintRange = menuItem(MenuFile, "MenuPrintRange", "Print Ran&ge", ctrl(Qt::Key_G));
    MenuFile->addSeparator();
    MenuExit = menuItem(MenuFile, "MenuExit", "E&xit", ctrl(Qt::Key_X));

    MenuNavigate = named(MainMenu1->addMenu("&Navigate"), "MenuNavigate");
    MenuPrevPage = menuItem(MenuNavigate, "MenuPrevPage", "&Previous Page", ctrl(Qt::Key_E));
    MenuNextPage = menuItem(MenuNavigate, "MenuNextPage", "&Next Page", ctrl(Qt::Key_N));
    MenuFirstPage = menuItem(MenuNavigate, "MenuFirstPage", "&First Page", ctrl(Qt::Key_F));
    MenuLastPage = menuItem(MenuNavigate, "MenuLastPage", "&Last Page", ctrl(Qt::Key_L));

    MenuView = named(MainMenu1->addMenu("&View"), "MenuView");
    MenuUseColor = menuItem(MenuView, "MenuUseColor", "Use Color", ctrl(Qt::Key_C));
    // Starts ticked for colour; DoUseColor sets the tick from the preview's monochrome flag after
    // each toggle, so the two cannot drift.
    MenuUseColor->setCheckable(true);
    MenuUseColor->setChecked(true);
    MenuView->addSeparator();
    // The two submenus' own shortcuts take one zoom step, as the tool buttons do.
    MenuZoomIn = named(MenuView->addMenu("Zoom &In"), "MenuZoomIn");
    MenuZoomIn->menuAction()->setShortcut(ctrl(Qt::Key_I));
    // The lambdas read MyFilePreview when triggered, not now, so they work although the preview is
    // created after the menu.
    for (const FixedZoom& zoom : ZoomInItems)
        connect(menuItem(MenuZoomIn, zoom.name, zoom.caption), &QAction::triggered, this,
                [this, percent = zoom.percent] { MyFilePreview->setZoomFactor(percent); });
    MenuZoomOut = named(MenuView->addMenu("Zoom &Out"), "MenuZoomOut");
    MenuZoomOut->menuAction()->setShortcut(ctrl(Qt::Key_O));
    for (const FixedZoom& zoom : ZoomOutItems)
        connect(menuItem(MenuZoomOut, zoom.name, zoom.caption), &QAction::triggered, this,
                [this, percent = zoom.percent] { MyFilePreview->setZoomFactor(percent); });
    MenuZoomPageWidth =
        menuItem(MenuView, "MenuZoomPageWidth", "Zoom &Page Width", ctrl(Qt::Key_Z));
    MenuZoomPage = menuItem(MenuView, "MenuZoomPage", "Zoom &Whole Page", ctrl(Qt::Key_W));
}

// Controls are added left to right in the order of the calls below, and the final stretch keeps
// them packed to the left.
void TMyPreview::createToolBar() {
    Panel2 = named(new QFrame(this), "Panel2");
    Panel2->setFrameShape(QFrame::StyledPanel);
    auto* bar = new QHBoxLayout(Panel2);
    bar->setContentsMargins(4, 3, 4, 3);
    bar->setSpacing(4);
    const auto button = [&](const char* name, PreviewButton picture, const QString& hint) {
        auto* result = named(new QToolButton(Panel2), name);
        result->setIcon(previewIcon(picture));
        result->setIconSize(QSize(20, 20));
        result->setToolTip(hint);
        result->setAutoRaise(true);
        // NoFocus lets a button be clicked without taking focus from a box being typed in, so the
        // click does not fire that box's editingFinished.
        result->setFocusPolicy(Qt::NoFocus);
        bar->addWidget(result);
        return result;
    };
    const auto label = [&](const char* name, const QString& caption) {
        auto* result = named(new QLabel(caption, Panel2), name);
        bar->addWidget(result);
        return result;
    };
    const auto edit = [&](const char* name) {
        auto* result = named(new QLineEdit(Panel2), name);
        result->setFixedWidth(56);
        bar->addWidget(result);
        return result;
    };
    SBZoomIn = button("SBZoomIn", PreviewButton::ZoomIn, "Zoom In");
    SBZoomOut = button("SBZoomOut", PreviewButton::ZoomOut, "Zoom Out");
    Label1 = label("Label1", "Zoom %");
    ZoomEdit = edit("ZoomEdit");
    bar->addSpacing(8);
    SBPrevPage = button("SBPrevPage", PreviewButton::PrevPage, "Prev Page");
    SBNextPage = button("SBNextPage", PreviewButton::NextPage, "Next Page");
    Label2 = label("Label2", "Page #");
    PageEdit = edit("PageEdit");
    PageLabel = label("PageLabel", "Page 1 of 1");
    bar->addSpacing(8);
    SBZoomPageWidth = button("SBZoomPageWidth", PreviewButton::ZoomPageWidth, "Zoom Page Width");
    SBZoomPage = button("SBZoomPage", PreviewButton::ZoomPage, "Zoom Whole Page");
    SBPrint = button("SBPrint", PreviewButton::Print, "Print Page");
    SBDone = button("SBDone", PreviewButton::Done, "Done");
    bar->addStretch(1);
}

// Menu items and their tool buttons reach the same slots, so either way of giving a command
// behaves alike.
void TMyPreview::connectControls() {
    connect(MenuPrintPage, &QAction::triggered, this, &TMyPreview::DoPrintPage);
    connect(MenuPrintReport, &QAction::triggered, this, &TMyPreview::DoPrintReport);
    connect(MenuPrintRange, &QAction::triggered, this, &TMyPreview::DoPrintRange);
    // reject() goes through done(), so Exit and Done cannot close the window while it prints.
    connect(MenuExit, &QAction::triggered, this, &TMyPreview::reject);
    connect(MenuPrevPage, &QAction::triggered, MyFilePreview, &report::FilePreview::prevPage);
    connect(MenuNextPage, &QAction::triggered, MyFilePreview, &report::FilePreview::nextPage);
    connect(MenuFirstPage, &QAction::triggered, MyFilePreview, &report::FilePreview::firstPage);
    connect(MenuLastPage, &QAction::triggered, MyFilePreview, &report::FilePreview::lastPage);
    connect(MenuUseColor, &QAction::triggered, this, &TMyPreview::DoUseColor);
    connect(MenuZoomIn->menuAction(), &QAction::triggered, MyFilePreview,
            &report::FilePreview::zoomIn);
    connect(MenuZoomOut->menuAction(), &QAction::triggered, MyFilePreview,
            &report::FilePreview::zoomOut);
    connect(MenuZoomPageWidth, &QAction::triggered, this, &TMyPreview::DoZoomPageWidth);
    connect(MenuZoomPage, &QAction::triggered, this, &TMyPreview::DoZoomPage);

    connect(SBZoomIn, &QToolButton::clicked, MyFilePreview, &report::FilePreview::zoomIn);
    connect(SBZoomOut, &QToolButton::clicked, MyFilePreview, &report::FilePreview::zoomOut);
    connect(SBPrevPage, &QToolButton::clicked, MyFilePreview, &report::FilePreview::prevPage);
    connect(SBNextPage, &QToolButton::clicked, MyFilePreview, &report::FilePreview::nextPage);
    connect(SBZoomPageWidth, &QToolButton::clicked, this, &TMyPreview::DoZoomPageWidth);
    connect(SBZoomPage, &QToolButton::clicked, this, &TMyPreview::DoZoomPage);
    connect(SBPrint, &QToolButton::clicked, this, &TMyPreview::DoPrintPage);
    connect(SBDone, &QToolButton::clicked, this, &TMyPreview::reject);

    // The boxes take numbers only, so the menu's keys (Ctrl+C, Ctrl+X, ...) come first in them.
    ZoomEdit->installEventFilter(this);
    PageEdit->installEventFilter(this);
    // editingFinished comes on Return or when the box loses focus; the handlers then read and
    // apply the typed text.
    connect(ZoomEdit, &QLineEdit::editingFinished, this, &TMyPreview::ZoomEditExit);
    connect(PageEdit, &QLineEdit::editingFinished, this, &TMyPreview::PageEditExit);
    // The preview's signals write its page and zoom back into the boxes and the page label.
    connect(MyFilePreview, &report::FilePreview::pageChanged, this,
            &TMyPreview::MyFilePreviewPageChange);
    connect(MyFilePreview, &report::FilePreview::zoomChanged, this,
            &TMyPreview::MyFilePreviewZoomChange);
}

// The settings fields hold the last closed rectangle; the screen is found from its centre.
void TMyPreview::restorePlacement() {
    const model::Settings& settings = database_.settings;
    const QRect stored(settings.reportViewLeft, settings.reportViewTop, settings.reportViewWidth,
                       settings.reportViewHeight);
    const QScreen* screen = QGuiApplication::screenAt(stored.center());
    // screenAt gives null when the centre lies on no screen, e.g. one since unplugged, so the
    // primary screen takes over.
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    // With no screen at all the stored rectangle is used as it is.
    const QRect place = screen != nullptr
                            ? placementOnScreen(stored, screen->availableGeometry(), SmallestWindow)
                            : stored;
    move(place.topLeft());
    resize(place.size());
}

// A ShortcutOverride the box would accept for itself, such as Ctrl+C to copy, is left ignored and
// kept from the box, so Qt runs the matching menu shortcut instead.
bool TMyPreview::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QKeySequence pressed(key->keyCombination());
        // findChildren searches recursively, so items inside the submenus are matched too; an item
        // with no shortcut never matches.
        for (const QAction* item : MainMenu1->findChildren<QAction*>()) {
            if (!item->shortcut().isEmpty() && item->shortcut() == pressed) {
                event->ignore();
                return true;
            }
        }
    }
    // Other events, and keys no menu uses, reach the box as usual.
    return QDialog::eventFilter(watched, event);
}

void TMyPreview::showEvent(QShowEvent* event) {
    // Spontaneous shows come from the window system, such as restoring from minimized; only a show
    // the program asks for runs FormShow.
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

// Fonts and colours are applied on each such show, so settings changed meanwhile take effect.
void TMyPreview::FormShow() {
    ui::ApplyFonts(*this, database_.settings);
    SetColors();
    // 2: once, so that coming back from a message or the range window keeps the page shown.
    if (!started_) {
        started_ = true;
        MyFilePreview->start();
        ScrollBox1->setFocus();
    }
}

// The report colour set is applied, with the labels as minor titles, the tool bar frame as a panel
// and the two boxes as edits.
void TMyPreview::SetColors() {
    ui::SetColors(database_.settings.colorSets[model::ReportColorSet],
                  {.window = this,
                   .minorTitles = {Label1, Label2, PageLabel},
                   .panels = {Panel2},
                   .edits = {ZoomEdit, PageEdit}});
}

void TMyPreview::done(int result) {
    // The stream the pages come from is freed once this window has gone.
    if (MyFilePrinter.printing()) {
        forms::showError(this,
                         "The report is still printing.  Close this window when it has finished.");
        return;
    }
    // The placement is stored before the window closes, so the next one opens where this one was.
    FormClose();
    QDialog::done(result);
}

void TMyPreview::FormClose() {
    // 13
    const QRect placement =
        isMaximized() || isMinimized() ? normalGeometry() : QRect(pos(), size());
    model::Settings& settings = database_.settings;
    settings.reportViewLeft = placement.x();
    settings.reportViewTop = placement.y();
    settings.reportViewWidth = placement.width();
    settings.reportViewHeight = placement.height();
}

} // namespace reports
