/*
 * The printer selection window keeps its choice in the database's settings, not in itself. Each
 * show loads defaultPrinter and printerIndex into the radio buttons and the list. Ok writes both
 * back before accepting, while Cancel leaves the settings untouched. The printer list is rebuilt
 * from the system on every show.
 */
#include "reports/PrtSel.h"

#include "platform/report/PrintDestination.h"
#include "ui/Presentation.h"
#include "ui/WindowColors.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>

namespace reports {

TPrintSelect::TPrintSelect(QWidget* owner, model::OpenDatabase& database)
    : QDialog(owner), database_(database) {
    setObjectName("PrintSelect");
    setWindowTitle("Printer Selection");
    QFont font("Arial");
    font.setPixelSize(13);
    setFont(font);
    resize(330, 150);

    DefaultPrinter = new QRadioButton("Default Printer", this);
    DefaultPrinter->setObjectName("DefaultPrinter");
    DefaultPrinter->setGeometry(16, 12, 298, 22);
    OtherPrinter = new QRadioButton("Other Printer", this);
    OtherPrinter->setObjectName("OtherPrinter");
    OtherPrinter->setGeometry(16, 40, 298, 22);
    PrinterList = new QComboBox(this);
    PrinterList->setObjectName("PrinterList");
    PrinterList->setEditable(false);
    PrinterList->setPlaceholderText("(no printer is installed)");
    PrinterList->setGeometry(36, 66, 278, 26);

    OkButton = new QPushButton("&Ok", this);
    OkButton->setObjectName("OkButton");
    OkButton->setDefault(true);
    OkButton->setGeometry(66, 108, 90, 30);
    CancelButton = new QPushButton("&Cancel", this);
    CancelButton->setObjectName("CancelButton");
    CancelButton->setAutoDefault(false);
    CancelButton->setGeometry(174, 108, 90, 30);
    // Called after the widgets are placed, so dimensions_ records the window as built; each later
    // show hands it to PresentDialog.
    ui::SaveDimensions(*this, dimensions_);

    connect(OkButton, &QPushButton::clicked, this, &TPrintSelect::OkButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &TPrintSelect::reject);
}

void TPrintSelect::showEvent(QShowEvent* event) {
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void TPrintSelect::FormShow() {
    ui::PresentDialog(*this, database_, dimensions_);
    const model::Settings& settings = database_.settings;
    (settings.defaultPrinter ? DefaultPrinter : OtherPrinter)->setChecked(true);
    // The printers as the system has them now, in the order "Printer Index" counts in; an index
    // beyond them selects nothing.
    PrinterList->clear();
    PrinterList->addItems(report::printerNames());
    const int index = settings.printerIndex;
    // A stored index of 3 with two printers installed selects nothing, and the placeholder text
    // appears instead.
    PrinterList->setCurrentIndex(index >= 0 && index < PrinterList->count() ? index : -1);
    SetColors();
}

void TPrintSelect::SetColors() {
    ui::SetColors(
        database_.settings.colorSets[model::ReportColorSet],
        {.window = this, .combos = {PrinterList}, .radios = {DefaultPrinter, OtherPrinter}});
}

void TPrintSelect::OkButtonClick() {
    model::Settings& settings = database_.settings;
    settings.defaultPrinter = DefaultPrinter->isChecked();
    // currentIndex is -1 when nothing is selected, so -1 can be stored here even with OtherPrinter
    // checked.
    settings.printerIndex = PrinterList->currentIndex();
    accept();
}

} // namespace reports
