// The main window's controls at their design geometry (client area 632 x 418, Arial 17 px),
// and the routing of the buttons and the grid to the commands.

#include "app/MainWin.h"

#include "app/SpeedIcons.h"
#include "platform/forms/DataSource.h"
#include "platform/forms/DbGrid.h"
#include "platform/forms/DbNavigator.h"
#include "platform/forms/TableModel.h"

#include <QComboBox>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace app {

namespace {

// Uses pixel sizes rather than point sizes, so the text keeps the scale of the design geometry;
// bold stays off unless asked for.
QFont arial(int pixels, bool bold = false) {
    QFont font("Arial");
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// Makes a one-pixel raised panel owned by the parent through Qt's parent–child ownership; the
// caller keeps only the returned pointer.
QFrame* raisedFrame(QWidget* parent, const char* name, const QRect& geometry) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    frame->setLineWidth(1);
    frame->setGeometry(geometry);
    return frame;
}

// The "&" in a caption marks the Alt shortcut letter. Tab focus means a mouse click on the button
// leaves keyboard focus where it was, while Tab still reaches it.
QPushButton* letteredButton(QWidget* parent, const char* name, const QString& caption,
                            const QRect& geometry) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

QLabel* label(QWidget* parent, const char* name, const QString& caption, const QFont& font,
              const QRect& geometry, Qt::Alignment alignment) {
    auto* result = new QLabel(caption, parent);
    result->setObjectName(name);
    result->setFont(font);
    result->setAlignment(alignment);
    result->setGeometry(geometry);
    return result;
}

} // namespace

// Order matters here: the client area must exist before anything is parented to it, and
// connectControls runs last because it reads every button and grid member that the create calls
// assign.
void TMain::createControls() {
    ClientArea = new QWidget(this);
    ClientArea->setObjectName("ClientArea");
    ClientArea->setFont(arial(17));
    setCentralWidget(ClientArea);

    // The frames first, so that the buttons and labels inside them lie above them.
    ViewerBevel = raisedFrame(ClientArea, "ViewerBevel", QRect(3, 34, 626, 381));
    // Each small bevel surrounds one group of lettered buttons with a four-pixel margin. For
    // example, Bevel1 spans x 4 to 153, and the Add/Edit pair spans 8 to 149 (80 + 69).
    Bevel1 = raisedFrame(ClientArea, "Bevel1", QRect(4, 4, 149, 77));
    Bevel3 = raisedFrame(ClientArea, "Bevel3", QRect(156, 4, 77, 77));
    Bevel2 = raisedFrame(ClientArea, "Bevel2", QRect(236, 4, 77, 77));
    Bevel4 = raisedFrame(ClientArea, "Bevel4", QRect(316, 4, 77, 77));
    createLetteredButtons();
    createSpeedButtons();
    createViewer();
    connectControls();
    // Every change of the client area's size lays out the viewer area (FormResize).
    ClientArea->installEventFilter(this);
}

// Two rows of 33-pixel buttons, at y 8 and y 44, in columns at x 8/80, 160, 240 and 320, so that
// each column falls inside the bevel drawn for it.
void TMain::createLetteredButtons() {
    AddButton = letteredButton(ClientArea, "AddButton", "&Add", QRect(8, 8, 69, 33));
    EditButton = letteredButton(ClientArea, "EditButton", "&Edit", QRect(80, 8, 69, 33));
    CopyButton = letteredButton(ClientArea, "CopyButton", "&Copy", QRect(8, 44, 69, 33));
    DeleteButton = letteredButton(ClientArea, "DeleteButton", "&Delete", QRect(80, 44, 69, 33));
    SearchButton = letteredButton(ClientArea, "SearchButton", "&Search", QRect(160, 8, 69, 33));
    EndSearchButton =
        letteredButton(ClientArea, "EndSearchButton", "E&nd Srch", QRect(160, 44, 69, 33));
    EndSearchButton->setFont(arial(15));
    ReportButton = letteredButton(ClientArea, "ReportButton", "&Reports", QRect(240, 8, 69, 33));
    ViewerButton = letteredButton(ClientArea, "ViewerButton", "&Viewer", QRect(240, 44, 69, 33));
    HelpButton = letteredButton(ClientArea, "HelpButton", "He&lp", QRect(320, 8, 69, 33));
    ButtonExit = letteredButton(ClientArea, "ButtonExit", "E&xit", QRect(320, 44, 69, 33));
}

void TMain::createSpeedButtons() {
    SpeedPanel = new QFrame(ClientArea);
    SpeedPanel->setObjectName("SpeedPanel");
    SpeedPanel->setFrameStyle(QFrame::Box | QFrame::Plain);
    SpeedPanel->setGeometry(0, 0, 632, 31);

    // Holds the address of the window's member, so the loop below can store each new button
    // straight into its field.
    struct SpeedSpec {
        QToolButton** member;
        const char* name;
        const char* hint;
        int left;
    };
    // The entry at index i gets the icon for SpeedButton value i, so this order must follow that
    // enumeration. Positions step by 24, with a 28-pixel step where a new group starts (24 to 52,
    // 172 to 200, 368 to 396).
    const std::array<SpeedSpec, SpeedButtonCount> specs = {{
        {&NewSpeed, "NewSpeed", "New Database", 0},
        {&OpenSpeed, "OpenSpeed", "Open Database", 24},
        {&AddSpeed, "AddSpeed", "Add Record", 52},
        {&EditSpeed, "EditSpeed", "Edit Record", 76},
        {&CopySpeed, "CopySpeed", "Copy Record", 100},
        {&DeleteSpeed, "DeleteSpeed", "Delete Record", 124},
        {&ImportSpeed, "ImportSpeed", "Import Records", 148},
        {&ExportSpeed, "ExportSpeed", "Export Records", 172},
        {&SearchSpeed, "SearchSpeed", "Search Records", 200},
        {&EndSearchSpeed, "EndSearchSpeed", "End Search", 224},
        {&LocateSpeed, "LocateSpeed", "Locate Record", 248},
        {&LocateNextSpeed, "LocateNextSpeed", "Locate Next Record", 272},
        {&ReportSpeed, "ReportSpeed", "Reports", 296},
        {&ViewerSpeed, "ViewerSpeed", "Viewer Configuration", 320},
        {&ColorSpeed, "ColorSpeed", "Color Setup", 344},
        {&SpeedSetOrder, "SpeedSetOrder", "Set Sorting Order", 368},
        {&HelpSpeed, "HelpSpeed", "Help", 396},
    }};
    for (std::size_t i = 0; i < specs.size(); ++i) {
        auto* button = new QToolButton(SpeedPanel);
        button->setObjectName(specs[i].name);
        button->setToolTip(specs[i].hint);
        button->setIcon(speedIcon(static_cast<SpeedButton>(i)));
        button->setIconSize(QSize(16, 16));
        button->setAutoRaise(true);
        // A click on a speed button never takes keyboard focus away from the grid or another
        // control.
        button->setFocusPolicy(Qt::NoFocus);
        // 25 x 25 inside the panel's one-pixel border, centred in its 31 pixels.
        button->setGeometry(specs[i].left + 1, 3, 25, 25);
        *specs[i].member = button;
    }
}

// The heading's rectangle centres at 215 + 201 / 2 ≈ 316, half the 632-pixel client width.
// FormResize re-centres it when the size changes.
void TMain::createViewer() {
    ViewerLabel = label(ClientArea, "ViewerLabel", "Inventory Viewer", arial(23, true),
                        QRect(215, 38, 201, 28), Qt::AlignCenter);
    SearchOnLabel = label(ClientArea, "SearchOnLabel", "SEARCH ON", arial(18, true),
                          QRect(12, 44, 130, 22), Qt::AlignLeft | Qt::AlignVCenter);
    // This rectangle lies on the Copy/Delete row. A translucent background lets what is beneath
    // show around the words, and showSearchState shows or hides the label.
    SearchOnLabel->setAttribute(Qt::WA_TranslucentBackground);
    // Starts at "0"; DisplayCount replaces it with the open table's record count.
    CountLabel =
        label(ClientArea, "CountLabel", "0", arial(11), QRect(144, 38, 57, 14), Qt::AlignCenter);
    Count2Label = label(ClientArea, "Count2Label", "Items", arial(11), QRect(144, 52, 57, 14),
                        Qt::AlignCenter);
    NavigatorLabel = label(ClientArea, "NavigatorLabel", "Navigation Controls", arial(17),
                           QRect(400, 20, 221, 22), Qt::AlignCenter);

    // MyDataSource must already exist when this runs. The model is parented to the window rather
    // than the client area, and the grid reads its rows through that model.
    MyDataSource->setObjectName("MyDataSource");
    ViewerModel = new forms::TableModel(*MyDataSource, this);
    ViewerModel->setObjectName("ViewerModel");
    ViewerGrid = new forms::DbGrid(ClientArea);
    ViewerGrid->setObjectName("ViewerGrid");
    ViewerGrid->setTableModel(ViewerModel);
    ViewerGrid->setGeometry(7, 70, 618, 341);

    MyNavigator = new forms::DbNavigator(ClientArea);
    MyNavigator->setObjectName("MyNavigator");
    MyNavigator->setGeometry(424, 3, 241, 25);

    // The combo boxes are created hidden. SetViewerOptions gives all five the grid's cell font
    // whenever viewer options are applied.
    const std::array<std::pair<QComboBox**, const char*>, 5> combos = {{
        {&MyComboBrand, "MyComboBrand"},
        {&MyComboLocation, "MyComboLocation"},
        {&MyComboCategory, "MyComboCategory"},
        {&MyComboOwner, "MyComboOwner"},
        {&MyComboBought, "MyComboBought"},
    }};
    for (const auto& [member, name] : combos) {
        *member = new QComboBox(ClientArea);
        (*member)->setObjectName(name);
        (*member)->hide();
    }
}

// Most commands have both a speed button and a lettered button. New, Open, Import, Export, Locate,
// Locate Next, sort order and colour have only a speed button, and Exit only a lettered one.
void TMain::connectControls() {
    // The checked flag that clicked carries is dropped, because Qt lets a slot take fewer
    // arguments than its signal.
    const auto route = [this](QAbstractButton* button, void (TMain::*command)()) {
        connect(button, &QAbstractButton::clicked, this, command);
    };
    route(NewSpeed, &TMain::DoNew);
    route(OpenSpeed, &TMain::DoOpen);
    route(AddSpeed, &TMain::DoAdd);
    route(AddButton, &TMain::DoAdd);
    route(EditSpeed, &TMain::DoEdit);
    route(EditButton, &TMain::DoEdit);
    route(CopySpeed, &TMain::DoCopy);
    route(CopyButton, &TMain::DoCopy);
    route(DeleteSpeed, &TMain::DoDelete);
    route(DeleteButton, &TMain::DoDelete);
    route(ImportSpeed, &TMain::DoImport);
    route(ExportSpeed, &TMain::DoExport);
    route(SearchSpeed, &TMain::DoSearch);
    route(SearchButton, &TMain::DoSearch);
    route(EndSearchSpeed, &TMain::DoEndSearch);
    route(EndSearchButton, &TMain::DoEndSearch);
    route(LocateSpeed, &TMain::DoFind);
    route(LocateNextSpeed, &TMain::DoFindNext);
    route(ReportSpeed, &TMain::DoReports);
    route(ReportButton, &TMain::DoReports);
    route(ViewerSpeed, &TMain::DoViewer);
    route(ViewerButton, &TMain::DoViewer);
    route(SpeedSetOrder, &TMain::DoSortOrder);
    route(HelpSpeed, &TMain::DoHelp);
    route(HelpButton, &TMain::DoHelp);
    route(ButtonExit, &TMain::DoExit);
    route(ColorSpeed, &TMain::ColorSpeedClick);
    // A double-clicked row opens the editor in edit mode. A delete request from the grid goes
    // through DoDelete, so the same confirmation appears as for the buttons.
    connect(ViewerGrid, &forms::DbGrid::rowDoubleClicked, this, &TMain::ViewerGridDblClick);
    connect(ViewerGrid, &forms::DbGrid::deleteRequested, this, &TMain::DoDelete);
}

} // namespace app
