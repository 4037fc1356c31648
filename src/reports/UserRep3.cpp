/*
 * Edits one part of one report line in a modal dialog. The constructor copies the given line into
 * line_ and keeps a reference to the original. Every program-made showing loads the part's kind,
 * label, field and width into the controls, and the radios enable the label box or the field list.
 * Ok checks the width and, for a field part, a selected field. It then stores the choice into the
 * copy, refitted to the report width, and copies the whole line back over the original before
 * accepting. Cancel leaves the original untouched.
 */
#include "reports/UserRep3.h"

#include "platform/forms/AnsiText.h"
#include "platform/forms/MessageBox.h"
#include "reports/PartRules.h"
#include "ui/Presentation.h"
#include "ui/WindowColors.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>

namespace reports {
namespace {

// The width box takes at most three characters, such as 999 or -99.
constexpr int WidthLength = 3;
// The label box takes no more characters than a stored label name holds.
constexpr int LabelLength = static_cast<int>(LabelNameCapacity);

template <class Widget> Widget* named(Widget* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}

QFont arial(int pixels, bool bold = false) {
    QFont font("Arial");
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

} // namespace

// line_ is a copy and target_ is the caller's line; nothing reaches the caller until
// OkButtonClick.
TReportPart::TReportPart(QWidget* owner, model::OpenDatabase& database, ReportLine& line,
                         int lineNumber, int partNumber, int reportWidth)
    : QDialog(owner), database_(database), target_(line), line_(line), lineNumber_(lineNumber),
      partNumber_(partNumber), reportWidth_(reportWidth) {
    setObjectName("ReportPart");
    setWindowTitle("Select Report Part");
    setFont(arial(13));
    createControls();
    resize(430, 304);
    // clicked fires only on user clicks, not on setChecked, so FormShow calls RadioClick itself.
    for (QRadioButton* radio : {RadioFiller, RadioLabel, RadioField})
        connect(radio, &QRadioButton::clicked, this, &TReportPart::RadioClick);
    connect(OkButton, &QPushButton::clicked, this, &TReportPart::OkButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &TReportPart::reject);
}

// All controls share the dialog as parent, which also makes the three radios one exclusive group.
void TReportPart::createControls() {
    const auto heading = [this](const char* name, const QString& caption, int x, int y) {
        QLabel* label = named(new QLabel(caption, this), name);
        label->setFont(arial(14, true));
        label->setGeometry(x, y, 190, 20);
        return label;
    };
    SelPartPanel = named(new QGroupBox("Selected Part", this), "SelPartPanel");
    SelPartPanel->setGeometry(8, 4, 414, 48);
    SelPartLabel = named(new QLabel(SelPartPanel), "SelPartLabel");
    SelPartLabel->setAlignment(Qt::AlignCenter);
    SelPartLabel->setGeometry(8, 20, 398, 22);

    TypeLabel = heading("TypeLabel", "Part Type", 12, 60);
    const auto radio = [this](const char* name, const QString& caption, int y) {
        QRadioButton* button = named(new QRadioButton(caption, this), name);
        button->setGeometry(20, y, 196, 20);
        return button;
    };
    RadioFiller = radio("RadioFiller", "Filler (empty space)", 82);
    RadioLabel = radio("RadioLabel", "Label (constant value)", 104);
    RadioField = radio("RadioField", "Field (database value)", 126);

    WidthLabel = heading("WidthLabel", "Width", 12, 156);
    FieldWidth = named(new QLineEdit(this), "FieldWidth");
    FieldWidth->setMaxLength(WidthLength);
    FieldWidth->setGeometry(12, 178, 52, 24);
    LabelNameLabel = heading("LabelNameLabel", "Label Name", 12, 210);
    LabelName = named(new QLineEdit(this), "LabelName");
    LabelName->setMaxLength(LabelLength);
    LabelName->setGeometry(12, 232, 204, 24);

    FieldLabel = heading("FieldLabel", "Fields", 226, 60);
    FieldList = named(new QListWidget(this), "FieldList");
    FieldList->setGeometry(226, 82, 196, 174);

    OkButton = named(new QPushButton("&Ok", this), "OkButton");
    // Ok is the default button, so Enter in the boxes tries to store the part.
    OkButton->setDefault(true);
    OkButton->setGeometry(104, 266, 100, 28);
    CancelButton = named(new QPushButton("&Cancel", this), "CancelButton");
    CancelButton->setAutoDefault(false);
    CancelButton->setGeometry(226, 266, 100, 28);
}

bool TReportPart::totalsLine() const {
    return lineNumber_ == TotalsLineNumber;
}

void TReportPart::showEvent(QShowEvent* event) {
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void TReportPart::FormShow() {
    ui::PresentDialog(*this, database_);
    // 1: the line was copied when the editor was made.
    const ReportPart& part = line_[static_cast<std::size_t>(partNumber_ - 1)];
    // 2
    FieldList->clear();
    // The entries depend on whether this is the totals line; clearing first keeps a second showing
    // from adding them twice.
    FieldList->addItems(fieldListEntries(totalsLine(), database_.settings.fieldNames));
    SelPartLabel->setText(totalsLine()
                              ? QString("Totals Line, Item %1").arg(partNumber_)
                              : QString("Line %1, Item %2").arg(lineNumber_).arg(partNumber_));
    // 3
    const PartKind kind = partKind(part);
    RadioFiller->setChecked(kind == PartKind::Filler);
    RadioLabel->setChecked(kind == PartKind::Label);
    RadioField->setChecked(kind == PartKind::Field);
    LabelName->setText(kind == PartKind::Label ? forms::fromAnsi(part.LabelName) : QString());
    // A row of -1 leaves no current row, which is what filler and label parts get.
    FieldList->setCurrentRow(kind == PartKind::Field ? fieldEntryOf(part.PartName, totalsLine())
                                                     : -1);
    // Clearing the selection as well matters, because OkButtonClick accepts a field only when the
    // current item is also selected.
    if (FieldList->currentRow() < 0)
        FieldList->clearSelection();
    // Sets which boxes are enabled for the loaded kind.
    RadioClick();
    // 4
    FieldWidth->setText(QString::number(part.FieldWidth));
    SetColors();
}

void TReportPart::SetColors() {
    ui::SetColors(database_.settings.colorSets[model::ReportColorSet],
                  {.window = this,
                   .majorTitles = {FieldLabel, TypeLabel, WidthLabel, LabelNameLabel},
                   .edits = {LabelName, FieldWidth},
                   .lists = {FieldList},
                   .checks = {RadioFiller, RadioLabel, RadioField}});
}

// 5: each kind enables the box it needs.
void TReportPart::RadioClick() {
    // With the filler radio checked, both the label box and the field list are disabled.
    LabelName->setEnabled(RadioLabel->isChecked());
    FieldList->setEnabled(RadioField->isChecked());
}

// Shows a warning and moves the focus to the box to correct. Callers return right after, so the
// dialog stays open.
void TReportPart::refuse(const QString& text, QWidget* focus) {
    forms::showMessage(
        {text, "Error", forms::Ok, forms::MessageIcon::Warning, forms::Ok, true, this});
    focus->setFocus();
}

void TReportPart::OkButtonClick() {
    // 1
    const std::optional<int> width = readPartWidth(FieldWidth->text());
    if (!width) {
        refuse("Invalid width entered.  Please correct.", FieldWidth);
        return;
    }
    // A negative width would end the line in print while the rest of it stays drawn.
    if (*width < 0) {
        refuse("Negative width entered.  Please correct.", FieldWidth);
        return;
    }
    PartChoice choice;
    // Every kind carries the width, so a filler's width is stored as well.
    choice.width = *width;
    if (RadioLabel->isChecked()) {
        choice.kind = PartKind::Label;
        // Surrounding spaces are dropped before the text is converted for storage.
        choice.label = forms::toAnsi(LabelName->text().trimmed());
    } else if (RadioField->isChecked()) {
        choice.kind = PartKind::Field;
        const QListWidgetItem* current = FieldList->currentItem();
        // A current row without a selection counts as no field, which is the state FormShow leaves
        // for parts that are not fields.
        choice.fieldEntry =
            current != nullptr && current->isSelected() ? FieldList->currentRow() : -1;
        // A field part without a field prints nothing and names no field.
        if (choice.fieldEntry < 0) {
            refuse("No field has been selected.  Please choose one.", FieldList);
            return;
        }
    }
    // 2 to 4
    storePart(line_, partNumber_ - 1, choice, totalsLine(), reportWidth_);
    // 5: the designer repaints when the editor is accepted.
    target_ = line_;
    accept();
}

} // namespace reports
