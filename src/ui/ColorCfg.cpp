/*
 * Builds the colour configuration dialog with fixed pixel geometry: one raised panel per control
 * kind, each with a sample widget and its Text and Background buttons, and a panel holding the
 * predefined combinations list. The colour buttons and that list change only working_, a copy of
 * one stored set taken at construction, and each change repaints the samples from it. Every
 * non-spontaneous show presents the dialog and then repaints. Only OkClick writes working_ back
 * into the database's colour sets.
 */
#include "ui/ColorCfg.h"

#include "platform/forms/ColorDialog.h"
#include "ui/ColorCombinations.h"
#include "ui/Presentation.h"
#include "ui/WindowColors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>

#include <algorithm>

namespace ui {
namespace {

// Uses a pixel size rather than a point size, so the dialog's text height does not follow the
// screen's dots per inch.
QFont arial(int pixels, bool bold = false) {
    QFont font("Arial");
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// Group 1 to 5 names its own set; "all" starts from the main window's.
int firstSetOf(int group) {
    // Group 3 gives set index 2; the clamped 6 for all, like any value outside 1 to 5, falls
    // through to model::MainColorSet.
    return group >= 1 && group < AllColorGroups ? group - 1 : model::MainColorSet;
}

} // namespace

// group_ is clamped to 1..6, so a 0 becomes 1 and a 9 becomes 6. working_ reads group_ in its
// initialiser, which works only because the header declares group_ before working_, so that member
// order must stay.
TColorConfig::TColorConfig(QWidget* owner, model::OpenDatabase& database, int group)
    : QDialog(owner), database_(database), group_(std::clamp(group, 1, AllColorGroups)),
      working_(database.settings.colorSets[static_cast<std::size_t>(firstSetOf(group_))]) {
    setObjectName("ColorConfig");
    setWindowTitle("Color Configuration");
    setFont(arial(12));
    resize(496, 384);
    // createPanels must come before connectButtons, which reads the button pointers it sets; Ok
    // and Cancel are created between the two calls for the same reason.
    createPanels();

    Ok = new QPushButton("&Ok", this);
    Ok->setObjectName("Ok");
    Ok->setGeometry(308, 350, 86, 26);
    Ok->setDefault(true);
    Cancel = new QPushButton("&Cancel", this);
    Cancel->setObjectName("Cancel");
    Cancel->setGeometry(402, 350, 86, 26);
    connectButtons();
}

// The panel and its title come back through the reference parameters, so each caller fills its own
// member pointers. Every title starts as bold 13-pixel Arial at the panel's top left.
void TColorConfig::createPanel(QFrame*& panel, QLabel*& title, const char* panelName,
                               const char* titleName, const QString& caption,
                               const QRect& geometry) {
    panel = new QFrame(this);
    panel->setObjectName(panelName);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setGeometry(geometry);
    title = new QLabel(caption, panel);
    title->setObjectName(titleName);
    title->setFont(arial(13, true));
    title->setGeometry(8, 6, 120, 20);
}

QPushButton* TColorConfig::colorButton(QWidget* panel, const char* name, const QString& caption,
                                       const QRect& geometry) {
    auto* button = new QPushButton(caption, panel);
    button->setObjectName(name);
    button->setGeometry(geometry);
    return button;
}

void TColorConfig::createPanels() {
    const QRect upper(138, 20, 90, 24);
    const QRect lower(138, 52, 90, 24);

    createPanel(WindowPanel, Label1, "WindowPanel", "Label1", "Window", QRect(8, 8, 236, 88));
    MainBack = colorButton(WindowPanel, "MainBack", "Background", QRect(138, 6, 90, 24));
    MajorTitles = colorButton(WindowPanel, "MajorTitles", "Major Titles", QRect(138, 33, 90, 24));
    MinorTitles = colorButton(WindowPanel, "MinorTitles", "Minor Titles", QRect(138, 60, 90, 24));

    createPanel(RadioPanel, Label4, "RadioPanel", "Label4", "Radio Button", QRect(252, 8, 236, 88));
    RadioButton = new QRadioButton("Radio Button", RadioPanel);
    RadioButton->setObjectName("RadioButton");
    RadioButton->setGeometry(8, 40, 122, 24);
    RadioButton->setChecked(true);
    RadioText = colorButton(RadioPanel, "RadioText", "Text", upper);
    RadioBack = colorButton(RadioPanel, "RadioBack", "Background", lower);

    createPanel(CheckPanel, Label5, "CheckPanel", "Label5", "Check Box", QRect(8, 104, 236, 88));
    CheckBox = new QCheckBox("Check Box", CheckPanel);
    CheckBox->setObjectName("CheckBox");
    CheckBox->setGeometry(8, 40, 122, 24);
    CheckBox->setChecked(true);
    CheckText = colorButton(CheckPanel, "CheckText", "Text", upper);
    CheckBack = colorButton(CheckPanel, "CheckBack", "Background", lower);

    createPanel(EditPanel, Label6, "EditPanel", "Label6", "Edit Box", QRect(252, 104, 236, 88));
    EditBox = new QLineEdit("Sample Text", EditPanel);
    EditBox->setObjectName("EditBox");
    EditBox->setGeometry(8, 40, 122, 24);
    EditBoxText = colorButton(EditPanel, "EditBoxText", "Text", upper);
    EditBoxBack = colorButton(EditPanel, "EditBoxBack", "Background", lower);

    createPanel(ComboPanel, Label7, "ComboPanel", "Label7", "Combo Box", QRect(8, 200, 236, 88));
    ComboBox = new QComboBox(ComboPanel);
    ComboBox->setObjectName("ComboBox");
    ComboBox->setEditable(true);
    ComboBox->addItem("ComboBox");
    ComboBox->setGeometry(8, 40, 122, 24);
    ComboText = colorButton(ComboPanel, "ComboText", "Text", upper);
    ComboBack = colorButton(ComboPanel, "ComboBack", "Background", lower);

    createPanel(ListPanel, Label2, "ListPanel", "Label2", "List Box", QRect(252, 200, 236, 88));
    ListBox = new QListWidget(ListPanel);
    ListBox->setObjectName("ListBox");
    ListBox->addItems({"Sample Text", "Sample Text"});
    ListBox->setGeometry(8, 30, 122, 48);
    ListText = colorButton(ListPanel, "ListText", "Text", upper);
    ListBack = colorButton(ListPanel, "ListBack", "Background", lower);

    createPanel(PredefinedPanel, Label3, "PredefinedPanel", "Label3",
                "Predefined Color Combinations", QRect(8, 296, 480, 44));
    // The predefined panel is shorter than the others, so its caption is made plain and moved down
    // to line up with the list.
    Label3->setFont(arial(13));
    Label3->setGeometry(8, 12, 232, 20);
    ColorSets = new QComboBox(PredefinedPanel);
    ColorSets->setObjectName("ColorSets");
    // The blank first item makes list index n name combination n. Activating the blank entry
    // changes nothing.
    ColorSets->addItem(QString());
    for (const PredefinedColorSet& set : predefinedColorSets())
        ColorSets->addItem(QString::fromLatin1(set.name));
    ColorSets->setMaxVisibleItems(PredefinedColorSetCount + 1);
    ColorSets->setGeometry(246, 10, 226, 24);
}

void TColorConfig::connectButtons() {
    const auto route = [this](QPushButton* button, void (TColorConfig::*handler)()) {
        connect(button, &QPushButton::clicked, this, handler);
    };
    route(MainBack, &TColorConfig::MainBackClick);
    route(MajorTitles, &TColorConfig::MajorTitlesClick);
    route(MinorTitles, &TColorConfig::MinorTitlesClick);
    route(EditBoxText, &TColorConfig::EditBoxTextClick);
    route(EditBoxBack, &TColorConfig::EditBoxBackClick);
    route(ComboText, &TColorConfig::ComboTextClick);
    route(ComboBack, &TColorConfig::ComboBackClick);
    route(ListText, &TColorConfig::ListTextClick);
    route(ListBack, &TColorConfig::ListBackClick);
    route(RadioText, &TColorConfig::RadioTextClick);
    route(RadioBack, &TColorConfig::RadioBackClick);
    route(CheckText, &TColorConfig::CheckTextClick);
    route(CheckBack, &TColorConfig::CheckBackClick);
    route(Ok, &TColorConfig::OkClick);
    route(Cancel, &TColorConfig::CancelClick);
    // Connected to activated rather than currentIndexChanged, so choosing the entry already shown
    // applies it again, and index changes made from code fire nothing.
    connect(ColorSets, &QComboBox::activated, this, &TColorConfig::ColorSetsChange);
}

void TColorConfig::showEvent(QShowEvent* event) {
    // Spontaneous shows come from the window system, such as restoring a minimised window; only
    // shows the program asks for present the dialog and repaint it.
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void TColorConfig::FormShow() {
    // paintSamples runs after PresentDialog, so any colours the presentation gives the sample
    // widgets are replaced by working_'s.
    PresentDialog(*this, database_, WindowHeight::Tall);
    paintSamples();
}

void TColorConfig::paintSamples() {
    // Every sample widget is listed under its kind, including the Label3 caption and the ColorSets
    // list itself, so the dialog previews working_ on its own chrome too; Ok, Cancel and the
    // colour buttons appear in no list.
    const ColorControls samples{
        .window = this,
        .majorTitles = {Label1, Label2, Label4, Label5, Label6, Label7},
        .minorTitles = {Label3},
        .panels = {WindowPanel, RadioPanel, CheckPanel, EditPanel, ComboPanel, ListPanel,
                   PredefinedPanel},
        .edits = {EditBox},
        .combos = {ComboBox, ColorSets},
        .lists = {ListBox},
        .radios = {RadioButton},
        .checks = {CheckBox},
    };
    SetColors(working_, samples);
}

void TColorConfig::chooseColor(ColorRole role) {
    // The colour dialog opens on the role's current colour. An empty optional means it was
    // dismissed, and working_ stays as it was.
    const std::optional<QColor> chosen =
        forms::runColorDialog({roleColor(working_, role), {}, this});
    if (!chosen)
        return;
    // colorNumber yields a reference into working_, so only this role changes before the repaint.
    colorNumber(working_, role) = numberFromColor(*chosen);
    paintSamples();
}

void TColorConfig::ColorSetsChange(int entry) {
    if (choosePredefinedColorSet(working_, entry))
        paintSamples();
}

void TColorConfig::OkClick() {
    // With group 6 every entry of the array receives working_; otherwise group n writes index n−1
    // (group 2 writes index 1).
    std::array<model::ColorSet, model::ColorSetCount>& sets = database_.settings.colorSets;
    if (group_ == AllColorGroups)
        sets.fill(working_);
    else
        sets[static_cast<std::size_t>(group_ - 1)] = working_;
    accept();
}

void TColorConfig::CancelClick() {
    // Rejecting leaves the database as it was, but working_ keeps its edits and workingSet() still
    // returns them.
    reject();
}

} // namespace ui
