/*
 * A dialog for the insurance settings of the open database. Each non-spontaneous show loads the
 * settings into three rows, each a label, a line edit and a check box, and colours them from the
 * report colour set. done(), which every way of closing passes through, writes the values back.
 * Each text is cut to its field length on the way back.
 */
#include "reports/Insur.h"

#include "ui/Presentation.h"
#include "ui/WindowColors.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

namespace reports {
namespace {

// Each length both limits typing in its box and cuts the text again when it is saved.
constexpr int InsuranceCompanyLength = 40;
constexpr int PolicyNumberLength = 20;
constexpr int YourNameLength = 30;

template <class Widget> Widget* named(Widget* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}

// left() counts QString characters, not the bytes of the UTF-8 string that toStdString returns.
std::string cut(const QLineEdit* box, int length) {
    return box->text().left(length).toStdString();
}

} // namespace

TMyInsurance::TMyInsurance(QWidget* owner, model::OpenDatabase& database)
    : QDialog(owner), database_(database) {
    setObjectName("MyInsurance");
    setWindowTitle("Insurance Information");
    QFont font("Arial");
    font.setPixelSize(13);
    setFont(font);

    // Each row stacks a label at top, its edit 20 pixels lower and its check box 46 lower; rows
    // start at 8, 76 and 144, so they sit 68 apart.
    const auto row = [this](int top, QLabel*& label, const char* labelName, const QString& caption,
                            QLineEdit*& box, const char* boxName, int length, QCheckBox*& check,
                            const char* checkName, const QString& checkCaption) {
        label = named(new QLabel(caption, this), labelName);
        label->setGeometry(14, top, 372, 18);
        box = named(new QLineEdit(this), boxName);
        box->setMaxLength(length);
        box->setGeometry(14, top + 20, 372, 24);
        check = named(new QCheckBox(checkCaption, this), checkName);
        check->setGeometry(14, top + 46, 372, 20);
    };
    row(8, InsCoLabel, "InsCoLabel", "Insurance Company", InsCo, "InsCo", InsuranceCompanyLength,
        PrintInsCo, "PrintInsCo", "Print On Report");
    row(76, PolNumLabel, "PolNumLabel", "Policy Number", PolNum, "PolNum", PolicyNumberLength,
        PrintPolNum, "PrintPolNum", "Print On Report");
    row(144, YourNameLabel, "YourNameLabel", "Your Name", YourName, "YourName", YourNameLength,
        PrintStatement, "PrintStatement", "Print Insurance Inventory Statement");

    Button1 = named(new QPushButton("&Ok", this), "Button1");
    // As the default button, Button1 is pressed by Enter from any edit.
    Button1->setDefault(true);
    Button1->setGeometry(155, 214, 90, 28);
    resize(400, 252);
    // accept() ends in done(), so pressing Ok saves the settings through FormClose.
    connect(Button1, &QPushButton::clicked, this, &TMyInsurance::accept);
}

void TMyInsurance::showEvent(QShowEvent* event) {
    // Shows the system raises on its own, such as a restore from minimized, skip the reload so
    // that unsaved edits are kept.
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void TMyInsurance::FormShow() {
    ui::PresentDialog(*this, database_);
    const model::Settings& settings = database_.settings;
    PrintInsCo->setChecked(settings.printInsuranceCompany);
    PrintPolNum->setChecked(settings.printPolicyNumber);
    PrintStatement->setChecked(settings.printStatement);
    YourName->setText(QString::fromStdString(settings.yourName));
    InsCo->setText(QString::fromStdString(settings.insuranceCompany));
    PolNum->setText(QString::fromStdString(settings.policyNumber));
    SetColors();
}

void TMyInsurance::SetColors() {
    ui::SetColors(database_.settings.colorSets[model::ReportColorSet],
                  {.window = this,
                   .majorTitles = {PolNumLabel, InsCoLabel},
                   .minorTitles = {YourNameLabel},
                   .edits = {InsCo, PolNum, YourName},
                   .checks = {PrintInsCo, PrintPolNum, PrintStatement}});
}

// The close box, Escape and "&Ok" all keep what the window shows.
void TMyInsurance::done(int result) {
    // Runs before QDialog::done so the widgets are read while the dialog is still open; a rejected
    // close saves too.
    FormClose();
    QDialog::done(result);
}

void TMyInsurance::FormClose() {
    model::Settings& settings = database_.settings;
    settings.printInsuranceCompany = PrintInsCo->isChecked();
    settings.printPolicyNumber = PrintPolNum->isChecked();
    settings.printStatement = PrintStatement->isChecked();
    settings.yourName = cut(YourName, YourNameLength);
    settings.insuranceCompany = cut(InsCo, InsuranceCompanyLength);
    settings.policyNumber = cut(PolNum, PolicyNumberLength);
}

} // namespace reports
